// Lets GoogleTest name a search outcome in its failure messages.
#pragma once

#include <ostream>

#include "recognition/search_outcome.h"

namespace lumo {

inline void PrintTo(SearchOutcome outcome, std::ostream* out) {
  *out << SearchOutcomeName(outcome);
}

}  // namespace lumo
