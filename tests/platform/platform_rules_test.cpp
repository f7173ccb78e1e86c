// The message box's call and answers, and the window finder's matching rules.
#include <gtest/gtest.h>

#include "platform/message_box_rules.h"
#include "platform/window_match.h"

namespace lumo {
namespace {

TEST(ShowMessageBoxRules, AnswerIsSystemCodeMinusOne) {
  struct Case { int systemCode; int answer; };
  // IDOK 1 .. IDNO 7, and the time-out code 32000.
  const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {32000, 31999},
                        {0, -1}};
  for (const Case& c : cases) EXPECT_EQ(MessageBoxAnswer(c.systemCode), c.answer) << c.systemCode;
  EXPECT_EQ(kAnswerOk, MessageBoxAnswer(1));
  EXPECT_EQ(kAnswerCancel, MessageBoxAnswer(2));
}

TEST(ShowMessageBoxRules, TimeoutCallOnlyAfterVersion50) {
  struct Case { uint32_t major, minor; bool timeout; };
  const Case cases[] = {{4, 0, false}, {5, 0, false}, {4, 10, true}, {5, 1, true},
                        {5, 2, true},  {6, 0, true},  {10, 0, true}};
  for (const Case& c : cases) {
    SystemVersion v;
    v.major = c.major;
    v.minor = c.minor;
    EXPECT_EQ(HasTimeoutMessageBox(v), c.timeout) << c.major << "." << c.minor;
  }
  EXPECT_EQ(MessageBoxTimeoutValue(0), 0xFFFFFFFFu);
  EXPECT_EQ(MessageBoxTimeoutValue(-5), 0xFFFFFFFFu);
  EXPECT_EQ(MessageBoxTimeoutValue(1), 1u);
  EXPECT_EQ(MessageBoxTimeoutValue(3000), 3000u);
}

TEST(WindowMatching, ClassIsExactTitleContainsIgnoringCase) {
  EXPECT_TRUE(ClassMatches("_New_Lumo", "_New_Lumo"));
  EXPECT_FALSE(ClassMatches("_new_lumo", "_New_Lumo"));
  EXPECT_FALSE(ClassMatches("_New_Lumo2", "_New_Lumo"));
  EXPECT_TRUE(ClassMatches("anything", ""));

  struct Case { const char* title; const char* pattern; bool contains; bool match; };
  const Case cases[] = {
      {"Lumo Game Browser", "", false, true},
      {"Lumo Game Browser", "game", true, true},
      {"Lumo Game Browser", "game", false, false},
      {"Lumo Game Browser", "Lumo Game Browser", false, true},
      {"Lumo Game Browser", "lumo game browser", false, false},
      {"游戏浏览器Lumo", "浏览器lumo", true, true},
      {"Lumo", "Lumo Game", true, false},
      {"", "x", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleMatches(c.title, c.pattern, c.contains), c.match)
        << c.title << " / " << c.pattern << " / " << c.contains;
  }
  EXPECT_EQ(TrimTrailingBlanks("Shell Embedding  "), "Shell Embedding");
  EXPECT_EQ(TrimTrailingBlanks("  a b "), "  a b");
}

}  // namespace
}  // namespace lumo
