// What a search of a window came to. Only kFound has a match; every other
// outcome says why there is none.
#pragma once

namespace lumo {

enum class SearchOutcome {
  kFound,           // the template is there
  kNotFound,        // the image was searched to the end without a match
  kWindowGone,      // the handle is no window (any more)
  kCaptureRefused,  // the window gave no image, or its image could not be read
  kNoTemplate,      // the template is missing or was never built
};

// A short name for a log or debug line: "found", "not found", "window gone",
// "capture refused", "no template".
const char* SearchOutcomeName(SearchOutcome outcome);

}  // namespace lumo
