#include "tools/soak/soak_report.h"

#include <algorithm>
#include <cstdio>

namespace lumo_soak {

namespace {

// Right-aligned in `width` characters, then a blank.
std::string Column(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : std::string(width - text.size(), ' ') + text + " ";
}

size_t FigureWidth(const FigureRule& rule) {
  return std::max<size_t>(std::string(rule.name).size(), 8);
}

}  // namespace

std::string TableHeader() {
  std::string header = Column("time s", 7) + Column("laps", 4) + Column("lines", 6);
  for (const FigureRule& rule : FigureRules()) header += Column(rule.name, FigureWidth(rule));
  return header;
}

std::string TableLine(const Sample& sample, size_t logLines) {
  char time[16];
  std::snprintf(time, sizeof time, "%.0f", sample.seconds);
  std::string line = Column(time, 7) + Column(std::to_string(sample.laps), 4) +
                     Column(std::to_string(logLines), 6);
  for (const FigureRule& rule : FigureRules())
    line += Column(Shown(sample.figures.*rule.field, rule.unit), FigureWidth(rule));
  return line;
}

std::string LapMemoryLine(const std::string& lap, const std::vector<Sample>& samples, size_t from,
                          size_t to) {
  constexpr int64_t kMB = int64_t(1) << 20, kKbAsMB = 1024;
  const Levels committed = LevelsOver(samples, from, to, &Figures::committedBytes);
  const Levels rssAnon = LevelsOver(samples, from, to, &Figures::rssAnonKb);
  return "memory: " + lap + ": committed MB " + Shown(committed.last, kMB) + " at its end, " +
         Shown(committed.peak, kMB) + " at most; RssAnon MB " + Shown(rssAnon.last, kKbAsMB) +
         " at its end, " + Shown(rssAnon.peak, kKbAsMB) + " at most";
}

std::vector<std::string> SummaryLines(const Summary& summary, unsigned intervalS) {
  std::vector<std::string> lines;
  lines.push_back(Column("figure", 15) + Column("start", 9) + Column("first lap", 10) +
                  Column("end", 9) + Column("peak", 9) + " verdict");
  for (const SummaryRow& row : summary.rows) {
    lines.push_back(Column(row.name, 15) + Column(Shown(row.start, row.unit), 9) +
                    Column(Shown(row.afterFirstLap, row.unit), 10) +
                    Column(Shown(row.end, row.unit), 9) + Column(Shown(row.peak, row.unit), 9) +
                    " " + row.verdict);
  }
  char note[512];
  std::snprintf(note, sizeof note,
                "(start: before the start button; first lap and end: the level of the first and "
                "the last %zu samples, %zu s, after the first lap; for the counts, of the first "
                "and the last %zu samples taken with the usual %lld threads; peak: the highest "
                "reading of the run)",
                summary.window, summary.window * intervalS, summary.countWindow,
                (long long)summary.usualThreads);
  lines.push_back(note);
  return lines;
}

}  // namespace lumo_soak
