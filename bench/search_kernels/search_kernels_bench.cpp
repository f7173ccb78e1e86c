// The three full-scan searches of the recognition benchmark (template absent
// from a 1000 x 600 game-like buffer), once with each set of search loops
// this processor runs: the plain loops and, where present, the SSE2 ones.
// Needs no benchmark library, so the 32-bit release's compiler builds it and
// it runs where the release runs (scripts/test.sh win32 runs it in the
// emulated 32-bit machine).
//
//   search_kernels_bench [--seconds S]    time per search (default 2 s)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/search_fixture.h"
#include "recognition/search_kernels.h"

namespace {

namespace k = lumo::kernels;
using Clock = std::chrono::steady_clock;

// Microseconds per call: the median of batches filling about `seconds`.
double MicrosecondsPerCall(const std::function<bool()>& search, double seconds) {
  if (search()) {
    std::fprintf(stderr, "the template was found in a buffer without it\n");
    std::exit(1);
  }
  int perBatch = 1;
  for (;;) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < perBatch; ++i) search();
    if (Clock::now() - start > std::chrono::milliseconds(20) || perBatch > (1 << 20)) break;
    perBatch *= 2;
  }
  std::vector<double> batches;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  while (Clock::now() < end || batches.size() < 5) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < perBatch; ++i) search();
    batches.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      perBatch);
  }
  std::sort(batches.begin(), batches.end());
  return batches[batches.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: search_kernels_bench [--seconds S]\n");
      return 2;
    }
  }
  const lumo_bench::Fixture& f = lumo_bench::Data();
  std::vector<const k::KernelSet*> sets = {&k::PlainKernels()};
  if (k::ProcessorHasSse2() && k::Sse2Kernels() != nullptr) sets.push_back(k::Sse2Kernels());
  std::printf("processor has SSE2: %s; the searches use the %s loops\n",
              k::ProcessorHasSse2() ? "yes" : "no", k::ActiveKernels().name);
  std::printf("%-38s %12s %12s\n", "search (absent, 1000 x 600)", "plain (us)",
              sets.size() > 1 ? "sse2 (us)" : "");

  struct Row {
    const char* name;
    std::function<bool()> search;
  };
  const Row rows[] = {
      {"FindPicture_Miss",
       [&] {
         lumo::MatchPoint m;
         return lumo::SearchPicture(f.screen, f.picture, f.region, lumo_bench::kScanOrder, m);
       }},
      {"FindText_Miss",
       [&] {
         lumo::MatchPoint m;
         return lumo::SearchText(f.screen, f.text, int32_t(lumo_bench::kInkRef), f.region,
                                 lumo_bench::kScanOrder, m);
       }},
      {"FindText_AnyColour_Miss",
       [&] {
         lumo::MatchPoint m;
         return lumo::SearchText(f.screen, f.text, lumo::kAnyInkColour, f.region,
                                 lumo_bench::kScanOrder, m);
       }},
  };
  for (const Row& row : rows) {
    std::printf("%-38s", row.name);
    for (const k::KernelSet* set : sets) {
      k::UseKernelsForMeasurement(*set);
      std::printf(" %12.1f", MicrosecondsPerCall(row.search, seconds));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  return 0;
}
