// Where a console's own searches find things on the scenes of a scenario:
// every scene asked for is shown in turn by one stand-in in this process
// (under Wine only this process can capture it) and searched the way the
// routines search it, so that an end-to-end test can say where the
// assistant must have clicked.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/console_variant.h"
#include "recognition/search.h"

namespace lumo_test {

enum class Search {
  kText,            // FindText on a fresh capture
  kOneCaptureText,  // FindText; on WIN7+ in the one capture of its call
  kPicture,         // FindPicture
  kRenderedText,    // a text drawn at run time, 12 pixels, plain (technology names)
};

struct SceneTarget {
  std::string scene;
  std::string name;  // catalogue name, or the text for kRenderedText
  Search search = Search::kText;
  int32_t ink = lumo::kAnyInkColour;
  int32_t order = lumo::kScanRowsUp;
};

// "scene / name": the key of a target's answer.
std::string TargetKey(const SceneTarget& target);

// The match point of every target, by TargetKey. A scene that cannot be
// shown or a target that is not found is a test failure.
std::map<std::string, lumo::MatchPoint> FindSceneTargets(lumo::ConsoleVariant variant,
                                                         const std::string& scenario,
                                                         const std::vector<SceneTarget>& targets);

}  // namespace lumo_test
