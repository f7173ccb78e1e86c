// The skin data format: the shipped skin and the blocks it must refuse.
#include "startup/skin/skin_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::optional<lumo::SkinColours> Parse(const std::string& text) {
  return lumo::ParseSkin(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

const std::string kSkin =
    ".SHE 1\n"
    "# comment\n"
    "\n"
    "window.background = #F2EFE8\n"
    "window.text=#2B2B2B\n"
    "  field.background\t=  #ffffff  \n"
    "field.text = #1A1B1C";

TEST(SkinFormat, ReadsColoursAsWindowsColourValues) {
  const auto skin = Parse(kSkin);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->windowBackground, 0x00E8EFF2u);
  EXPECT_EQ(skin->windowText, 0x002B2B2Bu);
  EXPECT_EQ(skin->fieldBackground, 0x00FFFFFFu);
  EXPECT_EQ(skin->fieldText, 0x001C1B1Au);
}

TEST(SkinFormat, AcceptsWindowsLineEnds) {
  std::string crlf;
  for (char c : kSkin) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const auto skin = Parse(crlf);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->fieldText, 0x001C1B1Au);
}

TEST(SkinFormat, TheShippedSkinIsValid) {
  std::ifstream file(LUMO_SOURCE_DIR "/startup/skin/assistant.she", std::ios::binary);
  ASSERT_TRUE(file) << "assistant.she not found";
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.compare(0, 4, ".SHE"), 0);
  EXPECT_TRUE(Parse(text));
}

TEST(SkinFormat, RefusesDamagedBlocks) {
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no magic", replace(kSkin, ".SHE 1", "SHE 1")},
      {"other version", replace(kSkin, ".SHE 1", ".SHE 2")},
      {"magic not first", "\n" + kSkin},
      {"unknown key", kSkin + "\nwindow.border = #000000"},
      {"duplicate key", kSkin + "\nfield.text = #000000"},
      {"missing key", replace(kSkin, "window.text=#2B2B2B\n", "")},
      {"no equals sign", replace(kSkin, "window.text=", "window.text ")},
      {"short colour", replace(kSkin, "#2B2B2B", "#2B2B2")},
      {"colour without #", replace(kSkin, "#2B2B2B", "02B2B2B")},
      {"not hex", replace(kSkin, "#2B2B2B", "#2B2G2B")},
  };
  for (const auto& c : cases) EXPECT_FALSE(Parse(c.text)) << c.name;
}

TEST(SkinFormat, ReadsOnlyTheGivenLength) {
  // The block is not terminated: a length that cuts the last colour refuses it.
  const std::string text = kSkin + "0";  // "#1A1B1C0" beyond the length
  EXPECT_TRUE(lumo::ParseSkin(reinterpret_cast<const uint8_t*>(text.data()), kSkin.size()));
  EXPECT_FALSE(lumo::ParseSkin(reinterpret_cast<const uint8_t*>(text.data()), kSkin.size() - 1));
  EXPECT_FALSE(lumo::ParseSkin(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace
