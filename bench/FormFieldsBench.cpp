// Cost of the form field operations on a page shaped like the lookup page: time per call
// (mean, and the median of single calls) and the script round trips each call makes.
// Run under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "FixtureServer.h"
#include "Main.h"
#include "ui/Application.h"
#include "ui/MessagePump.h"
#include "webkit/WebBrowser.h"

namespace {

const char* const kLookupPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>
<h1>Informatii despre agenti economici</h1>
<form name="searchForm" action="/search.html"><input name="q"><input type="submit" value="Cauta">
</form>
<p>Introduceti codul fiscal si codul de validare.</p>
<form name="codfiscalForm" action="/answer.html" method="post">
<input type="text" name="cod"><img src="/kaptcha.jpg" width="200" height="50">
<input type="text" name="captcha"><input type="submit" value="Vizualizare">
</form></body></html>)";

TMainForm* form = nullptr;

// Times each call of `op` and reports the median of the single calls and the round trips.
void Measure(benchmark::State& state, const std::function<void()>& op) {
  std::vector<double> micros;
  const std::uint64_t callsBefore = form->WebBrowser1.ScriptCalls();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    op();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  const double calls = static_cast<double>(form->WebBrowser1.ScriptCalls() - callsBefore);
  std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["round_trips"] = calls / static_cast<double>(micros.size());
}

void BM_WriteFieldValue(benchmark::State& state) {
  Measure(state, [] { form->WriteFieldValue(1, "cod", "14841555"); });
}

void BM_ListFormFieldNames(benchmark::State& state) {
  Measure(state, [] { benchmark::DoNotOptimize(form->ListFormFieldNames("codfiscalForm")); });
}

BENCHMARK(BM_WriteFieldValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListFormFieldNames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The page runs as it does in the program: without the engine's JIT compilers.
  webkit::RunScriptsWithoutJit();
  benchmark::Initialize(&argc, argv);
  ui::InitToolkit();
  ui::SetTitle("Tarvendo");
  testing_support::FixtureServer server;
  server.Add("/agenticod.html", kLookupPage);
  Settings settings;
  settings.site = server.Url("");
  auto window = std::make_unique<TMainForm>(settings);
  form = window.get();
  if (!ui::PumpUntil([] { return form->WebBrowser1.ReadyState() == 4; },
                     std::chrono::milliseconds(10000)))
    return 1;
  // Shown, as in the program; the captcha timer would only add noise.
  window->show();
  window->Timer2.SetEnabled(false);
  ui::PumpUntil([] { return form->get_mapped(); }, std::chrono::milliseconds(5000));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
