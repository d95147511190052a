#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bench/child_step.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "export/hpgl_export.h"
#include "export/pdf_export.h"
#include "export/svg_export.h"
#include "filers/file_object.h"
#include "files/drawing_file.h"
#include "platform/program_settings.h"
#include "window/screen_device.h"

// Open, save, regen, redraw and export of a large mixed drawing: a grid of
// cells, each with a line, a circle, an arc, a five-vertex lightweight
// polyline and a short text, and a nested block reference in every tenth
// cell (bench/make_mixed_drawing.py). The full grid is 400 by 290 cells,
// about 80 MB and 590,000 entities; the quarter grid of 200 by 145 cells
// shows whether the times grow with the entities and no faster. Every step
// runs in a child process for its peak memory and is set against the time
// ezdxf's readfile takes on the same file.
//
// Open and save also run on an office drawing (bench/make_office_drawing.py):
// 20,000 dimensions with as many blocks, 50,000 TEXT, hatches and attributed
// block references in about 148,000 entities, and its quarter, where the
// work per block must not grow with the number of blocks.
//
// The office drawing is regenerated on the screen, opened and regenerated
// (the peak a user's machine must hold), and exported to PDF, EPS, HPGL and
// SVG, for the sizes of the files beside the times, also fitted to a sheet.
//
// The files are made once in the build folder and kept, and made again
// when their generator changes (the ezdxf time is kept beside them too).

namespace {

constexpr double kCellSize = 10.0;  // as the generator lays the cells out

struct Grid {
  int columns;
  int rows;
};

constexpr Grid kGrids[] = {{400, 290}, {200, 145}};
constexpr const char* kOfficeSizes[] = {"full", "quarter"};
// As the office generator lays its cells out: a square of 40-unit cells.
constexpr int kOfficeCells[] = {5000, 1250};
constexpr double kOfficeCellSize = 40.0;

// The second argument of every benchmark: which drawing it reads.
enum Drawing { kMixed = 0, kOffice = 1 };

std::string FileStem(Drawing drawing, int sizeIndex) {
  const std::string folder = KOVRA_BENCH_DATA_DIR;
  if (drawing == kOffice) return folder + "/office_" + kOfficeSizes[sizeIndex];
  const Grid& grid = kGrids[sizeIndex];
  return folder + "/mixed_" + std::to_string(grid.columns) + "x" + std::to_string(grid.rows);
}

std::string GeneratorScript(Drawing drawing) {
  return std::string(KOVRA_BENCH_SOURCE_DIR "/") + (drawing == kOffice ? "make_office_drawing.py" : "make_mixed_drawing.py");
}

// The python command that writes the drawing's ASCII DXF to the path.
std::string GeneratorCommand(Drawing drawing, int sizeIndex, const std::string& path) {
  const std::string start = "/usr/bin/python3 '" + GeneratorScript(drawing) + "' '" + path + "' ";
  if (drawing == kOffice) return start + kOfficeSizes[sizeIndex];
  const Grid& grid = kGrids[sizeIndex];
  return start + std::to_string(grid.columns) + " " + std::to_string(grid.rows);
}

bool MakeAsciiDxf(Drawing drawing, int sizeIndex, const std::string& path) {
  if (std::filesystem::exists(path)) return true;
  const std::string command = GeneratorCommand(drawing, sizeIndex, path);
  std::printf("writing %s with ezdxf...\n", path.c_str());
  std::fflush(stdout);
  return std::system(command.c_str()) == 0 && std::filesystem::exists(path);
}

bool OpenInto(FcGraph& graph, const std::string& path) {
  return OpenDrawing(graph, path, false, nullptr) == FcOpenResult::kDone;
}

// The other kinds are written by the program from the ASCII file.
bool MakeCopy(const std::string& from, const std::string& to, FcFileKind kind) {
  if (std::filesystem::exists(to)) return true;
  return RunInChild([&](StepFigures&) {
           FcGraph graph;
           return OpenInto(graph, from) && SaveDrawing(graph, to, kind, false, false) == FcSaveResult::kDone;
         }).ok;
}

// ezdxf's readfile, timed once in a child python and kept in a file.
std::string EzdxfSecondsFile(const std::string& dxf) { return dxf + ".ezdxf_seconds"; }

double EzdxfSeconds(const std::string& dxf) {
  const std::string kept = EzdxfSecondsFile(dxf);
  double seconds = 0.0;
  if (std::ifstream in(kept); in >> seconds && seconds > 0.0) return seconds;
  std::printf("timing ezdxf readfile of %s...\n", dxf.c_str());
  std::fflush(stdout);
  const std::string command = "/usr/bin/python3 -c \"import sys, time, ezdxf; t = time.perf_counter(); "
                              "ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\" '" +
                              dxf + "' > '" + kept + "'";
  if (std::system(command.c_str()) != 0) return 0.0;
  std::ifstream in(kept);
  in >> seconds;
  return seconds;
}

struct Files {
  bool ok = false;
  std::string ascii;
  std::string binary;
  std::string dwg;
  std::int64_t asciiBytes = 0;
  double ezdxfSeconds = 0.0;
};

// Drawings kept from an older generator would be timed as if they were
// the drawings it writes now: they are made again, and the copies and the
// ezdxf time with them.
void ForgetIfOlderThanGenerator(Drawing drawing, const Files& files) {
  std::error_code error;
  const auto made = std::filesystem::last_write_time(files.ascii, error);
  if (error || made >= std::filesystem::last_write_time(GeneratorScript(drawing), error) || error) return;
  for (const std::string& path : {files.ascii, files.binary, files.dwg, EzdxfSecondsFile(files.ascii)}) {
    std::filesystem::remove(path, error);
  }
}

// The fonts and support files are found where the program finds them
// beside itself: the source tree holds the same folders.
void UseProgramFolders() {
  ProgramSettings& settings = GetProgramSettings();
  settings.program_directory = KOVRA_BENCH_SOURCE_DIR "/../";
  settings.search_path = BuildSearchPath("", settings.program_directory);
}

const Files& FilesOf(Drawing drawing, int sizeIndex) {
  static Files files[2][std::size(kGrids)];
  static const bool foldersSet = (UseProgramFolders(), true);
  (void)foldersSet;
  Files& made = files[drawing][sizeIndex];
  if (made.ok) return made;
  const std::string stem = FileStem(drawing, sizeIndex);
  made.ascii = stem + ".dxf";
  made.binary = stem + "_binary.dxf";
  made.dwg = stem + ".dwg";
  ForgetIfOlderThanGenerator(drawing, made);
  made.ok = MakeAsciiDxf(drawing, sizeIndex, made.ascii) &&
            MakeCopy(made.ascii, made.binary, FcFileKind::kBinaryDxf) &&
            MakeCopy(made.ascii, made.dwg, FcFileKind::kDwg);
  if (!made.ok) return made;
  made.asciiBytes = static_cast<std::int64_t>(std::filesystem::file_size(made.ascii));
  made.ezdxfSeconds = EzdxfSeconds(made.ascii);
  return made;
}

void Report(benchmark::State& state, const char* step, const Files& files, const StepFigures& figures) {
  const double fileBytes = static_cast<double>(files.asciiBytes);
  std::printf("%-22s %-6s %-7s %7.3f s (processor %7.3f s, %7lld page faults)   peak %7.1f MB = %5.2f x ASCII file   ezdxf %6.2f s = %6.1f x this\n",
              step, state.range(1) == kOffice ? "office" : "mixed", state.range(0) == 0 ? "full" : "quarter",
              figures.seconds, figures.processorSeconds, static_cast<long long>(figures.pageFaults),
              static_cast<double>(figures.peakBytes) / 1e6, static_cast<double>(figures.peakBytes) / fileBytes,
              files.ezdxfSeconds, figures.seconds > 0.0 ? files.ezdxfSeconds / figures.seconds : 0.0);
  std::fflush(stdout);
  state.SetIterationTime(std::max(figures.seconds, 1e-9));
  state.counters["processor_s"] = figures.processorSeconds;
  state.counters["page_faults"] = static_cast<double>(figures.pageFaults);
  state.counters["peak_MB"] = static_cast<double>(figures.peakBytes) / 1e6;
  state.counters["peak_x_file"] = static_cast<double>(figures.peakBytes) / fileBytes;
  state.counters["ezdxf_x"] = files.ezdxfSeconds / std::max(figures.seconds, 1e-9);
}

// A step readies what it works on, times the part measured into the
// figures (StepClock) and says whether it succeeded; it runs in a child
// process.
using Step = std::function<bool(const Files& files, StepFigures& figures)>;

const Files& FilesOf(const benchmark::State& state) {
  return FilesOf(static_cast<Drawing>(state.range(1)), static_cast<int>(state.range(0)));
}

void RunStep(benchmark::State& state, const char* name, const Step& step) {
  const Files& files = FilesOf(state);
  if (!files.ok) {
    state.SkipWithError("the sample drawings could not be written");
    return;
  }
  for (auto _ : state) {
    const StepFigures figures = RunInChild([&](StepFigures& timed) { return step(files, timed); });
    if (!figures.ok) {
      state.SkipWithError("the step failed");
      return;
    }
    Report(state, name, files, figures);
  }
}

bool TimeOpen(const std::string& path, StepFigures& figures) {
  const StepClock clock;
  FcGraph graph;
  const bool opened = OpenInto(graph, path);
  clock.Stop(figures);
  return opened;
}

// The drawing on a 1024 x 768 screen device, zoomed to the whole of it.
std::unique_ptr<FcGraph> OpenOnScreen(const std::string& path, FcPoint2d size) {
  SetScreenDeviceFactory(MakeScreenDevice);
  auto graph = std::make_unique<FcGraph>();
  SetScreenDeviceFactory(nullptr);
  if (!OpenInto(*graph, path)) return nullptr;
  graph->GetDisplaySurface()->Resize(1024, 768);
  graph->GetDisplaySurface()->ZoomWindow({0.0, 0.0}, size);
  return graph;
}

void ScanBytes(benchmark::State& state) {
  RunStep(state, "byte scan", [](const Files& files, StepFigures& figures) {
    const StepClock clock;
    FcFile file;
    if (!file.Open(files.ascii, kFcOpenRead)) return false;
    const char* data = file.Data();
    benchmark::DoNotOptimize(std::count(data, data + file.GetLength(), '\n'));
    clock.Stop(figures);
    return true;
  });
}

void EzdxfReadfile(benchmark::State& state) {
  const Files& files = FilesOf(state);
  if (!files.ok || files.ezdxfSeconds <= 0.0) {
    state.SkipWithError("ezdxf could not read the sample drawing");
    return;
  }
  for (auto _ : state) Report(state, "ezdxf readfile", files, StepFigures{true, files.ezdxfSeconds, 0});
}

void OpenAsciiDxf(benchmark::State& state) {
  RunStep(state, "open ASCII DXF", [](const Files& files, StepFigures& figures) { return TimeOpen(files.ascii, figures); });
}

void OpenBinaryDxf(benchmark::State& state) {
  RunStep(state, "open binary DXF", [](const Files& files, StepFigures& figures) { return TimeOpen(files.binary, figures); });
}

void OpenDwg(benchmark::State& state) {
  RunStep(state, "open DWG", [](const Files& files, StepFigures& figures) { return TimeOpen(files.dwg, figures); });
}

void SaveDwg(benchmark::State& state) {
  RunStep(state, "save DWG", [](const Files& files, StepFigures& figures) {
    FcGraph graph;
    if (!OpenInto(graph, files.ascii)) return false;
    const std::string path = files.dwg + ".saved.dwg";
    const StepClock clock;
    const bool saved = SaveDrawing(graph, path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone;
    clock.Stop(figures);
    std::error_code error;
    std::filesystem::remove(path, error);
    return saved;
  });
}

// The width and height the drawing's cells cover.
FcPoint2d DrawingSize(Drawing drawing, int sizeIndex) {
  if (drawing == kMixed) return {kGrids[sizeIndex].columns * kCellSize, kGrids[sizeIndex].rows * kCellSize};
  const int cells = kOfficeCells[sizeIndex];
  const int columns = static_cast<int>(std::sqrt(static_cast<double>(cells))) + 1;
  const int rows = (cells + columns - 1) / columns;
  return {columns * kOfficeCellSize, rows * kOfficeCellSize};
}

FcPoint2d SizeOf(const benchmark::State& state) {
  return DrawingSize(static_cast<Drawing>(state.range(1)), static_cast<int>(state.range(0)));
}

// A regen of the drawing on the screen, or a redraw after one; withOpen
// times the open before the regen too.
bool TimeOnScreen(const Files& files, FcPoint2d size, bool redraw, StepFigures& figures, bool withOpen = false) {
  std::optional<StepClock> openClock;
  if (withOpen) openClock.emplace();
  std::unique_ptr<FcGraph> graph = OpenOnScreen(files.ascii, size);
  if (graph == nullptr) return false;
  if (redraw) graph->Regen();
  const StepClock clock;
  if (redraw) {
    graph->Redraw();
  } else {
    graph->Regen();
  }
  (openClock ? *openClock : clock).Stop(figures);
  return true;
}

void Regen(benchmark::State& state) {
  RunStep(state, "regen", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeOnScreen(files, size, false, figures);
  });
}

void Redraw(benchmark::State& state) {
  RunStep(state, "redraw", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeOnScreen(files, size, true, figures);
  });
}

// What a user waits for from opening the file to seeing the drawing.
void OpenAndRegen(benchmark::State& state) {
  RunStep(state, "open + regen", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeOnScreen(files, size, false, figures, true);
  });
}

// The sheet a drafter prints the drawing on: 42 by 29.7 output units.
constexpr FcPoint2d kSheet{42.0, 29.7};

// The drawing's extents at one output unit per drawing unit, 1000 device
// units to the output unit, or fitted to the sheet when one is given;
// withOpen times the ASCII open before it too.
bool TimeExport(const Files& files, FcPoint2d size, std::unique_ptr<FcDisplayDevice> device, const char* extension,
                StepFigures& figures, bool withOpen = false, std::optional<FcPoint2d> sheet = std::nullopt) {
  std::optional<StepClock> openClock;
  if (withOpen) openClock.emplace();
  FcGraph graph;
  if (!OpenInto(graph, files.ascii)) return false;
  const double width = size.x;
  const double height = size.y;
  const double fit = sheet ? std::min(sheet->x / width, sheet->y / height) : 1.0;
  const std::string path = files.ascii + ".export" + (sheet ? ".sheet." : ".") + extension;
  const StepClock exportClock;
  const bool exported =
      graph.ExportWindow({0.0, 0.0}, {width, height}, std::move(device), static_cast<int>(width * fit * 1000),
                         static_cast<int>(height * fit * 1000), path);
  (openClock ? *openClock : exportClock).Stop(figures);
  std::error_code error;
  std::printf("  %s file of the export: %.1f MB\n", extension,
              static_cast<double>(std::filesystem::file_size(path, error)) / 1e6);
  std::fflush(stdout);
  return exported;
}

void ExportPdf(benchmark::State& state) {
  RunStep(state, "export PDF", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeExport(files, size, std::make_unique<FcPDFExportDevice>(), "pdf", figures);
  });
}

void ExportSvg(benchmark::State& state) {
  RunStep(state, "export SVG", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeExport(files, size, std::make_unique<FcSVGExportDevice>(), "svg", figures);
  });
}

void ExportEps(benchmark::State& state) {
  RunStep(state, "export EPS", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeExport(files, size, std::make_unique<FcEpsExportDevice>(), "eps", figures);
  });
}

void ExportHpgl(benchmark::State& state) {
  RunStep(state, "export HPGL", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeExport(files, size, std::make_unique<FcHPGLExportDevice>(), "plt", figures);
  });
}

void ExportSvgz(benchmark::State& state) {
  RunStep(state, "export SVGZ", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    auto device = std::make_unique<FcSVGExportDevice>();
    device->compressed = true;
    return TimeExport(files, size, std::move(device), "svgz", figures);
  });
}

// The exports of the drawing fitted to the sheet, for their sizes against
// the PDF's: at that scale most points fall on the one before them.
template <typename Device>
void ExportOnSheet(benchmark::State& state, const char* step, const char* extension) {
  RunStep(state, step, [size = SizeOf(state), extension](const Files& files, StepFigures& figures) {
    return TimeExport(files, size, std::make_unique<Device>(), extension, figures, false, kSheet);
  });
}

void ExportPdfOnSheet(benchmark::State& state) { ExportOnSheet<FcPDFExportDevice>(state, "export PDF on sheet", "pdf"); }
void ExportEpsOnSheet(benchmark::State& state) { ExportOnSheet<FcEpsExportDevice>(state, "export EPS on sheet", "eps"); }
void ExportHpglOnSheet(benchmark::State& state) {
  ExportOnSheet<FcHPGLExportDevice>(state, "export HPGL on sheet", "plt");
}
void ExportSvgOnSheet(benchmark::State& state) { ExportOnSheet<FcSVGExportDevice>(state, "export SVG on sheet", "svg"); }

// What a user waits for from opening the file to having its PDF.
void OpenAndExportPdf(benchmark::State& state) {
  RunStep(state, "open + export PDF", [size = SizeOf(state)](const Files& files, StepFigures& figures) {
    return TimeExport(files, size, std::make_unique<FcPDFExportDevice>(), "pdf", figures, true);
  });
}

void OnBothGrids(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({0, kMixed})->Args({1, kMixed})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void OnBothOfficeSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({0, kOffice})->Args({1, kOffice})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(ScanBytes)->Apply(OnBothGrids);
BENCHMARK(EzdxfReadfile)->Apply(OnBothGrids);
BENCHMARK(OpenAsciiDxf)->Apply(OnBothGrids);
BENCHMARK(OpenBinaryDxf)->Apply(OnBothGrids);
BENCHMARK(SaveDwg)->Apply(OnBothGrids);
BENCHMARK(OpenDwg)->Apply(OnBothGrids);
BENCHMARK(Regen)->Apply(OnBothGrids);
BENCHMARK(Redraw)->Apply(OnBothGrids);
BENCHMARK(ExportPdf)->Apply(OnBothGrids);
BENCHMARK(ExportSvg)->Apply(OnBothGrids);
BENCHMARK(ExportSvgz)->Apply(OnBothGrids);
BENCHMARK(OpenAndExportPdf)->Apply(OnBothGrids);
BENCHMARK(EzdxfReadfile)->Apply(OnBothOfficeSizes);
BENCHMARK(OpenAsciiDxf)->Apply(OnBothOfficeSizes);
BENCHMARK(SaveDwg)->Apply(OnBothOfficeSizes);
BENCHMARK(OpenDwg)->Apply(OnBothOfficeSizes);
BENCHMARK(Regen)->Apply(OnBothOfficeSizes);
BENCHMARK(Redraw)->Apply(OnBothOfficeSizes);
BENCHMARK(OpenAndRegen)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportPdf)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportEps)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportHpgl)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportSvg)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportPdfOnSheet)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportEpsOnSheet)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportHpglOnSheet)->Apply(OnBothOfficeSizes);
BENCHMARK(ExportSvgOnSheet)->Apply(OnBothOfficeSizes);

}  // namespace
