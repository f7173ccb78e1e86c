// Cost of one step call through the game seam under Wine: the building
// task's step for a building that is not on screen, on the stand-in's city
// (1000 x 600). On the XP console that is two searches with a capture each;
// on the WIN7+ console one capture of the whole window and two searches in
// it. Prints the median and quartiles per console.
//
//   step_call_bench.exe [calls]          default 200
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/thread_runtime.h"
#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "recognition/catalogue_win32.h"
#include "routines/build_upgrade.h"
#include "routines/game_win32.h"
#include "routines/speaker_win32.h"
#include "standin/standin_window_win32.h"

using namespace lumo;

namespace {

// The console as the step sees it: no log kept (and, in FixedOptions,
// nothing ticked).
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
  WindowGame game(variant, templates,
                  variant == ConsoleVariant::Win7 ? win7InputDevice : xpInputDevice, record);
  QuietConsole console;
  ThreadRuntime runtime;
  SystemSpeaker speaker;
  FixedOptions nothingTicked;
  RoutineContext context{game, console, nothingTicked, runtime, speaker};
  BuildTask build(context);

  // The first render of a newly shown window is slow under Wine; not counted.
  build.build_upgrade(6);
  std::vector<double> times;
  for (int i = 0; i < calls; ++i) {
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    build.build_upgrade(6);
    QueryPerformanceCounter(&b);
    times.push_back(Milliseconds(a, b));
  }
  standin::StopStandInThread(standIn);
  std::sort(times.begin(), times.end());
  auto at = [&](double q) { return times[size_t(q * double(times.size() - 1))]; };
  std::printf("%-6s step call (building step 6, not found): median %.2f ms, quartiles %.2f-%.2f, "
              "min %.2f, max %.2f (%d calls)\n",
              variant == ConsoleVariant::Win7 ? "WIN7+" : "XP", at(0.5), at(0.25), at(0.75),
              times.front(), times.back(), calls);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  const std::wstring scenario = L"" LUMO_CITY_SCENARIO;
  bool ok = Measure(ConsoleVariant::XP, scenario, calls);
  ok = Measure(ConsoleVariant::Win7, scenario, calls) && ok;
  return ok ? 0 : 1;
}
