// The picture check: `LumoOriel.exe --check <picture> [--console xp|win7]`
// searches a saved picture of the game (a give-up snapshot, PNG, or a 24-bit
// BMP) for every template of a console and writes what it found beside the
// picture, so that a player sees which template no longer matches the game.
// This file holds the portable parts: the arguments, the BMP reading and the
// report's lines; recognition/picture_check_win32.h runs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_variant.h"
#include "recognition/pixel_buffer.h"

namespace lumo {

// Exit codes of a check run.
constexpr int kCheckDone = 0;
constexpr int kCheckFailed = 2;  // bad arguments or a picture that cannot be read

struct CheckArguments {
  std::string picture;  // UTF-8 path, as given
  bool consoleGiven = false;
  ConsoleVariant variant = ConsoleVariant::XP;
  std::string error;  // UTF-8; empty when the arguments are good
};

// Whether the program's arguments (without its name) ask for a check; the
// arguments are then read into `check`, with `error` set when they are
// malformed (no picture, an unknown console, an unknown word).
bool ParseCheckArguments(const std::vector<std::string>& words, CheckArguments& check);

// Reads a 24-bit uncompressed BMP file into 0x00RRGGBB words, top row
// first, unmasked. False with the reason otherwise.
bool DecodeBmp24(std::vector<uint8_t> file, PixelBuffer& picture, std::string& reason);

// Whether the bytes start like a PNG file.
bool LooksLikePng(const std::vector<uint8_t>& file);

// One template's answer.
struct CheckFinding {
  std::string name;
  bool found = false;
  MatchPoint point;  // where the routines would act, when found
  std::string rule;  // how it was searched (colours, mask, custom file)
};

// "name<TAB>找到<TAB>(x,y)<TAB>rule" or "name<TAB>未找到<TAB>-<TAB>rule".
std::string CheckLine(const CheckFinding& finding);

// "(x,y)".
std::string PointText(MatchPoint point);

}  // namespace lumo
