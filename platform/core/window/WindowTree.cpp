/*
 * Keeps every window in a handle table, and keeps the z-order in sibling lists: top-level windows
 * in topLevels_, children in their parent's children. Each list runs front first, with topmost
 * windows ahead of the rest. Screen geometry walks up the parent links, because a child's rect is
 * relative to its parent's client origin, and that origin moves up by the parent's scroll. Hit
 * testing and the visible region read the lists front first, while paint orders walk them back to
 * front. A finished PaintOrder hands its vector to spareOrders_, where the next walk reuses it.
 */
#include "WindowTree.h"

#include "DeviceProfile.h"

#include <algorithm>
#include <utility>

namespace platform {

WindowTree::WindowTree() = default;

HWND WindowTree::add(std::unique_ptr<Window> window) {
    Window* raw = window.get();
    // When the table gives no handle, the window is linked into no list and the null handle is
    // returned.
    HWND hwnd = toHandle<HWND>(table_.add(std::move(window)));
    if (!hwnd)
        return nullptr;
    raw->handle = hwnd;
    // The handle is set first because the sibling list holds handles. A child whose parent handle
    // no longer resolves lands among the top-level windows.
    insertInFront(siblingsOf(*raw), hwnd, raw->isTopmost());
    return hwnd;
}

HWND WindowTree::addDetached(std::unique_ptr<Window> window) {
    Window* raw = window.get();
    HWND hwnd = toHandle<HWND>(table_.add(std::move(window)));
    if (hwnd)
        raw->handle = hwnd;
    return hwnd;
}

std::unique_ptr<Window> WindowTree::remove(HWND hwnd) {
    Window* window = get(hwnd);
    if (!window)
        return nullptr;
    auto& siblings = siblingsOf(*window);
    // The handle leaves its sibling list before the window leaves the table, so no list keeps a
    // handle the table has dropped.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    return table_.remove(hwnd);
}

Window* WindowTree::get(HWND hwnd) const {
    return table_.get(hwnd);
}

bool WindowTree::bringToFront(HWND hwnd) {
    Window* window = get(hwnd);
    if (!window)
        return false;
    auto& siblings = siblingsOf(*window);
    auto oldPosition = std::find(siblings.begin(), siblings.end(), hwnd) - siblings.begin();
    siblings.erase(siblings.begin() + oldPosition);
    insertInFront(siblings, hwnd, window->isTopmost());
    // True when the position changed. Take [T, A, B] with T topmost: B moves from index 2 to index
    // 1, which returns true. A is reinserted at index 1 again, which returns false.
    return std::find(siblings.begin(), siblings.end(), hwnd) - siblings.begin() != oldPosition;
}

void WindowTree::sendToBack(HWND hwnd) {
    Window* window = get(hwnd);
    // Topmost windows are not moved, so they stay ahead of the non-topmost ones at the front of
    // the list.
    if (!window || window->isTopmost())
        return;
    auto& siblings = siblingsOf(*window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    siblings.push_back(hwnd);
}

// A non-topmost window goes just after the leading run of topmost windows: inserting B into [T1,
// T2, A] gives [T1, T2, B, A]. A topmost window goes to index 0, and a handle with no window ends
// the skip.
void WindowTree::insertInFront(std::vector<HWND>& siblings, HWND hwnd, bool topmost) {
    auto position = siblings.begin();
    if (!topmost)
        while (position != siblings.end() && get(*position) && get(*position)->isTopmost())
            ++position;
    siblings.insert(position, hwnd);
}

std::vector<HWND>& WindowTree::siblingsOf(const Window& window) {
    // When the parent no longer resolves, the child falls back to topLevels_.
    if (window.isChild())
        if (Window* parent = get(window.parent))
            return parent->children;
    return topLevels_;
}

const std::vector<HWND>& WindowTree::siblingsOf(const Window& window) const {
    // The const overload reuses the lookup; its callers only read the list.
    return const_cast<WindowTree*>(this)->siblingsOf(window);
}

// A child's rect is in its parent's client coordinates, so it is shifted by the parent's client
// origin. That origin recurses through clientOrigin and screenRect up to the top-level window.
RECT WindowTree::screenRect(const Window& window) const {
    if (!window.isChild())
        return window.rect;
    Window* parent = get(window.parent);
    if (!parent)
        return window.rect;
    POINT origin = clientOrigin(*parent);
    return rectOffset(window.rect, origin.x, origin.y);
}

POINT WindowTree::clientOrigin(const Window& window) const {
    RECT outer = screenRect(window);
    RECT area = window.clientArea();
    // Example: a window at screen (10, 20) with its client area at (2, 30) and a scroll of 15
    // gives origin (12, 35). A child rect at (5, 5) then lies at (17, 40) on the screen.
    return POINT{outer.left + area.left, outer.top + area.top - window.scrollPosition()};
}

RECT WindowTree::clientScreenRect(const Window& window) const {
    POINT origin = clientOrigin(window);
    return rectOffset(window.clientRect(), origin.x, origin.y);
}

// Ends true at the first top-level window reached. A parent handle that no longer resolves ends
// the loop with false.
bool WindowTree::isVisible(const Window& window) const {
    const Window* w = &window;
    while (w) {
        if (!w->hasVisibleStyle())
            return false;
        if (!w->isChild())
            return true;
        w = get(w->parent);
    }
    return false;
}

// Stops at the highest window whose parent still resolves; null only when hwnd itself has no
// window.
HWND WindowTree::rootOf(HWND hwnd) const {
    Window* w = get(hwnd);
    while (w && w->isChild()) {
        Window* parent = get(w->parent);
        if (!parent)
            break;
        w = parent;
    }
    return w ? w->handle : nullptr;
}

bool WindowTree::isWithin(HWND hwnd, HWND ancestor) const {
    Window* w = get(hwnd);
    while (w) {
        if (w->handle == ancestor)
            return true;
        w = w->isChild() ? get(w->parent) : nullptr;
    }
    return false;
}

// Only the frontmost top-level window containing the point is tried. If none of its children
// match, that window itself is the answer, even when the point lies on its frame.
HWND WindowTree::hitTest(POINT screen) const {
    for (HWND hwnd : topLevels_) {
        Window* w = get(hwnd);
        if (!w || !w->hasVisibleStyle() || !rectContains(w->rect, screen.x, screen.y))
            continue;
        HWND child = hitTestChildren(*w, screen);
        return child ? child : hwnd;
    }
    return nullptr;
}

HWND WindowTree::hitTestChildren(const Window& parent, POINT screen) const {
    // Children count only inside the parent's client area on the screen, so a child's part that
    // reaches past it (scrolled out) is never hit.
    if (!rectContains(clientScreenRect(parent), screen.x, screen.y))
        return nullptr;
    for (HWND hwnd : parent.children) {
        Window* child = get(hwnd);
        if (!child || !child->hasVisibleStyle() || !rectContains(screenRect(*child), screen.x, screen.y))
            continue;
        HWND deeper = hitTestChildren(*child, screen);
        return deeper ? deeper : hwnd;
    }
    return nullptr;
}

RectList WindowTree::visibleRegion(const Window& window, bool wholeWindow) const {
    RectList region;
    visibleRegion(window, wholeWindow, region);
    return region;
}

// Starts from the window clipped to the screen and removes its visible children. It then walks up
// the ancestors: each one clips the region to its client area, and any sibling ahead of the
// current window in the list subtracts its whole rect.
void WindowTree::visibleRegion(const Window& window, bool wholeWindow, RectList& region) const {
    region.clear();
    if (!isVisible(window))
        return;
    const DeviceProfile& profile = deviceProfile();
    region.reset(wholeWindow ? screenRect(window) : clientScreenRect(window));
    region.intersect(RECT{0, 0, profile.width, profile.height});
    // Children show only inside the client area: the frame under one that reaches past it (a scrolling
    // dialog's) is still the window's own.
    const RECT client = clientScreenRect(window);
    for (HWND hwnd : window.children) {
        Window* child = get(hwnd);
        if (child && child->hasVisibleStyle())
            region.subtract(rectIntersection(screenRect(*child), client));
    }
    for (const Window* w = &window; w; w = w->isChild() ? get(w->parent) : nullptr) {
        if (w != &window)
            region.intersect(clientScreenRect(*w));
        for (HWND hwnd : siblingsOf(*w)) {
            // Lists run front first, so siblings after the window's own handle are behind it and
            // cover nothing.
            if (hwnd == w->handle)
                break;
            Window* above = get(hwnd);
            if (above && above->hasVisibleStyle())
                region.subtract(screenRect(*above));
        }
    }
}

WindowTree::PaintOrder WindowTree::paintOrder() const {
    std::vector<HWND> out;
    // A spare vector is reused and cleared, which keeps its capacity.
    if (!spareOrders_.empty()) {
        out = std::move(spareOrders_.back());
        spareOrders_.pop_back();
        out.clear();
    }
    // topLevels_ is front first, so the reverse walk gives back to front; appendPaintOrder
    // reverses each children list the same way.
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it)
        appendPaintOrder(*it, out);
    return PaintOrder(*this, std::move(out));
}

WindowTree::PaintOrder::PaintOrder(const WindowTree& tree, std::vector<HWND> handles)
    : tree_(&tree), handles_(std::move(handles)) {}

// The moved-from order loses its tree pointer, so only one of the two hands the storage back.
WindowTree::PaintOrder::PaintOrder(PaintOrder&& other) noexcept
    : tree_(std::exchange(other.tree_, nullptr)), handles_(std::move(other.handles_)) {}

// A vector with no capacity is not worth keeping. A walk's vector is missing from spareOrders_
// until this runs, so nested walks never share one.
WindowTree::PaintOrder::~PaintOrder() {
    if (tree_ && handles_.capacity() > 0)
        tree_->spareOrders_.push_back(std::move(handles_));
}

// A handle with no window is skipped together with everything below it.
void WindowTree::appendPaintOrder(HWND hwnd, std::vector<HWND>& out) const {
    Window* w = get(hwnd);
    if (!w)
        return;
    out.push_back(hwnd);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        appendPaintOrder(*it, out);
}

} // namespace platform
