#include "standin/scenario.h"

#include <gtest/gtest.h>

using standin::ParseScenario;

TEST(Scenario, ReadsEveryElementAndTransition) {
  const char* text =
      "\xEF\xBB\xBF# the tax screen\r\n"
      "scene city\r\n"
      "  fill 0 0 1000 600 0x102030\r\n"
      "  text 100 200 12 plain 1 0x25EF04 可征收 两次\r\n"
      "  text -5 7 14 bold -2 255 确定\r\n"
      "  image 300 310 pics/close x.bmp\r\n"
      "  click 90 190 60 20 done\r\n"
      "  key 0x0D done\r\n"
      "  after 1500 done\r\n"
      "\r\n"
      "scene done\r\n";
  auto result = ParseScenario(text, "tax.scn");
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.scenario.scenes.size(), 2u);
  const auto& city = result.scenario.scenes[0];
  EXPECT_EQ(city.name, "city");
  ASSERT_EQ(city.elements.size(), 4u);

  auto fill = std::get<standin::Fill>(city.elements[0].item);
  EXPECT_EQ(fill.width, 1000);
  EXPECT_EQ(fill.colour, 0x102030u);
  EXPECT_EQ(city.elements[0].line, 3);

  auto tax = std::get<standin::Text>(city.elements[1].item);
  EXPECT_EQ(tax.x, 100);
  EXPECT_EQ(tax.height, 12);
  EXPECT_FALSE(tax.bold);
  EXPECT_EQ(tax.spacing, 1);
  EXPECT_EQ(tax.colour, 0x25EF04u);
  EXPECT_EQ(tax.utf8, "可征收 两次");

  auto ok = std::get<standin::Text>(city.elements[2].item);
  EXPECT_EQ(ok.x, -5);
  EXPECT_TRUE(ok.bold);
  EXPECT_EQ(ok.spacing, -2);
  EXPECT_EQ(ok.colour, 255u);

  EXPECT_EQ(std::get<standin::Image>(city.elements[3].item).path, "pics/close x.bmp");

  ASSERT_EQ(city.clicks.size(), 1u);
  EXPECT_TRUE(city.clicks[0].Contains(90, 190));
  EXPECT_TRUE(city.clicks[0].Contains(149, 209));
  EXPECT_FALSE(city.clicks[0].Contains(150, 209));
  EXPECT_EQ(city.keys.at(0).virtualKey, 0x0D);
  EXPECT_EQ(city.timers.at(0).milliseconds, 1500);
  EXPECT_EQ(result.scenario.Find("done"), 1);
  EXPECT_EQ(result.scenario.Find("nowhere"), -1);
}

TEST(Scenario, RefusesBadLinesNamingFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"scene a\nsprite 1 2 x\n", "s.scn:2: unknown element 'sprite'"},
      {"fill 0 0 1 1 0\n", "s.scn:1: 'fill' before the first 'scene' line"},
      {"scene a\nfill 0 0 10\n", "s.scn:2: too few values; expected: fill X Y WIDTH HEIGHT COLOUR"},
      {"scene a\nfill 0 0 10 zz 0\n",
       "s.scn:2: 'zz' is not a valid number; expected: fill X Y WIDTH HEIGHT COLOUR"},
      {"scene a\nfill 0 0 10 10 0x1000000\n",
       "s.scn:2: '0x1000000' is not a valid number; expected: fill X Y WIDTH HEIGHT COLOUR"},
      {"scene a\nfill 0 0 10 10 0 9\n",
       "s.scn:2: unexpected '9'; expected: fill X Y WIDTH HEIGHT COLOUR"},
      {"scene a\nfill 0 0 -1 10 0\n",
       "s.scn:2: negative size; expected: fill X Y WIDTH HEIGHT COLOUR"},
      {"scene a\ntext 1 2 12 heavy 0 0 hi\n",
       "s.scn:2: weight must be plain or bold; expected: text X Y HEIGHT plain|bold SPACING COLOUR TEXT"},
      {"scene a\ntext 1 2 12 bold 0 0\n",
       "s.scn:2: missing text; expected: text X Y HEIGHT plain|bold SPACING COLOUR TEXT"},
      {"scene a\n\n\nclick 0 0 5 5 b\n", "s.scn:4: no scene named 'b'"},
      {"scene a\nkey 300 a\n", "s.scn:2: '300' is not a valid number; expected: key VIRTUAL_KEY SCENE"},
      {"scene a\nafter 10 a\nafter 20 a\n", "s.scn:3: a scene has at most one 'after' line"},
      {"scene a\nscene a\n", "s.scn:2: scene 'a' is defined twice"},
      {"# nothing\n", "s.scn:1: no scene in the file"},
      {"", "s.scn:1: no scene in the file"},
  };
  for (const auto& c : cases) {
    auto result = ParseScenario(c.text, "s.scn");
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

TEST(Scenario, DrawsCatalogueTemplatesByName) {
  const char* text =
      "scene a\n"
      "template txt_can_levy 0x25EF04 10 20\n"
      "template win7 txt_arena_title 0xFFFFFF -1 2\n"
      "template pic_close_x_button 5 6\n"
      "template win7 txt_can_levy 7 8\n"
      "template win7 pic_coord_digit_5 3 4\n"
      "template win7 pic_exp_button 9 9\n";
  auto result = ParseScenario(text, "t.scn");
  ASSERT_TRUE(result.ok) << result.error;
  const auto& elements = result.scenario.scenes.at(0).elements;
  ASSERT_EQ(elements.size(), 6u);

  // Text templates become texts with the catalogue's font settings.
  auto levy = std::get<standin::Text>(elements[0].item);
  EXPECT_EQ(levy.x, 10);
  EXPECT_EQ(levy.y, 20);
  EXPECT_EQ(levy.height, 12);
  EXPECT_FALSE(levy.bold);
  EXPECT_EQ(levy.spacing, 1);
  EXPECT_EQ(levy.colour, 0x25EF04u);
  EXPECT_EQ(levy.utf8, "可征收");
  auto arena = std::get<standin::Text>(elements[1].item);
  EXPECT_EQ(arena.x, -1);
  EXPECT_EQ(arena.height, 15);
  EXPECT_TRUE(arena.bold);
  EXPECT_EQ(arena.spacing, 2);
  EXPECT_EQ(arena.utf8, "竞技场");

  // Pictures, and texts the WIN7+ console reads from images, are images.
  struct Want {
    int x, y;
    const char* name;
    bool win7;
  };
  const Want images[] = {{5, 6, "pic_close_x_button", false},
                         {7, 8, "txt_can_levy", true},
                         {3, 4, "pic_coord_digit_5", true},
                         {9, 9, "pic_exp_button", true}};
  for (size_t i = 0; i < 4; ++i) {
    auto image = std::get<standin::CatalogueImage>(elements[i + 2].item);
    EXPECT_EQ(image.x, images[i].x) << images[i].name;
    EXPECT_EQ(image.y, images[i].y) << images[i].name;
    EXPECT_EQ(image.name, images[i].name);
    EXPECT_EQ(image.win7, images[i].win7) << images[i].name;
  }
}

TEST(Scenario, RefusesTemplatesTheConsoleDoesNotHave) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"scene a\ntemplate txt_nothing 0 1 2\n", "s.scn:2: no template named 'txt_nothing'"},
      {"scene a\ntemplate pic_exp_button 1 2\n",
       "s.scn:2: 'pic_exp_button' is not a template of the XP console"},
      {"scene a\ntemplate win7 txt_how_to_get_exp 0xFF 1 2\n",
       "s.scn:2: 'txt_how_to_get_exp' is not a template of the WIN7+ console"},
      {"scene a\ntemplate txt_can_levy 10 20\n",
       "s.scn:2: too few values; expected: template [win7] NAME [COLOUR] X Y"},
      {"scene a\ntemplate pic_close_x_button 0xFF 1 2\n",
       "s.scn:2: unexpected '2'; expected: template [win7] NAME [COLOUR] X Y"},
      {"scene a\ntemplate win7\n",
       "s.scn:2: missing template name; expected: template [win7] NAME [COLOUR] X Y"},
  };
  for (const auto& c : cases) {
    auto result = ParseScenario(c.text, "s.scn");
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

// One scenario for both consoles: for the WIN7+ console every template line
// takes that console's form, and the XP colour of an image text is not used.
TEST(Scenario, DrawnForTheWin7ConsoleEveryTemplateTakesItsForm) {
  const char* text =
      "scene a\n"
      "template txt_can_levy 0x25EF04 10 20\n"
      "template txt_arena_title 0xFFFFFF 1 2\n"
      "template pic_coord_digit_5 3 4\n"
      "template win7 txt_time_required 5 6\n";
  auto result = ParseScenario(text, "t.scn", true);
  ASSERT_TRUE(result.ok) << result.error;
  const auto& elements = result.scenario.scenes.at(0).elements;
  ASSERT_EQ(elements.size(), 4u);
  auto levy = std::get<standin::CatalogueImage>(elements[0].item);
  EXPECT_TRUE(levy.win7);
  EXPECT_EQ(levy.x, 10);
  EXPECT_EQ(levy.y, 20);
  // A text the WIN7+ console draws like the XP one stays a drawn text.
  auto arena = std::get<standin::Text>(elements[1].item);
  EXPECT_EQ(arena.colour, 0xFFFFFFu);
  EXPECT_TRUE(std::get<standin::CatalogueImage>(elements[2].item).win7);
  auto time = std::get<standin::CatalogueImage>(elements[3].item);
  EXPECT_EQ(time.x, 5);
  EXPECT_EQ(time.y, 6);

  auto xp = ParseScenario(text, "t.scn", false);
  ASSERT_TRUE(xp.ok) << xp.error;
  EXPECT_FALSE(std::get<standin::CatalogueImage>(xp.scenario.scenes[0].elements[2].item).win7);
  EXPECT_EQ(std::get<standin::Text>(xp.scenario.scenes[0].elements[0].item).utf8, "可征收");
}
