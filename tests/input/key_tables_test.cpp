// Translation of the device's key codes into virtual keys and scan codes.
#include "input/key_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace lumo {
namespace {

// A layout stand-in that answers with recognisable values and remembers what
// it was asked, so a test sees when the tables fall back to the layout.
std::vector<uint32_t> layoutQueries;
uint32_t FakeVkToScan(uint32_t vk) {
  layoutQueries.push_back(vk);
  return 0x100 + vk;  // more than a byte: only the low 8 bits may be used
}
uint32_t FakeScanToVk(uint32_t scan) {
  layoutQueries.push_back(scan);
  return 0x40 + scan;
}

TEST(KeyTranslation, VirtualKeysAndTheDevicesOwnKeypadCodes) {
  struct Case {
    KeyCode key;
    uint32_t vk, scan;
  } cases[] = {
      {160, 16, 0x2A},  {161, 16, 0x36},  {162, 17, 0x1D},  {163, 17, 0x9D},  {164, 18, 0x38},
      {165, 18, 0xB8},  {19, 19, 0x45},   {144, 144, 0xC5}, {36, 36, 0xC7},   {38, 38, 0xC8},
      {33, 33, 0xC9},   {37, 37, 0xCB},   {39, 39, 0xCD},   {35, 35, 0xCF},   {40, 40, 0xD0},
      {34, 34, 0xD1},   {45, 45, 0xD2},   {46, 46, 0xD3},   {91, 91, 0xDB},   {92, 92, 0xDC},
      {93, 93, 0xDD},   {94, 94, 0xDE},   {111, 111, 0xB5}, {14, 13, 0x9C},   {58, 45, 0x52},
      {59, 46, 0x53},   {60, 33, 0x49},   {61, 35, 0x4F},   {62, 36, 0x47},   {137, 37, 0x4B},
      {138, 38, 0x48},  {139, 39, 0x4D},  {140, 40, 0x50},
      {0x100 + 40, 40, 0xD0},  // only the low 8 bits name the key
  };
  for (const Case& c : cases) {
    layoutQueries.clear();
    TranslatedKey t = TranslateKey(c.key, FakeVkToScan, FakeScanToVk);
    EXPECT_EQ(t.vk, c.vk) << "key " << c.key;
    EXPECT_EQ(t.scan, c.scan) << "key " << c.key;
    EXPECT_TRUE(layoutQueries.empty()) << "key " << c.key << " asked the layout";
  }
}

TEST(KeyTranslation, OtherVirtualKeysTakeTheLayoutsScanCode) {
  for (KeyCode key : {27, 81, 84, 76, 13, 0x200 + 65}) {
    layoutQueries.clear();
    TranslatedKey t = TranslateKey(key, FakeVkToScan, FakeScanToVk);
    uint32_t vk = uint32_t(key) & 0xFF;
    EXPECT_EQ(t.vk, vk) << key;
    EXPECT_EQ(t.scan, (0x100 + vk) & 0xFF) << key;
    EXPECT_EQ(layoutQueries, std::vector<uint32_t>{vk}) << key;
  }
}

TEST(KeyTranslation, ScanCodeKeysMapToTheirVirtualKeys) {
  struct Case {
    KeyCode key;
    uint32_t vk, scan;
  } cases[] = {
      {-0xC5, 144, 0xC5}, {-0xB5, 111, 0xB5}, {-0x53, 110, 0x53}, {-0x52, 96, 0x52},
      {-0x4F, 97, 0x4F},  {-0x50, 98, 0x50},  {-0x51, 99, 0x51},  {-0x4B, 100, 0x4B},
      {-0x4C, 101, 0x4C}, {-0x4D, 102, 0x4D}, {-0x47, 103, 0x47}, {-0x48, 104, 0x48},
      {-0x49, 105, 0x49}, {-0x45, 19, 0x45},  {-0xB7, 44, 0xB7},  {-0x5B, 91, 0xDB},
      {-0xDB, 91, 0xDB},  {-0x5C, 92, 0xDC},  {-0xDC, 92, 0xDC},  {-0x5D, 93, 0xDD},
      {-0xDD, 93, 0xDD},  {-0xDE, 94, 0xDE},
      {-(0x300 + 0x52), 96, 0x52},  // the absolute value's low 8 bits
  };
  for (const Case& c : cases) {
    layoutQueries.clear();
    TranslatedKey t = TranslateKey(c.key, FakeVkToScan, FakeScanToVk);
    EXPECT_EQ(t.vk, c.vk) << "key " << c.key;
    EXPECT_EQ(t.scan, c.scan) << "key " << c.key;
    EXPECT_TRUE(layoutQueries.empty()) << "key " << c.key << " asked the layout";
  }
}

TEST(KeyTranslation, OtherScanCodesTakeTheLayoutsVirtualKey) {
  struct Case {
    KeyCode key;
    uint32_t asked;  // the 7-bit scan code given to the layout
    uint32_t scan;   // sent as given, extended bit included
  } cases[] = {
      {-0x1E, 0x1E, 0x1E},
      {-0x9C, 0x1C, 0x9C},  // keypad Enter: extended
      {0, 0, 0},
      {INT32_MIN, 0, 0},  // no overflow taking the absolute value
  };
  for (const Case& c : cases) {
    layoutQueries.clear();
    TranslatedKey t = TranslateKey(c.key, FakeVkToScan, FakeScanToVk);
    EXPECT_EQ(layoutQueries, std::vector<uint32_t>{c.asked}) << c.key;
    EXPECT_EQ(t.vk, 0x40 + c.asked) << c.key;
    EXPECT_EQ(t.scan, c.scan) << c.key;
  }
}

}  // namespace
}  // namespace lumo
