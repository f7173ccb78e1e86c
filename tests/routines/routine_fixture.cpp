#include "routine_fixture.h"

namespace lumo_test {

void CountingSpeaker::Beep(uint32_t hertz, uint32_t milliseconds) {
  const int64_t now = runtime_.NowMs();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tones_.push_back(Tone{now, hertz, milliseconds});
  }
  runtime_.Sleep(milliseconds);  // Beep returns when the tone has ended
}

std::vector<CountingSpeaker::Tone> CountingSpeaker::Tones() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tones_;
}

RoutineFixture::RoutineFixture(lumo::ConsoleVariant variant)
    : runtime(std::make_unique<lumo::VirtualRuntime>()),
      console(*runtime),
      options(console.options()),
      game(*runtime, variant),
      speaker(*runtime),
      context{game, console, options, *runtime, speaker},
      engine(console, options, *runtime, services) {
  console.onTick = [this](lumo::ConsoleTimer t) { engine.OnTimerTick(t); };
  ResetRoutines();
}

void RoutineFixture::ResetRoutines() {
  routines = std::make_unique<lumo::Routines>(context, run);
  const std::vector<std::string> problems = lumo::PlugRoutines(engine, *routines);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

RoutineFixture::~RoutineFixture() {
  // Unwind every sleeping thread while what it refers to still exists.
  runtime.reset();
}

void RoutineFixture::Call(const std::function<void(lumo::RoutineContext&)>& routine) {
  Call([&] { routine(context); });
}

void RoutineFixture::Call(const std::function<void()>& routine) {
  bool done = false;
  runtime->StartThread([&] {
    routine();
    done = true;
  });
  for (int i = 0; i < 1000 && !done; ++i) runtime->RunFor(100);
  ASSERT_TRUE(done) << "the routine did not return within 100 s of virtual time";
}

bool RoutineFixture::AdvanceUntil(const std::function<bool()>& done, int64_t maxMs) {
  for (int64_t waited = 0; waited < maxMs && !done(); waited += 100) runtime->RunFor(100);
  return done();
}

std::vector<int32_t> RoutineFixture::PlayTask(lumo::Task& task, int maxCalls) {
  std::vector<int32_t> steps;
  for (int i = 0; i < maxCalls; ++i) {
    const int32_t step = task.step.load();
    if (step == task.row().end) break;
    const lumo::StepRoutine* routine = task.Routine(step);
    if (routine == nullptr) break;
    steps.push_back(step);
    Call([routine] { (*routine)(); });
  }
  return steps;
}

void RoutineFixture::StartRun(const std::vector<std::string>& checkBoxes) {
  for (const lumo::TaskEntry& task : lumo::TaskTable()) console.SetChecked(task.checkBox, false);
  for (const std::string& box : checkBoxes) console.SetChecked(box, true);
  console.SetChecked("选择框21", false);  // 是否记忆配置
  engine.start_stop();
}

std::vector<std::string> RoutineFixture::Messages() {
  std::vector<std::string> out;
  for (const std::string& line : console.LineTexts()) {
    const size_t end = line.find(']');
    out.push_back(line[0] == '[' && end != std::string::npos ? line.substr(end) : line);
  }
  return out;
}

}  // namespace lumo_test
