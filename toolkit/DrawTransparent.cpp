/*
 * Builds a monochrome mask of the key colour and composes the result offscreen, with the
 * destination where the mask is set and the source elsewhere, then copies it out in one blit. The
 * source rectangle is blacked out on the way, so it is saved first and put back last.
 */
#include "toolkit/DrawTransparent.h"

BOOL drawTransparent(HDC dstDC, HDC srcDC, int xDst, int yDst, int width, int height, int xSrc, int ySrc) {
    // Masks are built afresh on every call: the pictures carry no prepared mask.
    HDC maskDC = CreateCompatibleDC(dstDC);
    HDC inverseDC = CreateCompatibleDC(dstDC);
    HDC compositeDC = CreateCompatibleDC(dstDC);
    HDC savedDC = CreateCompatibleDC(dstDC);

    COLORREF key = GetPixel(srcDC, xSrc, ySrc);

    HBITMAP inverseBitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HBITMAP maskBitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HBITMAP compositeBitmap = CreateCompatibleBitmap(dstDC, width, height);
    HBITMAP savedBitmap = CreateCompatibleBitmap(dstDC, width, height);
    HGDIOBJ oldInverse = SelectObject(inverseDC, inverseBitmap);
    HGDIOBJ oldMask = SelectObject(maskDC, maskBitmap);
    HGDIOBJ oldComposite = SelectObject(compositeDC, compositeBitmap);
    HGDIOBJ oldSaved = SelectObject(savedDC, savedBitmap);

    BitBlt(savedDC, 0, 0, width, height, srcDC, xSrc, ySrc, SRCCOPY);

    COLORREF oldBackground = SetBkColor(srcDC, key);
    // A copy from colour to monochrome sets a bit wherever a pixel equals the source's background
    // colour, so key pixels give 1 and all others give 0.
    BitBlt(maskDC, 0, 0, width, height, srcDC, xSrc, ySrc, SRCCOPY);
    SetBkColor(srcDC, oldBackground);

    BitBlt(inverseDC, 0, 0, width, height, maskDC, 0, 0, NOTSRCCOPY);
    BitBlt(compositeDC, 0, 0, width, height, dstDC, xDst, yDst, SRCCOPY);
    // A key pixel has mask 1 (white), which keeps the destination, and inverse 0, which blacks it
    // out in the source, so the OR leaves the destination. Any other pixel is black here and takes
    // the source pixel.
    BitBlt(compositeDC, 0, 0, width, height, maskDC, 0, 0, SRCAND);
    BitBlt(srcDC, xSrc, ySrc, width, height, inverseDC, 0, 0, SRCAND);
    BitBlt(compositeDC, 0, 0, width, height, srcDC, xSrc, ySrc, SRCPAINT);
    BitBlt(dstDC, xDst, yDst, width, height, compositeDC, 0, 0, SRCCOPY);
    BitBlt(srcDC, xSrc, ySrc, width, height, savedDC, 0, 0, SRCCOPY);

    SelectObject(inverseDC, oldInverse);
    SelectObject(maskDC, oldMask);
    SelectObject(compositeDC, oldComposite);
    SelectObject(savedDC, oldSaved);
    DeleteObject(inverseBitmap);
    DeleteObject(maskBitmap);
    DeleteObject(compositeBitmap);
    DeleteObject(savedBitmap);
    DeleteDC(maskDC);
    DeleteDC(inverseDC);
    DeleteDC(compositeDC);
    DeleteDC(savedDC);
    return TRUE;
}
