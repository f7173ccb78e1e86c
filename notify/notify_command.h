// `--notify-test [--config <file>]`: one test notice through every configured
// channel, the results in "notify-test.txt" beside the configuration, exit
// code 0 when every channel sent it, 2 otherwise.
#pragma once

#include <string>
#include <vector>

namespace lumo {

constexpr int kNotifyTestSent = 0;
constexpr int kNotifyTestFailed = 2;

struct NotifyTestArguments {
  std::string config;  // UTF-8; empty: notify.ini beside the executable
};

// False when the arguments are not the notification test's.
bool ParseNotifyTestArguments(const std::vector<std::string>& words, NotifyTestArguments& out);

}  // namespace lumo
