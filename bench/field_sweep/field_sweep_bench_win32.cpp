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
#include "bench/field_sweep/sweep_fixture_win32.h"

using namespace lumo;
using lumo_bench::QuietConsole;
using lumo_bench::SearchOnlyGame;

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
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
  FixedOptions chests = lumo_bench::ChestOptions();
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
  if (field.step != 5 || game.drags.load() != calls) {
    std::fprintf(stderr, "the sweep found something on the empty map\n");
    return false;
  }
  std::sort(times.begin(), times.end());
  auto at = [&](double q) { return times[size_t(q * double(times.size() - 1))]; };
  std::printf("%-6s sweep call (%d searches, nothing found): median %.2f ms, quartiles %.2f-%.2f, "
              "min %.2f, max %.2f (%d calls)\n",
              variant == ConsoleVariant::Win7 ? "WIN7+" : "XP", game.searches.load() / calls, at(0.5),
              at(0.25), at(0.75), times.front(), times.back(), calls);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  const std::wstring scenario = lumo_bench::WriteEmptyFieldMap();
  bool ok = Measure(ConsoleVariant::XP, scenario, calls);
  ok = Measure(ConsoleVariant::Win7, scenario, calls) && ok;
  DeleteFileW(scenario.c_str());
  return ok ? 0 : 1;
}
