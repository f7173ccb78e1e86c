#include "routine_fixture.h"

#include "engine/task_chain.h"
#include "routines/arena.h"
#include "routines/boss.h"
#include "routines/bounty_hall.h"
#include "routines/farm.h"
#include "routines/field_hunt.h"
#include "routines/friends_daily.h"
#include "routines/gold_mine.h"
#include "routines/maze.h"
#include "routines/multi_arena.h"
#include "routines/recruitment.h"
#include "routines/tech_queue.h"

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

void ResetProcessState() {
  for (const lumo::TaskRow& row : lumo::TaskChain()) row.step->store(0);
  lumo::side_step = 0;
  for (auto& count : lumo::tech_count) count = 0;
  lumo::arena_fail_tick = 0;
  lumo::arena_cooldown_tick = 0;
  lumo::recruit_tick = 0;
  lumo::friends_tick = 0;
  for (auto& ticks : lumo::leg_tick) ticks = 0;
  lumo::mine_miss = 0;
  lumo::gold_close_tick = 0;
  for (auto* counter : {&lumo::sweep_tick, &lumo::row_index, &lumo::row_press, &lumo::approach_tries,
                        &lumo::approach_miss, &lumo::attack_miss, &lumo::kill_count,
                        &lumo::battle_tick, &lumo::close_tick})
    *counter = 0;
  lumo::boss_step = 0;
  lumo::inspire_count = 0;
  lumo::multi_arena_step = 0;
  lumo::room_tick = 0;
  lumo::leave_tick = 0;
  lumo::ready_point = lumo::MatchPoint{};
  for (auto* counter : {&lumo::hall_miss, &lumo::pick_tick, &lumo::astro_tick, &lumo::scan_miss,
                        &lumo::smith_tick, &lumo::farm_wait_tick, &lumo::sow_tick,
                        &lumo::sweep_setup_tick, &lumo::maze_close_tick})
    *counter = 0;
}

RoutineFixture::RoutineFixture(lumo::ConsoleVariant variant)
    : runtime(std::make_unique<lumo::VirtualRuntime>()),
      console(*runtime),
      game(*runtime, variant),
      speaker(*runtime),
      context{game, console, *runtime, speaker},
      engine(console, *runtime, services) {
  ResetProcessState();
  console.onTick = [this](lumo::ConsoleTimer t) { engine.OnTimerTick(t); };
  lumo::PlugRoutines(engine, context);
}

RoutineFixture::~RoutineFixture() {
  // Unwind every sleeping thread while what it refers to still exists.
  runtime.reset();
}

void RoutineFixture::Call(const std::function<void(lumo::RoutineContext&)>& routine) {
  bool done = false;
  runtime->StartThread([&] {
    routine(context);
    done = true;
  });
  for (int i = 0; i < 1000 && !done; ++i) runtime->RunFor(100);
  ASSERT_TRUE(done) << "the routine did not return within 100 s of virtual time";
}

bool RoutineFixture::AdvanceUntil(const std::function<bool()>& done, int64_t maxMs) {
  for (int64_t waited = 0; waited < maxMs && !done(); waited += 100) runtime->RunFor(100);
  return done();
}

std::vector<int32_t> RoutineFixture::PlayTask(int task, int maxCalls) {
  const lumo::TaskRow& row = lumo::TaskChain()[static_cast<size_t>(task)];
  std::vector<int32_t> steps;
  for (int i = 0; i < maxCalls; ++i) {
    const int32_t step = row.step->load();
    if (step == row.end) break;
    const lumo::StepRoutine* routine = engine.routines().Find(task, step);
    if (routine == nullptr) break;
    steps.push_back(step);
    Call([routine](lumo::RoutineContext&) { (*routine)(); });
  }
  return steps;
}

void RoutineFixture::StartRun(const std::vector<std::string>& checkBoxes) {
  for (const lumo::TaskRow& row : lumo::TaskChain()) console.SetChecked(row.checkBox, false);
  for (const std::string& box : checkBoxes) console.SetChecked(box, true);
  console.SetChecked(lumo::kRememberCheckBox, false);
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
