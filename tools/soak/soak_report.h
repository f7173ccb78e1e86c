// The soak's printed table: one line per sample, and the summary of a run.
#pragma once

#include <string>
#include <vector>

#include "tools/soak/soak_verdict.h"

namespace lumo_soak {

std::string TableHeader();
// A sample's line: its time, laps, log lines and every figure.
std::string TableLine(const Sample& sample, size_t logLines);

// A lap's memory: the committed private memory and RssAnon at the lap's
// last sample and their highest in the lap, samples [from, to).
std::string LapMemoryLine(const std::string& lap, const std::vector<Sample>& samples, size_t from,
                          size_t to);

// The summary table: each figure at the start, after the first lap, at the
// end and at its highest, with its verdict, and a note on how they were read.
std::vector<std::string> SummaryLines(const Summary& summary, unsigned intervalS);

}  // namespace lumo_soak
