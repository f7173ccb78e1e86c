#include "scripted_game.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "recognition/catalogue.h"
#include "recognition/pixel_buffer.h"
#include "recognition/search.h"

namespace lumo_test {

using lumo::GameCapture;
using lumo::KeyCode;
using lumo::SearchRegion;

ScriptedScreen& ScriptedScreen::Text(const std::string& n, int32_t colour, int32_t x, int32_t y) {
  items.push_back(ScriptedItem{n, colour, x, y});
  return *this;
}

ScriptedScreen& ScriptedScreen::Picture(const std::string& n, int32_t x, int32_t y) {
  items.push_back(ScriptedItem{n, -1, x, y});
  return *this;
}

ScriptedScreen& ScriptedScreen::OnClick(int32_t x, int32_t y, int32_t width, int32_t height,
                                        const std::string& screen) {
  clicks.push_back(ClickTo{x, y, width, height, screen});
  return *this;
}

ScriptedScreen& ScriptedScreen::OnKey(KeyCode key, const std::string& screen) {
  keys[key] = screen;
  return *this;
}

// The items of the screen at the moment of the capture.
struct ScriptedGame::Snapshot final : GameCapture {
  std::vector<ScriptedItem> items;
};

ScriptedGame::ScriptedGame(lumo::Runtime& runtime, lumo::ConsoleVariant variant,
                           lumo::WindowBox box)
    : runtime_(runtime), variant_(variant), box_(box) {}

ScriptedScreen& ScriptedGame::AddScreen(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  screens_.push_back(std::make_unique<ScriptedScreen>());
  screens_.back()->name = name;
  if (current_.empty()) current_ = name;
  return *screens_.back();
}

void ScriptedGame::Show(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_ = name;
}

std::string ScriptedGame::Current() {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

void ScriptedGame::Break(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  broken_.insert(name);
}

void ScriptedGame::SetWindowGone(bool gone) {
  std::lock_guard<std::mutex> lock(mutex_);
  gone_ = gone;
}

ScriptedScreen* ScriptedGame::CurrentScreen() {
  for (auto& screen : screens_)
    if (screen->name == current_) return screen.get();
  return nullptr;
}

std::vector<GameAction> ScriptedGame::Actions() {
  std::lock_guard<std::mutex> lock(mutex_);
  return actions_;
}

std::vector<MatchPoint> ScriptedGame::Clicks() {
  std::vector<MatchPoint> clicks;
  for (const GameAction& a : Actions())
    if (a.kind == GameAction::kClick || a.kind == GameAction::kDoubleClick) clicks.push_back(a.point);
  return clicks;
}

std::vector<KeyCode> ScriptedGame::Keys() {
  std::vector<KeyCode> keys;
  for (const GameAction& a : Actions())
    if (a.kind == GameAction::kKey) keys.push_back(a.key);
  return keys;
}

int ScriptedGame::Searches() {
  std::lock_guard<std::mutex> lock(mutex_);
  return searches_;
}

int ScriptedGame::Captures() {
  std::lock_guard<std::mutex> lock(mutex_);
  return captures_;
}

void ScriptedGame::ClearActions() {
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.clear();
}

bool ScriptedGame::Search(const std::vector<ScriptedItem>& items, const std::string& name,
                          bool picture, int32_t inkColour, const SearchRegion& region,
                          int32_t scanOrder, MatchPoint& match) {
  match = MatchPoint();
  ++searches_;
  if (gone_ || broken_.count(name) != 0) return false;
  if (picture && (scanOrder < 1 || scanOrder > 6)) return false;
  if (!picture && (scanOrder < 1 || scanOrder > 6)) scanOrder = 1;

  const bool whole = region.width == 0 || region.height == 0;
  std::vector<const ScriptedItem*> found;
  for (const ScriptedItem& item : items) {
    if (item.name != name) continue;
    if (!picture && inkColour != lumo::kAnyInkColour &&
        lumo::ColourToPixel(static_cast<uint32_t>(item.colour)) !=
            lumo::ColourToPixel(static_cast<uint32_t>(inkColour))) {
      continue;
    }
    if (!whole && (item.x < region.x || item.y < region.y ||
                   item.x >= int64_t(region.x) + region.width ||
                   item.y >= int64_t(region.y) + region.height)) {
      continue;
    }
    found.push_back(&item);
  }
  if (found.empty()) return false;

  auto before = [scanOrder](const ScriptedItem* a, const ScriptedItem* b) {
    switch (scanOrder) {
      case 1: return a->y != b->y ? a->y < b->y : a->x < b->x;
      case 2: return a->y != b->y ? a->y > b->y : a->x < b->x;
      case 3: return a->x != b->x ? a->x < b->x : a->y < b->y;
      case 4: return a->x != b->x ? a->x > b->x : a->y < b->y;
      default: return false;
    }
  };
  const ScriptedItem* best = *std::min_element(found.begin(), found.end(), before);
  match = MatchPoint{best->x, best->y};
  return true;
}

namespace {

// A search for a template the console does not build is a mistake in the
// routine under test: it fails the running test (and finds what the screen
// shows, as before).
void ExpectBuilt(const std::string& name, bool picture, lumo::ConsoleVariant variant) {
  const char* console = variant == lumo::ConsoleVariant::XP ? "XP" : "WIN7+";
  if (picture) {
    const lumo::PictureEntry* entry = lumo::FindPictureEntry(name);
    if (!entry || !lumo::VariantHasPicture(*entry, variant)) {
      ADD_FAILURE() << "the " << console << " console builds no picture \"" << name << "\"";
    }
  } else {
    const lumo::TextEntry* entry = lumo::FindTextEntry(name);
    if (!entry || !lumo::VariantHasText(*entry, variant)) {
      ADD_FAILURE() << "the " << console << " console builds no text \"" << name << "\"";
    }
  }
}

}  // namespace

namespace {

lumo::SearchOutcome Outcome(bool found) {
  return found ? lumo::SearchOutcome::kFound : lumo::SearchOutcome::kNotFound;
}

}  // namespace

lumo::SearchOutcome ScriptedGame::FindText(const std::string& name, int32_t inkColour,
                                           const SearchRegion& region, int32_t scanOrder,
                                           MatchPoint& match, const GameCapture* capture) {
  ExpectBuilt(name, false, variant_);
  std::lock_guard<std::mutex> lock(mutex_);
  if (capture != nullptr) {
    const auto* snapshot = dynamic_cast<const Snapshot*>(capture);
    if (snapshot == nullptr) return lumo::SearchOutcome::kCaptureRefused;
    return Outcome(Search(snapshot->items, name, false, inkColour, region, scanOrder, match));
  }
  ScriptedScreen* screen = CurrentScreen();
  if (screen == nullptr) return lumo::SearchOutcome::kWindowGone;
  return Outcome(Search(screen->items, name, false, inkColour, region, scanOrder, match));
}

lumo::SearchOutcome ScriptedGame::FindPicture(const std::string& name, const SearchRegion& region,
                                              int32_t scanOrder, MatchPoint& match) {
  ExpectBuilt(name, true, variant_);
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedScreen* screen = CurrentScreen();
  if (screen == nullptr) return lumo::SearchOutcome::kWindowGone;
  return Outcome(Search(screen->items, name, true, lumo::kAnyInkColour, region, scanOrder, match));
}

lumo::SearchOutcome ScriptedGame::FindRenderedText(const lumo::RenderedText& text,
                                                   int32_t inkColour, const SearchRegion& region,
                                                   int32_t scanOrder, MatchPoint& match) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedScreen* screen = CurrentScreen();
  // Nothing can be drawn for an empty text, so its template never matches.
  if (screen == nullptr || text.text.empty()) {
    match = MatchPoint();
    return screen == nullptr ? lumo::SearchOutcome::kWindowGone : lumo::SearchOutcome::kNoTemplate;
  }
  return Outcome(Search(screen->items, text.text, false, inkColour, region, scanOrder, match));
}

std::unique_ptr<GameCapture> ScriptedGame::CaptureWhole() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++captures_;
  if (gone_) return nullptr;
  auto snapshot = std::make_unique<Snapshot>();
  if (ScriptedScreen* screen = CurrentScreen()) snapshot->items = screen->items;
  return snapshot;
}

void ScriptedGame::Move(const std::string& screen) { current_ = screen; }

void ScriptedGame::Act(GameAction action) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (gone_ && action.kind != GameAction::kPause && action.kind != GameAction::kSleep) return;
  action.ms = runtime_.NowMs();
  action.screen = current_;
  actions_.push_back(action);
  ScriptedScreen* screen = CurrentScreen();
  if (screen == nullptr) return;
  if (action.kind == GameAction::kClick || action.kind == GameAction::kDoubleClick ||
      action.kind == GameAction::kLeftUp) {
    for (const auto& to : screen->clicks) {
      if (action.point.x >= to.x && action.point.y >= to.y && action.point.x < to.x + to.width &&
          action.point.y < to.y + to.height) {
        Move(to.screen);
        return;
      }
    }
  } else if (action.kind == GameAction::kKey) {
    auto to = screen->keys.find(action.key);
    if (to != screen->keys.end()) Move(to->second);
  }
}

namespace {

GameAction Action(GameAction::Kind kind, MatchPoint point = MatchPoint()) {
  GameAction a;
  a.kind = kind;
  a.point = point;
  return a;
}

}  // namespace

void ScriptedGame::Click(MatchPoint point) { Act(Action(GameAction::kClick, point)); }
void ScriptedGame::DoubleClick(MatchPoint point) { Act(Action(GameAction::kDoubleClick, point)); }
void ScriptedGame::LeftDown(MatchPoint point) { Act(Action(GameAction::kLeftDown, point)); }
void ScriptedGame::LeftUp(MatchPoint point) { Act(Action(GameAction::kLeftUp, point)); }

void ScriptedGame::MouseMove(MatchPoint point, uint32_t state) {
  GameAction a = Action(GameAction::kMouseMove, point);
  a.state = state;
  Act(a);
}

void ScriptedGame::KeyPress(KeyCode key) {
  GameAction a = Action(GameAction::kKey);
  a.key = key;
  Act(a);
}

void ScriptedGame::SendText(const std::string& text) {
  GameAction a = Action(GameAction::kText);
  a.text = text;
  Act(a);
}

void ScriptedGame::ActivateWindow() { Act(Action(GameAction::kActivate)); }

void ScriptedGame::Pause(int32_t milliseconds) {
  GameAction a = Action(GameAction::kPause);
  a.duration = milliseconds;
  Act(a);
  if (milliseconds > 0) runtime_.Sleep(static_cast<unsigned>(milliseconds));
}

void ScriptedGame::Sleep(int32_t milliseconds) {
  GameAction a = Action(GameAction::kSleep);
  a.duration = milliseconds;
  Act(a);
  if (milliseconds > 0) runtime_.Sleep(static_cast<unsigned>(milliseconds));
}

lumo::WindowBox ScriptedGame::Box() {
  std::lock_guard<std::mutex> lock(mutex_);
  return box_;
}

lumo::ScreenSize ScriptedGame::Screen() { return screen; }

}  // namespace lumo_test
