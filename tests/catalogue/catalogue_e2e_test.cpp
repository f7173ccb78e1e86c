// Every template of the catalogue, drawn by the stand-in by its name on a
// game-like screen, is found by the console's own template set at the
// expected match point, on both consoles.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "recognition/capture_win32.h"
#include "recognition/catalogue_win32.h"
#include "recognition/search.h"
#include "recognition/search_win32.h"
#include "tests/support/standin_process.h"

using namespace lumo;

namespace {

constexpr int kWidth = 1000, kHeight = 600;
constexpr int kCellWidth = 125, kCellHeight = 40, kColumns = kWidth / kCellWidth;

// Dark panel colours of the ground, and the inks the drawn texts take turns in.
const uint32_t kGrounds[] = {0x30241A, 0x1E2A36, 0x283020, 0x20202C};
const uint32_t kInks[] = {0x25EF04, 0xFFFFFF, 0x00D7FF, 0xE2FFFF, 0x9BD8EF};

struct Placed {
  std::string name;
  bool picture = false;
  bool fromImage = false;  // a WIN7+ text template read from its image
  uint32_t ink = 0;        // colour reference, texts only
  int cellX = 0, cellY = 0;
  int x = 0, y = 0;        // where the stand-in draws it
};

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

// The box of the pixels equal to `word` inside the cell.
Box BoxOf(const PixelBuffer& image, uint32_t word, const Placed& p) {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  for (int y = p.cellY; y < p.cellY + kCellHeight; ++y)
    for (int x = p.cellX; x < p.cellX + kCellWidth; ++x)
      if (image.at(x, y) == word) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return Box();
  return Box{left, top, right - left + 1, bottom - top + 1};
}

// One cell per template: pictures first, then texts, in catalogue order.
std::vector<Placed> Layout(ConsoleVariant variant) {
  const bool win7 = variant == ConsoleVariant::Win7;
  std::vector<Placed> placed;
  auto next = [&](Placed p) {
    const int index = int(placed.size());
    p.cellX = (index % kColumns) * kCellWidth;
    p.cellY = (index / kColumns) * kCellHeight;
    p.x = p.cellX + 6 + index % 5;  // a little off the cell's corner, never the same
    p.y = p.cellY + 3 + index % 3;  // the largest picture is 34 high
    placed.push_back(p);
  };
  for (const PictureEntry& e : PictureCatalogue())
    if (VariantHasPicture(e, variant)) next(Placed{e.name, true, false, 0, 0, 0, 0, 0});
  for (const TextEntry& e : TextCatalogue()) {
    if (!VariantHasText(e, variant)) continue;
    const bool fromImage = win7 && e.win7 != Win7Text::kSame;
    next(Placed{e.name, false, fromImage, fromImage ? e.ink : kInks[placed.size() % 5], 0, 0, 0, 0});
  }
  return placed;
}

std::string Scenario(const std::vector<Placed>& placed, bool win7) {
  std::string s = "scene catalogue\n";
  char line[200];
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    std::snprintf(line, sizeof line, "fill %d %d %d %d 0x%06X\n", p.cellX, p.cellY, kCellWidth,
                  kCellHeight, unsigned(kGrounds[(i + i / kColumns) % 4]));
    s += line;
    // A lighter band through the cell, under the template: not a flat ground.
    std::snprintf(line, sizeof line, "fill %d %d %d %d 0x%06X\n", p.cellX, p.cellY + 12,
                  kCellWidth, 5, unsigned(kGrounds[(i + 1) % 4] + 0x101010));
    s += line;
    if (p.picture || p.fromImage)
      std::snprintf(line, sizeof line, "template %s%s %d %d\n", win7 ? "win7 " : "",
                    p.name.c_str(), p.x, p.y);
    else
      std::snprintf(line, sizeof line, "template %s%s 0x%06X %d %d\n", win7 ? "win7 " : "",
                    p.name.c_str(), unsigned(p.ink), p.x, p.y);
    s += line;
  }
  return s;
}

class CatalogueEndToEnd : public ::testing::TestWithParam<ConsoleVariant> {};

TEST_P(CatalogueEndToEnd, EveryTemplateIsFoundWhereTheStandInDrewIt) {
  const ConsoleVariant variant = GetParam();
  const bool win7 = variant == ConsoleVariant::Win7;
  const TemplateSet set = BuildTemplateSet(variant);
  const std::vector<Placed> placed = Layout(variant);
  ASSERT_LE(placed.size(), size_t(kColumns * (kHeight / kCellHeight)));

  lumo_test::StandIn standIn;
  lumo_test::StandInOptions options;
  options.inProcess = true;
  options.width = kWidth;
  options.height = kHeight;
  options.scenario = Scenario(placed, win7);
  ASSERT_TRUE(standIn.Start(options));
  HWND game = standIn.game();

  // One capture of the whole window for the ink boxes and the buffer searches.
  SearchRegion whole{0, 0, 0, 0};
  CapturedImage capture = CaptureWindow(game, whole, CaptureArea::kWholeWindow, CaptureRender::kRenderFirst);
  ASSERT_TRUE(capture);
  PixelBuffer shot;
  ASSERT_TRUE(capture.Read(shot));
  capture.Free();
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);

  int found = 0;
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.name);
    // Each search covers its own cell only: several templates are parts of
    // others (竞技 of 竞技场, 是否 of 是否放弃). A region inside the window is
    // captured from its own (x, y), and the answer adds that corner back.
    SearchRegion region{p.cellX + 1, p.cellY + 1, kCellWidth, kCellHeight};
    MatchPoint match;
    MatchPoint want;
    bool hit = false;
    if (p.picture) {
      const PictureTemplate& tpl = set.Picture(p.name);
      hit = FindPicture(game, tpl, region, kScanRowsDown, match) == SearchOutcome::kFound;
      // The box is the whole image, drawn with its corner at (x, y).
      want = MatchPoint{p.x + tpl.centre.x - 1, p.y + tpl.centre.y - 1};
    } else {
      const TextTemplate& tpl = set.Text(p.name);
      const Box ink = BoxOf(shot, ColourToPixel(p.ink), p);
      ASSERT_GT(ink.width, 0) << "nothing drawn";
      if (p.fromImage) {
        SearchRegion area{p.cellX, p.cellY, kCellWidth, kCellHeight};
        hit = FindTextInBuffer(shot, tpl, int32_t(p.ink), area, kScanRowsDown, match);
        want = MatchPoint{ink.left + 1 + ink.width / 2, ink.top + 1 + ink.height / 2};
      } else {
        hit = FindText(game, tpl, int32_t(p.ink), region, kScanRowsDown, match) ==
              SearchOutcome::kFound;
        want = MatchPoint{ink.left + 1 + ink.width / 2, ink.top + 1 + ink.height / 2};
      }
    }
    EXPECT_TRUE(hit);
    EXPECT_EQ(match.x, want.x);
    EXPECT_EQ(match.y, want.y);
    if (hit && match.x == want.x && match.y == want.y) ++found;
  }
  std::printf("%s console: %d of %d catalogue templates found where they were drawn\n",
              win7 ? "WIN7+" : "XP", found, int(placed.size()));
  EXPECT_EQ(found, int(placed.size()));
  standIn.Stop();
}

INSTANTIATE_TEST_SUITE_P(BothConsoles, CatalogueEndToEnd,
                         ::testing::Values(ConsoleVariant::XP, ConsoleVariant::Win7),
                         [](const ::testing::TestParamInfo<ConsoleVariant>& info) {
                           return info.param == ConsoleVariant::XP ? "Xp" : "Win7";
                         });

}  // namespace
