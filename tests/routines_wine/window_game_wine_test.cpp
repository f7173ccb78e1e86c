// The game seam on Windows: searches by catalogue name on the console's own
// template set, the WIN7+ console's one capture per call, input reaching the
// game window, and what happens with a broken template, a region reaching
// outside the window and a game window that is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recognition/catalogue_win32.h"
#include "routines/game_win32.h"
#include "tests/support/search_outcome_print.h"
#include "tests/support/standin_process.h"

using namespace lumo;

namespace {

// The levy notice as the text is drawn: its cell's top-left corner.
constexpr int kLevyX = 100, kLevyY = 200;
constexpr int kCloseX = 300, kCloseY = 300;

const char kScene[] =
    "scene city\n"
    "fill 0 0 1000 600 0x2A3B4C\n"
    "template txt_can_levy 0x25EF04 100 200\n"
    "template pic_close_x_button 300 300\n";

class WindowGameTest : public ::testing::TestWithParam<ConsoleVariant> {
 protected:
  void SetUp() override {
    variant = GetParam();
    lumo_test::StandInOptions options;
    options.scenario = kScene;
    options.inProcess = true;
    options.win7Console = variant == ConsoleVariant::Win7;
    ASSERT_TRUE(standIn.Start(options));
    templates = BuildTemplateSet(variant);
    record.window = standIn.game();
    record.SetBox(GetWindowBox(standIn.game()));
    game = std::make_unique<WindowGame>(
        variant, templates, variant == ConsoleVariant::Win7 ? win7InputDevice : xpInputDevice,
        record);
  }

  ConsoleVariant variant = ConsoleVariant::XP;
  lumo_test::StandIn standIn;
  TemplateSet templates;
  GameWindowRecord record;
  std::unique_ptr<Game> game;  // a WindowGame, used through the seam
};

const SearchRegion kWhole{1, 1, 1000, 600};

bool Near(const MatchPoint& p, int x, int y, int width, int height) {
  return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
}

TEST_P(WindowGameTest, FindsByCatalogueNameInEachWayAndClicksReachTheGame) {
  MatchPoint levy, close;
  ASSERT_EQ(game->FindText("txt_can_levy", 0x25EF04, kWhole, 2, levy), SearchOutcome::kFound);
  EXPECT_TRUE(Near(levy, kLevyX, kLevyY, 45, 16)) << levy.x << "," << levy.y;
  ASSERT_EQ(game->FindPicture("pic_close_x_button", kWhole, 2, close), SearchOutcome::kFound);
  EXPECT_TRUE(Near(close, kCloseX, kCloseY, 17, 18)) << close.x << "," << close.y;

  // One capture serves several searches and answers in the window's own
  // coordinates, where a fresh search of (1, 1, W, H) adds the region's
  // corner.
  std::unique_ptr<GameCapture> capture = game->CaptureWhole();
  ASSERT_NE(capture, nullptr);
  MatchPoint inCapture;
  ASSERT_EQ(game->FindText("txt_can_levy", 0x25EF04, kWhole, 2, inCapture, capture.get()),
            SearchOutcome::kFound);
  EXPECT_EQ(inCapture.x + 1, levy.x);
  EXPECT_EQ(inCapture.y + 1, levy.y);
  MatchPoint again;
  EXPECT_EQ(game->FindText("txt_can_levy", -1, kWhole, 2, again, capture.get()),
            SearchOutcome::kFound);

  game->Click(levy);
  const LPARAM where = MAKELPARAM(levy.x, levy.y);
  EXPECT_TRUE(standIn.WaitForRecord([&](const lumo_test::Recorded& r) {
    return r.event == "message" && r.message == WM_LBUTTONUP && r.lParam == uint64_t(where);
  }));
}

TEST_P(WindowGameTest, BrokenOrUnknownTemplatesFindNothingAndSaySo) {
  templates.texts["txt_can_levy"] = TextTemplate();  // a build that failed
  templates.pictures["pic_close_x_button"] = PictureTemplate();
  struct Case {
    const char* what;
    bool picture;
    const char* name;
    int32_t ink;
  } cases[] = {
      {"failed text", false, "txt_can_levy", 0x25EF04},
      {"failed picture", true, "pic_close_x_button", -1},
      {"unknown text", false, "txt_no_such", -1},
      {"unknown picture", true, "pic_no_such", -1},
  };
  for (const Case& c : cases) {
    MatchPoint p{7, 7};
    const SearchOutcome outcome = c.picture ? game->FindPicture(c.name, kWhole, 2, p)
                                            : game->FindText(c.name, c.ink, kWhole, 2, p);
    EXPECT_EQ(outcome, SearchOutcome::kNoTemplate) << c.what;
    EXPECT_EQ(p.x, 0) << c.what;
    EXPECT_EQ(p.y, 0) << c.what;
  }
}

TEST_P(WindowGameTest, RegionsReachingOutsideTheWindowStayInside) {
  MatchPoint p;
  // Cut to the window: the part inside still holds the text.
  EXPECT_EQ(game->FindText("txt_can_levy", -1, SearchRegion{50, 150, 5000, 5000}, 2, p), SearchOutcome::kFound);
  EXPECT_TRUE(Near(p, kLevyX, kLevyY, 45, 16)) << p.x << "," << p.y;
  EXPECT_EQ(game->FindText("txt_can_levy", -1, SearchRegion{-500, -500, 1000, 1000}, 2, p),
            SearchOutcome::kFound);
  // Wholly outside, or empty after the cut: nothing.
  EXPECT_EQ(game->FindText("txt_can_levy", -1, SearchRegion{2000, 2000, 50, 50}, 2, p),
            SearchOutcome::kNotFound);
  EXPECT_EQ(game->FindPicture("pic_close_x_button", SearchRegion{-100, -100, 50, 50}, 2, p),
            SearchOutcome::kNotFound);
  EXPECT_EQ(game->FindText("txt_can_levy", -1, SearchRegion{10, 10, -5, 20}, 2, p),
            SearchOutcome::kNotFound);
}

TEST_P(WindowGameTest, AGameWindowThatIsGoneFindsNothingAndTakesNoInput) {
  standIn.Stop();
  MatchPoint p{3, 3};
  EXPECT_EQ(game->FindText("txt_can_levy", -1, kWhole, 2, p), SearchOutcome::kWindowGone);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(game->FindPicture("pic_close_x_button", kWhole, 2, p), SearchOutcome::kWindowGone);
  EXPECT_EQ(game->FindRenderedText({"所需时间", 12, false, 0}, -1, kWhole, 2, p),
            SearchOutcome::kWindowGone);
  EXPECT_EQ(game->CaptureWhole(), nullptr);
  // Nothing to post to: no message may land on this thread's queue instead.
  game->Click(MatchPoint{10, 10});
  game->KeyPress(27);
  game->SendText("12");
  MSG message;
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_MOUSELAST, PM_NOREMOVE));
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, WindowGameTest,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return std::string(info.param == ConsoleVariant::XP ? "XP" : "Win7");
                         });

}  // namespace
