// The two console windows: one for systems before version 6.0, one for 6.0
// and later. Exactly one of them exists in a process; each has its own
// controls, game window, input device and template set.
#pragma once

namespace lumo {

enum class ConsoleVariant { XP, Win7 };

}  // namespace lumo
