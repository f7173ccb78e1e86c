// The control table: defaults, variant differences and group placement.
#include <gtest/gtest.h>

#include <set>

#include "console/console_layout.h"

namespace lumo {
namespace {

TEST(ConsoleLayout, NamesAreUniqueAndPagesValid) {
  std::set<std::string> names;
  for (const ControlDef& c : ConsoleControls()) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_TRUE(c.page >= kWindowLevel && c.page <= kPageLog) << c.name;
    if (c.group) {
      const ControlDef* box = FindControlDef(c.group);
      ASSERT_NE(box, nullptr) << c.name;
      EXPECT_EQ(box->kind, ControlKind::GroupBox);
      EXPECT_EQ(box->page, c.page);
    }
  }
}

TEST(ConsoleLayout, FreshDefaults) {
  std::set<std::string> checked;
  for (const ControlDef& c : ConsoleControls()) {
    if (c.checked) checked.insert(c.name);
  }
  const std::set<std::string> expected = {"选择框17", "选择框16", "选择框18", "选择框34",
                                          "选择框33", "选择框39", "单选框6",  "单选框8"};
  EXPECT_EQ(checked, expected);
  struct Edit { const char* name; const char* text; };
  const Edit edits[] = {{"编辑框14", "10"}, {"编辑框15", "59"}, {"编辑框16", "15"},
                        {"编辑框17", "59"}, {"编辑框18", "20"}, {"编辑框19", "59"},
                        {"编辑框13", "12"}, {"编辑框12", ""},   {"编辑框20", ""}};
  for (const Edit& e : edits) {
    const ControlDef* c = FindControlDef(e.name);
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_STREQ(c->text, e.text) << e.name;
  }
  EXPECT_EQ(ComboItems(*FindControlDef("组合框7")),
            (std::vector<std::string>{"15分钟", "半小时", "1小时"}));
  EXPECT_EQ(ComboItems(*FindControlDef("组合框6")).size(), 12u);
  EXPECT_EQ(ComboItems(*FindControlDef("组合框6")).back(), "带兵加成");
}

TEST(ConsoleLayout, VariantsDifferOnlyWhereTheyShould) {
  EXPECT_EQ(ConsoleTitle(ConsoleVariant::XP), "Lumo游戏浏览器Oriel辅助0.1 0.2_XP");
  EXPECT_EQ(ConsoleTitle(ConsoleVariant::Win7), "Lumo游戏浏览器Oriel辅助0.1 0.2_WIN7+");
  const ControlDef& skill = *FindControlDef("选择框25");
  EXPECT_EQ(ControlText(skill, ConsoleVariant::XP), "技能1(数字键1)");
  EXPECT_EQ(ControlText(skill, ConsoleVariant::Win7), "技能1");
  EXPECT_EQ(PlacedRect(skill, ConsoleVariant::XP).width, 119);
  EXPECT_EQ(PlacedRect(skill, ConsoleVariant::Win7).width, 80);
  ControlRect arena = PlacedRect(*FindControlDef("选择框38"), ConsoleVariant::Win7);
  EXPECT_EQ(arena.x, 377);
  EXPECT_EQ(arena.y, 216);
  EXPECT_EQ(arena.width, 126);  // moved, not resized
  int hiddenXp = 0, hiddenWin7 = 0;
  for (const ControlDef& c : ConsoleControls()) {
    hiddenXp += HiddenOnVariant(c, ConsoleVariant::XP);
    hiddenWin7 += HiddenOnVariant(c, ConsoleVariant::Win7);
  }
  EXPECT_EQ(hiddenXp, 0);
  EXPECT_EQ(hiddenWin7, 5);
  EXPECT_TRUE(HiddenOnVariant(*FindControlDef("标签42"), ConsoleVariant::Win7));
  ControlRect background = PlacedRect(*FindControlDef("选择框1"), ConsoleVariant::Win7);
  EXPECT_EQ(background.x, 312);
  EXPECT_EQ(PlacedRect(*FindControlDef("选择框1"), ConsoleVariant::XP).x, 308);
  // Members of a group box are placed relative to it.
  ControlRect chest = PlacedRect(*FindControlDef("单选框4"), ConsoleVariant::XP);
  EXPECT_EQ(chest.x, 88 + 80);
  EXPECT_EQ(chest.y, 59 + 14);
}

}  // namespace
}  // namespace lumo
