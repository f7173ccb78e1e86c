#include "gamewindow/host_choice.h"

#include <cstdio>

#include "platform/window_match.h"

namespace lumo {

HostChoice ChooseHostWindow(const std::vector<HostWindowSeen>& hosts,
                            const std::string& titleFilter) {
  HostChoice choice;
  int firstFree = -1;
  bool admitted = false;
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (!TitleMatches(hosts[i].title, titleFilter, true)) continue;
    admitted = true;
    if (hosts[i].claim == HostClaim::Ours) {
      choice.outcome = HostChoiceOutcome::Chosen;
      choice.index = static_cast<int>(i);
      return choice;
    }
    if (hosts[i].claim == HostClaim::Free && firstFree < 0) firstFree = static_cast<int>(i);
  }
  if (firstFree >= 0) {
    choice.outcome = HostChoiceOutcome::Chosen;
    choice.index = firstFree;
  } else {
    choice.outcome = admitted ? HostChoiceOutcome::AllClaimed : HostChoiceOutcome::NoHost;
  }
  return choice;
}

std::string HostClaimName(uint32_t handle) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(handle));
  return std::string("Local\\LumoOriel.Game.") + hex;
}

std::string BoundHostMessage(const std::string& title) { return "]已绑定游戏窗口：" + title; }

const char* const kAllHostsClaimedLine = "]所有游戏窗口都已有辅助在运行";

bool AllClaimedNotice::ShouldLog(HostChoiceOutcome outcome) {
  if (outcome != HostChoiceOutcome::AllClaimed) {
    logged_.store(false, std::memory_order_relaxed);
    return false;
  }
  return !logged_.exchange(true, std::memory_order_relaxed);
}

}  // namespace lumo
