#pragma once
// Carries out `menu Game/Pause` the way a user would: taps the bar button whose title is the first
// part, then, each time the program waits with the pop-up open, taps the entry named by the next
// part (texts compared without their '&'). Works with the shell's menu bar and the command bar alike.
// A part that names nothing, a greyed entry or a path that ends on a sub-menu is an error; the menu
// is then closed with Escape.

#include "Driver.h"

#include <string>
#include <vector>

namespace platform {

class MenuChooser {
public:
    explicit MenuChooser(const std::u16string& path);

    // The program waits: hands it the next input. False when there is nothing more to do.
    bool step(InputSink& sink);
    bool finished() const { return finished_; }
    // Empty while all went well.
    const std::string& error() const { return error_; }
    // The entry was tapped and the menu closed without an error.
    bool succeeded() const;

private:
    bool openBar(InputSink& sink);
    bool tapEntry(InputSink& sink);
    bool failAndClose(InputSink& sink, const std::string& what);

    std::vector<std::u16string> parts_;
    size_t opened_ = 0; // pop-ups the chooser has opened so far
    bool entryTapped_ = false;
    bool closing_ = false;
    int escapes_ = 0;
    bool finished_ = false;
    std::string error_;
};

} // namespace platform
