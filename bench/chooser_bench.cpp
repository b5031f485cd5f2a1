// The chooser's picture ("2 choose"), built as it is on every key typed into a pitch field: for
// the sample request, and for the largest request the host can send (99 picked points over about
// ten metres, with thousands of lines and circles behind) with overlapping circles at pitch 1, at
// a pitch whose walk the generator draws plain (its cap of repeats), and at a pitch just under
// that cap. The request is read once per run, as the chooser reads it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dialog/chooser_preview.h"
#include "dialog/description.h"
#include "exchange/JwwGaibu.h"
#include "generator/segment_limit.h"

namespace {

std::unique_ptr<TJGdata> LargeRequest() {
  auto request = std::make_unique<TJGdata>();
  for (int k = 1; k <= 99; ++k) {
    request->IPoints[k].flg = true;
    request->IPoints[k].x = (k - 1) * 100.0;
    request->IPoints[k].y = (k % 2) * 30.0;
  }
  for (int k = 0; k < 5000; ++k) request->A_Line(k * 2.0, -50, k * 2.0 + 40, 80);
  for (int k = 0; k < 1000; ++k) request->A_Circle(k * 10.0, 15, 5 + k % 7);
  return request;
}

std::unique_ptr<TJGdata> SampleRequest() {
  auto request = std::make_unique<TJGdata>();
  request->OpenTempFile(SPECLINE_SAMPLES u"/request.txt");
  return request;
}

void Picture(benchmark::State& state, const std::unique_ptr<TJGdata>& request, PresetRowInput row) {
  const ChooserRequest chooser = BuildChooserRequest(*request, kMaxSegments);
  size_t vertices = 0;
  for (auto _ : state) {
    const dialog::PreviewPicture picture =
        BuildChooserPicture(chooser, &row, dialog::kPreviewWidth, dialog::kPreviewHeight);
    vertices = 0;
    for (const auto* group : {&picture.guide, &picture.lines}) {
      for (const auto& line : *group) vertices += line.size();
    }
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}

BENCHMARK_CAPTURE(Picture, SampleWave, SampleRequest(), PresetRowInput{9, u"10", u"5"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Picture, LargeOverlappingCirclesPitch1, LargeRequest(),
                  PresetRowInput{14, u"1", u"5"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Picture, LargeAtTheGeneratorsCap, LargeRequest(),
                  PresetRowInput{14, u"0.05", u"5"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Picture, LargeJustUnderTheCap, LargeRequest(), PresetRowInput{14, u"0.1", u"5"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Picture, LargeCoarseDiamonds, LargeRequest(), PresetRowInput{12, u"40", u"20"})
    ->Unit(benchmark::kMillisecond);
// Repeats large enough to draw: the generator runs along all 98 segments.
BENCHMARK_CAPTURE(Picture, LargeDrawnOverlappingCircles, LargeRequest(),
                  PresetRowInput{14, u"100", u"60"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
