// The notification test of the command line, run before any window opens.
#pragma once

#include "notify/notify_command.h"

namespace lumo {

// Sends, writes notify-test.txt beside the configuration and returns the exit code.
int RunNotifyTest(const NotifyTestArguments& arguments);

}  // namespace lumo
