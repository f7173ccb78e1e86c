// Searches over a captured 1000 x 600 buffer of game-like pixels, in the
// worst case (the template is absent: a full scan), against the floor (one
// pass reading every word) and the reference a user would otherwise reach
// for (OpenCV's matchTemplate). Keep the benchmark names: figures are
// compared over time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/search_fixture.h"
#include "recognition/picture_template.h"
#include "recognition/search.h"
#include "recognition/text_template.h"

#if LUMO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using lumo_bench::Data;
using lumo_bench::Fixture;
using lumo_bench::kHeight;
using lumo_bench::kInkRef;
using lumo_bench::kScanOrder;
using lumo_bench::kWidth;
using lumo::PixelBuffer;

void BM_FindPicture_Miss_1000x600(benchmark::State& state) {
  const Fixture& f = Data();
  for (auto _ : state) {
    lumo::MatchPoint m;
    const bool found = lumo::SearchPicture(f.screen, f.picture, f.region, kScanOrder, m);
    benchmark::DoNotOptimize(found);
    if (found) state.SkipWithError("template unexpectedly present");
  }
}
BENCHMARK(BM_FindPicture_Miss_1000x600)->Unit(benchmark::kMicrosecond);

void BM_FindText_Miss_1000x600(benchmark::State& state) {
  const Fixture& f = Data();
  for (auto _ : state) {
    lumo::MatchPoint m;
    const bool found = lumo::SearchText(f.screen, f.text, int32_t(kInkRef), f.region, kScanOrder, m);
    benchmark::DoNotOptimize(found);
    if (found) state.SkipWithError("text unexpectedly present");
  }
}
BENCHMARK(BM_FindText_Miss_1000x600)->Unit(benchmark::kMicrosecond);

void BM_FindText_AnyColour_Miss_1000x600(benchmark::State& state) {
  const Fixture& f = Data();
  for (auto _ : state) {
    lumo::MatchPoint m;
    const bool found =
        lumo::SearchText(f.screen, f.text, lumo::kAnyInkColour, f.region, kScanOrder, m);
    benchmark::DoNotOptimize(found);
    if (found) state.SkipWithError("text unexpectedly present");
  }
}
BENCHMARK(BM_FindText_AnyColour_Miss_1000x600)->Unit(benchmark::kMicrosecond);

void BM_MemoryPass_1000x600(benchmark::State& state) {
  const Fixture& f = Data();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint32_t w : f.screen.pixels) sum += w;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MemoryPass_1000x600)->Unit(benchmark::kMicrosecond);

#if LUMO_BENCH_OPENCV
cv::Mat AsBgr(const PixelBuffer& b) {
  cv::Mat m(b.height, b.width, CV_8UC3);
  for (int32_t y = 0; y < b.height; ++y)
    for (int32_t x = 0; x < b.width; ++x) {
      const uint32_t p = b.at(x, y);
      m.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16));
    }
  return m;
}

void BM_OpenCV_MatchTemplate_1000x600(benchmark::State& state) {
  const Fixture& f = Data();
  const cv::Mat screen = AsBgr(f.screen);
  const cv::Mat tpl = AsBgr(lumo::CopyBox(f.picture.pixels, lumo::ImageBox{1, 1, 53, 25}));
  cv::Mat result;
  for (auto _ : state) {
    cv::matchTemplate(screen, tpl, result, cv::TM_SQDIFF);
    double least = 0;
    cv::Point where;
    cv::minMaxLoc(result, &least, nullptr, &where, nullptr);
    benchmark::DoNotOptimize(least);
  }
}
BENCHMARK(BM_OpenCV_MatchTemplate_1000x600)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
