#include "startup/start_window_win32.h"

#include <shellapi.h>

#include <cmath>

#include "console/bind_window_title_win32.h"
#include "console/console_win32.h"
#include "console/run_wiring_win32.h"
#include "platform/host_window_win32.h"
#include "platform/message_box_rules.h"
#include "platform/message_box_win32.h"
#include "platform/process_state.h"
#include "platform/window_finder_win32.h"
#include "startup/skin_win32.h"
#include "startup/start_rules.h"

namespace lumo {

const wchar_t* const kHostDownloadPage = L"https://www.lumo.example/download/";
std::atomic<int> hostTries{0};

namespace {

constexpr wchar_t kStartClass[] = L"LumoStartWindow";
constexpr wchar_t kBusyClass[] = L"LumoBusyPicture";
constexpr UINT kBeginMessage = WM_APP + 1;

// The busy picture: a ring of 11 dots, 121 x 121, one frame every 40 ms,
// the bright dot moving one place per frame; shown 120 x 120 from its
// top-left corner.
constexpr int kPictureSize = 121;
constexpr int kFrames = 11;
constexpr UINT kFrameMs = 40;

void DrawBusyFrame(HDC dc, int frame) {
  RECT all = {0, 0, kPictureSize, kPictureSize};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const double centre = (kPictureSize - 1) / 2.0;
  const double radius = 44.0;
  const double kPi = 3.14159265358979;
  for (int i = 0; i < kFrames; ++i) {
    // Dots fade behind the leading one.
    int age = (frame - i + kFrames) % kFrames;
    int shade = 60 + age * 170 / kFrames;
    HBRUSH brush = CreateSolidBrush(RGB(shade, shade, 255 - age * 8));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    double angle = 2 * kPi * i / kFrames - kPi / 2;
    int x = static_cast<int>(std::lround(centre + radius * std::cos(angle)));
    int y = static_cast<int>(std::lround(centre + radius * std::sin(angle)));
    int r = age == 0 ? 10 : 8;
    Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
  SelectObject(dc, oldPen);
}

LRESULT CALLBACK BusyProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      SetTimer(window, 1, kFrameMs, nullptr);
      return 0;
    case WM_TIMER: {
      // Off screen (the start window is hidden once a console is open) the
      // picture stops turning: 25 wake-ups a second of the user-interface
      // thread for a picture nobody sees. The start window's showing starts
      // it again.
      if (!IsWindowVisible(window)) {
        KillTimer(window, 1);
        return 0;
      }
      LONG_PTR frame = (GetWindowLongPtrW(window, GWLP_USERDATA) + 1) % kFrames;
      SetWindowLongPtrW(window, GWLP_USERDATA, frame);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      // Drawn whole into a bitmap first, then shown from its top-left corner
      // in the 120 x 120 box, so the last row and column are cut off.
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP bitmap = CreateCompatibleBitmap(dc, kPictureSize, kPictureSize);
      HGDIOBJ old = SelectObject(memory, bitmap);
      DrawBusyFrame(memory, static_cast<int>(GetWindowLongPtrW(window, GWLP_USERDATA)));
      BitBlt(dc, 0, 0, kPictureSize - 1, kPictureSize - 1, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteObject(bitmap);
      DeleteDC(memory);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(window, 1);
      return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

// Handles the messages waiting for this thread; false once a quit request
// came, which is posted again for the main loop.
bool DispatchWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

// Waits the given time while this thread's messages keep being handled.
void PumpFor(DWORD milliseconds) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD passed = GetTickCount() - start;
    if (passed >= milliseconds) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - passed, QS_ALLINPUT);
    if (!DispatchWaiting()) return;
  }
  DispatchWaiting();
}

[[noreturn]] void AskForHostBrowser(HWND start) {
  ShowWindow(start, SW_HIDE);
  int answer = ShowMessageBox("此辅助必须使用Lumo浏览器才能正常使用，立即前去下载浏览器并使用吗？", MB_OKCANCEL,
                              "Lumo提示您", nullptr, 0);
  if (answer == kAnswerOk) {
    ShellExecuteW(nullptr, L"open", kHostDownloadPage, nullptr, nullptr, SW_SHOWNORMAL);
  }
  ExitProcess(0);
}

void OpenConsole() {
  // Which game window to play, before the console's first search.
  LoadBindWindowTitle();
  ConsoleWindow* console =
      ConsoleWindow::Create(ChooseConsole(static_cast<uint16_t>(GetVersion() & 0xFFFF)));
  // Settings, run control and the console's events.
  if (console) WireConsole(*console);
}

void WaitForHost(HWND start) {
  while (!HostWindow.load(std::memory_order_relaxed)) {
    PumpFor(100);
    int tries = hostTries.fetch_add(1, std::memory_order_relaxed) + 1;
    HostWindow.store(FindChildWindow(nullptr, nullptr, "_New_Lumo", "", true),
                     std::memory_order_relaxed);
    if (!HostWindow.load(std::memory_order_relaxed) && tries >= 20) AskForHostBrowser(start);
  }
  OpenConsole();
}

LRESULT CALLBACK StartProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      // Skins this thread's windows, the consoles to come included; without
      // the skin the system's look remains.
      AttachEmbeddedSkin();
      CreateWindowExW(0, kBusyClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 120, 120, window, nullptr,
                      GetModuleHandleW(nullptr), nullptr);
      // The wait starts once the window is on screen and its loop runs.
      PostMessageW(window, kBeginMessage, 0, 0);
      return 0;
    case kBeginMessage:
      WaitForHost(window);
      return 0;
    case WM_SHOWWINDOW:
      if (w) {
        if (HWND busy = GetWindow(window, GW_CHILD))  // the busy picture, its only child
          SetTimer(busy, 1, kFrameMs, nullptr);
      }
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

void RecordProcessState() {
  OSVERSIONINFOW info = {};
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GetVersionExW(&info)) {
#pragma GCC diagnostic pop
    systemVersion.major = info.dwMajorVersion;
    systemVersion.minor = info.dwMinorVersion;
  }
  UiThreadId.store(GetCurrentThreadId(), std::memory_order_relaxed);
  ownProcessId.store(GetCurrentProcessId(), std::memory_order_relaxed);
}

HWND CreateStartWindow() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpfnWndProc = BusyProcedure;
  wc.lpszClassName = kBusyClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = StartProcedure;
  wc.lpszClassName = kStartClass;
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, kStartClass, L"Lumo游戏浏览器Oriel辅助",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 50, 50, 126, 150, nullptr,
                                nullptr, instance, nullptr);
  StartWindow.store(window, std::memory_order_relaxed);
  if (window) {
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
  }
  return window;
}

}  // namespace lumo
