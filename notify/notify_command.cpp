#include "notify/notify_command.h"

namespace lumo {

bool ParseNotifyTestArguments(const std::vector<std::string>& words, NotifyTestArguments& out) {
  if (words.empty() || words[0] != "--notify-test") return false;
  out = NotifyTestArguments();
  for (size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--config" && i + 1 < words.size()) out.config = words[++i];
    else return false;
  }
  return true;
}

}  // namespace lumo
