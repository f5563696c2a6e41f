#pragma once
// The state of one screen apart from its drawing: created, suspended, resumed and deleted together
// with its screen, the screen first.

#include "frame/View.h"

class Settings;

class Model {
public:
    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    virtual ~Model() = default;

    // Read when the screen is uncovered again, written when it is covered.
    virtual void loadState() = 0;
    virtual void saveState() = 0;
    virtual void reset() = 0;

    // Stores both and resets; called once, right after construction.
    void init(Settings* settings, uint32_t parameter);
    // Asks the view to draw; dropped when no view is linked.
    void requestRedraw(uint32_t flags, RedrawParam parameter);

    View* view() const { return view_; }
    // Linked once the screen exists; unlinked at shut-down, so no redraw reaches a screen being torn down.
    void setView(View* view) { view_ = view; }
    Settings* settings() const { return settings_; }
    uint32_t parameter() const { return parameter_; }

private:
    View* view_ = nullptr;         // not owned
    Settings* settings_ = nullptr; // not owned
    uint32_t parameter_ = 0;       // every model gets 0; nothing reads it
};
