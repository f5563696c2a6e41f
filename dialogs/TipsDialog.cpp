/*
 * Runs a paged troubleshooter. addPage fills a list of pages that the dialog owns; run checks the
 * start page and opens the template; onInitDialog shows that page. showPage is the only path that
 * changes the page. It records current_, loads the picture, places the text below it, fills the
 * counting caption and sets Back, Next, Close and the caption's OK. Back and Next call showPage
 * with current_ minus or plus one, and a step past either end leaves everything unchanged.
 */
#include "dialogs/TipsDialog.h"

#include "data/ResString.h"
#include "platform/text.h"

namespace {

// Pixels, client coordinates: the text runs from below the picture down to the buttons.
constexpr int kTextLeft = 5;
constexpr int kTextWidth = 210;
constexpr int kTextGapBelowPicture = 12;
constexpr int kTextBottom = 186;
constexpr LPCWSTR kNoText = u" ";

void enable(HWND hDlg, int id, bool enabled) {
    EnableWindow(GetDlgItem(hDlg, id), enabled ? TRUE : FALSE);
}

} // namespace

TipsDialog::~TipsDialog() {
    for (int32_t i = 0; i < pages_.count(); ++i)
        delete static_cast<TipsPage*>(pages_.itemAt(i));
}

void TipsDialog::addPage(uint16_t bitmapId, uint16_t textId, uint16_t captionId) {
    pages_.append(new TipsPage(bitmapId, textId, captionId));
}

int TipsDialog::run(HINSTANCE instance, HWND parent, int32_t start, bool closeShown) {
    instance_ = instance;
    // The start page is checked before runModal, so a start out of range shows nothing and answers
    // kNoSuchPage.
    if (!pageAt(start))
        return kNoSuchPage;
    current_ = start;
    closeShown_ = closeShown ? 1 : 0;
    return runModal(instance, kTemplateId, parent);
}

const TipsPage* TipsDialog::pageAt(int32_t i) const {
    if (i < 0 || i >= pages_.count())
        return nullptr;
    return static_cast<const TipsPage*>(pages_.itemAt(i));
}

INT_PTR TipsDialog::onInitDialog(HWND, UINT, WPARAM, LPARAM) {
    return showPage(current_);
}

int TipsDialog::showPage(int32_t i) {
    const TipsPage* page = pageAt(i);
    HWND hDlg = handle();
    // Also answers 0 before the window exists, since there is nothing to draw into yet.
    if (!page || !hDlg)
        return 0;
    current_ = i;
    showPicture(hDlg, *page);
    int pictureWidth = 0;
    int pictureHeight = 0;
    picture_.size(&pictureWidth, &pictureHeight);
    showText(hDlg, *page, pictureHeight);
    showCaption(hDlg, *page, i);
    showButtons(hDlg, i);
    return 1;
}

void TipsDialog::showPicture(HWND hDlg, const TipsPage& page) {
    if (!page.bitmapId || !picture_.loadResource(page.bitmapId, instance_))
        picture_.loadResource(kStandInBitmapId, instance_);
    HWND control = GetDlgItem(hDlg, kPictureId);
    SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.handle()));
    ShowWindow(control, page.bitmapId ? SW_SHOW : SW_HIDE);
}

void TipsDialog::showText(HWND hDlg, const TipsPage& page, int pictureHeight) const {
    WCHAR text[kResStringSize];
    // A missing text shows as a single space.
    SetDlgItemTextW(hDlg, kTextId, loadResString(text, page.textId) ? text : kNoText);
    const int top = pictureHeight + kTextGapBelowPicture;
    // For example, a picture 60 high puts the text at top 72, with a height of 186 - 72 = 114.
    MoveWindow(GetDlgItem(hDlg, kTextId), kTextLeft, top, kTextWidth, kTextBottom - top, TRUE);
}

void TipsDialog::showCaption(HWND hDlg, const TipsPage& page, int32_t i) const {
    WCHAR format[kResStringSize];
    if (!loadResString(format, page.captionId))
        loadResString(format, kStandInCaptionId);
    WCHAR caption[kCaptionUnits];
    // The format receives the 1-based page number and then the page count; the third of five pages
    // gives 3 and 5.
    wnsprintfW(caption, kCaptionUnits, format, i + 1, pages_.count());
    SetWindowTextW(hDlg, caption);
}

void TipsDialog::showButtons(HWND hDlg, int32_t i) {
    // With one page, last is 0, so Back and Next are both disabled and Close shows at once.
    const int32_t last = pages_.count() - 1;
    enable(hDlg, kBackId, i > 0);
    enable(hDlg, kNextId, i < last);
    // Once the last page has been seen the dialog may be closed from any page.
    if (i == last)
        closeShown_ = 1;
    ShowWindow(GetDlgItem(hDlg, kCloseId), closeShown_ ? SW_SHOW : SW_HIDE);
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(hDlg, GWL_EXSTYLE));
    // Setting or clearing this extended-style bit adds or removes the caption's OK, so it always
    // matches Close.
    const DWORD withOk = closeShown_ ? (exStyle | WS_EX_CAPTIONOKBTN) : (exStyle & ~WS_EX_CAPTIONOKBTN);
    SetWindowLongW(hDlg, GWL_EXSTYLE, static_cast<LONG>(withOk));
}

INT_PTR TipsDialog::onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kBackId:
        showPage(current_ - 1);
        return 1;
    case kNextId:
        showPage(current_ + 1);
        return 1;
    case kCloseId:
        // Closing answers 1 from run, which is the value of IDOK.
        EndDialog(hDlg, 1);
        return 1;
    default:
        return Dialog::onCommand(hDlg, msg, wParam, lParam);
    }
}
