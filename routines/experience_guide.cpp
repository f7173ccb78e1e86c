#include "routines/experience_guide.h"

namespace lumo {

GuideOpening OpenExperienceGuide(RoutineContext& context) {
  StepCall call(context, CallCapture::kPerSearch);
  MatchPoint p;
  const bool entry = context.game.Variant() == ConsoleVariant::Win7
                         ? call.Picture("pic_exp_button", p)
                         : call.Text("txt_how_to_get_exp", kAnyInkColour, p);
  if (entry) {
    context.game.Click(p);
    return GuideOpening::kOpened;
  }
  if (call.Picture("pic_guide_icon_a", p) || call.Picture("pic_guide_icon_b", p)) {
    context.game.Click(p);
    return GuideOpening::kIconClicked;
  }
  return GuideOpening::kAbsent;
}

}  // namespace lumo
