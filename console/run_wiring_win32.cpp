#include "console/run_wiring_win32.h"

#include <atomic>

#include "console/background_mode_win32.h"
#include "console/captcha_alarm_win32.h"
#include "console/console_options.h"
#include "console/notify_wiring_win32.h"
#include "console/report_writer_win32.h"
#include "console/screen_saver_lock_win32.h"
#include "console/snapshot_camera_win32.h"
#include "engine/step_meter_win32.h"
#include "engine/thread_runtime.h"
#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "platform/debug_report_win32.h"
#include "platform/message_box_win32.h"
#include "routines/farm.h"
#include "routines/game_win32.h"
#include "routines/routine_wiring.h"
#include "routines/task_table.h"
#include "routines/speaker_win32.h"

namespace lumo {

namespace {

// The console of the process with its engine. Consoles and engines are never
// freed: threads that nobody joins may still reach them.
struct Wiring {
  ConsoleWindow* console = nullptr;
  TaskEngine* engine = nullptr;
  WNDPROC consoleProc = nullptr;
};
Wiring wiring;
std::atomic<TaskEngine*> currentEngine{nullptr};

// The farm task's box, whose click shows a hint.
const char* FarmCheckBox() {
  static const char* const box = TaskTable().at(static_cast<size_t>(TaskPosition(FarmTask::kRow))).checkBox;
  return box;
}

void Tick(ConsoleTimer timer) {
  if (TaskEngine* engine = currentEngine.load(std::memory_order_relaxed)) engine->OnTimerTick(timer);
}

LRESULT CALLBACK WiredConsoleProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  ConsoleWindow* console = wiring.console;
  if (console && console->window() == window) {
    if (message == WM_COMMAND && HIWORD(w) == BN_CLICKED && l != 0) {
      HWND from = reinterpret_cast<HWND>(l);
      if (from == console->Control(kStartButton)) {
        wiring.engine->start_stop();
      } else if (from == console->Control(kScreenSaverCheckBox)) {
        ToggleScreenSaverBlock(*console, *console);
      } else if (from == console->Control(kBackgroundButton)) {
        EnterBackground(*console);
      } else if (from == console->Control(FarmCheckBox())) {
        // The box has already toggled: the hint comes with the tick only.
        POINT cursor = {};
        GetCursorPos(&cursor);
        BalloonHint hint;
        if (farm_hint(console->IsChecked(FarmCheckBox()), cursor.x, cursor.y, hint))
          console->ShowBalloonTip(hint.text, hint.x, hint.y);
      }
    } else if (message == WM_HOTKEY && w == kBackgroundHotKeyId) {
      ToggleBackground(*console);
    } else if (message == WM_DESTROY) {
      ReleaseBackgroundHotKey(*console);
    } else if (message == WM_CLOSE) {
      ConsoleClosing(GameWindowOf(console->variant()).window.load(std::memory_order_relaxed));
    }
  }
  return CallWindowProcW(wiring.consoleProc, window, message, w, l);
}

}  // namespace

HWND ConsoleRunServices::GameWindow() const {
  return GameWindowOf(console_.variant()).window.load(std::memory_order_relaxed);
}

void ConsoleRunServices::StartGameWindowSearch() {
  lastKnown_.store(GameWindow(), std::memory_order_relaxed);
  StartGameWindowSearchThread(console_.variant(), console_);
}

// The search that the start click itself has just begun clears the stored
// window before finding it again; the window it had is still the game's as
// long as it exists, so the click is not refused for it.
bool ConsoleRunServices::GameWindowKnown() {
  if (HWND game = GameWindow()) {
    lastKnown_.store(game, std::memory_order_relaxed);
    return true;
  }
  HWND last = lastKnown_.load(std::memory_order_relaxed);
  return last != nullptr && IsWindow(last);
}

bool ConsoleRunServices::GameWindowLocked() {
  HWND game = GameWindow();
  return game == nullptr || !IsWindow(game) || !IsWindowEnabled(game);
}

bool ConsoleRunServices::GameWindowGone() {
  HWND game = GameWindow();
  return game != nullptr && !IsWindow(game);
}

void ConsoleRunServices::EnableGameWindow(bool enable) {
  HWND game = GameWindow();
  HWND last = lastKnown_.load(std::memory_order_relaxed);
  if (!game && last && IsWindow(last)) game = last;
  LockGameWindow(game, !enable);
}

void ConsoleRunServices::ShowMessageBox(const std::string& text) {
  ::lumo::ShowMessageBox(text, MB_OK);
}

void ConsoleRunServices::SaveSettings() { ::lumo::SaveSettings(console_.options(), settingsPath_); }

void WireConsole(ConsoleWindow& console, const std::string& settingsPath) {
  static ThreadRuntime runtime;
  auto* services = new ConsoleRunServices(console, settingsPath);
  OptionsModel* options = &console.options();
  wiring.console = &console;
  wiring.engine = new TaskEngine(console, *options, runtime, *services);

  // The routines play the console variant's game window with its templates
  // and input device.
  const ConsoleVariant variant = console.variant();
  auto* game = new WindowGame(variant, console.templates(),
                              variant == ConsoleVariant::Win7 ? win7InputDevice : xpInputDevice,
                              GameWindowOf(variant));
  static SystemSpeaker speaker;
  auto* context = new RoutineContext{*game, console, *options, runtime, speaker};
  // A picture of the game and the log at every give-up.
  auto* camera =
      new WindowSnapshotCamera(GameWindowOf(variant), console.Control("列表框1"), console);
  context->snapshots = new GiveUpSnapshots(*camera, runtime);
  auto* alarm = new CaptchaAlarm(*new ConsoleAlarmSignals(console.window()));
  context->alarm = alarm;
  // The day's journal and its report page.
  auto* journal = new DayJournal(runtime);
  context->journal = journal;
  alarm->SetJournal(journal);
  wiring.engine->SetJournal(journal);
  std::vector<std::string> taskNames;
  for (const TaskEntry& task : TaskTable()) taskNames.push_back(task.name);
  // The player's notifications (notify.ini): the stop notice carries the day's totals.
  auto* notifyNames = new std::vector<std::string>(taskNames);
  WireNotifications(console, *journal, runtime, *notifyNames);
  auto* report = new ReportWriter(*journal, runtime, console, std::move(taskNames));
  auto* routines = new Routines(*context, *wiring.engine);
  // A broken chain is a build's mistake: the start button then shows it
  // instead of running, and the debug output names every problem.
  for (const std::string& problem : PlugRoutines(*wiring.engine, *routines))
    ReportOnce("task chain: " + problem);
  for (const std::string& problem : CheckOptionBindings()) ReportOnce("options: " + problem);
  RunHandlers& handlers = wiring.engine->handlers();
  handlers.run_started = [report, started = handlers.run_started] {
    if (started) started();
    report->RunStarted();
  };
  handlers.run_stopped = [report, &console, journal, notifyNames, stopped = handlers.run_stopped] {
    if (stopped) stopped();
    report->RunStopped();
    console.AppendClockLine(ReportStopMessage(DateKey(runtime.LocalNow())));
    NotifyRunStopped(*journal, runtime, *notifyNames);
  };
  // Only when a test program asks for per-task CPU figures.
  static StepMeter* const meter = StepMeterFromEnvironment();
  wiring.engine->SetStepMeter(meter);
  currentEngine.store(wiring.engine, std::memory_order_relaxed);

  LoadSettings(console.options(), settingsPath);
  RegisterBackgroundHotKey(console);

  SetTimerWork(ConsoleTimer::ReturnToCity, [] { Tick(ConsoleTimer::ReturnToCity); });
  SetTimerWork(ConsoleTimer::BossClock, [] { Tick(ConsoleTimer::BossClock); });
  SetTimerWork(ConsoleTimer::SideDuty, [] { Tick(ConsoleTimer::SideDuty); });

  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(console.window(), GWLP_WNDPROC));
  if (current != WiredConsoleProc) {
    wiring.consoleProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        console.window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WiredConsoleProc)));
  }
}

TaskEngine* CurrentEngine() { return currentEngine.load(std::memory_order_relaxed); }

}  // namespace lumo
