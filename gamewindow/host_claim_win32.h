// The claim on the host window this assistant plays: a named mutex per host
// window in the session's namespace (gamewindow/host_choice.h names it),
// created by this process and held while it plays that window. The system
// ends it with the process, even a killed one, so a window never stays
// claimed by an assistant that is gone (a window property would).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gamewindow/host_choice.h"

namespace lumo {

// The host browser windows on the desktop, topmost first.
std::vector<HWND> ListHostWindows();

// The window's title, UTF-8.
std::string WindowTitle(HWND window);

// Who holds the host window's claim: this process, another one or nobody.
HostClaim ClaimStateOf(HWND host);

// Claims the host window for this process and ends the claim it held on
// another one. False, claiming nothing, when another process holds it.
bool ClaimHostWindow(HWND host, const std::string& title);

// The host window this process holds the claim of, and its title when
// claimed; null and empty before the first claim.
HWND ClaimedHostWindow();
std::string ClaimedHostTitle();

// The text a host window's title must hold to be played (empty: any), as the
// player wrote it in the settings file; set when the console is created,
// before its first search.
void SetHostTitleFilter(const std::string& filter);
std::string HostTitleFilter();

}  // namespace lumo
