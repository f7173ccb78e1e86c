// Background mode: the console hides behind a notification-area icon and,
// when "是否后台浏览器" is checked, the host browser moves off the right edge of
// the screen and leaves the taskbar. A left click on the icon brings both back;
// its right-click menu opens today's report page.
#pragma once

#include <windows.h>

#include <string>

#include "console/console_win32.h"

namespace lumo {

extern const char* const kBackgroundButton;      // "后台按钮"
extern const char* const kBackgroundHostBox;     // "选择框1" "是否后台浏览器"
extern const char* const kForegroundCaption;     // "后台/F8"
extern const char* const kBackgroundCaption;     // "前台/F8"
extern const char* const kTrayTip;               // "单击打开Oriel辅助"
extern const char* const kTrayBalloonTitle;      // "Oriel辅助正在后台运行"
// The icon's menu item that opens today's report page.
extern const char* const kTrayReportItem;        // "打开今日报告"
extern const char* const kTrayNotifyTestItem;    // "发送测试通知"
constexpr UINT kTrayCallbackMessage = 2000;
constexpr UINT kTrayIconId = 1;

using TrayClickAction = void (*)();

// The icon's tip: kTrayTip, then on a line of its own the title of the game
// window this assistant plays (none before one is found), so that with
// several accounts each icon says which one it plays.
std::string TrayTipText(const std::string& boundTitle);

// The background button's click handler; acts only while its caption is
// "后台/F8".
void EnterBackground(ConsoleWindow& console);
// The icon's left-click action: everything back as it was, the host browser
// at (1, 1); the WIN7+ console also comes back centred on the screen.
void LeaveBackground(ConsoleWindow& console);
void LeaveBackground();  // for the console of this process

// Replaces the owner's window procedure by TrayWindowProc, adds the icon with
// its tip and shows the balloon. False when the icon could not be added.
bool AddTrayIcon(HWND owner, const std::string& tip, const std::string& balloonText,
                 const std::string& balloonTitle, DWORD balloonFlags, TrayClickAction action);
// Deletes the icon and gives the owner its own window procedure back.
void RemoveTrayIcon();
LRESULT CALLBACK TrayWindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

// Moves HostWindow to the screen position, keeping its size; nothing when
// there is no such window.
void MoveHostWindow(int x, int y);

// F8 anywhere on the desktop, as the button's caption promises: a system-wide
// hotkey of the console's window, registered when the console opens and
// released when it closes.
constexpr int kBackgroundHotKeyId = 0x4C38;
extern const char* const kHotKeyTakenLine;  // the log line when F8 is taken
// False when another program holds F8; the console then says so once in its
// log and the button still works.
bool RegisterBackgroundHotKey(ConsoleWindow& console);
void ReleaseBackgroundHotKey(ConsoleWindow& console);
// A press of F8: into background mode as the button does, or back as a left
// click on the tray icon does.
void ToggleBackground(ConsoleWindow& console);

}  // namespace lumo
