// Game window discovery rules: the title's ">" sequence, the size limits and
// the texts of the size lines; the choice among host windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamewindow/game_window.h"
#include "gamewindow/host_choice.h"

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


// Several assistants on one desktop: which host window an attempt plays.
TEST(HostChoice, ClaimedTitleFilterAndNoneLeft) {
  const HostClaim F = HostClaim::Free, O = HostClaim::Ours, X = HostClaim::Others;
  const HostChoiceOutcome chosen = HostChoiceOutcome::Chosen, none = HostChoiceOutcome::NoHost,
                          allClaimed = HostChoiceOutcome::AllClaimed;
  struct Case {
    const char* what;
    std::vector<HostWindowSeen> hosts;
    std::string filter;
    HostChoiceOutcome outcome;
    int index;
  };
  const Case cases[] = {
      {"no browser", {}, "", none, -1},
      {"one browser, one assistant", {{"Lumo游戏浏览器", F}}, "", chosen, 0},
      {"the first free one", {{"a", F}, {"b", F}}, "", chosen, 0},
      {"claimed ones are passed by", {{"a", X}, {"b", X}, {"c", F}}, "", chosen, 2},
      {"its own claim first, after a restart of the game", {{"a", F}, {"b", O}}, "", chosen, 1},
      {"every one claimed by others", {{"a", X}, {"b", X}}, "", allClaimed, -1},
      {"the title holds the filter", {{"Lumo 账号一 S1", F}, {"Lumo 账号二 S1", F}}, "账号二",
       chosen, 1},
      {"letter case does not count", {{"lumo s7", F}, {"Lumo S12", F}}, "s12", chosen, 1},
      {"no title holds the filter", {{"账号一", F}, {"账号二", F}}, "账号三", none, -1},
      {"its own claim outside the filter is not kept", {{"账号一", O}, {"账号二", F}}, "账号二",
       chosen, 1},
      {"the one it may take is claimed", {{"账号一", F}, {"账号二", X}}, "账号二", allClaimed, -1},
      {"claimed by others, free outside the filter", {{"账号一", X}, {"账号二", F}}, "账号一",
       allClaimed, -1},
  };
  for (const Case& c : cases) {
    const HostChoice choice = ChooseHostWindow(c.hosts, c.filter);
    EXPECT_EQ(choice.outcome, c.outcome) << c.what;
    EXPECT_EQ(choice.index, c.index) << c.what;
  }
}

TEST(HostChoice, AllClaimedLineOnceUntilThatChanges) {
  const HostChoiceOutcome C = HostChoiceOutcome::Chosen, N = HostChoiceOutcome::NoHost,
                          A = HostChoiceOutcome::AllClaimed;
  const struct {
    HostChoiceOutcome outcome;
    bool logged;
  } steps[] = {{N, false}, {A, true}, {A, false}, {A, false}, {N, false},
               {A, true},  {A, false}, {C, false}, {A, true}};
  AllClaimedNotice notice;
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    EXPECT_EQ(notice.ShouldLog(steps[i].outcome), steps[i].logged) << "step " << i;
  }
}

TEST(HostChoice, ClaimNameAndLines) {
  EXPECT_EQ(HostClaimName(0x1A2B3Cu), "Local\\LumoOriel.Game.1A2B3C");
  EXPECT_EQ(HostClaimName(0xFFFFFFFFu), "Local\\LumoOriel.Game.FFFFFFFF");
  EXPECT_EQ(BoundHostMessage("Lumo 账号一"), "]已绑定游戏窗口：Lumo 账号一");
  EXPECT_STREQ(kAllHostsClaimedLine, "]所有游戏窗口都已有辅助在运行");
}

}  // namespace
}  // namespace lumo
