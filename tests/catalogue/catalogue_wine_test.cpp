// The template sets the two consoles build from the catalogue.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "recognition/catalogue_win32.h"
#include "recognition/picture_template_win32.h"
#include "recognition/search.h"
#include "recognition/search_win32.h"
#include "recognition/text_template_win32.h"
#include "tests/support/search_outcome_print.h"

using namespace lumo;

namespace {

const TemplateSet& Set(ConsoleVariant variant) {
  static const TemplateSet xp = BuildTemplateSet(ConsoleVariant::XP);
  static const TemplateSet win7 = BuildTemplateSet(ConsoleVariant::Win7);
  return variant == ConsoleVariant::XP ? xp : win7;
}

bool SameGlyphs(const TextTemplate& a, const TextTemplate& b) {
  if (a.size.width != b.size.width || a.size.height != b.size.height) return false;
  if (a.points.size() != b.points.size()) return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y ||
        a.points[i].ink != b.points[i].ink)
      return false;
  return true;
}

}  // namespace

TEST(TemplateSet, EachConsoleBuildsEveryTemplateItHasAndOnlyThose) {
  for (ConsoleVariant variant : {ConsoleVariant::XP, ConsoleVariant::Win7}) {
    const bool win7 = variant == ConsoleVariant::Win7;
    const TemplateSet& set = Set(variant);
    SCOPED_TRACE(win7 ? "WIN7+" : "XP");
    EXPECT_EQ(set.variant, variant);
    EXPECT_EQ(set.pictures.size(), win7 ? 56u : 55u);
    EXPECT_EQ(set.texts.size(), win7 ? 63u : 64u);
    for (const PictureEntry& entry : PictureCatalogue()) {
      const PictureTemplate& tpl = set.Picture(entry.name);
      if (!VariantHasPicture(entry, variant)) {
        EXPECT_EQ(set.pictures.count(entry.name), 0u) << entry.name;
        EXPECT_TRUE(tpl.lines.empty()) << entry.name;
        continue;
      }
      // The box is the whole image, of the console's own size where it has one.
      const bool own = win7 && entry.win7Width > 0;
      EXPECT_EQ(tpl.extent.right + 1, own ? entry.win7Width : entry.width) << entry.name;
      EXPECT_EQ(tpl.extent.bottom + 1, own ? entry.win7Height : entry.height) << entry.name;
      EXPECT_EQ(tpl.pixels.width, own ? entry.win7Width : entry.width) << entry.name;
      EXPECT_EQ(tpl.tolerance, ToleranceForLevel(entry.level)) << entry.name;
      EXPECT_FALSE(tpl.lines.empty()) << entry.name;
    }
    for (const TextEntry& entry : TextCatalogue()) {
      if (!VariantHasText(entry, variant)) {
        EXPECT_EQ(set.texts.count(entry.name), 0u) << entry.name;
        EXPECT_TRUE(set.Text(entry.name).points.empty()) << entry.name;
        continue;
      }
      EXPECT_FALSE(set.Text(entry.name).points.empty()) << entry.name;
    }
  }
  EXPECT_TRUE(Set(ConsoleVariant::XP).Picture("pic_no_such_thing").lines.empty());
  EXPECT_TRUE(Set(ConsoleVariant::XP).Text("txt_no_such_thing").points.empty());
}

TEST(TemplateSet, DrawnTextsUseTheirRowsFontSettings) {
  // A few rows whose settings differ in one thing each.
  for (const char* name : {"txt_attack", "txt_attack_wide", "txt_arena_today", "txt_hand_in_char",
                           "txt_astrology", "txt_bounty_title"}) {
    const TextEntry* entry = FindTextEntry(name);
    ASSERT_NE(entry, nullptr) << name;
    TextTemplate drawn;
    TextStyle style;
    style.size = -entry->height;
    style.bold = entry->bold;
    style.extraSpacing = entry->extra;
    ASSERT_TRUE(BuildTextTemplate(drawn, entry->text, "宋体", style)) << name;
    EXPECT_TRUE(SameGlyphs(Set(ConsoleVariant::XP).Text(name), drawn)) << name;
    EXPECT_TRUE(SameGlyphs(Set(ConsoleVariant::Win7).Text(name), drawn)) << name;
  }
  EXPECT_FALSE(SameGlyphs(Set(ConsoleVariant::XP).Text("txt_attack"),
                          Set(ConsoleVariant::XP).Text("txt_attack_wide")));
}

TEST(TemplateSet, MazeTitleAndMazeEntryDoNotMatchEachOthersDrawing) {
  const TemplateSet& set = Set(ConsoleVariant::XP);
  const char* names[] = {"txt_maze_title", "txt_maze_entry"};
  PixelBuffer drawings[2];
  for (int i = 0; i < 2; ++i) {
    const TextEntry* entry = FindTextEntry(names[i]);
    ASSERT_NE(entry, nullptr);
    PixelBuffer drawn;
    ASSERT_TRUE(RenderText(drawn, entry->text, kGameFont, StyleFor(*entry)));
    // On a black field with room all round.
    PixelBuffer& field = drawings[i];
    field.width = drawn.width + 20;
    field.height = drawn.height + 20;
    field.pixels.assign(size_t(field.width) * size_t(field.height), 0);
    for (int32_t y = 0; y < drawn.height; ++y)
      for (int32_t x = 0; x < drawn.width; ++x)
        field.pixels[size_t(y + 10) * size_t(field.width) + size_t(x + 10)] = drawn.at(x, y);
  }
  for (int t = 0; t < 2; ++t)
    for (int d = 0; d < 2; ++d) {
      SearchRegion whole;
      MatchPoint match;
      EXPECT_EQ(FindTextInBuffer(drawings[d], set.Text(names[t]), 0x0000FF, whole, 1, match), t == d)
          << names[t] << " on the drawing of " << names[d];
    }
}

TEST(TemplateSet, Win7FarmEntryIsTheSingleCharacterFromItsImage) {
  TextTemplate farm;
  TextStyle style;
  style.size = -14;
  style.bold = 1;
  ASSERT_TRUE(BuildTextTemplate(farm, "农", "宋体", style));
  const TextTemplate& win7 = Set(ConsoleVariant::Win7).Text("txt_farm_entry");
  const TextTemplate& xp = Set(ConsoleVariant::XP).Text("txt_farm_entry");
  EXPECT_TRUE(SameGlyphs(win7, farm));
  EXPECT_FALSE(SameGlyphs(xp, farm));
  EXPECT_GT(xp.size.width, win7.size.width + 14) << "the XP one shows both characters";
}

// A name the console's set does not hold gives the empty template: a window
// search with it says so instead of answering as if it had looked.
TEST(TemplateSet, ANameTheSetLacksSearchesAsNoTemplate) {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const TemplateSet& xp = Set(ConsoleVariant::XP);
  std::string lacking;  // a picture of the catalogue that XP does not build
  for (const PictureEntry& entry : PictureCatalogue())
    if (!VariantHasPicture(entry, ConsoleVariant::XP)) lacking = entry.name;
  ASSERT_FALSE(lacking.empty());
  struct Case {
    std::string name;
    bool picture;
    SearchOutcome want;
  } cases[] = {
      {"pic_no_such_picture", true, SearchOutcome::kNoTemplate},
      {lacking, true, SearchOutcome::kNoTemplate},
      {"txt_no_such_text", false, SearchOutcome::kNoTemplate},
      {"pic_close_x_button", true, SearchOutcome::kNotFound},
      {"txt_can_levy", false, SearchOutcome::kNotFound},
  };
  for (const Case& c : cases) {
    SearchRegion region{1, 1, 120, 80};
    MatchPoint match;
    const SearchOutcome got =
        c.picture ? FindPicture(window, xp.Picture(c.name), region, kScanRowsDown, match)
                  : FindText(window, xp.Text(c.name), 0x0000FF, region, kScanRowsDown, match);
    EXPECT_EQ(got, c.want) << c.name;
  }
  DestroyWindow(window);
}
