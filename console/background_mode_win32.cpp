#include "console/background_mode_win32.h"

#include <shellapi.h>

#include <cwchar>

#include "console/report_writer_win32.h"
#include "gamewindow/host_claim_win32.h"
#include "notify/notifier_win32.h"
#include "platform/debug_report_win32.h"
#include "platform/host_window_win32.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

const char* const kBackgroundButton = "后台按钮";
const char* const kBackgroundHostBox = "选择框1";
const char* const kForegroundCaption = "后台/F8";
const char* const kBackgroundCaption = "前台/F8";
const char* const kTrayTip = "单击打开Oriel辅助";
const char* const kTrayBalloonTitle = "Oriel辅助正在后台运行";
const char* const kTrayReportItem = "打开今日报告";
const char* const kTrayNotifyTestItem = "发送测试通知";

namespace {

// One set for the console that exists; touched only on the user-interface thread.
struct TrayState {
  HWND owner = nullptr;
  TrayClickAction clickAction = nullptr;
  HMENU trayMenu = nullptr;  // built at each right click
  WNDPROC previousWindowProc = nullptr;
  UINT reAddMessage = 0;
  NOTIFYICONDATAW trayIconData = {};
  bool trayIconShown = false;
};
TrayState tray;

void CopyText(wchar_t* field, size_t capacity, const std::string& text) {
  std::wstring wide = Widen(text);
  wcsncpy(field, wide.c_str(), capacity - 1);
  field[capacity - 1] = L'\0';
}

HICON SmallIconOf(HWND window) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
  // A window without an icon of its own gets the system's application icon,
  // so the icon is never an empty square.
  if (!icon) icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  return icon;
}

void ShowAtIconFlags() {
  tray.trayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  Shell_NotifyIconW(NIM_DELETE, &tray.trayIconData);
  if (!Shell_NotifyIconW(NIM_ADD, &tray.trayIconData)) {
    ReportFailedCall("Shell_NotifyIcon (tray icon added again)");
  }
}

void CentreOnScreen(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

constexpr UINT kTrayReportCommand = 1;
constexpr UINT kTrayNotifyTestCommand = 2;

// The icon's menu: today's report page in the default browser.
void ShowTrayMenu(HWND owner) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // Greyed until today's page exists: no run today yet.
  AppendMenuW(menu, MF_STRING | (TodayReportExists() ? 0 : MF_GRAYED), kTrayReportCommand,
              Widen(kTrayReportItem).c_str());
  AppendMenuW(menu, MF_STRING, kTrayNotifyTestCommand, Widen(kTrayNotifyTestItem).c_str());
  POINT cursor = {};
  GetCursorPos(&cursor);
  // Without this the menu stays open when the user clicks elsewhere.
  SetForegroundWindow(owner);
  const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                          cursor.x, cursor.y, 0, owner, nullptr));
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen == kTrayReportCommand)
    ShellExecuteW(nullptr, L"open", TodayReportPath().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Sent by the notifications' worker; the result comes as a log line.
  if (chosen == kTrayNotifyTestCommand) NotifyTestFromMenu();
}

}  // namespace

void MoveHostWindow(int x, int y) {
  HWND host = HostWindow.load(std::memory_order_relaxed);
  if (!host || !IsWindow(host)) return;
  RECT r;
  if (!GetWindowRect(host, &r)) return;
  MoveWindow(host, x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

bool AddTrayIcon(HWND owner, const std::string& tip, const std::string& balloonText,
                 const std::string& balloonTitle, DWORD balloonFlags, TrayClickAction action) {
  tray.owner = owner;
  tray.trayMenu = nullptr;
  tray.clickAction = action;
  // Entering again while the icon's procedure is still in place must not make
  // it its own predecessor.
  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC));
  if (current != TrayWindowProc) {
    tray.previousWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrayWindowProc)));
  }
  tray.reAddMessage = RegisterWindowMessageA("eMenu");

  NOTIFYICONDATAW& data = tray.trayIconData;
  data = NOTIFYICONDATAW{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = SmallIconOf(owner);
  CopyText(data.szTip, sizeof data.szTip / sizeof data.szTip[0], tip);
  const bool added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (!added) ReportFailedCall("Shell_NotifyIcon (tray icon)");

  data.uFlags = balloonFlags;  // NIF_INFO: the balloon only
  CopyText(data.szInfo, sizeof data.szInfo / sizeof data.szInfo[0], balloonText);
  CopyText(data.szInfoTitle, sizeof data.szInfoTitle / sizeof data.szInfoTitle[0], balloonTitle);
  data.uTimeout = 0;
  data.dwInfoFlags = NIIF_INFO;
  // Without the icon the balloon fails too; only the first fault is told.
  if (!Shell_NotifyIconW(NIM_MODIFY, &data) && added) {
    ReportFailedCall("Shell_NotifyIcon (tray balloon)");
  }
  tray.trayIconShown = true;
  return added;
}

void RemoveTrayIcon() {
  if (!tray.trayIconShown) return;
  Shell_NotifyIconW(NIM_DELETE, &tray.trayIconData);
  if (tray.previousWindowProc && tray.owner && IsWindow(tray.owner)) {
    SetWindowLongPtrW(tray.owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tray.previousWindowProc));
  }
}

LRESULT CALLBACK TrayWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // Kept before anything below can restore the console's own procedure.
  const WNDPROC previous = tray.previousWindowProc;
  if (message == kTrayCallbackMessage) {
    if (l == WM_LBUTTONDOWN && tray.clickAction) tray.clickAction();
    // A right click opens the icon's menu; moves and double clicks do nothing.
    if (l == WM_RBUTTONUP) ShowTrayMenu(window);
  } else if (tray.reAddMessage != 0 && message == tray.reAddMessage) {
    ShowAtIconFlags();
  } else if (message == WM_DESTROY) {
    Shell_NotifyIconW(NIM_DELETE, &tray.trayIconData);
  }
  return previous ? CallWindowProcW(previous, window, message, w, l)
                  : DefWindowProcW(window, message, w, l);
}

std::string TrayTipText(const std::string& boundTitle) {
  return boundTitle.empty() ? std::string(kTrayTip) : kTrayTip + std::string("\n") + boundTitle;
}

void EnterBackground(ConsoleWindow& console) {
  if (console.Text(kBackgroundButton) != kForegroundCaption) return;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  if (console.IsChecked(kBackgroundHostBox)) {
    MoveHostWindow(screenWidth, 1);
    // Owned by the desktop, the host browser leaves the taskbar.
    SetWindowLongPtrW(HostWindow.load(std::memory_order_relaxed), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(GetDesktopWindow()));
  }
  ShowWindow(console.window(), SW_HIDE);
  AddTrayIcon(console.window(), TrayTipText(ClaimedHostTitle()), kTrayTip, kTrayBalloonTitle,
              NIF_INFO, [] { LeaveBackground(); });
  console.SetText(kBackgroundButton, kBackgroundCaption);
}

void LeaveBackground(ConsoleWindow& console) {
  if (console.IsChecked(kBackgroundHostBox)) {
    SetWindowLongPtrW(HostWindow.load(std::memory_order_relaxed), GWLP_HWNDPARENT, 0);
    MoveHostWindow(1, 1);
  }
  ShowWindow(console.window(), SW_SHOW);
  // The follow timer moves it back beside the host browser at its next tick.
  if (console.variant() == ConsoleVariant::Win7) CentreOnScreen(console.window());
  console.SetText(kBackgroundButton, kForegroundCaption);
  RemoveTrayIcon();
}

void LeaveBackground() {
  if (ConsoleWindow* console = ConsoleWindow::Current()) LeaveBackground(*console);
}

const char* const kHotKeyTakenLine = "]F8快捷键已被其他程序占用，请用“后台/F8”按钮";

bool RegisterBackgroundHotKey(ConsoleWindow& console) {
  if (RegisterHotKey(console.window(), kBackgroundHotKeyId, 0, VK_F8)) return true;
  console.AppendClockLine(kHotKeyTakenLine);
  return false;
}

void ReleaseBackgroundHotKey(ConsoleWindow& console) {
  UnregisterHotKey(console.window(), kBackgroundHotKeyId);
}

void ToggleBackground(ConsoleWindow& console) {
  if (console.Text(kBackgroundButton) == kForegroundCaption) {
    EnterBackground(console);
  } else {
    LeaveBackground(console);
  }
}

}  // namespace lumo
