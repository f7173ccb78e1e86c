// The game window's input as lines of text, for both sides of an
// end-to-end comparison: what the stand-in recorded, and what a test
// expects at the points where the console's searches find their targets.
#pragma once

#include <string>
#include <vector>

#include "tests/support/standin_process.h"

namespace lumo_test {

std::string ClickLine(int x, int y);
std::string DoubleClickLine(int x, int y);
std::string LeftDownLine(int x, int y);
std::string HeldMoveLine(int x, int y);
std::string DragLine(int x0, int y0, int x1, int y1);
std::string KeyLine(unsigned virtualKey);
std::string TypedLine(const std::string& text);

// The recorded messages as input lines, all posted: a button down and up
// at one point is a click; a click followed by a double-click message and
// an up at the same point a double click; a button down, one move with the
// left button held (MK_LBUTTON alone) and a release at the move's point at
// least the drags' 200 ms hold later a drag; otherwise a button down alone
// is a left down and a held move is a held move; a key down and up of one
// key is that key; consecutive WM_IME_CHAR characters one typed text.
// Moves without a held button and the characters that posted keys produce
// are dropped; anything else is listed as it came.
std::vector<std::string> InputLines(const std::vector<Recorded>& record);

// Empty when the two lists are equal; otherwise both sides from the first
// line that differs, each expected line followed by its note if it has one.
std::string InputDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& received,
                            const std::vector<std::string>& notes = {});

// Waits until the game window's input, as lines, equals `expected` (the
// last messages of a routine may still be on their way when its log line
// shows) or timeoutMs passes; returns the input as it then stands.
std::vector<std::string> WaitForInput(const StandIn& standIn,
                                      const std::vector<std::string>& expected,
                                      unsigned timeoutMs = 5000);

// The message of a clock line "[h:m]...", from its "]"; the whole line
// marked as not a clock line otherwise.
std::string ClockMessage(const std::string& line);

}  // namespace lumo_test
