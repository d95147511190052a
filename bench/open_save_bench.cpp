/*
 * Three registered benchmarks share one routine, which differs between them just in the file kind.
 * A first child builds and saves the drawing, and a second opens it into an empty graph; the file
 * at a temporary path is what carries the drawing between them, so the save must succeed first.
 * The parent reads the file's size, prints a line for each step and hands the open's time to the
 * library.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/child_step.h"
#include "database/graph.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"

// Saving and opening a drawing of a million lines in each file kind, with
// the throughput and the peak memory of each step, each in a child process
// of its own: the open's peak is not hidden behind the drawing that was
// built to be saved.

namespace {

constexpr int kLineCount = 1'000'000;

void FillWithLines(FcGraph& graph, int count) {
  // The seed is fixed, so every file kind is measured on the same coordinates. The braces below
  // evaluate left to right, which keeps x drawn before y.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> coordinate(-10000.0, 10000.0);
  for (int i = 0; i < count; ++i) {
    auto* line = new FcLine;
    line->SetStartPoint({coordinate(random), coordinate(random)});
    line->SetEndPoint({coordinate(random), coordinate(random)});
    graph.AddEntity(line, false);
  }
}

const char* KindName(FcFileKind kind) {
  switch (kind) {
    case FcFileKind::kAsciiDxf: return "ASCII DXF";
    case FcFileKind::kBinaryDxf: return "binary DXF";
    default: return "DWG";
  }
}

void Report(const char* step, FcFileKind kind, const StepFigures& figures, std::int64_t fileBytes) {
  // A megabyte is 1e6 bytes here: 250,000,000 bytes in 2 s print as 125.0 MB/s, and a peak of
  // 500,000,000 bytes as 2.00 x file. Seconds and file size are both divisors, so neither may be
  // zero.
  const double megabytes = static_cast<double>(fileBytes) / 1e6;
  std::printf("%-4s %-10s %7.2f s %8.1f MB/s   file %7.1f MB   peak %7.1f MB = %.2f x file\n", step, KindName(kind),
              figures.seconds, megabytes / figures.seconds, megabytes, static_cast<double>(figures.peakBytes) / 1e6,
              static_cast<double>(figures.peakBytes) / static_cast<double>(fileBytes));
  std::fflush(stdout);
}

void SaveAndOpen(benchmark::State& state, FcFileKind kind) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     (std::string("kovra_open_save_bench") + (kind == FcFileKind::kDwg ? ".dwg" : ".dxf"));
  for (auto _ : state) {
    // Clears what an earlier run left, so the size and the open below belong to this save. Both
    // DXF kinds use the same path.
    std::filesystem::remove(path);
    // The drawing is built outside the timed part of the save.
    const StepFigures save = RunInChild([&](StepFigures& figures) {
      FcGraph graph;
      FillWithLines(graph, kLineCount);
      const auto start = std::chrono::steady_clock::now();
      const bool saved = SaveDrawing(graph, path.string(), kind, false, false) == FcSaveResult::kDone;
      // Read before the graph is destroyed, so its teardown is not counted.
      figures.seconds = SecondsSince(start);
      return saved;
    });
    if (!save.ok) {
      state.SkipWithError("the drawing could not be saved");
      return;
    }
    const StepFigures open = RunInChild([&](StepFigures& figures) {
      // Unlike in the save, the clock starts before the graph exists, so constructing it counts.
      const auto start = std::chrono::steady_clock::now();
      FcGraph graph;
      std::uint8_t skipped = 0;
      const bool opened = OpenDrawing(graph, path.string(), false, &skipped) == FcOpenResult::kDone;
      figures.seconds = SecondsSince(start);
      return opened;
    });
    if (!open.ok) {
      state.SkipWithError("the drawing could not be opened");
      return;
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    Report("save", kind, save, bytes);
    Report("open", kind, open, bytes);
    // The reported time is the open's alone; the save's shows just in the printed line.
    state.SetIterationTime(open.seconds);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["open_MBps"] = static_cast<double>(bytes) / 1e6 / open.seconds;
    state.counters["open_peak_x_file"] = static_cast<double>(open.peakBytes) / static_cast<double>(bytes);
  }
  std::error_code error;
  // The error_code overload keeps a failed cleanup from throwing after the measurements are done.
  std::filesystem::remove(path, error);
}

void AsciiDxf(benchmark::State& state) { SaveAndOpen(state, FcFileKind::kAsciiDxf); }
void BinaryDxf(benchmark::State& state) { SaveAndOpen(state, FcFileKind::kBinaryDxf); }
void Dwg(benchmark::State& state) { SaveAndOpen(state, FcFileKind::kDwg); }

// Without a fixed count the library could repeat the whole save and open to reach its minimum
// time.
BENCHMARK(AsciiDxf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BinaryDxf)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Dwg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
