// The game's experience guide ("如何获得经验"), through which the farm and
// the underground maze are reached.
#pragma once

#include "routines/routine_context.h"

namespace lumo {

enum class GuideOpening {
  kOpened,       // the guide's entry was clicked: its pages come next
  kIconClicked,  // only the guide's icon was there: clicked, the entry follows
  kAbsent,       // neither is on the screen
};

// One call's look for the guide: its entry (the WIN7+ console knows it by
// its button, the XP console by its text) or else its icon, clicked.
GuideOpening OpenExperienceGuide(RoutineContext& context);

}  // namespace lumo
