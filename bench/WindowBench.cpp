// Paints per second through the whole window system under the headless driver: a main window that
// asks for a 5×5 paint in every paint and copies its 240×295 back buffer's painted part, as the game does.

#include "platform/drivers/HeadlessSession.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

namespace {

HDC backBuffer = nullptr;

LRESULT CALLBACK gameLikeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, backBuffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    EndPaint(hwnd, &ps);
    RECT heartbeat{100, 100, 105, 105};
    InvalidateRect(hwnd, &heartbeat, FALSE);
    return 0;
}

void BM_HeadlessPaintPerFrame(benchmark::State& state) {
    platform::HeadlessSession session;
    WNDCLASSW wc{};
    wc.lpfnWndProc = gameLikeProc;
    wc.lpszClassName = u"BenchWindow";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"BenchWindow", u"Bench", WS_VISIBLE, 0, 0, 240, 295, nullptr, nullptr,
                                nullptr, nullptr);
    HDC screen = GetDC(main);
    backBuffer = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 240, 295);
    HGDIOBJ previous = SelectObject(backBuffer, bitmap);
    ReleaseDC(main, screen);
    session.runUntilIdle();
    for (auto _ : state)
        session.frames(1); // one frame: exactly one paint
    state.SetItemsProcessed(state.iterations());
    SelectObject(backBuffer, previous);
    DeleteObject(bitmap);
    DeleteDC(backBuffer);
}
BENCHMARK(BM_HeadlessPaintPerFrame);

} // namespace
