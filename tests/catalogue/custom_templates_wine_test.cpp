// The player's template folder read into a console's template set: the
// files that pass replace their templates, every other file gets one line
// and leaves the built-in template as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text_conversion_win32.h"
#include "recognition/custom_templates_win32.h"
#include "recognition/search.h"
#include "tests/recognition_wine/bmp_util.h"
#include "tests/support/standin_process.h"

using namespace lumo;

namespace {

constexpr uint32_t kYellowMask = 0x00FFFF;  // pic_friend_button's mask colour
constexpr uint32_t kLevyGreen = 0x25EF04;   // the colour the routines ask 可征收 in
constexpr uint32_t kNewInk = 0x0080FF;      // the game's new colour: RRGGBB FF8000

// A width x height field of `background` with a cross of `ink` (0x00RRGGBB).
std::vector<uint32_t> Cross(int width, int height, uint32_t background, uint32_t ink) {
  std::vector<uint32_t> words(size_t(width) * size_t(height), background);
  for (int x = 1; x < width - 1; ++x) words[size_t(height / 2) * size_t(width) + size_t(x)] = ink;
  for (int y = 1; y < height - 1; ++y) words[size_t(y) * size_t(width) + size_t(width / 2)] = ink;
  words[size_t(width) + 1] = ink;  // not symmetrical
  return words;
}

// A new friend button: no pixel of the mask colour, so the whole cut counts.
std::string NewButton() { return recognition_test::Bmp24(14, 9, Cross(14, 9, 0x203040, 0xE0C0A0)); }

class Folder {
 public:
  Folder() {
    // Process numbers come round again: a folder left by an earlier run is
    // passed over.
    for (int attempt = 0; attempt < 100 && !created_; ++attempt) {
      path_ = lumo_test::TempFilePath(L"lumo-templates");
      created_ = CreateDirectoryW(path_.c_str(), nullptr) != 0;
    }
  }
  ~Folder() {
    for (const std::wstring& f : files_) DeleteFileW((path_ + L"\\" + f).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  bool Put(const std::string& name, const std::string& bytes) {
    files_.push_back(Widen(name));
    return lumo_test::WriteFileBytes(path_ + L"\\" + files_.back(), bytes);
  }
  const std::wstring& path() const { return path_; }
  bool created() const { return created_; }

 private:
  std::wstring path_;
  bool created_ = false;
  std::vector<std::wstring> files_;
};

bool SamePicture(const PictureTemplate& a, const PictureTemplate& b) {
  return a.pixels.pixels == b.pixels.pixels && a.mask == b.mask && a.lines.size() == b.lines.size();
}

bool SameText(const TextTemplate& a, const TextTemplate& b) {
  if (a.points.size() != b.points.size() || a.recoloured != b.recoloured) return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y ||
        a.points[i].ink != b.points[i].ink)
      return false;
  return true;
}

TEST(CustomTemplates, RefusedFilesGetALineEachAndKeepTheBuiltInTemplate) {
  struct Refused {
    const char* file;
    std::string bytes;
    const char* reasonPart;
    const char* keeps;  // the built-in template that stays
  };
  const std::string button = NewButton();
  std::string truncated = button.substr(0, button.size() - 10);
  std::string bits32 = button;
  bits32[28] = 32;
  const std::vector<Refused> table = {
      {"pic_hero_buton_a.bmp", button, "没有名为pic_hero_buton_a的模板", "pic_hero_button_a"},
      {"pic_close_x_button.bmp", truncated, "BMP文件不完整", "pic_close_x_button"},
      {"pic_check_mark.bmp", bits32, "不是24位BMP（是32位）", "pic_check_mark"},
      {"txt_go_now@FF80.bmp", button, "“FF80”不是RRGGBB", "txt_go_now"},
      {"pic_speed_up_button.bmp", recognition_test::Bmp24(1001, 2, std::vector<uint32_t>(2002, 7)),
       "大于游戏窗口1000×600", "pic_speed_up_button"},
      {"pic_maze_reset_panel.bmp", std::string(size_t(kCustomTemplateMaxBytes + 1), 'B'),
       "文件太大", "pic_maze_reset_panel"},
      {"txt_attack@00FF00.bmp", button, "图中没有颜色00FF00的像素", "txt_attack"},
      {"pic_guide_icon_a.bmp",
       recognition_test::Bmp24(5, 5, std::vector<uint32_t>(25, 0xFFFF00)),  // all mask yellow
       "除遮罩色FFFF00外的像素太少", "pic_guide_icon_a"},
      {"pic_return_button_edge.png", button, "不是.bmp文件", "pic_return_button_edge"},
  };

  Folder folder;
  ASSERT_TRUE(folder.created());
  for (const Refused& r : table) ASSERT_TRUE(folder.Put(r.file, r.bytes)) << r.file;
  // Two that are taken; the second file for the same button is refused.
  ASSERT_TRUE(folder.Put("pic_friend_button.bmp", button));
  ASSERT_TRUE(folder.Put("pic_friend_button.BMP.bmp", button));  // unknown name
  ASSERT_TRUE(folder.Put("txt_can_levy@FF8000.bmp",
                         recognition_test::Bmp24(9, 9, Cross(9, 9, 0, 0xFF8000))));

  const TemplateSet builtIn = BuildTemplateSet(ConsoleVariant::XP);
  TemplateSet set = BuildTemplateSet(ConsoleVariant::XP);
  const CustomTemplateReport report = ApplyCustomTemplates(set, folder.path());

  ASSERT_EQ(report.loaded.size(), 2u);
  EXPECT_NE(report.For("pic_friend_button"), nullptr);
  EXPECT_NE(report.For("txt_can_levy"), nullptr);
  const std::vector<std::string> lines = report.LogLines();
  ASSERT_EQ(lines.size(), table.size() + 2) << "the count and one line per refused file";
  EXPECT_EQ(lines[0], "]已载入自定义模板2个");
  std::map<std::string, std::string> lineOf;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string prefix = "]自定义模板无效：";
    ASSERT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i];
    const std::string rest = lines[i].substr(prefix.size());
    lineOf[rest.substr(0, rest.find("："))] = rest;
  }
  for (const Refused& r : table) {
    ASSERT_EQ(lineOf.count(r.file), 1u) << r.file;
    EXPECT_NE(lineOf[r.file].find(r.reasonPart), std::string::npos) << lineOf[r.file];
    if (r.keeps[1] == 'i') {
      EXPECT_TRUE(SamePicture(set.Picture(r.keeps), builtIn.Picture(r.keeps))) << r.keeps;
    } else {
      EXPECT_TRUE(SameText(set.Text(r.keeps), builtIn.Text(r.keeps))) << r.keeps;
    }
  }
  EXPECT_EQ(lineOf.count("pic_friend_button.BMP.bmp"), 1u);

  // The two taken files replaced their templates and nothing else.
  EXPECT_FALSE(SamePicture(set.Picture("pic_friend_button"), builtIn.Picture("pic_friend_button")));
  EXPECT_EQ(set.Picture("pic_friend_button").pixels.width, 14);
  EXPECT_TRUE(set.Text("txt_can_levy").recoloured);
  EXPECT_EQ(set.Text("txt_can_levy").recolouredInk, kNewInk);
  EXPECT_EQ(set.pictures.size(), builtIn.pictures.size());
  EXPECT_EQ(set.texts.size(), builtIn.texts.size());
}

TEST(CustomTemplates, AMissingOrEmptyFolderChangesNothing) {
  const TemplateSet builtIn = BuildTemplateSet(ConsoleVariant::Win7);
  Folder empty;
  ASSERT_TRUE(empty.created());
  for (const std::wstring& path : {empty.path(), empty.path() + L"\\no_such_folder"}) {
    TemplateSet set = BuildTemplateSet(ConsoleVariant::Win7);
    const CustomTemplateReport report = ApplyCustomTemplates(set, path);
    EXPECT_TRUE(report.LogLines().empty());
    for (const auto& p : builtIn.pictures)
      EXPECT_TRUE(SamePicture(set.Picture(p.first), p.second)) << p.first;
    for (const auto& t : builtIn.texts) EXPECT_TRUE(SameText(set.Text(t.first), t.second)) << t.first;
  }
}

TEST(CustomTemplates, ARecolouredTextIsFoundInItsNewColourWhereverTheOldOneIsAskedFor) {
  Folder folder;
  ASSERT_TRUE(folder.created());
  ASSERT_TRUE(folder.Put("txt_can_levy@FF8000.bmp",
                         recognition_test::Bmp24(9, 9, Cross(9, 9, 0, 0xFF8000))));
  TemplateSet set = BuildTemplateSet(ConsoleVariant::XP);
  ASSERT_EQ(ApplyCustomTemplates(set, folder.path()).loaded.size(), 1u);
  const TextTemplate& levy = set.Text("txt_can_levy");

  // The game's screen: the shape in the new colour, and in the old colour
  // further down.
  PixelBuffer screen;
  screen.width = 60;
  screen.height = 60;
  screen.pixels.assign(size_t(60 * 60), 0);
  const std::vector<uint32_t> cross = Cross(9, 9, 0, 0xFF8000);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      if (cross[size_t(y * 9 + x)] == 0) continue;
      screen.pixels[size_t((10 + y) * 60 + 20 + x)] = ColourToPixel(kNewInk);
      screen.pixels[size_t((40 + y) * 60 + 20 + x)] = ColourToPixel(kLevyGreen);
    }
  SearchRegion whole;
  MatchPoint p;
  // Asked in the old green: found in the new colour, not in the green.
  ASSERT_TRUE(FindTextInBuffer(screen, levy, int32_t(kLevyGreen), whole, kScanRowsUp, p));
  EXPECT_LT(p.y, 30);
  // In any colour it stays any colour: the green one, the first from the bottom.
  ASSERT_TRUE(FindTextInBuffer(screen, levy, kAnyInkColour, whole, kScanRowsUp, p));
  EXPECT_GT(p.y, 30);
  // The built-in template never had this shape.
  const TemplateSet builtIn = BuildTemplateSet(ConsoleVariant::XP);
  EXPECT_FALSE(FindTextInBuffer(screen, builtIn.Text("txt_can_levy"), int32_t(kLevyGreen), whole, kScanRowsUp, p));
}

}  // namespace
