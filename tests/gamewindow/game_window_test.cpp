// Game window discovery rules: the title's ">" sequence, the size limits and
// the texts of the size lines.
#include <gtest/gtest.h>

#include "gamewindow/game_window.h"

namespace lumo {
namespace {

TEST(SearchTitle, CountIsCyclesModEight) {
  int count = 0;
  for (int cycle = 1; cycle <= 20; ++cycle) {
    count = NextSearchCount(count);
    EXPECT_EQ(count, cycle % 8) << cycle;
  }
  EXPECT_EQ(SearchTitle(0), "Lumo游戏浏览器Oriel辅助正在寻找游戏");
  EXPECT_EQ(SearchTitle(3), "Lumo游戏浏览器Oriel辅助正在寻找游戏>>>");
  EXPECT_EQ(SearchTitle(7), "Lumo游戏浏览器Oriel辅助正在寻找游戏>>>>>>>");
}

TEST(GameWindowSize, LimitsAndWarning) {
  struct Case { int32_t width, height; bool accepted, warned; };
  const Case cases[] = {{1000, 600, true, false}, {920, 560, true, true},  {900, 400, true, true},
                        {950, 400, true, true},   {951, 400, true, false}, {899, 700, false, true},
                        {1000, 399, false, false}, {0, 0, false, true}};
  for (const Case& c : cases) {
    WindowBox box;
    box.width = c.width;
    box.height = c.height;
    EXPECT_EQ(GameWindowSizeAccepted(box), c.accepted) << c.width << "x" << c.height;
    EXPECT_EQ(NeedsNarrowLayoutWarning(box), c.warned) << c.width << "x" << c.height;
  }
}

TEST(GameWindowSize, LinesNameTheChain) {
  EXPECT_EQ(GameWidthMessage(GameChain::Flash, 1000), "]游戏窗口宽为：1000");
  EXPECT_EQ(GameHeightMessage(GameChain::Flash, 600), "]游戏窗口高为：600");
  EXPECT_EQ(GameWidthMessage(GameChain::Chromium, 1024), "]双核浏览器游戏窗口宽为：1024");
  EXPECT_EQ(GameHeightMessage(GameChain::Chromium, 768), "]双核浏览器游戏窗口高为：768");
  EXPECT_STREQ(ChainClasses(GameChain::Flash)[5], "MacromediaFlashPlayerActiveX");
  EXPECT_STREQ(ChainClasses(GameChain::Chromium)[5], "NativeWindowClass");
}

}  // namespace
}  // namespace lumo
