// Start-up decisions: which console variant the system gets.
#include <gtest/gtest.h>

#include "startup/start_rules.h"

namespace lumo {
namespace {

TEST(ChooseConsole, OlderThanSixGetsXp) {
  struct Case { int major, minor; ConsoleVariant variant; };
  const Case cases[] = {{5, 0, ConsoleVariant::XP},   {5, 1, ConsoleVariant::XP},
                        {5, 2, ConsoleVariant::XP},   {5, 9, ConsoleVariant::XP},
                        {6, 0, ConsoleVariant::Win7}, {6, 1, ConsoleVariant::Win7},
                        {6, 2, ConsoleVariant::Win7}, {6, 3, ConsoleVariant::Win7},
                        {10, 0, ConsoleVariant::Win7}};
  for (const Case& c : cases) {
    uint16_t packed = static_cast<uint16_t>(c.major | (c.minor << 8));
    EXPECT_EQ(ChooseConsole(packed), c.variant) << c.major << "." << c.minor;
  }
}

}  // namespace
}  // namespace lumo
