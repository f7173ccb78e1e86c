// Cost of one call of the field hunt's sweep step (step 5) through the game
// seam under Wine, on a 1000 x 600 field map with nothing to find and
// "打宝箱" chosen: the worst case, three text searches over (1, 1, W - 92,
// H - 106), each with a capture of its own. The call's input (the drag with
// its 200 ms hold, the click) is not posted: only the capture and the
// searches are timed. Prints the median and quartiles per console.
//
//   field_sweep_bench.exe [calls]          default 200
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/thread_runtime.h"
#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "recognition/catalogue_win32.h"
#include "routines/field_hunt.h"
#include "routines/game_win32.h"
#include "routines/speaker_win32.h"
#include "standin/standin_window_win32.h"

using namespace lumo;

namespace {

// A field map with the hero button and texts that are not what the sweep
// looks for: "的" in white, "宝" in red, "攻击" at another spacing.
const char kMap[] =
    "scene map\n"
    "  fill 0 0 1000 600 0x2E5A3C\n"
    "  fill 0 494 1000 106 0x101418\n"
    "  fill 908 0 92 494 0x203040\n"
    "  template pic_hero_button_b 950 550\n"
    "  template txt_possessive_char 0xFFFFFF 300 200\n"
    "  template txt_treasure_char 0x400FF 500 300\n"
    "  template txt_attack_wide 0xE0E0E0 600 120\n"
    "  text 120 420 12 plain 0 0xE0E0E0 野狼 等级12\n";

// A console that keeps no log.
class QuietConsole final : public ConsoleAccess {
 public:
  std::string Title() override { return ""; }
  void SetTitle(const std::string&) override {}
  std::string NormalTitle() override { return ""; }
  void ShowRunState(bool) override {}
  void AppendLine(const std::string&, int) override {}
  void AppendClockLine(const std::string&, int) override {}
  void AppendDateTimeLine(const std::string&, int) override {}
  void SetLogSelection(int) override {}
  void SetTimerPeriod(ConsoleTimer, unsigned) override {}
};

// The console's game with its searches, and input and waits left out.
class SearchOnlyGame final : public Game {
 public:
  explicit SearchOnlyGame(Game& game) : game_(game) {}
  ConsoleVariant Variant() const override { return game_.Variant(); }
  SearchOutcome FindText(const std::string& name, int32_t ink, const SearchRegion& region,
                         int32_t order, MatchPoint& match, const GameCapture* capture) override {
    ++searches;
    return game_.FindText(name, ink, region, order, match, capture);
  }
  SearchOutcome FindPicture(const std::string& name, const SearchRegion& region, int32_t order,
                            MatchPoint& match) override {
    ++searches;
    return game_.FindPicture(name, region, order, match);
  }
  SearchOutcome FindRenderedText(const RenderedText& text, int32_t ink, const SearchRegion& region,
                                 int32_t order, MatchPoint& match) override {
    ++searches;
    return game_.FindRenderedText(text, ink, region, order, match);
  }
  std::unique_ptr<GameCapture> CaptureWhole() override { return game_.CaptureWhole(); }
  void Click(MatchPoint) override {}
  void DoubleClick(MatchPoint) override {}
  void LeftDown(MatchPoint) override { ++drags; }
  void LeftUp(MatchPoint) override {}
  void MouseMove(MatchPoint, uint32_t) override {}
  void KeyPress(KeyCode) override {}
  void SendText(const std::string&) override {}
  void ActivateWindow() override {}
  void Pause(int32_t) override {}
  void Sleep(int32_t) override {}
  WindowBox Box() override { return game_.Box(); }
  ScreenSize Screen() override { return game_.Screen(); }

  int searches = 0;
  int drags = 0;

 private:
  Game& game_;
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

std::wstring WriteScenario() {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"fsw", 0, path);
  HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, kMap, DWORD(sizeof kMap - 1), &written, nullptr);
  CloseHandle(f);
  return path;
}

bool Measure(ConsoleVariant variant, const std::wstring& scenario, int calls) {
  standin::WindowOptions options;
  options.scenarioPath = scenario;
  options.win7Console = variant == ConsoleVariant::Win7;
  standin::Running standIn;
  std::string error;
  if (!standin::StartStandInThread(options, standIn, error)) {
    std::fprintf(stderr, "stand-in: %s\n", error.c_str());
    return false;
  }
  const TemplateSet templates = BuildTemplateSet(variant);
  GameWindowRecord& record = GameWindowOf(variant);
  record.window = standIn.game;
  record.SetBox(GetWindowBox(standIn.game));
  WindowGame windowGame(variant, templates,
                        variant == ConsoleVariant::Win7 ? win7InputDevice : xpInputDevice, record);
  SearchOnlyGame game(windowGame);
  QuietConsole console;
  FixedOptions chests;  // only "打宝箱" chosen
  chests.field.chests = true;
  chests.field.returnEvery = 0;
  ThreadRuntime runtime;
  SystemSpeaker speaker;
  RoutineContext context{game, console, chests, runtime, speaker};
  FieldTask field(context);

  // The first render of a newly shown window is slow under Wine; not counted.
  field.field_scan();
  std::vector<double> times;
  game.searches = 0;
  game.drags = 0;
  for (int i = 0; i < calls; ++i) {
    field.step = 5;
    field.sweep_tick = 0;  // a drag leftwards every call
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    field.field_scan();
    QueryPerformanceCounter(&b);
    times.push_back(Milliseconds(a, b));
  }
  standin::StopStandInThread(standIn);
  if (field.step != 5 || game.drags != calls) {
    std::fprintf(stderr, "the sweep found something on the empty map\n");
    return false;
  }
  std::sort(times.begin(), times.end());
  auto at = [&](double q) { return times[size_t(q * double(times.size() - 1))]; };
  std::printf("%-6s sweep call (%d searches, nothing found): median %.2f ms, quartiles %.2f-%.2f, "
              "min %.2f, max %.2f (%d calls)\n",
              variant == ConsoleVariant::Win7 ? "WIN7+" : "XP", game.searches / calls, at(0.5),
              at(0.25), at(0.75), times.front(), times.back(), calls);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  const std::wstring scenario = WriteScenario();
  bool ok = Measure(ConsoleVariant::XP, scenario, calls);
  ok = Measure(ConsoleVariant::Win7, scenario, calls) && ok;
  DeleteFileW(scenario.c_str());
  return ok ? 0 : 1;
}
