#include "standin/standin_window_win32.h"

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <cstring>
#include <memory>
#include <vector>

#include "recognition/bmp_header.h"
#include "platform/text_conversion_win32.h"
#include "recognition/catalogue.h"
#include "standin/scenario.h"

namespace standin {
namespace {

const wchar_t* const kFlashChain[] = {
    L"_New_ActiveWnd",  L"ActiveXWnd", L"Shell Embedding", L"Shell DocObject View",
    L"Internet Explorer_Server", L"MacromediaFlashPlayerActiveX"};
const wchar_t* const kChromiumChain[] = {
    L"LumoChromeView", L"CefBrowserWindow", L"Chrome_WidgetWin_0",
    L"Chrome_RenderWidgetHostHWND", L"WrapperNativeWindowClass", L"NativeWindowClass"};
const int kChainLength = 6;
const wchar_t kHostClass[] = L"_New_Lumo";

// Room around the game window inside the host: a tool band on top.
const int kBandHeight = 40;
const int kMargin = 8;
const UINT_PTR kSceneTimer = 1;

// Everything one stand-in owns; lives as long as its host window, so that
// the game window can be destroyed and created again.
struct Instance {
  Scenario scenario;
  std::vector<std::vector<HBITMAP>> images;   // per scene, per element; null for non-images
  int scene = 0;
  HANDLE record = INVALID_HANDLE_VALUE;
  DWORD startTick = 0;
  int width = 0, height = 0;
  // The current scene drawn once, so that every paint and render request
  // costs one copy, as a game's finished frame does.
  HBITMAP frame = nullptr;
  int frameScene = -1;
  // The game window (null while destroyed), and what creates it again.
  HWND game = nullptr;
  HWND gameParent = nullptr;
  const wchar_t* gameClass = nullptr;

  ~Instance() {
    for (auto& scene : images)
      for (HBITMAP bmp : scene)
        if (bmp) DeleteObject(bmp);
    if (frame) DeleteObject(frame);
    if (record != INVALID_HANDLE_VALUE) CloseHandle(record);
  }
};

using lumo::Narrow;
using lumo::Widen;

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

Instance* InstanceOf(HWND wnd) {
  return reinterpret_cast<Instance*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
}

// ---- recording ----------------------------------------------------------------

void RecordLine(Instance& in, const char* line) {
  if (in.record == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(in.record, line, DWORD(std::strlen(line)), &written, nullptr);
}

// "<ms> <message> <wParam> <lParam> <posted|sent>", numbers hexadecimal but ms.
// Key messages add this thread's key state of that key and of Num Lock.
void RecordMessage(Instance& in, UINT msg, WPARAM wp, LPARAM lp) {
  char line[200];
  unsigned long ms = GetTickCount() - in.startTick;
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
  RecordLine(in, line);
}

void RecordEvent(Instance& in, const std::string& what) {
  char line[300];
  std::snprintf(line, sizeof line, "%lu %s\n", GetTickCount() - in.startTick, what.c_str());
  RecordLine(in, line);
}

// The assistant's own image of a catalogue template, as a bitmap.
HBITMAP BitmapOfCatalogueImage(const CatalogueImage& ci) {
  const lumo::EmbeddedImage* image =
      lumo::ImageFor(ci.name, ci.win7 ? lumo::ConsoleVariant::Win7 : lumo::ConsoleVariant::XP);
  lumo::BmpGeometry geometry;
  if (!image || !lumo::CheckBmpHeader(image->bytes, image->size, geometry)) return nullptr;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(image->bytes + lumo::kBmpFileHeaderBytes);
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT,
                               image->bytes + geometry.pixelOffset, info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bmp;
}

// ---- painting -----------------------------------------------------------------

void DrawSceneText(HDC dc, const Text& t) {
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

// Draws the current scene into the instance's frame, once per scene shown.
void DrawFrame(Instance& in) {
  if (in.frame && in.frameScene == in.scene) return;
  if (!in.frame) {
    HDC screen = GetDC(nullptr);
    in.frame = CreateCompatibleBitmap(screen, in.width, in.height);
    ReleaseDC(nullptr, screen);
    if (!in.frame) return;
  }
  in.frameScene = in.scene;
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBmp = SelectObject(mem, in.frame);
  RECT all = {0, 0, in.width, in.height};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  const Scene& scene = in.scenario.scenes[in.scene];
  for (size_t i = 0; i < scene.elements.size(); ++i) {
    const auto& item = scene.elements[i].item;
    if (auto* f = std::get_if<Fill>(&item)) {
      HBRUSH brush = CreateSolidBrush(f->colour);
      RECT r = {f->x, f->y, f->x + f->width, f->y + f->height};
      FillRect(mem, &r, brush);
      DeleteObject(brush);
    } else if (auto* t = std::get_if<Text>(&item)) {
      DrawSceneText(mem, *t);
    } else if (auto* im = std::get_if<Image>(&item)) {
      DrawImage(mem, in.images[in.scene][i], im->x, im->y);
    } else if (auto* ci = std::get_if<CatalogueImage>(&item)) {
      DrawImage(mem, in.images[in.scene][i], ci->x, ci->y);
    }
  }
  SelectObject(mem, oldBmp);
  DeleteDC(mem);
}

// Copies the current scene into dc. The same copy serves WM_PAINT and the
// render request (WM_PRINT / WM_PRINTCLIENT), so both give identical pixels.
void PaintScene(Instance& in, HDC dc) {
  DrawFrame(in);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ oldBmp = SelectObject(mem, in.frame);
  BitBlt(dc, 0, 0, in.width, in.height, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldBmp);
  DeleteDC(mem);
}

void EnterScene(HWND wnd, Instance& in, int index) {
  in.scene = index;
  const Scene& scene = in.scenario.scenes[index];
  RecordEvent(in, "scene " + scene.name);
  KillTimer(wnd, kSceneTimer);
  if (!scene.timers.empty()) SetTimer(wnd, kSceneTimer, UINT(scene.timers[0].milliseconds), nullptr);
  InvalidateRect(wnd, nullptr, FALSE);
}

void GoTo(HWND wnd, Instance& in, const std::string& target) {
  int index = in.scenario.Find(target);
  if (index >= 0) EnterScene(wnd, in, index);
}

LRESULT CALLBACK GameProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Instance* in = InstanceOf(wnd);
  if (!in) return DefWindowProcW(wnd, msg, wp, lp);
  if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) ||
      msg == WM_IME_CHAR) {
    RecordMessage(*in, msg, wp, lp);
  }
  const Scene& scene = in->scenario.scenes[in->scene];
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      PaintScene(*in, dc);
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintScene(*in, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP: {
      int x = short(LOWORD(lp)), y = short(HIWORD(lp));
      for (const auto& click : scene.clicks) {
        if (click.Contains(x, y)) {
          GoTo(wnd, *in, click.target);
          break;
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      for (const auto& key : scene.keys) {
        if (WPARAM(key.virtualKey) == wp) {
          GoTo(wnd, *in, key.target);
          break;
        }
      }
      return 0;
    case WM_TIMER:
      if (wp == kSceneTimer && !scene.timers.empty()) GoTo(wnd, *in, scene.timers[0].target);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
      if (in->game == wnd) in->game = nullptr;
      break;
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

bool CreateGameWindow(Instance& in) {
  // The game window takes the instance in WM_NCCREATE; the host owns it.
  in.game = CreateWindowExW(0, in.gameClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            in.width, in.height, in.gameParent, nullptr,
                            GetModuleHandleW(nullptr), &in);
  return in.game != nullptr;
}

// A registered message's number; 0 (never matched) when it cannot be had.
UINT Registered(const wchar_t* name) { return RegisterWindowMessageW(name); }
bool Is(UINT msg, UINT registered) { return registered != 0 && msg == registered; }

// The faults a test causes on purpose, on this thread, which owns the windows.
bool HandleFault(Instance& in, UINT msg, WPARAM wp) {
  static const UINT destroyGame = Registered(kDestroyGameMessage);
  static const UINT showGame = Registered(kShowGameMessage);
  static const UINT hang = Registered(kHangMessage);
  if (Is(msg, destroyGame)) {
    if (in.game) {
      DestroyWindow(in.game);
      RecordEvent(in, "gone");
    }
    return true;
  }
  if (Is(msg, showGame)) {
    if (!in.game && CreateGameWindow(in)) {
      // A reloaded game starts again at its first scene.
      in.frameScene = -1;
      EnterScene(in.game, in, 0);
      UpdateWindow(in.game);
      RecordEvent(in, "back");
    }
    return true;
  }
  if (Is(msg, hang)) {
    RecordEvent(in, "hang " + std::to_string(static_cast<unsigned long long>(wp)));
    Sleep(static_cast<DWORD>(wp));
    RecordEvent(in, "awake");
    return true;
  }
  return false;
}

// The CPU time this thread has used, in milliseconds.
LRESULT ThreadCpuMs() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return -1;
  auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<LRESULT>((ticks(kernel) + ticks(user)) / 10000);
}

LRESULT CALLBACK HostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  static const UINT cpuTime = Registered(kCpuTimeMessage);
  if (Is(msg, cpuTime)) return ThreadCpuMs();
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Instance* in = InstanceOf(wnd);
  if (in && HandleFault(*in, msg, wp)) return 0;
  switch (msg) {
    case WM_DESTROY:
      if (in) RecordEvent(*in, "closed");
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // After every child: the game window no longer uses the instance.
      SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
      delete in;
      break;
  }
  return ChainProc(wnd, msg, wp, lp);
}

// Classes are registered once per process; a second stand-in reuses them.
bool Register(const wchar_t* name, WNDPROC proc, UINT style) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

std::wstring DirectoryOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool LoadScenario(const std::wstring& path, bool win7Console, Instance& in, std::string& error) {
  std::string text;
  std::string name = Narrow(path);
  if (!ReadWholeFile(path, text)) {
    error = name + ": cannot read the scenario file";
    return false;
  }
  ParseResult parsed = ParseScenario(text, name, win7Console);
  if (!parsed.ok) {
    error = parsed.error;
    return false;
  }
  in.scenario = std::move(parsed.scenario);

  std::wstring dir = DirectoryOf(path);
  for (const auto& scene : in.scenario.scenes) {
    in.images.emplace_back();
    for (const auto& element : scene.elements) {
      HBITMAP bmp = nullptr;
      if (auto* im = std::get_if<Image>(&element.item)) {
        std::wstring file = Widen(im->path);
        bool absolute = file.size() > 1 && (file[1] == L':' || file[0] == L'\\' || file[0] == L'/');
        if (!absolute) file = dir + file;
        bmp = static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0,
                                              LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (!bmp) {
          error = name + ":" + std::to_string(element.line) + ": cannot read image " + im->path;
          return false;
        }
      }
      if (auto* ci = std::get_if<CatalogueImage>(&element.item)) {
        bmp = BitmapOfCatalogueImage(*ci);
        if (!bmp) {
          error = name + ":" + std::to_string(element.line) + ": no image for template " + ci->name;
          return false;
        }
      }
      in.images.back().push_back(bmp);
    }
  }
  return true;
}

struct ThreadStart {
  const WindowOptions* options;
  Running* running;
  std::string* error;
  HANDLE ready;
  bool ok;
};

DWORD WINAPI StandInThread(void* param) {
  auto* start = static_cast<ThreadStart*>(param);
  const bool ok = CreateStandIn(*start->options, *start->running, *start->error);
  start->ok = ok;
  SetEvent(start->ready);   // the starter's record may be gone from here on
  if (!ok) return 2;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

bool ParsePair(const wchar_t* text, wchar_t sep, int& a, int& b) {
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

}  // namespace

bool ParseWindowOptions(const wchar_t* commandLine, WindowOptions& o, std::string& error) {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(commandLine, &argc);
  if (!argv) {
    error = "cannot read the command line";
    return false;
  }
  error.clear();
  for (int i = 1; i < argc && error.empty(); i += 2) {
    std::wstring arg = argv[i];
    if (i + 1 >= argc) {
      error = "missing value after " + Narrow(arg);
      break;
    }
    std::wstring value = argv[i + 1];
    if (arg == L"--scenario") {
      o.scenarioPath = value;
    } else if (arg == L"--record") {
      o.recordPath = value;
    } else if (arg == L"--chain" && (value == L"flash" || value == L"chromium")) {
      o.chromium = value == L"chromium";
    } else if (arg == L"--console" && (value == L"xp" || value == L"win7")) {
      o.win7Console = value == L"win7";
    } else if (arg == L"--size") {
      if (!ParsePair(value.c_str(), L'x', o.width, o.height) || o.width <= 0 || o.height <= 0)
        error = "bad --size";
    } else if (arg == L"--pos") {
      if (!ParsePair(value.c_str(), L',', o.x, o.y)) error = "bad --pos";
    } else if (arg == L"--title") {
      o.title = value;
    } else {
      error = "unknown option " + Narrow(arg) + " " + Narrow(value);
    }
  }
  LocalFree(argv);
  if (error.empty() && o.scenarioPath.empty()) error = "no --scenario";
  return error.empty();
}

bool CreateStandIn(const WindowOptions& options, Running& running, std::string& error) {
  auto in = std::make_unique<Instance>();
  if (!LoadScenario(options.scenarioPath, options.win7Console, *in, error)) return false;
  in->width = options.width;
  in->height = options.height;
  in->startTick = GetTickCount();
  if (!options.recordPath.empty()) {
    in->record = CreateFileW(options.recordPath.c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in->record == INVALID_HANDLE_VALUE) {
      error = "cannot write the record file " + Narrow(options.recordPath);
      return false;
    }
  }

  const wchar_t* const* chain = options.chromium ? kChromiumChain : kFlashChain;
  bool registered = Register(kHostClass, HostProc, 0);
  for (int level = 0; level < kChainLength - 1; ++level) {
    registered = registered && Register(chain[level], ChainProc, 0);
  }
  registered = registered && Register(chain[kChainLength - 1], GameProc, CS_DBLCLKS);
  if (!registered) {
    error = "cannot register the window classes";
    return false;
  }

  RECT outer = {0, 0, options.width + 2 * kMargin, options.height + kBandHeight + kMargin};
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  // The host window takes ownership of the instance in WM_NCCREATE.
  Instance* instance = in.get();
  HWND host = CreateWindowExW(0, kHostClass, options.title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              options.x, options.y, outer.right - outer.left,
                              outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), instance);
  if (host) in.release();
  HWND parent = host;
  for (int level = 0; level < kChainLength - 1 && parent; ++level) {
    bool first = level == 0;
    parent = CreateWindowExW(0, chain[level], L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                             first ? kMargin : 0, first ? kBandHeight : 0, options.width,
                             options.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  if (parent) {
    instance->gameParent = parent;
    instance->gameClass = chain[kChainLength - 1];
    parent = CreateGameWindow(*instance) ? instance->game : nullptr;
  }
  if (!host || !parent) {
    if (host) DestroyWindow(host);
    error = "cannot create the windows";
    return false;
  }
  running.host = host;
  running.game = parent;
  running.threadId = GetCurrentThreadId();

  ShowWindow(host, SW_SHOWNORMAL);
  UpdateWindow(host);
  EnterScene(parent, *instance, 0);
  UpdateWindow(parent);
  RecordEvent(*instance, "ready");
  return true;
}

bool StartStandInThread(const WindowOptions& options, Running& running, std::string& error) {
  ThreadStart start{&options, &running, &error, CreateEventW(nullptr, TRUE, FALSE, nullptr), false};
  HANDLE thread = CreateThread(nullptr, 0, StandInThread, &start, 0, nullptr);
  if (!thread) {
    CloseHandle(start.ready);
    error = "cannot start the stand-in thread";
    return false;
  }
  WaitForSingleObject(start.ready, INFINITE);
  CloseHandle(start.ready);
  if (!start.ok) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return false;
  }
  running.thread = thread;
  return true;
}

void StopStandInThread(Running& running) {
  if (!running.thread) return;
  PostMessageW(running.host, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(running.thread, 10000) != WAIT_OBJECT_0) {
    PostThreadMessageW(running.threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(running.thread, 10000);
  }
  CloseHandle(running.thread);
  running = Running();
}

}  // namespace standin
