// Time to build one console variant's whole template set (every picture from
// its embedded image, every text drawn in the game's font, the WIN7+ image
// texts), as the console does once at its creation. Run under Wine:
//
//   catalogue_bench.exe [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "recognition/catalogue_win32.h"

namespace {

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return double(to.QuadPart - from.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  struct Variant {
    lumo::ConsoleVariant variant;
    const char* name;
  };
  for (const Variant& v : {Variant{lumo::ConsoleVariant::XP, "XP"},
                           Variant{lumo::ConsoleVariant::Win7, "WIN7+"}}) {
    std::vector<double> times;
    size_t templates = 0;
    for (int i = 0; i < rounds; ++i) {
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      lumo::TemplateSet set = lumo::BuildTemplateSet(v.variant);
      QueryPerformanceCounter(&end);
      times.push_back(Milliseconds(start, end));
      templates = set.pictures.size() + set.texts.size();
    }
    // The process's first build also pays for loading the font.
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("%-6s %zu templates: first %.1f ms, then median %.1f ms, min %.1f ms, max %.1f ms "
                "(%d rounds)\n",
                v.name, templates, first, times[times.size() / 2], times.front(), times.back(),
                rounds);
  }
  return 0;
}
