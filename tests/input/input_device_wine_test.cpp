// The input device against the game stand-in in a process of its own: the
// messages its game window received, in order, with their parameters, and the
// key states its thread saw while handling them.
#include "input/input_device_win32.h"
#include "input/thread_input_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/process_state.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::Recorded;
using lumo_test::StandIn;

constexpr char kScenario[] =
    "scene idle\n"
    "fill 0 0 1000 600 0x202020\n";

struct Expected {
  UINT message;
  bool posted;
  uint64_t wParam;
  uint64_t lParam;
};

// A message no operation posts, with a new wParam for every operation: what
// the game window recorded before it belongs to the operation under test.
constexpr UINT kMarker = WM_MOUSEHWHEEL;

bool IsCharacterMessage(uint32_t message) {
  return message == WM_CHAR || message == WM_DEADCHAR || message == WM_SYSCHAR ||
         message == WM_SYSDEADCHAR;
}

class InputDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UiThreadId = GetCurrentThreadId();
    ownProcessId = GetCurrentProcessId();
    // Keep the real pointer away from the game window: no real mouse moves.
    // Where it stood before (the display's centre, over the game window) can
    // still reach the game as a move of the system's own, late on a slow
    // display; Capture leaves those out.
    POINT start = {};
    if (GetCursorPos(&start)) realPointerSpots_.push_back(start);
    realPointerSpots_.push_back(kPointerAway);
    SetCursorPos(kPointerAway.x, kPointerAway.y);
    standIn_ = new StandIn;
    lumo_test::StandInOptions options;
    options.scenario = kScenario;
    started_ = standIn_->Start(options);
  }
  static void TearDownTestSuite() {
    delete standIn_;
    standIn_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << "the stand-in did not start"; }

  HWND game() const { return standIn_->game(); }

  // Runs the operation, then returns what the game window recorded for it.
  std::vector<Recorded> Capture(const std::function<void()>& operation) {
    // A marker before the operation: whatever the game's queue held earlier
    // (the system's own mouse moves when its window appeared) is recorded
    // before it and stays out of the operation's messages.
    const WPARAM first = PostMarker();
    operation();
    const WPARAM last = PostMarker();
    std::vector<Recorded> all = standIn_->Messages();
    std::vector<Recorded> out;
    size_t i = 0;
    while (i < all.size() && !(all[i].message == kMarker && all[i].wParam == first)) ++i;
    for (++i; i < all.size(); ++i) {
      if (all[i].message == kMarker && all[i].wParam == last) break;
      // Character messages are the game thread's own translation of key and
      // IME messages; the device never posts them.
      if (IsCharacterMessage(all[i].message)) continue;
      if (IsRealPointerMove(all[i])) continue;
      out.push_back(all[i]);
    }
    return out;
  }

  // A move without buttons at a place the real pointer has stood: the
  // system's, not the device's (no operation here uses those places).
  bool IsRealPointerMove(const Recorded& r) const {
    if (r.message != WM_MOUSEMOVE || r.wParam != 0) return false;
    for (POINT spot : realPointerSpots_) {
      if (!ScreenToClient(game(), &spot)) continue;
      if (r.lParam == ((uint64_t(uint16_t(spot.y)) << 16) | uint16_t(spot.x))) return true;
    }
    return false;
  }

  // Posts a new marker to the game window and waits until it is recorded.
  WPARAM PostMarker() {
    const WPARAM marker = ++marker_;
    PostMessageW(game(), kMarker, marker, 0);
    EXPECT_TRUE(standIn_->WaitForRecord(
        [&](const Recorded& r) { return r.message == kMarker && r.wParam == marker; }));
    return marker;
  }

  static void ExpectSequence(const std::vector<Recorded>& got,
                             const std::vector<Expected>& want, const std::string& what) {
    EXPECT_EQ(got.size(), want.size()) << what << ": number of messages";
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
      const Recorded& g = got[i];
      const Expected& w = want[i];
      EXPECT_TRUE(g.message == w.message && g.posted == w.posted && g.wParam == w.wParam &&
                  g.lParam == w.lParam)
          << what << ", row " << i << ": got message 0x" << std::hex << g.message
          << (g.posted ? " posted" : " sent") << " wParam 0x" << g.wParam << " lParam 0x"
          << g.lParam << "; expected 0x" << w.message << (w.posted ? " posted" : " sent")
          << " wParam 0x" << w.wParam << " lParam 0x" << w.lParam;
    }
  }

  static constexpr POINT kPointerAway = {1590, 990};
  static StandIn* standIn_;
  static bool started_;
  static WPARAM marker_;
  static std::vector<POINT> realPointerSpots_;
};

WPARAM InputDeviceTest::marker_ = 0x7E570000;
StandIn* InputDeviceTest::standIn_ = nullptr;
bool InputDeviceTest::started_ = false;
std::vector<POINT> InputDeviceTest::realPointerSpots_;

// The spacing of the two messages is checked where their post times can be
// read (thread_input_wine_test).
TEST_F(InputDeviceTest, ClickPostsDownThenUpWithTheSameParameters) {
  InputDevice device;
  auto got = Capture([&] { device.Click(game(), {10, 300}, 0); });
  ExpectSequence(got,
                 {{WM_LBUTTONDOWN, true, 1, 0x012C000A}, {WM_LBUTTONUP, true, 0, 0x012C000A}},
                 "click");
}

TEST_F(InputDeviceTest, OperationsOfTheRoutinesPostTheirSequences) {
  InputDevice device;
  struct Case {
    const char* name;
    std::function<void()> operation;
    std::vector<Expected> messages;
  } cases[] = {
      {"DoubleClick", [&] { device.DoubleClick(game(), {200, 150}, 0); },
       {{WM_LBUTTONDOWN, true, 1, 0x009600C8},
        {WM_LBUTTONUP, true, 0, 0x009600C8},
        {WM_LBUTTONDBLCLK, true, 1, 0x009600C8},
        {WM_LBUTTONUP, true, 0, 0x009600C8}}},
      {"drag ending in LeftUp",
       [&] {
         device.LeftDown(game(), {100, 100}, 0);
         device.MouseMove(game(), {300, 200}, 8);
         device.LeftUp(game(), {300, 200}, 0);
       },
       {{WM_LBUTTONDOWN, true, 1, 0x00640064},
        {WM_MOUSEMOVE, true, 1, 0x00C8012C},
        {WM_LBUTTONUP, true, 0, 0x00C8012C}}},
      {"drag ending in Click",
       [&] {
         device.LeftDown(game(), {100, 100}, 0);
         device.MouseMove(game(), {300, 200}, 8);
         device.Click(game(), {300, 200}, 0);
       },
       {{WM_LBUTTONDOWN, true, 1, 0x00640064},
        {WM_MOUSEMOVE, true, 1, 0x00C8012C},
        {WM_LBUTTONDOWN, true, 1, 0x00C8012C},
        {WM_LBUTTONUP, true, 0, 0x00C8012C}}},
      {"KeyPress Down", [&] { device.KeyPress(game(), 40, 0); },
       {{WM_KEYDOWN, true, 40, 0x01500001}, {WM_KEYUP, true, 40, 0xC1500001}}},
      {"KeyPress Esc with Alt", [&] { device.KeyPress(game(), 27, 1); },
       {{WM_SYSKEYDOWN, true, 27, 0x20010001}, {WM_SYSKEYUP, true, 27, 0xE0010001}}},
      {"KeyPress Esc with Alt and Ctrl", [&] { device.KeyPress(game(), 27, 3); },
       {{WM_KEYDOWN, true, 27, 0x00010001}, {WM_KEYUP, true, 27, 0xC0010001}}},
      {"KeyPress right Shift", [&] { device.KeyPress(game(), 161, 0); },
       {{WM_KEYDOWN, true, 16, 0x00360001}, {WM_KEYUP, true, 16, 0xC0360001}}},
      {"KeyPress keypad 7 by scan code", [&] { device.KeyPress(game(), -0x47, 0); },
       {{WM_KEYDOWN, true, 103, 0x00470001}, {WM_KEYUP, true, 103, 0xC0470001}}},
      {"SendText digits", [&] { device.SendText(game(), "305"); },
       {{WM_IME_CHAR, false, '3', 1}, {WM_IME_CHAR, false, '0', 1}, {WM_IME_CHAR, false, '5', 1}}},
      {"SendText in the system code page", [&] { device.SendText(game(), "\xCB\xCE\xCC\xE5"); },
       {{WM_IME_CHAR, false, 0x5B8B, 1}, {WM_IME_CHAR, false, 0x4F53, 1}}},  // 宋体 in GBK
      {"SendText empty", [&] { device.SendText(game(), ""); }, {}},
      {"MouseMove with Ctrl and right held", [&] { device.MouseMove(game(), {40, 20}, 16 | 2); },
       {{WM_MOUSEMOVE, true, 2 | 8, 0x00140028}}},
      {"Click with Shift", [&] { device.Click(game(), {40, 20}, 4); },
       {{WM_LBUTTONDOWN, true, 1 | 4, 0x00140028}, {WM_LBUTTONUP, true, 4, 0x00140028}}},
  };
  ASSERT_EQ(GetACP(), 936u) << "the GBK case needs the Chinese code page";
  for (const Case& c : cases) ExpectSequence(Capture(c.operation), c.messages, c.name);
}

TEST_F(InputDeviceTest, GameThreadSeesTheKeyDownOnlyWhileThePressLasts) {
  // A long key delay, so the stand-in surely handles each message while its
  // table is installed.
  InputDevice device(kDefaultDelayMs, 1000);
  auto got = Capture([&] { device.KeyPress(game(), 84, 0); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, uint32_t(WM_KEYDOWN));
  EXPECT_NE(got[0].keyState & 0x8000, 0) << "T down while its key-down is handled";
  EXPECT_EQ(got[1].message, uint32_t(WM_KEYUP));
  EXPECT_EQ(got[1].keyState & 0x8000, 0) << "T up while its key-up is handled";
  // Key operations install a fresh table without Num Lock: neither down nor on.
  EXPECT_EQ(got[0].numLockState, 0);
  EXPECT_EQ(got[1].numLockState, 0);

  // Detached afterwards: our own key state no longer reaches the game's thread.
  BYTE keys[256] = {};
  keys['X'] = 0x80;
  ASSERT_TRUE(SetKeyboardState(keys));
  auto after = Capture([&] { PostMessageW(game(), WM_KEYDOWN, 'X', 0x002D0001); });
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].keyState & 0x8000, 0);
  keys['X'] = 0;
  SetKeyboardState(keys);
}

HWND FocusOfThread(DWORD thread) {
  GUITHREADINFO gui = {};
  gui.cbSize = sizeof gui;
  return GetGUIThreadInfo(thread, &gui) ? gui.hwndFocus : nullptr;
}

// The game window belongs to another process: focusing it needs its thread's
// input joined for the moment of the call. (Under Wine, making the child game
// window the foreground leaves no foreground window, so the game thread's own
// focus is what is checked.)
TEST_F(InputDeviceTest, ActivateWindowGivesTheGameWindowTheFocus) {
  const DWORD gameThread = GetWindowThreadProcessId(game(), nullptr);
  HWND before = FocusOfThread(0);
  ASSERT_NE(before, game()) << "the game window must not have the focus yet";
  ASSERT_NE(FocusOfThread(gameThread), game());
  EXPECT_EQ(activate_window(game()), before);
  EXPECT_TRUE(lumo_test::WaitUntil([&] { return FocusOfThread(gameThread) == game(); }));
}

}  // namespace
}  // namespace lumo
