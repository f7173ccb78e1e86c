// The rules of the player's template folder: which file names stand for
// which template, which bytes are taken, and the log lines; and the picture
// check's arguments and BMP reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recognition/custom_templates.h"
#include "recognition/picture_check.h"
#include "tests/recognition_wine/bmp_util.h"

using namespace lumo;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Bmp(int width, int height) {
  return Bytes(recognition_test::Bmp24(width, height,
                                       std::vector<uint32_t>(size_t(width) * size_t(height), 0x123456)));
}

TEST(CustomTemplateName, TakesTemplatesOfTheConsoleAndRefusesTheRestWithAReason) {
  struct Case {
    const char* file;
    ConsoleVariant variant;
    bool taken;
    CustomKind kind;
    const char* name;
    uint32_t ink;            // colour reference of a text's file
    const char* reasonPart;  // in the reason of a refused file
  };
  const ConsoleVariant XP = ConsoleVariant::XP, W7 = ConsoleVariant::Win7;
  const CustomKind P = CustomKind::kPicture, T = CustomKind::kText;
  const Case cases[] = {
      {"pic_friend_button.bmp", XP, true, P, "pic_friend_button", 0, ""},
      {"pic_friend_button.BMP", W7, true, P, "pic_friend_button", 0, ""},
      {"pic_exp_button.bmp", W7, true, P, "pic_exp_button", 0, ""},
      // RRGGBB, red first: the colour reference swaps red and blue.
      {"txt_can_levy@04EF25.bmp", XP, true, T, "txt_can_levy", 0x25EF04, ""},
      {"txt_go_now@a1b2c3.bmp", W7, true, T, "txt_go_now", 0xC3B2A1, ""},
      {"pic_no_such_button.bmp", XP, false, P, "", 0, "没有名为pic_no_such_button的模板"},
      {"txt_nothing@FFFFFF.bmp", XP, false, P, "", 0, "没有名为txt_nothing的模板"},
      {"pic_exp_button.bmp", XP, false, P, "", 0, "此控制台不用模板pic_exp_button"},
      {"txt_how_to_get_exp@FFFFFF.bmp", W7, false, P, "", 0, "此控制台不用模板"},
      {"txt_can_levy.bmp", XP, false, P, "", 0, "txt_can_levy@RRGGBB.bmp"},
      {"pic_friend_button@FFFFFF.bmp", XP, false, P, "", 0, "图片模板"},
      {"txt_can_levy@04EF2.bmp", XP, false, P, "", 0, "“04EF2”不是RRGGBB"},
      {"txt_can_levy@04EF25A.bmp", XP, false, P, "", 0, "不是RRGGBB"},
      {"txt_can_levy@GGEF25.bmp", XP, false, P, "", 0, "不是RRGGBB"},
      {"txt_can_levy@.bmp", XP, false, P, "", 0, "不是RRGGBB"},
      {"pic_friend_button.png", XP, false, P, "", 0, "不是.bmp文件"},
      {"readme.txt", XP, false, P, "", 0, "不是.bmp文件"},
  };
  for (const Case& c : cases) {
    CustomTemplateName parsed;
    std::string reason;
    const bool taken = ParseCustomTemplateName(c.file, c.variant, parsed, reason);
    ASSERT_EQ(taken, c.taken) << c.file << ": " << reason;
    if (taken) {
      EXPECT_EQ(parsed.kind, c.kind) << c.file;
      EXPECT_EQ(parsed.name, c.name) << c.file;
      if (c.kind == CustomKind::kText) {
        EXPECT_EQ(parsed.ink, c.ink) << c.file;
      }
    } else {
      EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.file << ": " << reason;
    }
  }
}

TEST(CustomTemplateBytes, TakesComplete24BitImagesUpToTheWindowSize) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reasonPart;  // null: taken
  };
  std::vector<uint8_t> truncated = Bmp(12, 7);
  truncated.resize(truncated.size() - 5);
  std::vector<uint8_t> headerOnly = Bmp(12, 7);
  headerOnly.resize(30);
  std::vector<uint8_t> bits32 = Bmp(12, 7);
  bits32[28] = 32;
  std::vector<uint8_t> bits8 = Bmp(12, 7);
  bits8[28] = 8;
  std::vector<uint8_t> compressed = Bmp(12, 7);
  compressed[30] = 1;
  std::vector<uint8_t> notBmp = Bmp(12, 7);
  notBmp[0] = 'P';
  std::vector<uint8_t> noSizeField = Bmp(12, 7);  // some editors leave it 0
  for (int i = 2; i < 6; ++i) noSizeField[size_t(i)] = 0;
  std::vector<uint8_t> trailing = Bmp(12, 7);  // and some pad after the rows
  trailing.push_back(0);
  trailing.push_back(0);
  const Case cases[] = {
      {"a small cut", Bmp(12, 7), nullptr},
      {"the window's size", Bmp(1000, 600), nullptr},
      {"a size field of 0", noSizeField, nullptr},
      {"bytes after the rows", trailing, nullptr},
      {"rows cut short", truncated, "不完整"},
      {"a header cut short", headerOnly, "不完整"},
      {"32 bits", bits32, "不是24位BMP（是32位）"},
      {"8 bits", bits8, "不是24位BMP（是8位）"},
      {"compressed", compressed, "压缩"},
      {"another format", notBmp, "不是BMP图片"},
      {"empty", {}, "不是BMP图片"},
      {"wider than the window", Bmp(1001, 10), "图片1001×10大于游戏窗口1000×600"},
      {"taller than the window", Bmp(10, 601), "大于游戏窗口"},
      {"more bytes than any window-sized image", std::vector<uint8_t>(kCustomTemplateMaxBytes + 1, 'B'),
       "文件太大"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.bytes;
    std::string reason;
    const bool taken = CheckCustomTemplateBytes(bytes, reason);
    EXPECT_EQ(taken, c.reasonPart == nullptr) << c.what << ": " << reason;
    if (c.reasonPart != nullptr) {
      EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.what << ": " << reason;
    } else {  // the decoder checks the size field against the bytes
      EXPECT_EQ(bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24, int(bytes.size()))
          << c.what;
    }
  }
}

TEST(CustomTemplateLines, AreTheConsolesWording) {
  EXPECT_EQ(CustomTemplatesLoadedLine(3), "]已载入自定义模板3个");
  EXPECT_EQ(CustomTemplateRefusedLine("a.bmp", "不是24位BMP（是32位）"),
            "]自定义模板无效：a.bmp：不是24位BMP（是32位）");
  EXPECT_EQ(ColourName(0x25EF04), "04EF25");
}

TEST(PictureCheckArguments, AskForACheckOnlyWithCheckFirstAndSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> words;
    bool check;
    const char* picture;
    bool consoleGiven;
    ConsoleVariant variant;
    const char* errorPart;  // "" when the arguments are good
  };
  const ConsoleVariant XP = ConsoleVariant::XP, W7 = ConsoleVariant::Win7;
  const Case cases[] = {
      {{}, false, "", false, XP, ""},
      {{"a.png", "--check"}, false, "", false, XP, ""},
      {{"--check", "a.png"}, true, "a.png", false, XP, ""},
      {{"--check", "D:\\截图 1.png", "--console", "win7"}, true, "D:\\截图 1.png", true, W7, ""},
      {{"--check", "--console", "xp", "b.bmp"}, true, "b.bmp", true, XP, ""},
      {{"--check"}, true, "", false, XP, "要写图片文件"},
      {{"--check", "a.png", "--console"}, true, "a.png", false, XP, "xp 或 win7"},
      {{"--check", "a.png", "--console", "vista"}, true, "a.png", false, XP, "xp 或 win7"},
      {{"--check", "a.png", "b.png"}, true, "a.png", false, XP, "不认识的参数：b.png"},
      {{"--check", "a.png", "--fast"}, true, "a.png", false, XP, "不认识的参数：--fast"},
  };
  for (const Case& c : cases) {
    CheckArguments parsed;
    const std::string shown = c.words.empty() ? "(none)" : c.words[0] + "...";
    ASSERT_EQ(ParseCheckArguments(c.words, parsed), c.check) << shown;
    if (!c.check) continue;
    EXPECT_EQ(parsed.picture, c.picture) << shown;
    EXPECT_EQ(parsed.consoleGiven, c.consoleGiven) << shown;
    if (c.consoleGiven) {
      EXPECT_EQ(parsed.variant, c.variant) << shown;
    }
    if (*c.errorPart == 0) {
      EXPECT_EQ(parsed.error, "") << shown;
    } else {
      EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << shown << ": " << parsed.error;
    }
  }
}

TEST(PictureCheckBmp, ReadsBothRowOrdersAndRefusesOtherDepths) {
  // Three columns (a padded row) by two rows, every pixel different.
  const std::vector<uint32_t> words = {0x010203, 0x102030, 0xA0B0C0, 0xFFFFFF, 0x000000, 0x7F8081};
  for (bool topDown : {false, true}) {
    PixelBuffer picture;
    std::string reason;
    ASSERT_TRUE(DecodeBmp24(Bytes(recognition_test::Bmp24(3, 2, words, topDown)), picture, reason))
        << reason;
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, words) << (topDown ? "top-down" : "bottom-up");
  }
  std::vector<uint8_t> deep = Bytes(recognition_test::Bmp24(3, 2, words));
  deep[28] = 32;
  std::vector<uint8_t> cut = Bytes(recognition_test::Bmp24(3, 2, words));
  cut.resize(cut.size() - 1);
  PixelBuffer picture;
  std::string reason;
  EXPECT_FALSE(DecodeBmp24(deep, picture, reason));
  EXPECT_NE(reason.find("不是24位"), std::string::npos) << reason;
  EXPECT_FALSE(DecodeBmp24(cut, picture, reason));
  EXPECT_NE(reason.find("不完整"), std::string::npos) << reason;
  EXPECT_TRUE(LooksLikePng({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}));
  EXPECT_FALSE(LooksLikePng(Bytes(recognition_test::Bmp24(3, 2, words))));
}

}  // namespace
