// The input device's message plans: which messages, with which parameters,
// key states and pauses, each operation produces.
#include "input/input_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace lumo {
namespace {

// One line per step: "keys 1=81 144=81", "post 0201 1 12c000a", "post 020a ... x3", "pause 16".
std::vector<std::string> Describe(const InputPlan& plan) {
  std::vector<std::string> lines;
  for (const InputStep& step : plan) {
    char line[64];
    switch (step.kind) {
      case InputStep::Kind::kInstallKeyState: {
        std::string keys = "keys";
        for (size_t k = 0; k < step.keyState.size(); ++k) {
          if (step.keyState[k]) {
            std::snprintf(line, sizeof line, " %zu=%x", k, step.keyState[k]);
            keys += line;
          }
        }
        lines.push_back(keys);
        break;
      }
      case InputStep::Kind::kPost:
        std::snprintf(line, sizeof line, "post %04x %llx %llx", step.message,
                      static_cast<unsigned long long>(step.wParam),
                      static_cast<unsigned long long>(step.lParam));
        lines.push_back(step.repeat == 1 ? std::string(line)
                                         : line + std::string(" x") + std::to_string(step.repeat));
        break;
      case InputStep::Kind::kPause:
        lines.push_back("pause " + std::to_string(step.pauseMs));
        break;
    }
  }
  return lines;
}

void ExpectPlan(const InputPlan& plan, const std::vector<std::string>& expected,
                const std::string& name) {
  std::vector<std::string> actual = Describe(plan);
  for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    std::string a = i < actual.size() ? actual[i] : "(none)";
    std::string e = i < expected.size() ? expected[i] : "(none)";
    EXPECT_EQ(a, e) << name << ", step " << i;
  }
}

TEST(MouseParameters, ClickAt10_300PostsDownThenUpWithTheSameLParam) {
  ExpectPlan(PlanMouse(MouseOperation::kClick, {10, 300}, 0, kDefaultDelayMs),
             {"keys 1=81 144=81", "post 0201 1 12c000a", "pause 16",  //
              "keys 144=81", "post 0202 0 12c000a", "pause 16"},
             "click");
}

TEST(MouseParameters, LParamKeepsEachCoordinateInItsOwnWord) {
  struct Case {
    int32_t x, y;
    MessageParam lParam;
  } cases[] = {
      {0, 0, 0x00000000},     {10, 300, 0x012C000A},  {1599, 999, 0x03E7063F},
      {-3, 300, 0x012CFFFD},  // a negative x must not wipe out y
      {20, -1, 0xFFFF0014},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MouseLParam(c.x, c.y), c.lParam) << c.x << ", " << c.y;
  }
}

TEST(MouseParameters, StateStepMarksButtonsModifiersAndNumLock) {
  struct Case {
    uint32_t buttons;
    ModifierKeys modifiers;
    MessageParam wParam;
    const char* keys;
  } cases[] = {
      {0, 0, 0, "keys 144=81"},
      {kLeftButton, 0, 1, "keys 1=81 144=81"},
      {kRightButton, 0, 2, "keys 2=81 144=81"},
      {kMiddleButton, 0, 16, "keys 4=81 144=81"},
      {0, kAlt, 0, "keys 18=81 144=81 164=81 165=81"},
      {0, kCtrl, 8, "keys 17=81 144=81 162=81 163=81"},
      {0, kShift, 4, "keys 16=81 144=81 160=81 161=81"},
      {kLeftButton | kRightButton | kMiddleButton, kAlt | kCtrl | kShift, 31,
       "keys 1=81 2=81 4=81 16=81 17=81 18=81 144=81 160=81 161=81 162=81 163=81 164=81 165=81"},
  };
  for (const Case& c : cases) {
    KeyStateTable table;
    table.fill(0x55);  // whatever was there before is cleared
    InputStep step;
    step.kind = InputStep::Kind::kInstallKeyState;
    EXPECT_EQ(MouseState(c.buttons, c.modifiers, table), c.wParam)
        << c.buttons << "/" << c.modifiers;
    step.keyState = table;
    EXPECT_EQ(Describe({step})[0], c.keys) << c.buttons << "/" << c.modifiers;
  }
}

TEST(MouseParameters, EveryButtonOperationFollowsItsSequence) {
  // Ctrl held throughout (flag 8) and a mouse delay of 30, so that fixed
  // pauses and the delay cannot be mistaken for each other.
  const char* const kHeld = "keys 1=81 17=81 144=81 162=81 163=81";
  const char* const kNone = "keys 17=81 144=81 162=81 163=81";
  struct Row {
    uint32_t message;
    bool held;  // the left button held after the message
    int pause;
  };
  struct Case {
    const char* name;
    MouseOperation operation;
    std::vector<Row> rows;
  } cases[] = {
      {"left_down", MouseOperation::kLeftDown, {{0x201, 1, 30}}},
      {"left_up", MouseOperation::kLeftUp, {{0x202, 0, 30}}},
      {"click", MouseOperation::kClick, {{0x201, 1, 30}, {0x202, 0, 30}}},
      {"double_click",
       MouseOperation::kDoubleClick,
       {{0x201, 1, 1}, {0x202, 0, 30}, {0x203, 1, 1}, {0x202, 0, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const Row& row : c.rows) {
      char post[64];
      std::snprintf(post, sizeof post, "post %04x %x 640032", row.message, row.held ? 9u : 8u);
      expected.push_back(row.held ? kHeld : kNone);
      expected.push_back(post);
      expected.push_back("pause " + std::to_string(row.pause));
    }
    ExpectPlan(PlanMouse(c.operation, {50, 100}, kCtrl, 30), expected, c.name);
  }
}

TEST(MouseParameters, MouseMoveSplitsItsStateIntoButtonsAndModifiers) {
  struct Case {
    uint32_t state;
    const char* keys;
    const char* post;
  } cases[] = {
      {8, "keys 1=81 144=81", "post 0200 1 c80064"},  // left held
      {4, "keys 144=81", "post 0200 0 c80064"},       // Shift cannot be expressed
      {16, "keys 2=81 144=81", "post 0200 2 c80064"},
      {1, "keys 18=81 144=81 164=81 165=81", "post 0200 0 c80064"},
      {2 | 16, "keys 2=81 17=81 144=81 162=81 163=81", "post 0200 a c80064"},
  };
  for (const Case& c : cases) {
    ExpectPlan(PlanMouseMove({100, 200}, c.state, 25), {c.keys, c.post, "pause 25"},
               "state " + std::to_string(c.state));
  }
}

TEST(KeyParameters, KeyLParamBits) {
  struct Case {
    uint32_t scan;
    ModifierKeys modifiers;
    bool up;
    MessageParam lParam;
  } cases[] = {
      {0x1E, 0, false, 0x001E0001},  {0x1E, 0, true, 0xC01E0001},
      {0xD0, 0, false, 0x01500001},  {0xD0, 0, true, 0xC1500001},  // extended
      {0x01, kAlt, false, 0x20010001}, {0x01, kAlt, true, 0xE0010001},
      {0x01, kAlt | kCtrl, false, 0x00010001},  // only Alt alone sets the context bit
      {0x01, kAlt | kShift, true, 0xC0010001},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyLParam(c.scan, c.modifiers, c.up), c.lParam)
        << std::hex << c.scan << " " << c.modifiers << " " << c.up;
  }
}

TEST(KeyParameters, KeyPressPostsInstallsAndReleases) {
  struct Case {
    const char* name;
    TranslatedKey key;
    ModifierKeys modifiers;
    std::vector<std::string> plan;
  } cases[] = {
      {"press Down", {40, 0xD0}, 0,
       {"keys 40=80", "post 0100 28 1500001", "pause 20",  //
        "keys", "post 0101 28 c1500001", "pause 20", "keys"}},
      {"press Esc with Alt", {27, 0x01}, kAlt,
       {"keys 18=80 27=80 164=80 165=80", "post 0104 1b 20010001", "pause 20",
        "keys 18=80 164=80 165=80", "post 0105 1b e0010001", "pause 20", "keys"}},
      {"press Esc with Alt and Ctrl", {27, 0x01}, kAlt | kCtrl,
       {"keys 17=80 18=80 27=80 162=80 163=80 164=80 165=80", "post 0100 1b 10001", "pause 20",
        "keys 17=80 18=80 162=80 163=80 164=80 165=80", "post 0101 1b c0010001", "pause 20",
        "keys"}},
      // The key is itself a modifier key: it goes up while the modifier stays.
      {"press right Shift with Shift", {16, 0x36}, kShift,
       {"keys 16=80 160=80 161=80", "post 0100 10 360001", "pause 20",  //
        "keys 160=80 161=80", "post 0101 10 c0360001", "pause 20", "keys"}},
  };
  for (const Case& c : cases) {
    ExpectPlan(PlanKeyPress(c.key, c.modifiers, 20), c.plan, c.name);
  }
}

TEST(DeviceDelays, BelowOneMillisecondMeansTheDefault) {
  struct Case {
    int32_t given, kept;
  } cases[] = {{0, 16}, {-5, 16}, {INT32_MIN, 16}, {1, 1}, {40, 40}};
  for (const Case& c : cases) EXPECT_EQ(NormalizedDelay(c.given), c.kept) << c.given;
}

TEST(DeviceDelays, PauseLengthUsesMillisecondsOnlyWhenAsked) {
  EXPECT_EQ(PauseLength(16, 1), 16);
  EXPECT_EQ(PauseLength(0, 0), 2);
  EXPECT_EQ(PauseLength(500, 0), 2);
  EXPECT_EQ(PauseLength(500, 2), 2);
}

}  // namespace
}  // namespace lumo
