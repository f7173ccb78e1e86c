#include "scripted_world.h"

#include "routines/field_map.h"
#include "routines/routine_context.h"

namespace lumo_test {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0x400FF;      // monster names
constexpr int32_t kOrange = 0x2EA9D7;  // "矿场"
constexpr int32_t kYellow = lumo::kMapYellow;
constexpr lumo::KeyCode kKeyL = 76;

// A click within 10 pixels of (x, y) leads to `to`.
ScriptedScreen& Near(ScriptedScreen& screen, int32_t x, int32_t y, const std::string& to) {
  return screen.OnClick(x - 10, y - 10, 20, 20, to);
}

// The five buildings in the order the building task visits them, where
// their labels show on the city map, and the panel each label opens.
struct Building {
  const char* label;
  int32_t x, y;
  const char* panel;
};
constexpr Building kBuildings[] = {
    {"txt_interior_hall", 120, 420, "interior-hall-panel"},
    {"txt_barracks", 220, 420, "barracks-panel"},
    {"txt_warehouse", 320, 420, "warehouse-panel"},
    {"txt_dwelling", 420, 420, "dwelling-panel"},
    {"txt_seminary", 520, 420, "seminary-panel"},
};

void AddCity(ScriptedGame& game) {
  ScriptedScreen& city = game.AddScreen("city");
  // Building upgrade: the queue waits, and every building's label is in view.
  city.Text("txt_build_queue_waiting", lumo::kNoticeGreen, 500, 100);
  for (const Building& b : kBuildings)
    Near(city.Text(b.label, kWhite, b.x, b.y), b.x, b.y, b.panel);
  // Tax, technology, arena, recruitment, friends.
  Near(city.Text("txt_can_levy", lumo::kNoticeGreen, 300, 200), 300, 200, "levy");
  Near(city.Text("txt_tech_queue_waiting", lumo::kNoticeGreen, 600, 80), 600, 80, "research");
  Near(city.Text("txt_can_challenge", lumo::kNoticeGreen, 450, 120), 450, 120, "colosseum");
  Near(city.Text("txt_recruit_entry", kWhite, 700, 500), 700, 500, "recruit");
  Near(city.Picture("pic_friend_button", 50, 560), 50, 560, "friends");
  // The bounty hall on the map; the experience guide (farm and maze); the
  // way out to the field map (gold mine and monster hunt).
  Near(city.Text("txt_bounty_hall", kWhite, 400, 300), 400, 300, "hall");
  Near(city.Text("txt_how_to_get_exp", kWhite, 900, 50), 900, 50, "guide-1");
  Near(city.Picture("pic_maze_edge_a", 60, 80), 60, 80, "map");
}

// Each building's panel: its upgrade button goes nowhere, Esc closes it.
void AddBuildingPanels(ScriptedGame& game) {
  for (const Building& b : kBuildings)
    game.AddScreen(b.panel).Text("txt_time_required", kWhite, 400, 300).OnKey(lumo::kEsc, "city");
}

void AddTaxTechnologyArena(ScriptedGame& game) {
  game.AddScreen("levy").Text("txt_time_required", kWhite, 400, 150).OnKey(lumo::kEsc, "city");
  // The technology of queue line 1, with its upgrade button below it.
  game.AddScreen("research")
      .Text("兵种生命", kWhite, 200, 150)
      .Text("txt_time_required", kWhite, 800, 560)
      .OnKey(lumo::kEsc, "city");
  // The drag on the title ends in a click at (380, 247), which opens the
  // queue; its fifth call finds the cooldown notice, and the title is gone
  // so the watchdog never finds the screen still open.
  Near(game.AddScreen("colosseum").Text("txt_colosseum_title", kWhite, 300, 50), 380, 247,
       "arena-queue");
  game.AddScreen("arena-queue")
      .Picture("pic_colosseum_token_icon", 200, 300)
      .Picture("pic_colosseum_side_strip", 800, 300)
      .Text("txt_queue_cooldown", kWhite, 500, 400)
      .OnKey(lumo::kEsc, "city");
}

void AddRecruitmentFriends(ScriptedGame& game) {
  // 招募 asks for 确定, which goes back to 招募; the replenishment dialog's
  // button (title + (276, 17)) closes it all.
  Near(game.AddScreen("recruit").Text("txt_recruit_button", kWhite, 400, 450), 400, 450, "confirm");
  ScriptedScreen& confirm = game.AddScreen("confirm");
  Near(confirm.Text("txt_ok_button", kWhite, 500, 350), 500, 350, "recruit");
  Near(confirm.Text("txt_replenish_troops_title", kWhite, 300, 200), 576, 217, "city");

  game.AddScreen("friends").Text("txt_accept_all", kWhite, 600, 450).OnKey(lumo::kEsc, "tasks");
  ScriptedScreen& tasks = game.AddScreen("tasks").Text("txt_task_title", kWhite, 400, 80);
  Near(tasks.Text("txt_hand_in_char", lumo::kHandInGreen, 850, 200), 850, 200, "tasks-done");
  game.AddScreen("tasks-done").Text("txt_task_title", kWhite, 400, 80).OnKey(lumo::kEsc, "rewards");
  Near(game.AddScreen("rewards").Picture("pic_beige_tab_a", 300, 150), 300, 150, "city");
}

// One timber mission: accepted, confirmed, found in the list, gathered at the
// mine and handed in; back at the hall no mission is left and the round ends
// by closing the hall (title + (293, 15)).
void AddBounty(ScriptedGame& game) {
  ScriptedScreen& hall = game.AddScreen("hall").Text("txt_bounty_title", kWhite, 300, 50);
  Near(hall.Text("txt_bounty_collect_timber", kWhite, 200, 200), 645, 215, "accepted");
  ScriptedScreen& accepted = game.AddScreen("accepted").Text("txt_bounty_title", kWhite, 300, 50);
  Near(accepted.Text("txt_ok_button", kWhite, 500, 500), 621, 500, "confirmed");
  game.AddScreen("confirmed").Text("txt_bounty_title", kWhite, 300, 50).OnKey(kKeyL, "list");
  ScriptedScreen& list = game.AddScreen("list").Text("txt_timber", kWhite, 150, 150);
  Near(list.Text("txt_mine_site", kOrange, 600, 300), 497, 400, "mine");
  Near(game.AddScreen("mine").Text("txt_timber_pile", kWhite, 450, 200), 450, 295, "gathered");
  Near(game.AddScreen("gathered").Text("txt_hand_in_char", lumo::kHandInGreen, 800, 100), 800, 100,
       "handed");
  Near(game.AddScreen("handed").Text("txt_mine_site", kOrange, 600, 20), 832, 587, "bounty-back");
  Near(game.AddScreen("bounty-back").Text("txt_bounty_hall", kWhite, 400, 300), 400, 300,
       "empty-hall");
  ScriptedScreen& empty = game.AddScreen("empty-hall")
                              .Text("txt_bounty_title", kWhite, 300, 50)
                              .Picture("pic_bounty_small_icon", 100, 100);
  Near(empty, 593, 65, "city");
}

// The guide's pages: the farm's entry on the second, the maze's on the third.
void AddGuide(ScriptedGame& game) {
  Near(game.AddScreen("guide-1").Text("txt_next_page", kWhite, 600, 500), 600, 500, "guide-2");
  ScriptedScreen& second = game.AddScreen("guide-2").Text("txt_farm_entry", kWhite, 300, 200);
  Near(second.Text("txt_go_now", kWhite, 700, 200), 700, 200, "farm");
  Near(second.Text("txt_next_page", kWhite, 600, 500), 600, 500, "guide-3");
  ScriptedScreen& third = game.AddScreen("guide-3").Text("txt_maze_entry", kWhite, 300, 250);
  Near(third.Text("txt_go_now", kWhite, 700, 250), 700, 250, "abandon");
}

// A ready plot harvested (light crystal and crop), the play arrow, one strip
// sown with 种钱, and the farm closed.
void AddFarm(ScriptedGame& game) {
  ScriptedScreen& farm = game.AddScreen("farm").Picture("pic_farm_empty_plot", 500, 400);
  Near(farm.Picture("pic_farm_plot_b", 300, 300), 300, 300, "plot");
  ScriptedScreen& plot = game.AddScreen("plot").Picture("pic_farm_light_crystal_ready", 350, 250);
  Near(plot.Picture("pic_farm_crop_ready_a", 320, 280), 320, 280, "harvested");
  Near(game.AddScreen("harvested").Picture("pic_farm_play_arrow", 800, 100), 738, 170,
       "farm-field");
  ScriptedScreen& field = game.AddScreen("farm-field")
                              .Picture("pic_farm_field_strip", 400, 500)
                              .Picture("pic_seed_money_a", 100, 550)
                              .Picture("pic_seed_money_b", 130, 550);
  Near(field.Picture("pic_farm_soil_patch", 450, 450), 450, 450, "sown");
  ScriptedScreen& sown = game.AddScreen("sown").Picture("pic_seed_money_a", 100, 550);
  Near(sown.Picture("pic_return_button_edge", 20, 20), 20, 20, "city");
}

// The maze's three questions, the sweep dialog (floor field, start button)
// and the running sweep, which Esc leaves.
void AddMaze(ScriptedGame& game) {
  Near(game.AddScreen("abandon").Text("txt_confirm_abandon", kWhite, 500, 300), 500, 356,
       "maze-reset");
  Near(game.AddScreen("maze-reset").Picture("pic_maze_reset_panel", 400, 300), 400, 300,
       "maze-key");
  Near(game.AddScreen("maze-key").Picture("pic_check_mark", 450, 350), 450, 350, "maze");
  Near(game.AddScreen("maze").Text("txt_maze_title", kWhite, 100, 50), 242, 433, "maze-sweep");
  Near(game.AddScreen("maze-sweep").Text("txt_maze_sweep_title", kWhite, 300, 150), 427, 339,
       "sweeping");
  game.AddScreen("sweeping").Picture("pic_speed_up_button", 500, 500).OnKey(lumo::kEsc, "city");
}

// The field map, shared by the gold mine and the hunt. The gold mine sees a
// mine at once, attacks it, finds it full on its next look and goes home
// with Q. The hunt's first sweep drag (either way) brings a monster into
// view; it walks up to it, attacks, waits out the battle and sweeps a map
// with nothing left on it until the return timer sends it home.
void AddFieldMap(ScriptedGame& game) {
  ScriptedScreen& map = game.AddScreen("map").Picture("pic_hero_button_b", 950, 560);
  Near(map.Text("txt_gold_mine", kYellow, 400, 250), 400, 250, "mine-panel");
  Near(map, 100, 371, "hunt-monster");  // end of a leftward sweep drag
  Near(map, 795, 271, "hunt-monster");  // end of a rightward one
  // The mine's panel opens beside its name, which stays in view.
  ScriptedScreen& panel = game.AddScreen("mine-panel").Text("txt_gold_mine", kYellow, 400, 250);
  Near(panel.Text("txt_attack_wide", kWhite, 450, 300), 450, 300, "map-after");
  ScriptedScreen& after = game.AddScreen("map-after").Picture("pic_hero_button_b", 950, 560);
  Near(after.Text("txt_gold_mine", kYellow, 400, 250), 400, 250, "mine-full")
      .OnKey(lumo::kKeyQ, "recall");
  game.AddScreen("mine-full")
      .Text("txt_gold_mine", kYellow, 400, 250)
      .Picture("pic_gold_mine_grid_icon", 600, 300)
      .OnKey(lumo::kKeyQ, "recall");

  ScriptedScreen& monster = game.AddScreen("hunt-monster").Picture("pic_hero_button_b", 950, 560);
  Near(monster.Text("txt_possessive_char", kRed, 300, 200), 314, 295, "hunt-marked");
  ScriptedScreen& marked = game.AddScreen("hunt-marked")
                               .Text("txt_possessive_char", kRed, 300, 200)
                               .Picture("pic_monster_marker", 320, 250);
  Near(marked.Text("txt_attack", kWhite, 330, 330), 330, 330, "battle");
  Near(game.AddScreen("battle").Picture("pic_field_left_arrow", 40, 300), 40, 300, "hunt-calm");
  game.AddScreen("hunt-calm").Picture("pic_hero_button_b", 950, 560).OnKey(lumo::kKeyQ, "recall");

  // "您是否" returning to the city; its button is at (-23, 53) from the text.
  Near(game.AddScreen("recall").Text("txt_confirm_do_you", kWhite, 500, 300), 477, 353, "city");
}

}  // namespace

void AddWholeWorld(ScriptedGame& game) {
  AddCity(game);
  AddBuildingPanels(game);
  AddTaxTechnologyArena(game);
  AddRecruitmentFriends(game);
  AddBounty(game);
  AddGuide(game);
  AddFarm(game);
  AddMaze(game);
  AddFieldMap(game);
}

void ChooseWorldOptions(lumo::ConsoleModel& console) {
  // Technology line 1: 兵种生命, more times than a day has laps.
  console.SetComboIndex("组合框2", 1);
  console.SetText("编辑框11", "1000");
  console.SetComboIndex("组合框7", 0);  // 回城时间 15分钟
  console.SetComboIndex("组合框8", 0);  // 种钱
  console.SetChecked("单选框13", false);  // missions of any colour
  console.SetChecked("单选框14", true);
  console.SetChecked("单选框3", false);  // no chests
  console.SetChecked("单选框4", true);
  // The maze: reset it, use no key, sweep up to floor 12.
  console.SetChecked("选择框33", true);
  console.SetChecked("单选框8", true);
  console.SetChecked("选择框39", true);
  console.SetText("编辑框13", "12");
  // The side cycle presses skill 1; no VIP arrows. The world never shows
  // the idle prompt or a captcha.
  console.SetChecked("选择框25", true);
  console.SetChecked("选择框37", false);
  // No BOSS fight and no multiplayer arena: nothing parks the chain.
  for (const char* box : {"选择框22", "选择框23", "选择框24", "选择框38"})
    console.SetChecked(box, false);
}

std::vector<std::string> WorldLapRoute() {
  std::vector<std::string> route = {"city"};
  for (const Building& b : kBuildings) {
    route.push_back(b.panel);
    route.push_back("city");
  }
  const std::vector<std::string> rest = {
      "levy", "city",
      "research", "city",
      "colosseum", "arena-queue", "city",
      "recruit", "confirm", "recruit", "confirm", "recruit", "confirm", "city",
      "friends", "tasks", "tasks-done", "rewards", "city",
      "hall", "accepted", "confirmed", "list", "mine", "gathered", "handed", "bounty-back",
      "empty-hall", "city",
      "guide-1", "guide-2", "farm", "plot", "harvested", "farm-field", "sown", "city",
      "guide-1", "guide-2", "guide-3", "abandon", "maze-reset", "maze-key", "maze", "maze-sweep",
      "sweeping", "city",
      "map", "mine-panel", "map-after", "mine-full", "recall", "city",
      "map", "hunt-monster", "hunt-marked", "battle", "hunt-calm", "recall",
  };
  route.insert(route.end(), rest.begin(), rest.end());
  return route;
}

}  // namespace lumo_test
