// The window finder and the message box on real windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/message_box_win32.h"
#include "platform/window_finder_win32.h"
#include "tests/support/standin_process.h"

namespace lumo {
namespace {

HWND Make(const wchar_t* cls, const wchar_t* title, HWND parent) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = cls;
  RegisterClassW(&wc);
  return CreateWindowExW(0, cls, title, parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, 10, 10, parent,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

class FindChildWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = Make(L"FinderParent", L"parent", nullptr);
    // Created in this order, the children lie in this z-order.
    first = Make(L"FinderA", L"Alpha Window", parent);
    second = Make(L"FinderB", L"Beta Window  ", parent);
    third = Make(L"FinderA", L"gamma", parent);
    grandchild = Make(L"FinderDeep", L"deep", second);
    ASSERT_TRUE(parent && first && second && third && grandchild);
  }
  void TearDown() override { DestroyWindow(parent); }
  HWND parent = nullptr, first = nullptr, second = nullptr, third = nullptr, grandchild = nullptr;
};

TEST_F(FindChildWindowTest, MatchesClassExactlyAndTitleByRule) {
  struct Case { const char* cls; const char* title; bool contains; HWND* expected; };
  HWND none = nullptr;
  const Case cases[] = {
      {"", "", false, &first},                   // empty patterns: the first child
      {"FinderB", "", false, &second},
      {"finderb", "", false, &none},             // class differs only in case
      {"FinderA", "GAMMA", true, &third},        // contains, ignoring case
      {"FinderA", "GAMMA", false, &none},        // equality is exact
      {"FinderA", "gamma", false, &third},
      {"", "beta window", true, &second},
      {"", "Beta Window", false, &second},       // trailing blanks are not part of the title
      {"FinderDeep", "", false, &none},          // direct children only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindChildWindow(parent, nullptr, c.cls, c.title, c.contains), *c.expected)
        << c.cls << " / " << c.title;
  }
  // "after" starts with the window that follows it.
  EXPECT_EQ(FindChildWindow(parent, first, "FinderA", "", false), third);
  EXPECT_EQ(FindChildWindow(parent, third, "FinderA", "", false), nullptr);
  // No parent: the top-level windows.
  EXPECT_EQ(FindChildWindow(nullptr, nullptr, "FinderParent", "", true), parent);
  EXPECT_EQ(FindChildWindow(nullptr, nullptr, "FinderA", "", true), nullptr);
}

// Answers the box with the given title by pressing the given button.
bool AnswerBox(const wchar_t* title, WPARAM button) {
  HWND box = nullptr;
  if (!lumo_test::WaitUntil([&] { return (box = FindWindowW(nullptr, title)) != nullptr; })) {
    return false;
  }
  return PostMessageW(box, WM_COMMAND, button, 0) != 0;
}

TEST(ShowMessageBox, AnswersAreButtonCodesMinusOne) {
  struct Case { unsigned style; WPARAM button; int answer; };
  const Case cases[] = {{MB_OKCANCEL, IDOK, 0}, {MB_OKCANCEL, IDCANCEL, 1}, {MB_YESNO, IDYES, 5},
                        {MB_YESNO, IDNO, 6}};
  for (const Case& c : cases) {
    std::atomic<int> answer{-100};
    std::thread asker([&] { answer = ShowMessageBox("问题", c.style, "Lumo测试框"); });
    EXPECT_TRUE(AnswerBox(L"Lumo测试框", c.button));
    asker.join();
    EXPECT_EQ(answer.load(), c.answer) << c.button;
  }
}

}  // namespace
}  // namespace lumo
