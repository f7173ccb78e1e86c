// The definition of every control of both console variants: kind,
// page, position, caption, default and grouping, as a table both the
// window and the tests read.
#pragma once

#include <string>
#include <vector>

#include "platform/console_variant.h"

namespace lumo {

// The variant's normal title (shown while no game window search runs).
std::string ConsoleTitle(ConsoleVariant variant);

constexpr int kConsoleLeft = 50, kConsoleTop = 50, kConsoleWidth = 502, kConsoleHeight = 275;

enum class ControlKind { CheckBox, Radio, Button, Label, Edit, Combo, GroupBox, ListBox, Tab };

// Page 0 is the window itself; 1 to 6 are the tab pages in order.
enum ConsolePage { kWindowLevel = 0, kPageDaily, kPageTech, kPageSkills, kPageEvents, kPageRun,
                   kPageLog };
constexpr int kPageCount = 6;
extern const char* const kPageCaptions[kPageCount];

struct ControlRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ControlDef {
  const char* name;
  ControlKind kind;
  int page;
  ControlRect xp;
  ControlRect win7;
  const char* text;      // caption, edit text or label text
  const char* win7Text;  // where the WIN7+ caption differs, else null
  bool checked;
  const char* group;     // the group box holding it, else null; its position is relative to it
  const char* items;     // combo items separated by '|', else null
};

const std::vector<ControlDef>& ConsoleControls();
const ControlDef* FindControlDef(const std::string& name);

// Position in the console window's client area for the variant: group box
// members are offset by their box. Tab pages share the window's origin (the
// tab control sits at 0, 0).
ControlRect PlacedRect(const ControlDef& control, ConsoleVariant variant);
std::string ControlText(const ControlDef& control, ConsoleVariant variant);
std::vector<std::string> ComboItems(const ControlDef& control);
// The WIN7+ console keeps the multiplayer arena row, which it never uses,
// hidden: at its place beyond the page it would cover the note label.
bool HiddenOnVariant(const ControlDef& control, ConsoleVariant variant);

}  // namespace lumo
