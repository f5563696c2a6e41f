#pragma once
// The windows of the process: the handle table, the parent/child links and the z-order, and what
// follows from them alone (screen positions, visibility, hit testing, the visible part of a window).

#include "HandleTable.h"
#include "RectOps.h"
#include "Window.h"

#include <memory>
#include <vector>

namespace platform {

class WindowTree {
public:
    WindowTree();

    // Links the window in front of its siblings (behind the topmost ones unless it is topmost itself).
    HWND add(std::unique_ptr<Window> window);
    // A window in no list: it gets a handle and nothing else.
    HWND addDetached(std::unique_ptr<Window> window);
    std::unique_ptr<Window> remove(HWND hwnd);
    Window* get(HWND hwnd) const;

    // Front first.
    const std::vector<HWND>& topLevels() const { return topLevels_; }
    // Moves the window in front of its siblings; false when it already was there.
    bool bringToFront(HWND hwnd);
    // Moves the window behind all its siblings; a topmost window stays where it is.
    void sendToBack(HWND hwnd);

    RECT screenRect(const Window& window) const;
    // Where client (0, 0) lies on the screen: above the client area by what the window has scrolled.
    POINT clientOrigin(const Window& window) const;
    // The client area that shows, on the screen.
    RECT clientScreenRect(const Window& window) const;
    // Visible itself and every ancestor.
    bool isVisible(const Window& window) const;
    HWND rootOf(HWND hwnd) const;
    // True when hwnd is ancestor itself or lies inside it.
    bool isWithin(HWND hwnd, HWND ancestor) const;

    // The deepest visible window under a screen point, or null.
    HWND hitTest(POINT screen) const;
    // The screen part of the window's client area (or whole window) that shows: minus its visible
    // children, minus every window in front of it.
    RectList visibleRegion(const Window& window, bool wholeWindow = false) const;
    // The same into a list the caller keeps, so a paint need not allocate.
    void visibleRegion(const Window& window, bool wholeWindow, RectList& out) const;

    // Every window, parents before their children, back to front, as of the call: the caller may
    // change the tree while walking it. The storage goes back to the tree afterwards, so walks in the
    // message pump allocate nothing; walks nested inside one another each get their own.
    class PaintOrder {
    public:
        PaintOrder(const WindowTree& tree, std::vector<HWND> handles);
        PaintOrder(PaintOrder&& other) noexcept;
        PaintOrder& operator=(PaintOrder&&) = delete;
        ~PaintOrder();

        std::vector<HWND>::const_iterator begin() const { return handles_.begin(); }
        std::vector<HWND>::const_iterator end() const { return handles_.end(); }
        const std::vector<HWND>& handles() const { return handles_; }

    private:
        const WindowTree* tree_;
        std::vector<HWND> handles_;
    };
    PaintOrder paintOrder() const;

private:
    std::vector<HWND>& siblingsOf(const Window& window);
    const std::vector<HWND>& siblingsOf(const Window& window) const;
    void insertInFront(std::vector<HWND>& siblings, HWND hwnd, bool topmost);
    HWND hitTestChildren(const Window& parent, POINT screen) const;
    void appendPaintOrder(HWND hwnd, std::vector<HWND>& out) const;

    HandleTable<Window> table_{HandleKind::Window};
    std::vector<HWND> topLevels_;
    // Handed-back storage of finished paint-order walks.
    mutable std::vector<std::vector<HWND>> spareOrders_;
};

} // namespace platform
