#pragma once
// The troubleshooter: pages of a picture and a text shown one at a time, with Back and Next between
// them and a caption that counts them. Close and the caption's OK end it.

#include "data/PtrList.h"
#include "dialogs/TipsPage.h"
#include "toolkit/Bitmap.h"
#include "toolkit/Dialog.h"

class TipsDialog : public Dialog {
public:
    static constexpr int kTemplateId = 62103;
    static constexpr int kPictureId = 62146;
    static constexpr int kTextId = 62147;
    static constexpr int kBackId = 62148;
    static constexpr int kNextId = 62149;
    static constexpr int kCloseId = 62150;
    // What run answers for a start page that is not a page; nothing is shown then.
    static constexpr int kNoSuchPage = 2;
    // Shown in place of a page's picture that is missing.
    static constexpr uint16_t kStandInBitmapId = 13022;
    // The caption format of a page whose own format is missing.
    static constexpr uint16_t kStandInCaptionId = 62151;
    // The caption buffer, terminator included: a longer caption is cut.
    static constexpr int kCaptionUnits = 260;

    TipsDialog() = default;
    // Deletes every page.
    ~TipsDialog() override;

    // Appends a page; the dialog owns it from now on.
    void addPage(uint16_t bitmapId, uint16_t textId, uint16_t captionId);
    // Shows the pages modally from start (counted from 0). Close or the caption's OK can be used on
    // every page when closeShown is set, else only once the last page has been reached. Answers the
    // id that ended the dialog, or kNoSuchPage.
    int run(HINSTANCE instance, HWND parent, int32_t start, bool closeShown);
    // 1, or 0 with nothing changed when there is no page i.
    int showPage(int32_t i);

    INT_PTR onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR onInitDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    const TipsPage* pageAt(int32_t i) const;
    void showPicture(HWND hDlg, const TipsPage& page);
    void showText(HWND hDlg, const TipsPage& page, int pictureHeight) const;
    void showCaption(HWND hDlg, const TipsPage& page, int32_t i) const;
    void showButtons(HWND hDlg, int32_t i);

    PtrList pages_; // of TipsPage, owned
    int32_t current_ = 0;
    uint8_t closeShown_ = 0;
    HINSTANCE instance_ = nullptr;
    Bitmap picture_;
};
