// Log-line texts: clock lines, the date-time text and its shortening, and
// where a selection request lands.
#include <gtest/gtest.h>

#include "engine/log_lines.h"

namespace lumo {
namespace {

LocalTime At(int y, int mo, int d, int h, int mi, int s) {
  LocalTime t;
  t.year = y; t.month = mo; t.day = d; t.hour = h; t.minute = mi; t.second = s;
  return t;
}

TEST(ClockLine, NoLeadingZeros) {
  EXPECT_EQ(ClockLine(At(2024, 1, 2, 9, 5, 7), "]征收中"), "[9:5]征收中");
  EXPECT_EQ(ClockLine(At(2024, 1, 2, 0, 0, 0), "]挂机停止"), "[0:0]挂机停止");
  EXPECT_EQ(ClockLine(At(2024, 1, 2, 23, 59, 59), "]x"), "[23:59]x");
}

TEST(DateTimeText, ShortenedFromTheRight) {
  struct Case { LocalTime t; const char* text; };
  const Case cases[] = {
      {At(2024, 3, 7, 9, 5, 8), "2024年3月7日9时5分8秒"},
      {At(2024, 3, 7, 9, 0, 8), "2024年3月7日9时0分8秒"},   // seconds keep the zero minutes
      {At(2024, 3, 7, 0, 0, 8), "2024年3月7日0时0分8秒"},
      {At(2024, 3, 7, 9, 5, 0), "2024年3月7日9时5分"},       // seconds 0
      {At(2024, 3, 7, 0, 5, 0), "2024年3月7日0时5分"},
      {At(2024, 3, 7, 9, 0, 0), "2024年3月7日9时"},          // minutes 0
      {At(2024, 3, 7, 0, 0, 0), "2024年3月7日"},             // hours 0
      {At(2024, 12, 31, 23, 59, 59), "2024年12月31日23时59分59秒"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeText(c.t), c.text);
}

TEST(LogSelection, TheNewestLineHoweverLongTheLog) {
  EXPECT_EQ(EffectiveSelection(1000, 0), -1);
  EXPECT_EQ(EffectiveSelection(1000, 1), 0);
  EXPECT_EQ(EffectiveSelection(1000, 1000), 999);
  // Past 1,000 lines the newest line is still the one brought into view.
  EXPECT_EQ(EffectiveSelection(1000, 1001), 1000);
  EXPECT_EQ(EffectiveSelection(1000, 1500), 1499);
  EXPECT_EQ(EffectiveSelection(10000, 1500), 1499);
  EXPECT_EQ(EffectiveSelection(10000, 12000), 11999);
  // Other indexes select that line, or the last one past the end.
  EXPECT_EQ(EffectiveSelection(3, 1500), 3);
  EXPECT_EQ(EffectiveSelection(7, 5), 4);
}

TEST(LocalClock, ReadsAPlausibleTime) {
  LocalTime t = CurrentLocalTime();
  EXPECT_GE(t.year, 2020);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
}

}  // namespace
}  // namespace lumo
