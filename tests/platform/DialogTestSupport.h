#pragma once
// Dialogs for tests: the game's templates from the resources, small templates written in place, and a
// dialog procedure that records every message and that a test can take over.

#include "WindowTestSupport.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/resources.h"

#include <cstring>
#include <string>
#include <vector>

// The game's dialog templates.
constexpr int kNameDialog = 62100;
constexpr int kChampionsDialog = 62101;
constexpr int kOptionsDialog = 1099;
constexpr int kEngineeringDialog = 1052;
constexpr int kTipsDialog = 62103;

inline LPCDLGTEMPLATEW gameTemplate(int id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_DIALOG);
    return static_cast<LPCDLGTEMPLATEW>(LoadResource(nullptr, found));
}

// Writes a template in the binary layout, dialog units throughout.
class TemplateWriter {
public:
    TemplateWriter(DWORD style, const std::u16string& caption, short cx, short cy) {
        DLGTEMPLATE head{style | DS_SETFONT, 0, 0, 0, 0, cx, cy};
        put(&head, sizeof head);
        word(0);
        word(0);
        text(caption);
        word(8);
        text(u"MS Sans Serif");
    }

    TemplateWriter& control(const char16_t* className, WORD id, DWORD style, RECT r,
                            const std::u16string& label) {
        align();
        DLGITEMTEMPLATE item{WS_CHILD | WS_VISIBLE | style,
                             0,
                             static_cast<short>(r.left),
                             static_cast<short>(r.top),
                             static_cast<short>(r.right - r.left),
                             static_cast<short>(r.bottom - r.top),
                             id};
        put(&item, sizeof item);
        text(className);
        text(label);
        word(0);
        WORD count;
        std::memcpy(&count, bytes_.data() + offsetof(DLGTEMPLATE, cdit), sizeof count);
        ++count;
        std::memcpy(bytes_.data() + offsetof(DLGTEMPLATE, cdit), &count, sizeof count);
        return *this;
    }

    // Four-byte aligned, as the resource compiler lays templates out.
    LPCDLGTEMPLATEW get() {
        storage_.assign((bytes_.size() + 3) / 4, 0);
        std::memcpy(storage_.data(), bytes_.data(), bytes_.size());
        return reinterpret_cast<LPCDLGTEMPLATEW>(storage_.data());
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    // Grown and then copied into, not `insert`ed: GCC 12 at -O2 and above takes the first insert into
    // the empty vector for an overflow (-Wstringop-overflow, a false alarm).
    void put(const void* data, size_t size) {
        const size_t at = bytes_.size();
        bytes_.resize(at + size);
        std::memcpy(bytes_.data() + at, data, size);
    }
    void word(WORD w) { put(&w, sizeof w); }
    void text(const std::u16string& s) {
        for (char16_t c : s)
            word(c);
        word(0);
    }
    void align() {
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }

    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> storage_;
};

// A window test with a main window and a dialog procedure that records what it gets. By default the
// procedure ends the dialog on IDOK and IDCANCEL (the whole wParam) and answers FALSE otherwise.
class DialogTest : public WindowTest {
protected:
    using DialogHandler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;

    DialogTest() {
        dialogLog().clear();
        dialogHandler() = nullptr;
        main = makeTopLevel();
        session.runUntilIdle();
    }
    ~DialogTest() override { dialogHandler() = nullptr; }

    static std::vector<RecordedMessage>& dialogLog() {
        static std::vector<RecordedMessage> entries;
        return entries;
    }
    static DialogHandler& dialogHandler() {
        static DialogHandler h;
        return h;
    }

    static INT_PTR CALLBACK recordingDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        dialogLog().push_back(RecordedMessage{hwnd, message, wParam, lParam});
        if (dialogHandler())
            if (std::optional<INT_PTR> answer = dialogHandler()(hwnd, message, wParam, lParam))
                return *answer;
        if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(hwnd, static_cast<INT_PTR>(wParam));
            return TRUE;
        }
        return FALSE;
    }

    INT_PTR run(LPCDLGTEMPLATEW dialogTemplate, LPARAM param = 0, HWND owner = nullptr) {
        return DialogBoxIndirectParamW(nullptr, dialogTemplate, owner ? owner : main, recordingDialogProc,
                                       param);
    }

    static std::vector<RecordedMessage> dialogMessages(UINT message) {
        std::vector<RecordedMessage> out;
        for (const RecordedMessage& m : dialogLog())
            if (m.message == message)
                out.push_back(m);
        return out;
    }

    // The main window paints itself in one colour, as a game would, so screenshots show no leftovers.
    void paintMainPlainly() {
        constexpr COLORREF kGameColour = RGB(0x20, 0x50, 0x30);
        handler() = [this](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd != main || message != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            HBRUSH brush = CreateSolidBrush(kGameColour);
            FillRect(dc, &paint.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &paint);
            return 0;
        };
        MoveWindow(main, 0, 26, 240, 294, TRUE);
        session.startShell();
    }

    // Taps a point of the top dialog's client area.
    void tapClient(int x, int y) {
        POINT p{x, y};
        ClientToScreen(session.topDialog(), &p);
        session.tap(p.x, p.y);
    }

    HWND main = nullptr;
};
