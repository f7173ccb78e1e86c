// Scenario files of the game stand-in: scenes of filled areas, texts and
// images, and the clicks, keys and delays that lead from scene to scene.
// The format is described in standin/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace standin {

// Colours are Windows colour values 0x00BBGGRR, as the game data gives them.
using ColourRef = uint32_t;

struct Fill {
  int x = 0, y = 0, width = 0, height = 0;
  ColourRef colour = 0;
};

struct Text {
  int x = 0, y = 0;    // where the text is drawn (top-left of its cell)
  int height = 12;     // character height in pixels
  bool bold = false;
  int spacing = 0;     // extra pixels between characters
  ColourRef colour = 0;
  std::string utf8;    // the text itself
};

struct Image {
  int x = 0, y = 0;
  std::string path;    // as written, relative to the scenario file
};

// A picture template of the catalogue, or a text template that a console
// takes from an image, drawn from the image the assistant carries.
struct CatalogueImage {
  int x = 0, y = 0;
  std::string name;    // the template's catalogue name
  bool win7 = false;   // the WIN7+ console's image where it has its own
};

struct Element {
  int line = 0;        // line in the scenario file, for error messages
  std::variant<Fill, Text, Image, CatalogueImage> item;
};

struct ClickTransition {
  int x = 0, y = 0, width = 0, height = 0;
  std::string target;
  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

struct KeyTransition {
  int virtualKey = 0;
  std::string target;
};

struct TimedTransition {
  int milliseconds = 0;
  std::string target;
};

struct Scene {
  std::string name;
  std::vector<Element> elements;          // drawn in file order
  std::vector<ClickTransition> clicks;    // first matching rectangle wins
  std::vector<KeyTransition> keys;
  std::vector<TimedTransition> timers;    // at most one
};

struct Scenario {
  std::vector<Scene> scenes;              // the first is shown at start
  // Index of the scene with this name, or -1.
  int Find(const std::string& name) const;
};

struct ParseResult {
  bool ok = false;
  Scenario scenario;
  std::string error;   // "<file>:<line>: <what is wrong>" when !ok
};

// Parses the text of a scenario file; fileName only serves error messages.
// With win7Console every `template` line draws the WIN7+ console's form, as
// if it said `template win7`, and a colour written for the XP console's
// drawing of an image text is accepted and not used: one scenario serves
// both consoles.
ParseResult ParseScenario(const std::string& text, const std::string& fileName,
                          bool win7Console = false);

}  // namespace standin
