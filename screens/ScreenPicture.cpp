/*
 * Drawing steps the screens share: one fills the client area with the layout's background colour.
 * The other copies a cached picture into the back buffer by selecting it into the view's scratch
 * context and drawing through the view's drawBitmap.
 */
#include "screens/ScreenPicture.h"

#include "frame/ScreenLayout.h"
#include "toolkit/GdiObject.h"

RECT fillScreenBackground(BufferedView& view, HDC dc) {
    RECT client{};
    GetClientRect(view.window(), &client);
    GdiObject brush(CreateSolidBrush(view.layout()->backgroundColor));
    FillRect(dc, &client, static_cast<HBRUSH>(brush.handle()));
    return client;
}

void drawScreenPicture(BufferedView& view, BitmapCache& pictures, HDC dc, uint32_t pictureId, int32_t x,
                       int32_t y, int32_t width, int32_t height) {
    const Bitmap* picture = pictures.get(pictureId, BitmapCache::Load, view.instance());
    if (!picture || !picture->handle())
        return;
    SelectObject(view.scratchDC(), picture->handle());
    view.drawBitmap(dc, view.scratchDC(), x, y, width, height);
}
