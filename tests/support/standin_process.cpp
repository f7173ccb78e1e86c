#include "tests/support/standin_process.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace lumo_test {

const wchar_t* const kFlashChain[6] = {
    L"_New_ActiveWnd",  L"ActiveXWnd", L"Shell Embedding", L"Shell DocObject View",
    L"Internet Explorer_Server", L"MacromediaFlashPlayerActiveX"};
const wchar_t* const kChromiumChain[6] = {
    L"LumoChromeView", L"CefBrowserWindow", L"Chrome_WidgetWin_0",
    L"Chrome_RenderWidgetHostHWND", L"WrapperNativeWindowClass", L"NativeWindowClass"};

std::wstring ExecutableDirectory() {
  wchar_t path[MAX_PATH * 2];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring full(path, n);
  return full.substr(0, full.find_last_of(L"\\/") + 1);
}

std::wstring TempFilePath(const std::wstring& stem) {
  static LONG counter = 0;
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  wchar_t name[64];
  std::swprintf(name, 64, L"-%lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&counter));
  return std::wstring(dir) + stem + name;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(f);
  return ok;
}

static std::string ReadShared(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return std::string();
  std::string out;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  CloseHandle(f);
  return out;
}

bool StartProgram(const std::wstring& exe, const std::wstring& arguments,
                  PROCESS_INFORMATION& process) {
  // Under Wine, creating a process is a fork and an exec that a busy machine
  // has been seen to refuse, rarely; the program itself has run no code
  // then, so a refusal is worth another try or two.
  constexpr int kTries = 3;
  const std::wstring commandLine =
      L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    std::wstring command = commandLine;  // CreateProcessW may write to it
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
      return true;
    }
    std::fprintf(stderr, "cannot start %ls (try %d of %d), error %lu\n", exe.c_str(), attempt,
                 kTries, GetLastError());
    if (attempt < kTries) Sleep(1000 * attempt);
  }
  process = {};
  return false;
}

bool WaitUntil(const std::function<bool()>& predicate, unsigned timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (predicate()) return true;
    if (GetTickCount() - start > timeoutMs) return predicate();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

StandIn::~StandIn() { Stop(); }

static HWND FindChain(HWND host, const wchar_t* const* chain) {
  HWND w = host;
  for (int level = 0; level < 6 && w; ++level) w = FindWindowExW(w, nullptr, chain[level], nullptr);
  return w;
}

static std::wstring StandInArguments(const std::wstring& scenario, const std::wstring& record,
                                     const StandInOptions& options) {
  wchar_t args[128];
  std::swprintf(args, 128, L" --size %dx%d --pos %d,%d --chain %ls --console %ls", options.width,
                options.height, options.x, options.y, options.chromium ? L"chromium" : L"flash",
                options.win7Console ? L"win7" : L"xp");
  std::wstring title = options.title.empty() ? L"" : L" --title \"" + options.title + L"\"";
  return L"--scenario \"" + scenario + L"\" --record \"" + record + L"\"" + args + title;
}

bool StandIn::Start(const StandInOptions& options, unsigned timeoutMs) {
  Stop();
  chromium_ = options.chromium;
  scenarioPath_ = TempFilePath(L"scenario") + L".scn";
  recordPath_ = TempFilePath(L"record") + L".txt";
  if (!WriteFileBytes(scenarioPath_, options.scenario)) {
    std::fprintf(stderr, "stand-in: cannot write %ls, error %lu\n", scenarioPath_.c_str(),
                 GetLastError());
    return false;
  }

  if (options.inProcess) {
    standin::WindowOptions window;
    window.scenarioPath = scenarioPath_;
    window.recordPath = recordPath_;
    window.chromium = options.chromium;
    window.win7Console = options.win7Console;
    window.width = options.width;
    window.height = options.height;
    window.x = options.x;
    window.y = options.y;
    if (!options.title.empty()) window.title = options.title;
    std::string error;
    if (!standin::StartStandInThread(window, thread_, error)) {
      std::fprintf(stderr, "stand-in: %s\n", error.c_str());
      Stop();
      return false;
    }
    host_ = thread_.host;
    game_ = thread_.game;
    return true;
  }

  std::wstring exe = ExecutableDirectory() + L"game_standin.exe";
  if (!StartProgram(exe, StandInArguments(scenarioPath_, recordPath_, options), process_)) {
    return false;
  }
  return WaitForWindows(options, timeoutMs);
}

// Waits until the stand-in's process shows its game window and has recorded
// "ready"; stops everything when that does not happen in time.
bool StandIn::WaitForWindows(const StandInOptions& options, unsigned timeoutMs) {
  const wchar_t* const* chain = options.chromium ? kChromiumChain : kFlashChain;
  bool shown = WaitUntil(
      [&] {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return true;  // died
        for (HWND w = FindWindowExW(nullptr, nullptr, L"_New_Lumo", nullptr); w;
             w = FindWindowExW(nullptr, w, L"_New_Lumo", nullptr)) {
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          if (pid == process_.dwProcessId) host_ = w;
        }
        game_ = host_ ? FindChain(host_, chain) : nullptr;
        for (const Recorded& r : Record()) {
          if (r.event == "ready") return game_ != nullptr;
        }
        return false;
      },
      timeoutMs);
  if (!shown || !game_) {
    DWORD exitCode = 0;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process_.hProcess, &exitCode)) {
      std::fprintf(stderr, "stand-in: its process ended, exit code 0x%lx\n", exitCode);
    } else {
      std::fprintf(stderr, "stand-in: no game window and \"ready\" within %u ms\n", timeoutMs);
    }
    Stop();
    return false;
  }
  return true;
}

bool StandIn::StartInside(const std::wstring& exe, const std::wstring& arguments,
                          const StandInOptions& options, unsigned timeoutMs) {
  Stop();
  chromium_ = options.chromium;
  scenarioPath_ = TempFilePath(L"scenario") + L".scn";
  recordPath_ = TempFilePath(L"record") + L".txt";
  if (!WriteFileBytes(scenarioPath_, options.scenario)) return false;

  // The library reads its options from the environment the program inherits.
  std::wstring standInOptions = StandInArguments(scenarioPath_, recordPath_, options);
  SetEnvironmentVariableW(L"LUMO_STANDIN_OPTIONS", standInOptions.c_str());
  bool started = StartProgram(exe, arguments, process_);
  SetEnvironmentVariableW(L"LUMO_STANDIN_OPTIONS", nullptr);
  if (!started) {
    Stop();
    return false;
  }

  // Load the library in the program: a remote thread that calls LoadLibraryW,
  // which kernel32 has at the same address in every process.
  std::wstring dll = ExecutableDirectory() + L"game_standin_inject.dll";
  size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process_.hProcess, nullptr, bytes, MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
  HANDLE thread = nullptr;
  if (remote && WriteProcessMemory(process_.hProcess, remote, dll.c_str(), bytes, nullptr)) {
    thread = CreateRemoteThread(process_.hProcess, nullptr, 0, loadLibrary, remote, 0, nullptr);
  }
  DWORD loaded = 0;
  if (thread) {
    WaitForSingleObject(thread, timeoutMs);
    GetExitCodeThread(thread, &loaded);
    CloseHandle(thread);
  }
  if (remote) VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
  if (!loaded) {
    std::fprintf(stderr, "stand-in: could not load %ls into the program\n", dll.c_str());
    Stop();
    return false;
  }
  return WaitForWindows(options, timeoutMs);
}

void StandIn::Stop() {
  standin::StopStandInThread(thread_);
  if (process_.hProcess) {
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }
  if (!scenarioPath_.empty()) DeleteFileW(scenarioPath_.c_str());
  if (!recordPath_.empty()) DeleteFileW(recordPath_.c_str());
  scenarioPath_.clear();
  recordPath_.clear();
  host_ = game_ = nullptr;
}

std::vector<Recorded> StandIn::Record() const {
  std::vector<Recorded> out;
  std::istringstream lines(ReadShared(recordPath_));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    Recorded r;
    std::string first;
    if (!(words >> r.ms >> first)) continue;
    if (first == "scene") {
      r.event = "scene";
      words >> r.scene;
    } else if (first == "ready" || first == "gone" || first == "back" || first == "awake" ||
               first == "closed") {
      r.event = first;
    } else if (first == "hang") {
      r.event = "hang";
      words >> r.hangMs;
    } else {
      std::string wp, lp, how, extra;
      words >> wp >> lp >> how;
      r.event = "message";
      r.message = uint32_t(std::strtoul(first.c_str(), nullptr, 16));
      r.wParam = std::strtoull(wp.c_str(), nullptr, 16);
      r.lParam = std::strtoull(lp.c_str(), nullptr, 16);
      r.posted = how == "posted";
      while (words >> extra) {
        if (extra.rfind("key=", 0) == 0) r.keyState = int(std::strtol(extra.c_str() + 4, nullptr, 16));
        if (extra.rfind("numlock=", 0) == 0)
          r.numLockState = int(std::strtol(extra.c_str() + 8, nullptr, 16));
      }
    }
    out.push_back(r);
  }
  return out;
}

size_t StandIn::EventCount(const std::string& event) const {
  size_t count = 0;
  for (const Recorded& r : Record()) count += r.event == event ? 1 : 0;
  return count;
}

static bool PostFault(HWND host, const wchar_t* name, WPARAM wParam) {
  const UINT message = RegisterWindowMessageW(name);
  return host != nullptr && message != 0 && PostMessageW(host, message, wParam, 0);
}

bool StandIn::DestroyGame(unsigned timeoutMs) {
  const HWND game = game_;
  if (game == nullptr || !PostFault(host_, standin::kDestroyGameMessage, 0)) return false;
  if (!WaitUntil([&] { return !IsWindow(game); }, timeoutMs)) return false;
  game_ = nullptr;
  return true;
}

bool StandIn::ShowGameAgain(unsigned timeoutMs) {
  const size_t before = EventCount("back");
  if (!PostFault(host_, standin::kShowGameMessage, 0)) return false;
  const wchar_t* const* chain = chromium_ ? kChromiumChain : kFlashChain;
  HWND game = nullptr;
  const bool back = WaitUntil(
      [&] {
        game = FindChain(host_, chain);
        return game != nullptr && EventCount("back") > before;
      },
      timeoutMs);
  if (!back) return false;
  game_ = game;
  return true;
}

bool StandIn::CloseHost(unsigned timeoutMs) {
  const HWND host = host_;
  if (host == nullptr || !PostMessageW(host, WM_CLOSE, 0, 0)) return false;
  if (!WaitUntil([&] { return !IsWindow(host); }, timeoutMs)) return false;
  host_ = game_ = nullptr;
  return true;
}

bool StandIn::Hang(unsigned ms, unsigned timeoutMs) {
  const size_t before = EventCount("hang");
  if (!PostFault(host_, standin::kHangMessage, WPARAM(ms))) return false;
  return WaitUntil([&] { return EventCount("hang") > before; }, timeoutMs);
}

double StandIn::ThreadCpuSeconds(unsigned timeoutMs) const {
  const UINT message = RegisterWindowMessageW(standin::kCpuTimeMessage);
  DWORD_PTR ms = 0;
  if (!host_ || message == 0 ||
      !SendMessageTimeoutW(host_, message, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ms))
    return -1;
  return static_cast<LONG_PTR>(ms) < 0 ? -1 : double(ms) / 1000.0;
}

std::vector<Recorded> StandIn::Messages(uint32_t first, uint32_t last) const {
  std::vector<Recorded> out;
  for (const Recorded& r : Record()) {
    if (r.event == "message" && r.message >= first && r.message <= last) out.push_back(r);
  }
  return out;
}

bool StandIn::WaitForRecord(const std::function<bool(const Recorded&)>& predicate,
                            unsigned timeoutMs) const {
  return WaitUntil(
      [&] {
        for (const Recorded& r : Record()) {
          if (predicate(r)) return true;
        }
        return false;
      },
      timeoutMs);
}

bool StandIn::WaitForScene(const std::string& name, unsigned timeoutMs) const {
  // The newest scene line tells the current scene.
  return WaitUntil(
      [&] {
        std::string current;
        for (const Recorded& r : Record()) {
          if (r.event == "scene") current = r.scene;
        }
        return current == name;
      },
      timeoutMs);
}

}  // namespace lumo_test
