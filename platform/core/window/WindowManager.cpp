/*
 * Carries out window operations that touch several parts at once: the tree, activation, timers,
 * queue and window DCs. Each change of geometry ends in geometryChanged, so live DCs follow.
 * exposeBeneath repaints whatever a window uncovers: it fills the bare desktop and adds the
 * uncovered parts to the update regions of the windows beneath. Each presented frame shows the
 * main window's title and icon, presents the screen and publishes this copy's top-level windows to
 * other copies.
 */
#include "WindowManager.h"

#include "InstanceChannel.h"
#include "NonClient.h"
#include "gdi/ScreenSurface.h"
#include "platform/dialogs.h"
#include "text/Utf8.h"

#include <algorithm>

namespace platform {
namespace {
constexpr uint32_t kDesktopColour = 0x3A6EA5;
}

WindowManager::WindowManager() : activation_(*this), input_(*this), pump_(*this), dcs_(tree_) {
    // GetDC and GetWindowDC are routed through this manager from its construction on.
    dcs_.install();
    pump_.setPresenter([this] {
        if (Window* main = get(mainWindow())) {
            presenter_.showTitle(main->text);
            presenter_.showIcon();
        }
        presenter_.present();
        publishWindows();
    });
}

void WindowManager::geometryChanged() {
    dcs_.refresh();
}

WindowManager& windowManager() {
    // A function-local static, built on first use.
    static WindowManager instance;
    return instance;
}

HWND WindowManager::create(const CreateRequest& request) {
    const WindowClass* windowClass = request.windowClass;
    auto window = std::make_unique<Window>();
    // WS_VISIBLE is held back and set by show at the end, so the window shows only after its
    // procedure has accepted creation.
    window->style = request.style & ~WS_VISIBLE;
    if (window->isChild()) {
        if (!get(request.parent)) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        window->parent = request.parent;
        // For a child, the menu argument carries its control id.
        window->id = reinterpret_cast<UINT_PTR>(request.menu);
    } else if (request.parent) {
        // A top-level window given a parent is owned by that parent's root window; a parent
        // without a root fails.
        window->owner = tree_.rootOf(request.parent);
        if (!window->owner) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    window->windowClass = windowClass;
    window->proc = windowClass->fields.lpfnWndProc;
    window->instance = request.instance;
    window->exStyle = request.exStyle;
    // An inverted rectangle collapses to empty: left 10 with right 4 gives right 10.
    window->rect = RECT{request.rect.left, request.rect.top, std::max(request.rect.left, request.rect.right),
                        std::max(request.rect.top, request.rect.bottom)};
    if (request.name)
        window->text = request.name;
    // A negative cbWndExtra gives no extra bytes; the extra bytes all start zeroed.
    window->extraBytes.assign(static_cast<size_t>(std::max(0, windowClass->fields.cbWndExtra)), 0);
    window->serial = nextSerial_++;

    HWND hwnd = tree_.add(std::move(window));
    if (!hwnd) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    // One creation record for both messages, so what the procedure writes into it stays.
    CREATESTRUCTW record{request.param,
                         request.instance,
                         request.menu,
                         request.parent,
                         static_cast<int>(request.rect.bottom - request.rect.top),
                         static_cast<int>(request.rect.right - request.rect.left),
                         static_cast<int>(request.rect.top),
                         static_cast<int>(request.rect.left),
                         static_cast<LONG>(request.style),
                         request.name,
                         request.className,
                         request.exStyle};
    auto recordParam = reinterpret_cast<LPARAM>(&record);
    // A zero from WM_NCCREATE or -1 from WM_CREATE refuses creation, and destroy still sends the
    // half-made window WM_DESTROY and WM_NCDESTROY.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, recordParam) ||
        SendMessageW(hwnd, WM_CREATE, 0, recordParam) == -1) {
        destroy(hwnd);
        return nullptr;
    }
    // The procedure may have removed the window during creation; then null is returned and nothing
    // more is sent.
    if (!get(hwnd))
        return nullptr;
    if (request.style & WS_VISIBLE)
        show(hwnd, SW_SHOW);
    return hwnd;
}

bool WindowManager::destroy(HWND hwnd) {
    Window* window = get(hwnd);
    if (!window || window->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Set first, so IsWindow answers false and a nested destroy of the same handle stops at the
    // check above while messages go out.
    window->destroying = true;
    // Only a window that is actually shown uncovers anything; its screen area is taken before the
    // visible bit is cleared.
    if (tree_.isVisible(*window)) {
        RECT area = tree_.screenRect(*window);
        window->style &= ~WS_VISIBLE;
        exposeBeneath(area, hwnd);
    }
    activation_.leave(hwnd);

    // Owned windows are gathered first and destroyed afterwards, since each destroy changes the
    // top-level list being walked.
    std::vector<HWND> owned;
    for (HWND top : tree_.topLevels())
        if (Window* w = get(top); w && w->owner == hwnd)
            owned.push_back(top);
    for (HWND top : owned)
        destroy(top);

    destroyTree(hwnd);
    geometryChanged();
    return true;
}

// The window hears WM_DESTROY before its children, and WM_NCDESTROY after them.
void WindowManager::destroyTree(HWND hwnd) {
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    // The handle is looked up again after WM_DESTROY, because its handler runs arbitrary code.
    Window* window = get(hwnd);
    if (!window)
        return;
    // A copy, because the children's handlers may change the list during the walk.
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Window* c = get(child);
        if (!c || c->destroying)
            continue;
        // Children are marked destroying before their own WM_DESTROY, just as destroy marks the
        // top window.
        c->destroying = true;
        destroyTree(child);
    }
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    // Timers, queued messages and activation state are removed only after WM_NCDESTROY, and
    // removal from the tree comes last.
    timers_.killAll(hwnd);
    queue_.dropFor(hwnd);
    activation_.forget(hwnd);
    tree_.remove(hwnd);
}

bool WindowManager::show(HWND hwnd, int command) {
    Window* window = get(hwnd);
    if (!window)
        return false;
    bool wasVisible = window->hasVisibleStyle();
    // SW_MINIMIZE hides the window exactly as SW_HIDE does.
    if (command == SW_HIDE || command == SW_MINIMIZE) {
        if (!wasVisible)
            return false;
        bool shown = tree_.isVisible(*window);
        RECT area = tree_.screenRect(*window);
        window->style &= ~WS_VISIBLE;
        if (shown)
            exposeBeneath(area, hwnd);
        geometryChanged();
        focusCannotStay(hwnd);
        activation_.leave(hwnd);
        return true;
    }
    // Showing a hidden window invalidates its whole tree with erase and marks its frame; an
    // already visible window only gets activated.
    if (!wasVisible) {
        window->style |= WS_VISIBLE;
        invalidateTree(hwnd, true);
        markNonClient(hwnd);
        geometryChanged();
    }
    // SW_SHOWNA and SW_SHOWNOACTIVATE show without activating, and children and WS_EX_NOACTIVATE
    // windows are never activated here.
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
    if (activate && !window->isChild() && canActivate(*window))
        activation_.activate(hwnd);
    return wasVisible;
}

void WindowManager::focusCannotStay(HWND hwnd) {
    Window* window = get(hwnd);
    HWND focus = activation_.focus();
    // Only a child inside which the focus lies triggers this; its root window is sent
    // WM_NEXTDLGCTL with both parameters zero.
    if (!window || !window->isChild() || !focus || !tree_.isWithin(focus, hwnd))
        return;
    SendMessageW(tree_.rootOf(hwnd), WM_NEXTDLGCTL, 0, 0);
}

bool WindowManager::move(HWND hwnd, const RECT& rect, bool repaint) {
    Window* window = get(hwnd);
    if (!window)
        return false;
    bool shown = tree_.isVisible(*window);
    RECT oldArea = tree_.screenRect(*window);
    // Compared before the rectangle changes, so a pure move never triggers a CS_HREDRAW or
    // CS_VREDRAW redraw.
    bool resized = window->width() != rect.right - rect.left || window->height() != rect.bottom - rect.top;
    window->rect =
        RECT{rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    // Pending paint outside the new client rectangle is dropped, for example the right half after
    // shrinking from 200 to 100 wide.
    window->update.clip(window->clientRect());
    // Whatever the repaint flag says, nothing may keep the picture of a window that moved away.
    if (shown)
        exposeBeneath(oldArea, hwnd);
    markNonClient(hwnd);
    geometryChanged();
    bool redrawOnResize = (window->windowClass->fields.style & (CS_HREDRAW | CS_VREDRAW)) != 0;
    // Erasing follows the repaint flag, so a redraw caused only by the class style invalidates
    // without erasing.
    if (repaint || (resized && redrawOnResize))
        invalidateTree(hwnd, repaint);
    return true;
}

bool WindowManager::invalidate(HWND hwnd, const RECT* rect, bool erase) {
    Window* window = get(hwnd);
    if (!window)
        return false;
    RECT client = window->clientRect();
    // A rectangle that lies outside the client area intersects to empty and adds nothing, erase
    // flag included.
    window->update.add(rect ? rectIntersection(*rect, client) : client, erase);
    return true;
}

void WindowManager::invalidateTree(HWND hwnd, bool erase) {
    Window* window = get(hwnd);
    if (!window)
        return;
    window->update.add(window->clientRect(), erase);
    // Hidden children are skipped together with everything inside them.
    for (HWND child : window->children)
        if (Window* c = get(child); c && c->hasVisibleStyle())
            invalidateTree(child, erase);
}

void WindowManager::exposeBeneath(const RECT& screenArea, HWND gone) {
    fillDesktop(screenArea);
    for (HWND hwnd : tree_.paintOrder()) {
        // The window that went away and everything inside it are skipped.
        if (tree_.isWithin(hwnd, gone))
            continue;
        Window* window = get(hwnd);
        if (!window || !tree_.isVisible(*window))
            continue;
        // A window with a frame that touches the area gets its frame drawn again as well.
        if (hasNonClientArea(*window) &&
            !rectIsEmpty(rectIntersection(screenArea, tree_.screenRect(*window))))
            window->nonClientDirty = true;
        POINT origin = tree_.clientOrigin(*window);
        RECT overlap = rectIntersection(screenArea, tree_.clientScreenRect(*window));
        // The screen overlap is turned into client coordinates: overlap {100,100,150,150} with
        // client origin (80,90) adds {20,10,70,60}; an empty overlap adds nothing.
        window->update.add(rectOffset(overlap, -origin.x, -origin.y), true);
    }
}

void WindowManager::markNonClient(HWND hwnd) {
    if (Window* window = get(hwnd); window && hasNonClientArea(*window))
        window->nonClientDirty = true;
}

void WindowManager::paintNonClientAreas() {
    for (HWND hwnd : tree_.paintOrder()) {
        Window* window = get(hwnd);
        if (!window || !window->nonClientDirty || !tree_.isVisible(*window))
            continue;
        // The flag is cleared before drawing, so a mark made during the drawing survives to the
        // next pass.
        window->nonClientDirty = false;
        paintNonClient(hwnd, *window, hwnd == activation_.active());
    }
}

void WindowManager::fillDesktop(const RECT& screenArea) {
    Surface& screen = screenSurface();
    // Starts from the area clipped to the screen and subtracts each top-level window that has
    // WS_VISIBLE; only what remains gets the desktop colour.
    RectList bare(rectIntersection(screenArea, screen.bounds()));
    for (HWND hwnd : tree_.topLevels())
        if (Window* w = get(hwnd); w && w->hasVisibleStyle())
            bare.subtract(w->rect);
    for (const RECT& r : bare.rects())
        screen.fill(r, kDesktopColour);
}

void WindowManager::foregroundChanged() {
    // The taskbar is repainted only while its handle still names a window.
    if (get(taskBar_))
        invalidate(taskBar_, nullptr, false);
}

HWND WindowManager::remoteWindow(LPCWSTR className, LPCWSTR title) {
    WNDCLASSW fields{};
    fields.lpfnWndProc = DefWindowProcW;
    fields.lpszClassName = u"#RemoteWindow";
    // All remote windows share one system class, registered the first time it is needed.
    const WindowClass* remoteClass = classes_.find(fields.lpszClassName);
    if (!remoteClass)
        remoteClass = classes_.addSystem(fields);
    auto window = std::make_unique<Window>();
    window->windowClass = remoteClass;
    window->proc = DefWindowProcW;
    window->remote = true;
    // An atom class name is not kept, and a null class or title becomes empty.
    window->remoteClass = className && !IS_INTRESOURCE(className) ? className : u"";
    window->text = title ? title : u"";
    return tree_.addDetached(std::move(window));
}

void WindowManager::publishWindows() {
    InstanceChannel& channel = instanceChannel();
    // A copy without a main window of its own is one that gives way: it only asks.
    if (!channel.opened() || !mainWindow())
        return;
    std::vector<InstanceChannel::Published> windows;
    // Windows being destroyed are left out; each entry carries the class name and title in UTF-8.
    for (HWND hwnd : tree_.topLevels())
        if (Window* w = get(hwnd); w && !w->destroying)
            windows.push_back(InstanceChannel::Published{toUtf8(w->windowClass->name), toUtf8(w->text)});
    channel.publish(std::move(windows));
}

HWND WindowManager::mainWindow() const {
    const Window* oldest = nullptr;
    for (HWND hwnd : tree_.topLevels()) {
        const Window* w = get(hwnd);
        // Owned, destroying and non-activating windows are skipped; among the rest the smallest
        // serial wins, so serials 3 and 5 give the window created third.
        if (w && !w->owner && !w->destroying && canActivate(*w) && (!oldest || w->serial < oldest->serial))
            oldest = w;
    }
    return oldest ? oldest->handle : nullptr;
}

bool WindowManager::canActivate(const Window& window) const {
    return (window.exStyle & WS_EX_NOACTIVATE) == 0;
}

void WindowManager::reset() {
    WindowTree::PaintOrder all = tree_.paintOrder();
    // The paint order is taken once and walked backwards, and each handle is removed without any
    // message.
    for (auto it = all.handles().rbegin(); it != all.handles().rend(); ++it)
        tree_.remove(*it);
    queue_.clear();
    timers_.clear();
    pacer_.reset();
    activation_.reset();
    input_.reset();
    dcs_.clear();
    presenter_.reset();
    // Serials restart, so the oldest-first choice of mainWindow starts afresh.
    nextSerial_ = 1;
    taskBar_ = nullptr;
}

} // namespace platform
