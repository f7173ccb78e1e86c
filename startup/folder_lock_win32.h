// The folder's lock on Windows: a named mutex created at start-up and held
// for the process's life; the system ends it with the process, even a
// killed one.
#pragma once

namespace lumo {

// Takes the lock of the executable's folder. False when another process
// holds it (another assistant runs from this folder); true when taken, and
// also when the system cannot make one, so that a player is never locked out.
bool HoldFolderLock();

}  // namespace lumo
