// The pictures of the give-ups on Windows: a routine that gives up on the
// stand-in in this process leaves exactly one PNG whose pixels are the
// stand-in's frame and a text file with the log's last lines; the folder
// keeps at most 100 snapshot files, the oldest going first; and a folder that
// cannot be written costs one log line and nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/options_model.h"
#include "console/snapshot_camera_win32.h"
#include "engine/thread_runtime.h"
#include "platform/text_conversion_win32.h"
#include "recognition/catalogue_win32.h"
#include "routines/bounty_hall.h"
#include "routines/game_win32.h"
#include "routines/give_up_snapshot.h"
#include "routines/routine_context.h"
#include "tests/engine/console_model.h"
#include "tests/support/scenario_files.h"
#include "tests/support/standin_process.h"

// GDI+'s flat interface, for reading the PNG back.
extern "C" {
struct GdiplusStartupInputFlat {
  UINT32 version = 1;
  void* callback = nullptr;
  BOOL noThread = FALSE;
  BOOL noCodecs = FALSE;
};
struct BitmapDataFlat {
  UINT width, height;
  INT stride;
  INT format;
  void* scan0;
  UINT_PTR reserved;
};
int WINAPI GdiplusStartup(ULONG_PTR*, const GdiplusStartupInputFlat*, void*);
int WINAPI GdipCreateBitmapFromFile(const WCHAR*, void**);
int WINAPI GdipGetImageWidth(void*, UINT*);
int WINAPI GdipGetImageHeight(void*, UINT*);
int WINAPI GdipBitmapLockBits(void*, const RECT*, UINT, INT, BitmapDataFlat*);
int WINAPI GdipBitmapUnlockBits(void*, BitmapDataFlat*);
int WINAPI GdipDisposeImage(void*);
}

namespace {

using namespace lumo;

// Two fills in colours whose low bits are set: a masked picture would show.
// Scenario colours are 0x00BBGGRR; pixels are 0x00RRGGBB.
const char kScene[] =
    "scene city\n"
    "fill 0 0 1000 600 0x4C3B2A\n"
    "fill 100 120 300 200 0x37F0C9\n";
uint32_t ExpectedPixel(int x, int y) {
  const bool inner = x >= 100 && x < 400 && y >= 120 && y < 320;
  return inner ? 0xC9F037 : 0x2A3B4C;
}

// The PNG's pixels as 0x00RRGGBB; empty when it cannot be read.
std::vector<uint32_t> ReadPng(const std::wstring& path, UINT& width, UINT& height) {
  static ULONG_PTR token = [] {
    ULONG_PTR t = 0;
    GdiplusStartupInputFlat input;
    GdiplusStartup(&t, &input, nullptr);
    return t;
  }();
  (void)token;
  std::vector<uint32_t> pixels;
  void* bitmap = nullptr;
  if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != 0) return pixels;
  GdipGetImageWidth(bitmap, &width);
  GdipGetImageHeight(bitmap, &height);
  RECT all = {0, 0, LONG(width), LONG(height)};
  BitmapDataFlat data = {};
  constexpr UINT kReadOnly = 1;
  constexpr INT k32bppRGB = 0x00022009;
  if (GdipBitmapLockBits(bitmap, &all, kReadOnly, k32bppRGB, &data) == 0) {
    for (UINT y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.scan0) +
                                                          INT(y) * data.stride);
      for (UINT x = 0; x < width; ++x) pixels.push_back(row[x] & 0x00FFFFFF);
    }
    GdipBitmapUnlockBits(bitmap, &data);
  }
  GdipDisposeImage(bitmap);
  return pixels;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

void WriteText(const std::wstring& path, const std::string& text) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  ::WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(file);
}

class GiveUpSnapshotWine : public ::testing::Test {
 protected:
  void SetUp() override {
    lumo_test::StandInOptions options;
    options.scenario = kScene;
    options.inProcess = true;
    ASSERT_TRUE(standIn.Start(options));
    templates = BuildTemplateSet(ConsoleVariant::XP);
    record.window = standIn.game();
    record.SetBox(GetWindowBox(standIn.game()));
    game = std::make_unique<WindowGame>(ConsoleVariant::XP, templates, xpInputDevice, record);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"lumo_snapshots_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const std::wstring& name : FilesIn(folder)) DeleteFileW((folder + L"\\" + name).c_str());

    // The console's log list, with more lines than go beside a picture.
    logList = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(logList, nullptr);
    for (int i = 1; i <= 60; ++i) {
      const std::wstring line = L"[8:" + std::to_wstring(i) + L"]悬赏任务中";
      SendMessageW(logList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
  }
  void TearDown() override {
    if (logList) DestroyWindow(logList);
    for (const std::wstring& name : FilesIn(folder)) DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
  }

  // The bounty hall that is never in view gives up on its 20th call.
  void GiveUpOnTheHall(BountyTask& bounty) {
    bounty.step = 1;
    bounty.hall_miss = 0;
    for (int call = 0; call < 20 && bounty.step == 1; ++call) bounty.bounty_open_hall();
    ASSERT_EQ(bounty.step, 20) << "the hall was not given up";
  }

  std::vector<std::wstring> Ending(const std::wstring& suffix) {
    std::vector<std::wstring> found;
    for (const std::wstring& name : FilesIn(folder))
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        found.push_back(name);
    return found;
  }

  lumo_test::StandIn standIn;
  TemplateSet templates;
  GameWindowRecord record;
  std::unique_ptr<WindowGame> game;
  std::wstring folder;
  HWND logList = nullptr;
  ThreadRuntime runtime;
};

class SilentSpeaker : public Speaker {
 public:
  void Beep(uint32_t, uint32_t) override {}
};

TEST_F(GiveUpSnapshotWine, AGiveUpLeavesOnePictureOfTheGameAndTheLogsLastLines) {
  ConsoleModel console(runtime);
  SilentSpeaker speaker;
  WindowSnapshotCamera camera(record, logList, console, folder);
  GiveUpSnapshots snapshots(camera, runtime);
  OptionsModel& options = console.options();
  RoutineContext context{*game, console, options, runtime, speaker};
  context.snapshots = &snapshots;
  BountyTask bounty(context);

  GiveUpOnTheHall(bounty);
  ASSERT_TRUE(lumo_test::WaitUntil([&] { return Ending(L".txt").size() == 1; }, 20000));
  // A second give-up within ten minutes takes none.
  GiveUpOnTheHall(bounty);

  const std::vector<std::wstring> pictures = Ending(L".png");
  ASSERT_EQ(pictures.size(), 1u);
  const std::string name = Narrow(pictures[0]);
  EXPECT_TRUE(IsSnapshotFile(name)) << name;
  EXPECT_NE(name.find("-bounty_hall_not_in_view.png"), std::string::npos) << name;
  EXPECT_EQ(Ending(L".txt").size(), 1u);

  UINT width = 0, height = 0;
  const std::vector<uint32_t> pixels = ReadPng(folder + L"\\" + pictures[0], width, height);
  ASSERT_EQ(width, 1000u);
  ASSERT_EQ(height, 600u);
  ASSERT_EQ(pixels.size(), size_t(width) * height);
  int wrong = 0;
  for (UINT y = 0; y < height; ++y)
    for (UINT x = 0; x < width; ++x)
      if (pixels[size_t(y) * width + x] != ExpectedPixel(int(x), int(y)) && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex
                      << pixels[size_t(y) * width + x];
  EXPECT_EQ(wrong, 0);

  // The last 50 of the log's 60 lines, in UTF-8 with a byte-order mark.
  const std::string log = lumo_test::ReadText(folder + L"\\" + Ending(L".txt")[0]);
  EXPECT_EQ(log.rfind("\xEF\xBB\xBF[8:11]悬赏任务中\r\n", 0), 0u) << log.substr(0, 40);
  EXPECT_NE(log.find("[8:60]悬赏任务中\r\n"), std::string::npos);
  EXPECT_EQ(log.find("[8:10]"), std::string::npos);
  for (const LoggedLine& line : console.Lines())
    EXPECT_EQ(line.text.find(kSnapshotFailedLine), std::string::npos) << line.text;
}

TEST_F(GiveUpSnapshotWine, TheFolderKeepsAHundredSnapshotFilesTheOldestGoingFirst) {
  // 60 older snapshots of two files each, and a file of the player's.
  for (int i = 0; i < 60; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"20200101-00%02d00-arena_watchdog", i);
    WriteText(folder + L"\\" + name + L".png", "png");
    WriteText(folder + L"\\" + name + L".txt", "txt");
  }
  WriteText(folder + L"\\notes.txt", "the player's");
  ConsoleModel console(runtime);
  WindowSnapshotCamera camera(record, logList, console, folder);
  camera.Take("20261214-080000-maze_last_closing");
  ASSERT_TRUE(lumo_test::WaitUntil([&] { return FilesIn(folder).size() == 101; }, 20000))
      << FilesIn(folder).size() << " files";
  const std::vector<std::wstring> files = FilesIn(folder);
  auto has = [&](const std::wstring& name) {
    for (const std::wstring& f : files)
      if (f == name) return true;
    return false;
  };
  EXPECT_TRUE(has(L"20261214-080000-maze_last_closing.png"));
  EXPECT_TRUE(has(L"20261214-080000-maze_last_closing.txt"));
  EXPECT_TRUE(has(L"notes.txt"));
  // 122 snapshot files: the 22 oldest went, the 23rd stayed.
  EXPECT_FALSE(has(L"20200101-001000-arena_watchdog.txt"));
  EXPECT_TRUE(has(L"20200101-001100-arena_watchdog.png"));
  EXPECT_TRUE(console.Lines().empty());
}

TEST_F(GiveUpSnapshotWine, AFolderThatCannotBeWrittenCostsOneLogLine) {
  ConsoleModel console(runtime);
  // A folder below a file: it can be neither made nor written into.
  WriteText(folder + L"\\blocker", "a file");
  WindowSnapshotCamera camera(record, logList, console, folder + L"\\blocker\\snapshots");
  const DWORD start = GetTickCount();
  camera.Take("20261214-080000-gold_mine_missed");
  EXPECT_LT(GetTickCount() - start, 5000u) << "the caller waited for the disk";
  // The line is the writer's last act.
  ASSERT_TRUE(lumo_test::WaitUntil([&] { return !console.Lines().empty(); }, 20000));
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_NE(console.Lines()[0].text.find(kSnapshotFailedLine), std::string::npos);
}

}  // namespace
