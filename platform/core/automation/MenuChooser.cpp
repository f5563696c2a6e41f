/*
 * Carries out a menu path one input per wait: the constructor splits the path at '/', and each
 * step either taps the bar button named by the first part, checks that the menu tracker shows as
 * many pop-ups as have been opened and taps the entry for the next part, or, once the last entry
 * was tapped, confirms the menu closed. Any failure keeps only its first message and turns every
 * later step into Escape presses until tracking stops or the shared Escape budget is spent.
 */
#include "MenuChooser.h"

#include "Automation.h"
#include "menu/Menu.h"
#include "menu/MenuBar.h"
#include "menu/MenuTracker.h"
#include "text/Utf8.h"
#include "window/WindowManager.h"

namespace platform {
namespace {
// Counted across the whole chooser, both for a menu found open at the start and for closing, so a
// menu that never closes still lets the chooser finish.
constexpr int kMaxEscapes = 8;
}

// "Game/Options/Sound" gives three parts and "Game" one, which openBar refuses; "Game//Pause"
// keeps an empty middle part that no entry will match.
MenuChooser::MenuChooser(const std::u16string& path) {
    size_t start = 0;
    for (;;) {
        size_t slash = path.find(u'/', start);
        parts_.push_back(path.substr(start, slash == std::u16string::npos ? slash : slash - start));
        if (slash == std::u16string::npos)
            break;
        start = slash + 1;
    }
}

bool MenuChooser::succeeded() const {
    // tracking() turning false after the tap is what shows the entry closed the menu.
    return entryTapped_ && error_.empty() && !menuTracker().tracking();
}

bool MenuChooser::step(InputSink& sink) {
    if (finished_)
        return false;
    MenuTracker& tracker = menuTracker();
    if (closing_) {
        // A key that never arrives (no window takes the keys) must not keep the run waiting.
        if (tracker.tracking() && escapes_++ < kMaxEscapes) {
            pressKey(sink, VK_ESCAPE, 0x1B);
            return true;
        }
        finished_ = true;
        return false;
    }
    if (opened_ == 0)
        return openBar(sink);
    if (entryTapped_) {
        // The step after the last tap: a menu still tracking means the entry left it open.
        finished_ = !tracker.tracking();
        if (finished_)
            return false;
        return failAndClose(sink, "the entry did not close the menu");
    }
    // Each pop-up opened adds one level, so after tapping the bar button, depth() must be 1;
    // opened_ is at least 1 here, so parts_[opened_ - 1] names the pop-up expected.
    if (!tracker.tracking() || tracker.depth() != static_cast<int>(opened_))
        return failAndClose(sink, "the menu \"" + toUtf8(parts_[opened_ - 1]) + "\" did not open");
    return tapEntry(sink);
}

bool MenuChooser::openBar(InputSink& sink) {
    // Something else left a menu open: close it first, then start.
    if (menuTracker().tracking()) {
        // Checked before the path is looked at, so a leftover menu is closed even for a path that
        // turns out bad.
        if (escapes_++ >= kMaxEscapes)
            return failAndClose(sink, "a menu left open does not close");
        pressKey(sink, VK_ESCAPE, 0x1B);
        return true;
    }
    if (parts_.size() < 2)
        return failAndClose(sink, "a menu path names a bar title and an entry, as in Game/Pause");
    MenuBar* bar = MenuBar::of(MenuBar::barServing(windowManager().mainWindow()));
    if (!bar)
        return failAndClose(sink, "the main window has no menu bar");
    for (int i = 0; i < bar->buttonCount(); ++i)
        if (menuTextWithoutPrefixes(bar->button(i).text) == parts_[0]) {
            tapCentre(sink, bar->buttonScreenRect(i));
            opened_ = 1;
            return true;
        }
    return failAndClose(sink, "the menu bar has no \"" + toUtf8(parts_[0]) + "\"");
}

bool MenuChooser::tapEntry(InputSink& sink) {
    const std::u16string& wanted = parts_[opened_];
    // For "Game/Pause", opened_ is 1 and parts_ has 2, so "Pause" is the last part.
    bool last = opened_ + 1 == parts_.size();
    // Levels count from 0, so opened_ - 1 is the deepest pop-up opened so far.
    for (const MenuTracker::ShownItem& item : menuTracker().shownItems(static_cast<int>(opened_) - 1)) {
        if (item.separator || menuTextWithoutPrefixes(item.text) != wanted)
            continue;
        // Built in place: GCC 12 warns falsely (-Wrestrict) on a literal plus a string here.
        std::string name = toUtf8(wanted);
        name.insert(0, 1, '"');
        name.push_back('"');
        if (!item.selectable)
            return failAndClose(sink, "the entry " + name + " is greyed");
        if (last && item.opensPopup)
            return failAndClose(sink, "the entry " + name + " opens a sub-menu");
        if (!last && !item.opensPopup)
            return failAndClose(sink, "the entry " + name + " has no sub-menu");
        tapCentre(sink, item.screen);
        // The last tap sets entryTapped_ instead of opening a level, so the next step checks the
        // menu closed.
        if (last)
            entryTapped_ = true;
        else
            ++opened_;
        return true;
    }
    return failAndClose(sink,
                        "no entry \"" + toUtf8(wanted) + "\" in \"" + toUtf8(parts_[opened_ - 1]) + "\"");
}

// Calls step with closing_ set: it sends Escape and answers true while a menu is tracked, else
// marks the chooser finished and answers false.
bool MenuChooser::failAndClose(InputSink& sink, const std::string& what) {
    if (error_.empty())
        error_ = what;
    closing_ = true;
    return step(sink);
}

} // namespace platform
