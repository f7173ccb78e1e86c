#include "tests/support/scene_targets.h"

#include <gtest/gtest.h>

#include <memory>

#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "recognition/catalogue_win32.h"
#include "routines/game_win32.h"
#include "tests/support/scenario_files.h"
#include "tests/support/standin_process.h"

namespace lumo_test {
namespace {

// Moves the tour to its next scene; no scenario uses F24.
constexpr int kNextSceneKey = VK_F24;

bool Find(lumo::WindowGame& game, lumo::ConsoleVariant variant, const SceneTarget& target,
          lumo::MatchPoint& p) {
  const lumo::SearchRegion window{1, 1, 1000, 600};
  switch (target.search) {
    case Search::kText:
      return game.FindText(target.name, target.ink, window, target.order, p, nullptr) ==
             lumo::SearchOutcome::kFound;
    case Search::kOneCaptureText: {
      std::unique_ptr<lumo::GameCapture> capture;
      if (variant == lumo::ConsoleVariant::Win7) {
        capture = game.CaptureWhole();
        if (!capture) return false;
      }
      return game.FindText(target.name, target.ink, window, target.order, p, capture.get()) ==
             lumo::SearchOutcome::kFound;
    }
    case Search::kPicture:
      return game.FindPicture(target.name, window, target.order, p) == lumo::SearchOutcome::kFound;
    case Search::kRenderedText:
      return game.FindRenderedText(lumo::RenderedText{target.name, 12, false, 0}, target.ink,
                                   window, target.order, p) == lumo::SearchOutcome::kFound;
  }
  return false;
}

}  // namespace

std::string TargetKey(const SceneTarget& target) { return target.scene + " / " + target.name; }

std::map<std::string, lumo::MatchPoint> FindSceneTargets(lumo::ConsoleVariant variant,
                                                         const std::string& scenario,
                                                         const std::vector<SceneTarget>& targets) {
  std::map<std::string, lumo::MatchPoint> found;
  const std::map<std::string, std::string> drawings = SceneDrawings(scenario);

  // The scenes asked for, in the order of first use, each leading to the
  // next on F24: one window shows them all, so each is rendered at once
  // instead of paying a new window's first render.
  std::vector<std::string> tour;
  for (const SceneTarget& t : targets) {
    if (drawings.count(t.scene) == 0) {
      ADD_FAILURE() << "the scenario has no scene " << t.scene;
      continue;
    }
    bool listed = false;
    for (const std::string& s : tour) listed = listed || s == t.scene;
    if (!listed) tour.push_back(t.scene);
  }
  if (tour.empty()) return found;
  std::string tourScenario;
  for (size_t i = 0; i < tour.size(); ++i) {
    tourScenario += "scene " + tour[i] + "\n" + drawings.at(tour[i]);
    if (i + 1 < tour.size())
      tourScenario += "key " + std::to_string(kNextSceneKey) + " " + tour[i + 1] + "\n";
  }

  StandInOptions options;
  options.inProcess = true;
  options.win7Console = variant == lumo::ConsoleVariant::Win7;
  options.scenario = tourScenario;
  StandIn standIn;
  if (!standIn.Start(options)) {
    ADD_FAILURE() << "the stand-in did not show the scenes";
    return found;
  }
  const lumo::TemplateSet templates = lumo::BuildTemplateSet(variant);
  const lumo::InputDevice& device =
      variant == lumo::ConsoleVariant::Win7 ? lumo::win7InputDevice : lumo::xpInputDevice;
  lumo::GameWindowRecord record;
  record.window.store(standIn.game());
  record.SetBox(lumo::GetWindowBox(standIn.game()));
  lumo::WindowGame game(variant, templates, device, record);

  for (size_t i = 0; i < tour.size(); ++i) {
    if (i > 0) {
      PostMessageW(standIn.game(), WM_KEYDOWN, kNextSceneKey, 0);
      if (!standIn.WaitForScene(tour[i])) {
        ADD_FAILURE() << "the stand-in did not move on to scene " << tour[i];
        break;
      }
    }
    for (const SceneTarget& t : targets) {
      if (t.scene != tour[i] || found.count(TargetKey(t))) continue;
      lumo::MatchPoint p;
      if (Find(game, variant, t, p))
        found[TargetKey(t)] = p;
      else
        ADD_FAILURE() << t.name << " is not found on scene " << t.scene;
    }
  }
  standIn.Stop();
  return found;
}

}  // namespace lumo_test
