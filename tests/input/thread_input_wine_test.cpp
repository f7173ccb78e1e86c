// Thread-input and waiting helpers, and the device's pauses between its
// messages, with windows of this process on this thread or on a helper thread.
#include "input/thread_input_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "input/input_device_win32.h"
#include "platform/process_state.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::WaitUntil;

constexpr UINT kAskKeyState = WM_APP + 1;  // answers GetKeyState(wParam) on its thread

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LONG time;  // GetMessageTime: when the message was posted
};

// A window on a thread of its own, running that thread's message loop and
// recording the mouse and key messages it receives.
class HelperThread {
 public:
  HelperThread() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumoInputHelper";
    RegisterClassW(&wc);
    thread_ = std::thread([this] {
      window_ = CreateWindowExW(0, L"LumoInputHelper", L"helper", WS_OVERLAPPED, 0, 0, 50, 50,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      id_ = GetCurrentThreadId();
      ready_ = true;
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      DestroyWindow(window_);
    });
    WaitUntil([this] { return ready_.load(); });
  }
  ~HelperThread() {
    PostThreadMessageW(id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  uint32_t id() const { return id_; }
  bool KeyDownThere(int vk) const {
    return (SendMessageW(window_, kAskKeyState, WPARAM(vk), 0) & 0x8000) != 0;
  }
  std::vector<Received> Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kAskKeyState) return LRESULT(uint16_t(GetKeyState(int(wp))));
    auto* self = reinterpret_cast<HelperThread*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self && ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_KEYDOWN ||
                 msg == WM_KEYUP)) {
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->received_.push_back({msg, wp, lp, GetMessageTime()});
    }
    return DefWindowProcW(wnd, msg, wp, lp);
  }

  std::thread thread_;
  std::atomic<bool> ready_{false};
  HWND window_ = nullptr;
  uint32_t id_ = 0;
  mutable std::mutex mutex_;
  std::vector<Received> received_;
};

void SetOwnKey(int vk, bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[vk] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

class ThreadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiThreadId = GetCurrentThreadId();
    ownProcessId = GetCurrentProcessId();
  }
};

TEST_F(ThreadInputTest, AttachInputRefusesTheSameThreadAndThreadZero) {
  const uint32_t self = GetCurrentThreadId();
  struct Case {
    uint32_t from, to;
  } cases[] = {{kCallingThread, self}, {self, kCallingThread}, {kCallingThread, kCallingThread},
               {kCallingThread, 0},    {0, kCallingThread},    {0, 0}};
  for (const Case& c : cases) {
    EXPECT_FALSE(attach_input(c.from, c.to, true)) << c.from << " -> " << c.to;
    EXPECT_FALSE(attach_input(c.from, c.to, false)) << c.from << " -> " << c.to;
  }
}

TEST_F(ThreadInputTest, AttachedThreadsShareKeyStateUntilSeparated) {
  HelperThread helper;
  ASSERT_NE(helper.id(), 0u);
  SetOwnKey('A', false);
  SetOwnKey('B', false);

  ASSERT_TRUE(attach_input(kCallingThread, helper.id(), true));
  SetOwnKey('A', true);
  EXPECT_TRUE(helper.KeyDownThere('A'));

  EXPECT_TRUE(attach_input(kCallingThread, helper.id(), false));
  SetOwnKey('B', true);
  EXPECT_FALSE(helper.KeyDownThere('B'));
  SetOwnKey('A', false);
  SetOwnKey('B', false);
}

// The pauses between an operation's messages, measured by when each message
// was posted: the target's own scheduling does not blur them.
TEST_F(ThreadInputTest, DeviceSpacesItsMessagesByItsDelays) {
  HelperThread target;
  struct Case {
    const char* name;
    int32_t mouseDelay, keyDelay;
    bool key;
    LONG atLeast;
  } cases[] = {
      {"click at the default delay", 0, 0, false, 10},
      {"click with a mouse delay of 150", 150, 0, false, 140},
      {"key press at the default delay", 0, 0, true, 10},
      {"key press with a key delay of 120", 0, 120, true, 110},
  };
  for (const Case& c : cases) {
    InputDevice device(c.mouseDelay, c.keyDelay);
    size_t before = target.Messages().size();
    if (c.key) {
      device.KeyPress(target.window(), 40, 0);
    } else {
      device.Click(target.window(), {10, 300}, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return target.Messages().size() >= before + 2; })) << c.name;
    std::vector<Received> got = target.Messages();
    ASSERT_EQ(got.size(), before + 2) << c.name;
    EXPECT_EQ(got[before].message, UINT(c.key ? WM_KEYDOWN : WM_LBUTTONDOWN)) << c.name;
    EXPECT_EQ(got[before + 1].message, UINT(c.key ? WM_KEYUP : WM_LBUTTONUP)) << c.name;
    EXPECT_GE(got[before + 1].time - got[before].time, c.atLeast) << c.name;
  }
}

// Counts WM_TIMER ticks and remembers when the first one was handled.
struct TickWindow {
  HWND window = nullptr;
  static int ticks;
  static DWORD firstTick;
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER || msg == WM_APP) {
      if (ticks++ == 0) firstTick = GetTickCount();
      return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
  }
  TickWindow() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"LumoTickWindow";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, L"LumoTickWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    ticks = 0;
    firstTick = 0;
  }
  ~TickWindow() { DestroyWindow(window); }
};
int TickWindow::ticks = 0;
DWORD TickWindow::firstTick = 0;

TEST_F(ThreadInputTest, PauseOnTheUserInterfaceThreadKeepsTimersTicking) {
  TickWindow ticker;
  ASSERT_NE(SetTimer(ticker.window, 1, 10, nullptr), 0u);
  DWORD start = GetTickCount();
  pause(1500, 1);
  DWORD took = GetTickCount() - start;
  KillTimer(ticker.window, 1);
  EXPECT_GE(took, 1400u) << "the pause must last its length";
  EXPECT_GE(TickWindow::ticks, 2) << "ticks are handled during the wait, not only after it";
  EXPECT_LT(TickWindow::firstTick - start, 1000u);
}

TEST_F(ThreadInputTest, PauseElsewhereSleepsAndHandlesMessagesAfterwards) {
  UiThreadId = GetCurrentThreadId() + 4;  // some other thread is the user-interface thread
  TickWindow ticker;
  PostMessageW(ticker.window, WM_APP, 0, 0);
  DWORD start = GetTickCount();
  pause(300, 1);
  EXPECT_EQ(TickWindow::ticks, 1) << "pending messages are handled once the wait is over";
  EXPECT_GE(TickWindow::firstTick - start, 280u) << "but not during it";
}

// A visible top-level window on this thread.
HWND TopWindow(const wchar_t* title, int x) {
  return CreateWindowExW(0, L"STATIC", title, WS_POPUP | WS_VISIBLE, x, 100, 200, 100, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND ForegroundFocus() {
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  return GetGUIThreadInfo(0, &gui) ? gui.hwndFocus : nullptr;
}

TEST_F(ThreadInputTest, ActivateWindowMovesTheFocusAndReportsThePreviousOne) {
  HWND first = TopWindow(L"first", 100);
  HWND second = TopWindow(L"second", 400);
  ASSERT_TRUE(first && second);
  SetForegroundWindow(first);
  SetFocus(first);
  ASSERT_TRUE(WaitUntil([&] { return ForegroundFocus() == first; }))
      << "the first window did not get the focus";

  EXPECT_EQ(activate_window(first), nullptr) << "it already has the focus: nothing to do";
  EXPECT_EQ(ForegroundFocus(), first);

  EXPECT_EQ(activate_window(second), first);
  EXPECT_TRUE(WaitUntil([&] { return ForegroundFocus() == second; }));

  DestroyWindow(first);
  DestroyWindow(second);
  EXPECT_EQ(activate_window(first), nullptr) << "a destroyed window";
}

TEST_F(ThreadInputTest, SleepForWaitsItsLength) {
  // The tick count moves in coarse steps under Wine; the performance counter
  // does not, and a generous lower bound keeps this about the length.
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  auto elapsedMs = [&] { return (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart; };
  QueryPerformanceCounter(&start);
  sleep_for(120);
  QueryPerformanceCounter(&end);
  EXPECT_GE(elapsedMs(), 100);
  QueryPerformanceCounter(&start);
  sleep_for(-5);  // a negative length other than "for ever" is no wait
  QueryPerformanceCounter(&end);
  EXPECT_LT(elapsedMs(), 5000);
}

}  // namespace
}  // namespace lumo
