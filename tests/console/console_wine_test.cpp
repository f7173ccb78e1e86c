// Both console windows: controls, defaults, pages, the log list, timers set
// from any thread, and the follow timer against the stand-in.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "console/console_win32.h"
#include "platform/host_window_win32.h"
#include "platform/text_conversion_win32.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

using lumo_test::WaitUntil;

RECT ClientRectOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Saves the console as it is on screen, for the documentation pictures.
void SaveScreenshot(HWND window, const std::string& name) {
  const char* dir = std::getenv("LUMO_SCREENSHOT_DIR");
  if (!dir) return;
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + stride * h;
  std::string path = std::string(dir) + "\\" + name + ".bmp";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
    std::fwrite(bits, 1, static_cast<size_t>(stride) * h, f);
    std::fclose(f);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

class ConsoleTest : public ::testing::TestWithParam<ConsoleVariant> {
 protected:
  void SetUp() override {
    console = ConsoleWindow::Create(GetParam());
    ASSERT_NE(console, nullptr);
  }
  void TearDown() override {
    DestroyWindow(console->window());
    // The closed console's quit request belongs to the assistant's loop, not the test's.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  ConsoleWindow* console = nullptr;
};

TEST_P(ConsoleTest, OpensOnDailyPageWithDefaultsAndPositions) {
  ConsoleVariant v = GetParam();
  EXPECT_EQ(console->CurrentPage(), kPageDaily);
  RECT frame;
  GetWindowRect(console->window(), &frame);
  EXPECT_EQ(frame.right - frame.left, kConsoleWidth);
  EXPECT_EQ(frame.bottom - frame.top, kConsoleHeight);
  for (const ControlDef& def : ConsoleControls()) {
    HWND c = console->Control(def.name);
    ASSERT_NE(c, nullptr) << def.name;
    ControlRect want = PlacedRect(def, v);
    RECT got = ClientRectOf(c);
    EXPECT_EQ(got.left, want.x) << def.name;
    EXPECT_EQ(got.top, want.y) << def.name;
    EXPECT_EQ(got.right - got.left, want.width) << def.name;
    if (def.kind != ControlKind::Combo) {
      EXPECT_EQ(got.bottom - got.top, want.height) << def.name;
    }
    EXPECT_EQ(IsWindowVisible(c) != 0,
              !HiddenOnVariant(def, v) && (def.page == kWindowLevel || def.page == kPageDaily))
        << def.name;
    if (def.kind == ControlKind::CheckBox || def.kind == ControlKind::Radio) {
      EXPECT_EQ(console->IsChecked(def.name), def.checked) << def.name;
    }
    if (def.kind == ControlKind::Combo) {
      EXPECT_EQ(console->ComboIndex(def.name), 0) << def.name;
    }
    if (def.kind != ControlKind::Combo && def.kind != ControlKind::ListBox) {
      EXPECT_EQ(console->Text(def.name), ControlText(def, v)) << def.name;
    }
  }
  EXPECT_EQ(console->Text("选择框27"), v == ConsoleVariant::XP ? "技能2(数字键2)" : "技能2");
}

// Every row of the table is a window of its own, numbered in the table's
// order; a name the table does not have reads as nothing and changes nothing
// (a programming error, told once in the debug output).
TEST_P(ConsoleTest, ControlsFollowTheTableAndAnUnknownNameReadsAsNothing) {
  const auto& all = ConsoleControls();
  const int firstId = GetDlgCtrlID(console->Control(all.front().name));
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(GetDlgCtrlID(console->Control(all[i].name)), firstId + static_cast<int>(i))
        << all[i].name;
  }
  const std::string unknown = "选择框99";
  EXPECT_EQ(console->Control(unknown), nullptr);
  EXPECT_FALSE(console->IsChecked(unknown));
  EXPECT_EQ(console->ComboIndex(unknown), -1);
  console->SetText(unknown, "7");
  EXPECT_EQ(console->Text(unknown), "");
}

TEST_P(ConsoleTest, BuildsItsOwnTemplateSetAtCreation) {
  const TemplateSet& set = console->templates();
  EXPECT_EQ(set.variant, GetParam());
  // Every template of the variant is there and built: pictures hold their
  // image, texts their points.
  EXPECT_FALSE(set.pictures.empty());
  EXPECT_FALSE(set.texts.empty());
  for (const auto& [name, picture] : set.pictures) EXPECT_FALSE(picture.pixels.empty()) << name;
  for (const auto& [name, text] : set.texts) EXPECT_FALSE(text.points.empty()) << name;
  // The exp button is the WIN7+ console's own picture.
  EXPECT_EQ(set.pictures.count("pic_exp_button"), GetParam() == ConsoleVariant::Win7 ? 1u : 0u);
}

TEST_P(ConsoleTest, PagesShowOnlyTheirControls) {
  const char* names[] = {"daily", "tech", "skills", "events", "run", "log"};
  for (int page = kPageDaily; page <= kPageLog; ++page) {
    console->ShowPage(page);
    EXPECT_EQ(console->CurrentPage(), page);
    for (const ControlDef& def : ConsoleControls()) {
      bool shown = IsWindowVisible(console->Control(def.name)) != 0;
      bool expected =
          !HiddenOnVariant(def, GetParam()) && (def.page == kWindowLevel || def.page == page);
      EXPECT_EQ(shown, expected) << def.name << " " << page;
    }
    SetForegroundWindow(console->window());
    WaitUntil([] { return false; }, 300);  // let the page paint before the picture
    SaveScreenshot(console->window(), std::string("console-") +
                                          (GetParam() == ConsoleVariant::XP ? "xp-" : "win7-") +
                                          std::to_string(page) + "-" + names[page - 1]);
  }
}

TEST_P(ConsoleTest, LogListFromWorkerThreadsAndSelectionPastTheEnd) {
  HWND list = console->Control("列表框1");
  std::atomic<bool> done{false};
  std::thread worker([&] {
    console->AppendClockLine("]征收中");
    console->AppendDateTimeLine("      测试");
    console->AppendLine("plain", kKeepSelection);
    done = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
  worker.join();
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  wchar_t text[256] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  std::string clock = Narrow(text);
  EXPECT_EQ(clock[0], '[');
  EXPECT_NE(clock.find(":"), std::string::npos);
  EXPECT_EQ(clock.substr(clock.size() - std::string("]征收中").size()), "]征收中");
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  std::string dated = Narrow(text);
  EXPECT_NE(dated.find("年"), std::string::npos);
  EXPECT_EQ(dated.substr(dated.size() - std::string("      测试").size()), "      测试");
  // The clock line brought itself into view; the plain line left the selection.
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);

  // Hours of play later: after every clock line the newest line is selected
  // and in view, however long the log.
  int wrong = 0;
  for (int i = 3; i < 12000; ++i) {
    console->AppendClockLine("]第" + std::to_string(i) + "行");
    if (SendMessageW(list, LB_GETCURSEL, 0, 0) != i) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "clock lines after which an older line stayed selected";
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 12000);
  RECT client;
  GetClientRect(list, &client);
  const LRESULT itemHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
  EXPECT_GE(top + client.bottom / (itemHeight > 0 ? itemHeight : 1), 11999) << "the newest line is out of view";
  console->AppendLine("later", 10000);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 12000);
}

TEST_P(ConsoleTest, BalloonTipShowsTheTextAtThePoint) {
  console->ShowBalloonTip("请确保农场的仓库里有足够多的种子哦", 300, 200);
  HWND balloon = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    balloon = FindWindowW(TOOLTIPS_CLASSW, nullptr);
    return balloon && IsWindowVisible(balloon);
  }));
  wchar_t text[128] = {};
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = console->window();
  tool.lpszText = text;
  SendMessageW(balloon, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(Narrow(text), "请确保农场的仓库里有足够多的种子哦");
  RECT r;
  GetWindowRect(balloon, &r);
  // The balloon's stem points at the given point, so the point lies on its edge.
  EXPECT_LE(std::abs(r.left - 300) + std::abs(r.top - 200), 400);
}

// Worker threads read the controls while the user-interface thread is busy
// (it answers no message here), and see every change made just before: by
// the program's own messages, the settings file's, and the user's clicks and
// keys, which change a control without any message from the program.
TEST_P(ConsoleTest, WorkersReadControlsWithoutTheUserInterfaceThread) {
  auto send = [&](const char* name, UINT message, WPARAM w, LPARAM l) {
    return SendMessageW(console->Control(name), message, w, l);
  };
  console->ShowPage(FindControlDef("单选框7")->page);
  send("选择框7", BM_SETCHECK, BST_CHECKED, 0);                     // the settings file
  send("单选框7", BM_CLICK, 0, 0);                                   // a click: 单选框8 unchecks
  send("组合框7", WM_KEYDOWN, VK_DOWN, 0);                           // a key: the next item
  send("编辑框12", WM_CHAR, L'7', 0);                                // typed
  std::wstring caption = L"停止";
  send("按钮1", WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
  ASSERT_EQ(send("单选框8", BM_GETCHECK, 0, 0), BST_UNCHECKED);
  ASSERT_EQ(send("组合框7", CB_GETCURSEL, 0, 0), 1);

  struct Read {
    const char* name;
    bool checked;
    int comboIndex;
    std::string text;
  };
  std::vector<Read> shown, seen;
  for (const char* name : {"选择框7", "选择框21", "单选框7", "单选框8", "组合框7", "编辑框12",
                           "按钮1"}) {
    shown.push_back({name, console->IsChecked(name), console->ComboIndex(name), console->Text(name)});
  }
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    for (const Read& read : shown) {
      seen.push_back({read.name, console->IsChecked(read.name), console->ComboIndex(read.name),
                      console->Text(read.name)});
    }
    SetEvent(done);
  });
  // No message is answered while this thread waits.
  const DWORD waited = WaitForSingleObject(done, 10000);
  if (waited != WAIT_OBJECT_0) WaitUntil([&] { return WaitForSingleObject(done, 0) == WAIT_OBJECT_0; });
  worker.join();
  CloseHandle(done);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "a worker's read waited for the user-interface thread";

  ASSERT_EQ(seen.size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(seen[i].checked, shown[i].checked) << shown[i].name;
    EXPECT_EQ(seen[i].comboIndex, shown[i].comboIndex) << shown[i].name;
    EXPECT_EQ(seen[i].text, shown[i].text) << shown[i].name;
  }
  EXPECT_TRUE(shown[0].checked);
  EXPECT_TRUE(shown[2].checked);
  EXPECT_FALSE(shown[3].checked);
  EXPECT_EQ(shown[4].comboIndex, 1);
  EXPECT_NE(shown[5].text.find('7'), std::string::npos);
  EXPECT_EQ(shown[6].text, "停止");
}

std::atomic<int> sideTicks{0};
void CountSideTick() { sideTicks.fetch_add(1); }

TEST_P(ConsoleTest, TimerPeriodSetFromAnotherThreadStartsItsWork) {
  sideTicks = 0;
  SetTimerWork(ConsoleTimer::SideDuty, CountSideTick);
  std::thread([&] { console->SetTimerPeriod(ConsoleTimer::SideDuty, 30); }).join();
  EXPECT_TRUE(WaitUntil([] { return sideTicks.load() >= 3; }));
  std::thread([&] { console->SetTimerPeriod(ConsoleTimer::SideDuty, 0); }).join();
  WaitUntil([] { return false; }, 100);  // ticks already in flight finish
  int stopped = sideTicks.load();
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(sideTicks.load(), stopped);
  SetTimerWork(ConsoleTimer::SideDuty, nullptr);
}

TEST_P(ConsoleTest, FollowsTheHostAndHidesTheStartWindow) {
  lumo_test::StandIn standIn;
  lumo_test::StandInOptions options;
  options.scenario = "scene a\nfill 0 0 10 10 0xFFFFFF\n";
  options.x = 120;
  options.y = 70;
  ASSERT_TRUE(standIn.Start(options));
  HWND start = CreateWindowExW(0, L"STATIC", L"start", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                               nullptr, nullptr, nullptr, nullptr);
  StartWindow.store(start);
  HostWindow.store(standIn.host());
  auto at = [&](int x, int y) {
    return WaitUntil([&] {
      RECT r;
      GetWindowRect(console->window(), &r);
      return r.left == x && r.top == y;
    });
  };
  RECT host;
  GetWindowRect(standIn.host(), &host);
  EXPECT_TRUE(at(host.left, host.top + 130));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(start); }));
  // Dragged away, it comes back; the host moved, it follows.
  SetWindowPos(console->window(), nullptr, 600, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(at(host.left, host.top + 130));
  SetWindowPos(standIn.host(), nullptr, 210, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(at(210, 220));
  // A closed host reads as an empty rectangle.
  standIn.Stop();
  EXPECT_TRUE(at(0, 130));
  HostWindow.store(nullptr);
  StartWindow.store(nullptr);
  DestroyWindow(start);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, ConsoleTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return std::string(info.param == ConsoleVariant::XP ? "XP" : "Win7");
                         });

}  // namespace
}  // namespace lumo
