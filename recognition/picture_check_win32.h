// The picture check run: reads the picture, builds the console's templates
// with the player's own ones from the templates folder, searches the picture
// for each the way the routines search the game window, and writes
// <picture>.check.txt and <picture>.check.png beside it. No window is
// shown and no message box comes up, whatever happens.
#pragma once

#include <string>

#include "recognition/picture_check.h"

namespace lumo {

// Runs the check; `systemVariant` is the console this system would open,
// used when the arguments name none. Returns kCheckDone, or kCheckFailed
// (with the reason in <picture>.check.txt when a picture was named) for bad
// arguments or a picture that cannot be read.
int RunPictureCheck(const CheckArguments& arguments, ConsoleVariant systemVariant);

}  // namespace lumo
