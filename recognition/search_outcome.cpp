#include "recognition/search_outcome.h"

namespace lumo {

const char* SearchOutcomeName(SearchOutcome outcome) {
  switch (outcome) {
    case SearchOutcome::kFound:
      return "found";
    case SearchOutcome::kNotFound:
      return "not found";
    case SearchOutcome::kWindowGone:
      return "window gone";
    case SearchOutcome::kCaptureRefused:
      return "capture refused";
    case SearchOutcome::kNoTemplate:
      return "no template";
  }
  return "unknown";
}

}  // namespace lumo
