// Which host browser window this assistant plays. Players run several
// accounts at once, one browser window and one assistant each: every
// assistant claims the host window it plays, and the others pass it by.
// This is the portable choice among the host windows seen in one attempt.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

// Who holds a host window's claim.
enum class HostClaim { Free, Ours, Others };

struct HostWindowSeen {
  std::string title;  // UTF-8
  HostClaim claim = HostClaim::Free;
};

enum class HostChoiceOutcome {
  Chosen,      // index names the host to play
  NoHost,      // no host window, or none whose title holds the filter
  AllClaimed,  // every host window the filter admits is played by another assistant
};

struct HostChoice {
  HostChoiceOutcome outcome = HostChoiceOutcome::NoHost;
  int index = -1;
};

// The host windows in the order the desktop lists them (topmost first) and
// the title filter (empty: any title). A host this process already claimed
// comes first, so that a search after the game restarted finds the same
// account again; otherwise the first free one. A title matches when it holds
// the filter, ignoring letter case.
HostChoice ChooseHostWindow(const std::vector<HostWindowSeen>& hosts,
                            const std::string& titleFilter);

// The name of a host window's claim, a kernel object in the session's
// namespace: "Local\LumoOriel.Game." followed by the handle in hex. Window
// handles carry 32 significant bits in 32-bit and 64-bit programs alike.
std::string HostClaimName(uint32_t handle);

// The clock-line message of a successful discovery.
std::string BoundHostMessage(const std::string& title);
extern const char* const kAllHostsClaimedLine;  // "]所有游戏窗口都已有辅助在运行"

// Says the all-claimed line once until the outcome changes. Attempt threads
// overlap, so it is safe from several threads at once.
class AllClaimedNotice {
 public:
  // True when this outcome is the first all-claimed one since another outcome.
  bool ShouldLog(HostChoiceOutcome outcome);

 private:
  std::atomic<bool> logged_{false};
};

}  // namespace lumo
