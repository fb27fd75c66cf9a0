/* The least a Win32 program does to show a painted window: register a class with a white
   background, create a window, paint a black square on WM_PAINT, and run the message loop until
   the window is closed. wine_startup_bench times it beside the Windows programs, under the same
   loader and wineserver: the floor that Wine itself sets (its loader, its X11 driver, one
   window). The square is where bench::square_drawn looks for it. */
#include <windows.h>

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const RECT square = {150, 90, 250, 190};
      FillRect(dc, &square, (HBRUSH)GetStockObject(BLACK_BRUSH));
      EndPaint(window, &paint);
      return 0;
    }
    /* DefWindowProc destroys the window on WM_CLOSE, which brings us here. */
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  WNDCLASSW window_class = {0};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  window_class.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  window_class.lpszClassName = L"win32_floor";
  if (!RegisterClassW(&window_class)) return 1;
  HWND window = CreateWindowW(L"win32_floor", L"win32_floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 403, 287, NULL, NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return (int)message.wParam;
}
