// The product's one text conversion, in the Chinese code page (936, GBK) the
// test session runs in: what the settings file, the console, the text
// templates and the input device's typed text rely on.
#include "platform/text_conversion_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

const char kSongUtf8[] = "\xE5\xAE\x8B\xE4\xBD\x93";  // 宋体
const char kSongGbk[] = "\xCB\xCE\xCC\xE5";
const wchar_t kSongUtf16[] = L"\x5B8B\x4F53";

TEST(TextConversion, EachDirectionKeepsTheTextOrGivesItsDocumentedStandIn) {
  ASSERT_EQ(GetACP(), 936u) << "the test session runs in the Chinese code page";
  struct Case {
    const char* name;
    std::string utf8;
    std::string ansi;
    std::wstring utf16;
  } cases[] = {
      {"empty", "", "", L""},
      {"digits", "305", "305", L"305"},
      {"Chinese", kSongUtf8, kSongGbk, kSongUtf16},
      {"mixed, as a settings key", std::string("Lumo") + kSongUtf8 + "21",
       std::string("Lumo") + kSongGbk + "21", std::wstring(L"Lumo") + kSongUtf16 + L"21"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Widen(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(Narrow(c.utf16), c.utf8) << c.name;
    EXPECT_EQ(WidenAnsi(c.ansi), c.utf16) << c.name;
    EXPECT_EQ(NarrowAnsi(c.utf16), c.ansi) << c.name;
    EXPECT_EQ(ToAnsi(c.utf8), c.ansi) << c.name;
    EXPECT_EQ(FromAnsi(c.ansi), c.utf8) << c.name;
  }
}

TEST(TextConversion, TextsNoCodePageHoldsKeepTheirNeighbours) {
  // A character GBK lacks (Thai ko kai) becomes the code page's "?".
  EXPECT_EQ(ToAnsi("a\xE0\xB8\x81" "b"), "a?b");
  EXPECT_EQ(NarrowAnsi(L"a\x0E01" L"b"), "a?b");
  // A byte that starts no UTF-8 character never takes the rest of the text
  // with it.
  const std::wstring wide = Widen("a\xFF" "b");
  ASSERT_GE(wide.size(), 2u);
  EXPECT_EQ(wide.front(), L'a');
  EXPECT_EQ(wide.back(), L'b');
}

}  // namespace
}  // namespace lumo
