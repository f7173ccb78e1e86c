// The game stand-in: a "_New_Lumo" host window holding the Flash or the
// Chromium class chain, whose innermost window draws the scenes of a scenario
// file and records every mouse and keyboard message it receives.
//
//   game_standin.exe --scenario FILE [--chain flash|chromium] [--size WxH]
//                    [--pos X,Y] [--record FILE]
//
// Test and demo equipment only; never part of the assistant.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "standin/scenario.h"

namespace {

const wchar_t* const kFlashChain[] = {
    L"_New_ActiveWnd",      L"ActiveXWnd",
    L"Shell Embedding",     L"Shell DocObject View",
    L"Internet Explorer_Server", L"MacromediaFlashPlayerActiveX"};
const wchar_t* const kChromiumChain[] = {
    L"LumoChromeView",             L"CefBrowserWindow",
    L"Chrome_WidgetWin_0",         L"Chrome_RenderWidgetHostHWND",
    L"WrapperNativeWindowClass",   L"NativeWindowClass"};
const int kChainLength = 6;
const wchar_t kHostClass[] = L"_New_Lumo";

// Room around the game window inside the host: a tool band on top.
const int kBandHeight = 40;
const int kMargin = 8;
const UINT_PTR kSceneTimer = 1;

struct Options {
  std::wstring scenario;
  std::wstring record;
  bool chromium = false;
  int width = 1000, height = 600;
  int x = 0, y = 0;
};

struct State {
  standin::Scenario scenario;
  std::vector<HBITMAP> images;   // one per element; null for non-images
  std::vector<std::vector<HBITMAP>> sceneImages;
  int scene = 0;
  HANDLE record = INVALID_HANDLE_VALUE;
  DWORD startTick = 0;
  int width = 0, height = 0;
  HWND game = nullptr;
};

State g;

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], n);
  return out;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &out[0], n, nullptr, nullptr);
  return out;
}

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "game_standin: %s\n", message.c_str());
  std::fflush(stderr);
  ExitProcess(2);
}

bool ReadWholeFile(const std::wstring& path, std::string& out) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (64 << 20);
  if (ok) {
    out.assign(size_t(size.QuadPart), '\0');
    DWORD got = 0;
    ok = out.empty() || (ReadFile(f, &out[0], DWORD(out.size()), &got, nullptr) && got == out.size());
  }
  CloseHandle(f);
  return ok;
}

// ---- recording ------------------------------------------------------------

void RecordLine(const char* line) {
  if (g.record == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(g.record, line, DWORD(std::strlen(line)), &written, nullptr);
}

// "<ms> <message> <wParam> <lParam> <posted|sent>", all numbers hexadecimal but ms.
// Key messages add the target thread's key state of that key and of Num Lock.
void RecordMessage(UINT msg, WPARAM wp, LPARAM lp) {
  char line[200];
  unsigned long ms = GetTickCount() - g.startTick;
  const char* how = InSendMessage() ? "sent" : "posted";
  int n = std::snprintf(line, sizeof line, "%lu 0x%04X 0x%llX 0x%llX %s", ms, msg,
                        static_cast<unsigned long long>(wp),
                        static_cast<unsigned long long>(static_cast<ULONG_PTR>(lp)), how);
  if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST && msg != WM_CHAR && msg != WM_SYSCHAR) {
    std::snprintf(line + n, sizeof line - n, " key=0x%04X numlock=0x%04X",
                  unsigned(GetKeyState(int(wp & 0xFF))) & 0xFFFF,
                  unsigned(GetKeyState(VK_NUMLOCK)) & 0xFFFF);
  }
  std::strcat(line, "\n");
  RecordLine(line);
}

void RecordEvent(const std::string& what) {
  char line[300];
  std::snprintf(line, sizeof line, "%lu %s\n", GetTickCount() - g.startTick, what.c_str());
  RecordLine(line);
}

// ---- painting ---------------------------------------------------------------

void DrawSceneText(HDC dc, const standin::Text& t) {
  // The same font request the assistant makes for its text templates.
  HFONT font = CreateFontW(-t.height, 0, 0, 0, t.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                           GB2312_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                           VARIABLE_PITCH, L"宋体");
  if (!font) return;
  HGDIOBJ old = SelectObject(dc, font);
  SetTextCharacterExtra(dc, t.spacing);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, t.colour);
  std::wstring text = Widen(t.utf8);
  TextOutW(dc, t.x, t.y, text.c_str(), int(text.size()));
  SetTextCharacterExtra(dc, 0);
  SelectObject(dc, old);
  DeleteObject(font);
}

void DrawImage(HDC dc, HBITMAP image, int x, int y) {
  BITMAP info;
  if (!image || !GetObjectW(image, sizeof info, &info)) return;
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, image);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
}

// Draws the current scene into dc. The same drawing serves WM_PAINT and the
// render request (WM_PRINT / WM_PRINTCLIENT), so both give identical pixels.
void PaintScene(HDC dc) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, g.width, g.height);
  HGDIOBJ oldBmp = SelectObject(mem, bmp);
  RECT all = {0, 0, g.width, g.height};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  const standin::Scene& scene = g.scenario.scenes[g.scene];
  for (size_t i = 0; i < scene.elements.size(); ++i) {
    const auto& item = scene.elements[i].item;
    if (auto* f = std::get_if<standin::Fill>(&item)) {
      HBRUSH brush = CreateSolidBrush(f->colour);
      RECT r = {f->x, f->y, f->x + f->width, f->y + f->height};
      FillRect(mem, &r, brush);
      DeleteObject(brush);
    } else if (auto* t = std::get_if<standin::Text>(&item)) {
      DrawSceneText(mem, *t);
    } else if (auto* im = std::get_if<standin::Image>(&item)) {
      DrawImage(mem, g.sceneImages[g.scene][i], im->x, im->y);
    }
  }
  BitBlt(dc, 0, 0, g.width, g.height, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
}

void EnterScene(HWND wnd, int index) {
  g.scene = index;
  const standin::Scene& scene = g.scenario.scenes[index];
  RecordEvent("scene " + scene.name);
  KillTimer(wnd, kSceneTimer);
  if (!scene.timers.empty()) SetTimer(wnd, kSceneTimer, UINT(scene.timers[0].milliseconds), nullptr);
  InvalidateRect(wnd, nullptr, FALSE);
}

void GoTo(HWND wnd, const std::string& target) {
  int index = g.scenario.Find(target);
  if (index >= 0) EnterScene(wnd, index);
}

LRESULT CALLBACK GameProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
      msg == WM_IME_CHAR) {
    RecordMessage(msg, wp, lp);
  }
  const standin::Scene& scene = g.scenario.scenes[g.scene];
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      PaintScene(dc);
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintScene(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP: {
      int x = short(LOWORD(lp)), y = short(HIWORD(lp));
      for (const auto& click : scene.clicks) {
        if (click.Contains(x, y)) {
          GoTo(wnd, click.target);
          break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      for (const auto& key : scene.keys) {
        if (WPARAM(key.virtualKey) == wp) {
          GoTo(wnd, key.target);
          break;
        }
      }
      return 0;
    case WM_TIMER:
      if (wp == kSceneTimer && !scene.timers.empty()) GoTo(wnd, scene.timers[0].target);
      return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT CALLBACK ChainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(wnd, &r);
    FillRect(reinterpret_cast<HDC>(wp), &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return 1;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}

LRESULT CALLBACK HostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return ChainProc(wnd, msg, wp, lp);
}

bool Register(const wchar_t* name, WNDPROC proc, UINT style) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0;
}

bool ParseSize(const wchar_t* text, wchar_t sep, int& a, int& b) {
  wchar_t* end = nullptr;
  long first = std::wcstol(text, &end, 10);
  if (end == text || *end != sep) return false;
  const wchar_t* second = end + 1;
  long other = std::wcstol(second, &end, 10);
  if (end == second || *end != L'\0') return false;
  a = int(first);
  b = int(other);
  return true;
}

Options ParseOptions() {
  Options o;
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const char* usage =
      "usage: game_standin --scenario FILE [--chain flash|chromium] [--size WxH] [--pos X,Y] "
      "[--record FILE]";
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    const wchar_t* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) Die(std::string("missing value after ") + Narrow(arg) + "\n" + usage);
    ++i;
    if (arg == L"--scenario") {
      o.scenario = value;
    } else if (arg == L"--record") {
      o.record = value;
    } else if (arg == L"--chain") {
      if (std::wstring(value) == L"chromium") o.chromium = true;
      else if (std::wstring(value) != L"flash") Die(std::string("unknown chain\n") + usage);
    } else if (arg == L"--size") {
      if (!ParseSize(value, L'x', o.width, o.height) || o.width <= 0 || o.height <= 0)
        Die(std::string("bad --size\n") + usage);
    } else if (arg == L"--pos") {
      if (!ParseSize(value, L',', o.x, o.y)) Die(std::string("bad --pos\n") + usage);
    } else {
      Die("unknown option " + Narrow(arg) + "\n" + usage);
    }
  }
  LocalFree(argv);
  if (o.scenario.empty()) Die(usage);
  return o;
}

std::wstring DirectoryOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void LoadScenario(const std::wstring& path) {
  std::string text;
  std::string name = Narrow(path);
  if (!ReadWholeFile(path, text)) Die(name + ": cannot read the scenario file");
  standin::ParseResult parsed = standin::ParseScenario(text, name);
  if (!parsed.ok) Die(parsed.error);
  g.scenario = std::move(parsed.scenario);

  std::wstring dir = DirectoryOf(path);
  for (const auto& scene : g.scenario.scenes) {
    std::vector<HBITMAP> images;
    for (const auto& element : scene.elements) {
      HBITMAP bmp = nullptr;
      if (auto* im = std::get_if<standin::Image>(&element.item)) {
        std::wstring file = Widen(im->path);
        bool absolute = file.size() > 1 && (file[1] == L':' || file[0] == L'\\' || file[0] == L'/');
        if (!absolute) file = dir + file;
        bmp = static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                              LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!bmp) Die(name + ":" + std::to_string(element.line) + ": cannot read image " + im->path);
      }
      images.push_back(bmp);
    }
    g.sceneImages.push_back(std::move(images));
  }
}

}  // namespace

int main() {
  Options o = ParseOptions();
  LoadScenario(o.scenario);
  g.width = o.width;
  g.height = o.height;
  g.startTick = GetTickCount();
  if (!o.record.empty()) {
    g.record = CreateFileW(o.record.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (g.record == INVALID_HANDLE_VALUE) Die("cannot write the record file " + Narrow(o.record));
  }

  const wchar_t* const* chain = o.chromium ? kChromiumChain : kFlashChain;
  bool registered = Register(kHostClass, HostProc, 0);
  for (int level = 0; level < kChainLength - 1; ++level) {
    registered = registered && Register(chain[level], ChainProc, 0);
  }
  registered = registered && Register(chain[kChainLength - 1], GameProc, CS_DBLCLKS);
  if (!registered) Die("cannot register the window classes");

  RECT outer = {0, 0, o.width + 2 * kMargin, o.height + kBandHeight + kMargin};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  HWND host = CreateWindowExW(0, kHostClass, L"Lumo游戏浏览器", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              o.x, o.y, outer.right - outer.left, outer.bottom - outer.top,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND parent = host;
  for (int level = 0; level < kChainLength && parent; ++level) {
    bool first = level == 0;
    parent = CreateWindowExW(0, chain[level], L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                             first ? kMargin : 0, first ? kBandHeight : 0, o.width, o.height,
                             parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  if (!host || !parent) Die("cannot create the windows");
  g.game = parent;

  ShowWindow(host, SW_SHOWNORMAL);
  UpdateWindow(host);
  EnterScene(g.game, 0);
  UpdateWindow(g.game);
  RecordEvent("ready");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (g.record != INVALID_HANDLE_VALUE) CloseHandle(g.record);
  return 0;
}
