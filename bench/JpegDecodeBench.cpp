// Decode time and peak memory of jpeg::Decode, at the captcha's size and at the largest it takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "jpeg/Jpeg.h"

namespace {

// Gradient plus pixel noise: noise defeats the entropy coder the way a captcha's speckle does.
jpeg::Picture Noisy(int width, int height) {
  jpeg::Picture picture{width, height, {}};
  picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = 2463534242u;
  for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const int pixel = static_cast<int>(i / 3);
    const int base = (pixel % width) * 200 / width + (pixel / width) * 55 / height;
    picture.rgb[i] = static_cast<std::uint8_t>(base ^ (state & 0x3F));
  }
  return picture;
}

// A field of /proc/self/status in kB ("VmHWM:" is the peak resident size).
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, field.size(), field) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

// Lowers VmHWM to the current resident size, so each benchmark reports its own peak.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_JpegDecode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::string bytes = jpeg::Encode(Noisy(width, height), 90);
  ResetPeak();
  const long startKb = StatusKb("VmRSS:");
  for (auto _ : state) {
    jpeg::Picture picture = jpeg::Decode(bytes);
    benchmark::DoNotOptimize(picture.rgb.data());
  }
  const long peakKb = StatusKb("VmHWM:");
  state.counters["jpeg_KB"] = bytes.size() / 1024.0;
  state.counters["peak_RSS_MB"] = peakKb / 1024.0;
  state.counters["peak_above_start_MB"] = (peakKb - startKb) / 1024.0;
  state.SetItemsProcessed(state.iterations() * width * height);  // pixels per second
}

BENCHMARK(BM_JpegDecode)
    ->Args({204, 54})
    ->Args({2048, 2048})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
