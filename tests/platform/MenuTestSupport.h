#pragma once
// A screen with the shell (taskbar, and the menu-bar module unless a test removes it), a main window
// that records its messages, and a bar made by either path. While a menu is open its loop waits for
// input; `play` hands it one step per wait, and closes whatever is still open when the steps run out.

#include "VirtualClock.h"
#include "WindowTestSupport.h"
#include "menu/MenuBar.h"
#include "menu/MenuTracker.h"
#include "platform/menus.h"
#include "process/BuiltinModules.h"
#include "window/WindowManager.h"

#include <functional>
#include <string>
#include <vector>

class MenuTest : public WindowTest {
public:
    enum class BarPath { Shell, CommandBar };

protected:
    static constexpr UINT kMenuId = 14000;
    static constexpr UINT kMenuBarTemplate = 61802;
    static constexpr const char16_t* kShellModule = u"aygshell.dll";
    using Step = std::function<void(platform::InputSink&)>;

    ~MenuTest() override { platform::setBuiltinModuleAbsent(kShellModule, false); }

    // The shell starts (without its menu-bar module for the command-bar path), then the main window
    // and its bar, as the game's window makes them while it is created.
    HWND start(BarPath path = BarPath::Shell) {
        platform::setBuiltinModuleAbsent(kShellModule, path == BarPath::CommandBar);
        session.startShell();
        main = makeTopLevel(u"Main", WS_VISIBLE, RECT{0, 0, 240, 295});
        bar = path == BarPath::Shell ? createShellBar(main) : createCommandBar(main);
        session.runUntilIdle();
        log().clear();
        return bar;
    }

    static HWND createShellBar(HWND parent, UINT templateId = kMenuBarTemplate) {
        HMODULE module = LoadLibraryW(kShellModule);
        auto create = reinterpret_cast<SHCreateMenuBarProc>(GetProcAddressW(module, u"SHCreateMenuBar"));
        SHMENUBARINFO info{};
        info.cbSize = 32; // the record's size on the 32-bit handheld
        info.hwndParent = parent;
        info.nToolBarId = templateId;
        bool made = create && create(&info);
        FreeLibrary(module);
        return made ? info.hwndMB : nullptr;
    }

    static HWND createCommandBar(HWND parent) {
        HWND commandBar = CommandBar_Create(nullptr, parent, 1);
        CommandBar_InsertMenubar(commandBar, nullptr, kMenuId, 0);
        CommandBar_AddAdornments(commandBar, 0, 0);
        return commandBar;
    }

    platform::MenuBar& menuBar() const { return *platform::MenuBar::of(bar); }
    static platform::MenuTracker& tracker() { return platform::menuTracker(); }

    // Runs the steps: the first at once, each further one when the program waits for input.
    void play(std::vector<Step> steps) {
        // A menu that never closes would otherwise keep the test waiting for ever.
        constexpr int kMaxWaits = 1000;
        size_t next = 1;
        int waits = 0;
        platform::HeadlessDriver& driver = session.driver();
        driver.setWaitHandler([&](platform::InputSink& sink, std::optional<uint32_t>) {
            if (++waits > kMaxWaits)
                driver.endRun(sink);
            else if (next < steps.size())
                steps[next++](sink);
            else if (tracker().tracking())
                pushKey(sink, VK_ESCAPE);
            else
                driver.endRun(sink);
        });
        if (!steps.empty()) {
            steps[0](platform::windowManager().input());
            platform::windowManager().input().drain();
        }
        session.runUntilIdle();
        driver.setWaitHandler(nullptr);
    }

    // Taps the bar button with this title (as it shows, without '&').
    Step tapButton(const std::u16string& title) {
        return [this, title](platform::InputSink& sink) {
            platform::MenuBar& shown = menuBar();
            for (int i = 0; i < shown.buttonCount(); ++i)
                if (platform::menuTextWithoutPrefixes(shown.button(i).text) == title)
                    tapRect(sink, shown.buttonScreenRect(i));
        };
    }

    // Taps the entry with this text in the innermost open pop-up.
    static Step tapEntry(const std::u16string& text) {
        return [text](platform::InputSink& sink) {
            for (const auto& item : tracker().shownItems(tracker().depth() - 1))
                if (platform::menuTextWithoutPrefixes(item.text) == text)
                    tapRect(sink, item.screen);
        };
    }

    static Step tapAt(int x, int y) {
        return [x, y](platform::InputSink& sink) { tapPoint(sink, x, y); };
    }
    static Step key(UINT vk) {
        return [vk](platform::InputSink& sink) { pushKey(sink, vk); };
    }
    // Moves the clock on by a frame, so windows painted in this frame may paint again.
    Step nextFrame() {
        return [this](platform::InputSink&) {
            platform::VirtualClock& clock = session.driver().virtualClock();
            clock.setTickCount(clock.tickCount() + platform::HeadlessDriver::kFrameMs);
        };
    }
    // Looks at things while the menu waits; hands the program nothing.
    static Step check(std::function<void()> look) {
        return [look](platform::InputSink&) { look(); };
    }

    static void tapRect(platform::InputSink& sink, const RECT& r) {
        tapPoint(sink, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void tapPoint(platform::InputSink& sink, int x, int y) {
        sink.push(platform::InputEvent{platform::InputEvent::Kind::StylusDown, 0, 0, x, y});
        sink.push(platform::InputEvent{platform::InputEvent::Kind::StylusUp, 0, 0, x, y});
    }
    static void pushKey(platform::InputSink& sink, UINT vk) {
        sink.push(platform::InputEvent{platform::InputEvent::Kind::KeyDown, vk, 0});
        sink.push(platform::InputEvent{platform::InputEvent::Kind::KeyUp, vk});
    }

    // The menu messages the main window got, in order.
    std::vector<RecordedMessage> menuMessages() const {
        std::vector<RecordedMessage> out;
        for (const RecordedMessage& m : log())
            if (m.hwnd == main && (m.message == WM_INITMENUPOPUP || m.message == WM_COMMAND))
                out.push_back(m);
        return out;
    }
    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> out;
        for (const RecordedMessage& m : menuMessages())
            if (m.message == WM_COMMAND)
                out.push_back(m.wParam);
        return out;
    }

    // The pop-up of the bar's menu at this position.
    HMENU popup(int index) const { return GetSubMenu(menuBar().menu(), index); }

    HWND main = nullptr;
    HWND bar = nullptr;
};
