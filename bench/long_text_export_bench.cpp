#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/child_step.h"
#include "core/point2d.h"
#include "database/graph.h"
#include "export/export_device.h"
#include "export/hpgl_export.h"
#include "export/pdf_export.h"
#include "export/svg_export.h"
#include "files/drawing_file.h"
#include "platform/program_settings.h"

// A drawing holding one multiline text of 1 MB or 10 MB, opened from DXF
// and exported to PDF: the time and peak memory of the export step per
// character of the text. Words of a few letters wrap at a reference width
// of about 60 characters, with a paragraph every 40 lines; the text hangs
// from its top left corner, or from its middle, which must know the
// whole text's size before it places any line. Each step runs in a child
// process for its own peak memory.
//
// Laid out whole, every glyph's outline held until the text was placed and
// each stroke a primitive of its own, the export took about 530 bytes per
// character: 559 MB and 4.7 s for 1 MB, 5.5 GB and 50 s for 10 MB. Laid
// out a line at a time, each line's strokes one primitive, it takes about
// 130 bytes per character, nearly all of it the text's drawn strokes in
// the display list (16 bytes a point): 147 MB and 1.9 s, 1.35 GB and 17 s.
// With the display list holding each glyph as a shared outline and where
// it goes instead of its points, it takes 33 to 40 bytes per character:
// 42 MB and 0.8 s for 1 MB, 351 MB and 6.4 s for 10 MB (129 bytes per
// character, 1.35 GB and 8.0 s, on the same busy machine before).

namespace {

constexpr double kTextHeight = 2.5;
constexpr double kReferenceWidth = 150.0;
constexpr std::size_t kChunk = 250;

std::string Group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

std::string Contents(std::int64_t bytes) {
  static const char* const kWords[] = {"plan", "wall", "door", "axis", "beam", "level", "stair", "grid", "slab"};
  std::string text;
  text.reserve(static_cast<std::size_t>(bytes) + 16);
  std::size_t word = 0;
  std::int64_t sinceParagraph = 0;
  while (static_cast<std::int64_t>(text.size()) < bytes) {
    text += kWords[word++ % std::size(kWords)];
    if (++sinceParagraph % 400 == 0) {
      text += "\\P";
      continue;
    }
    text += ' ';
  }
  text.resize(static_cast<std::size_t>(bytes));
  return text;
}

// A minimal DXF: the text alone in the entities section.
std::string MakeDxf(const std::string& contents, int attachment) {
  std::string dxf = Group(0, "SECTION") + Group(2, "ENTITIES") + Group(0, "MTEXT") + Group(8, "0") +
                    Group(10, "0") + Group(20, "0") + Group(30, "0") + Group(40, std::to_string(kTextHeight)) +
                    Group(41, std::to_string(kReferenceWidth)) + Group(71, std::to_string(attachment));
  std::size_t at = 0;
  for (; contents.size() - at > kChunk; at += kChunk) dxf += Group(3, contents.substr(at, kChunk));
  dxf += Group(1, contents.substr(at));
  return dxf + Group(0, "ENDSEC") + Group(0, "EOF");
}

void UseProgramFolders() {
  ProgramSettings& settings = GetProgramSettings();
  settings.program_directory = KOVRA_BENCH_SOURCE_DIR "/../";
  settings.search_path = BuildSearchPath("", settings.program_directory);
}

// The export formats, by number: PDF, SVG, EPS, HPGL.
constexpr const char* kFormats[] = {"PDF", "SVG", "EPS", "HPGL"};

std::unique_ptr<FcDisplayDevice> ExportDevice(int format) {
  switch (format) {
    case 1:
      return std::make_unique<FcSVGExportDevice>();
    case 2:
      return std::make_unique<FcEpsExportDevice>();
    case 3:
      return std::make_unique<FcHPGLExportDevice>();
    default:
      return std::make_unique<FcPDFExportDevice>();
  }
}

// Opens the drawing and exports the window of it from min to max to the
// format, PDF unless told, in a child process; the export alone is timed.
StepFigures ExportInChild(const std::string& dxf, const FcPoint2d& min, const FcPoint2d& max, const std::string& out,
                          int format = 0) {
  return RunInChild([&](StepFigures& timed) {
    FcGraph graph;
    if (OpenDrawing(graph, dxf, false, nullptr) != FcOpenResult::kDone) return false;
    const StepClock clock;
    const bool exported = graph.ExportWindow(min, max, ExportDevice(format), 30000, 30000, out);
    clock.Stop(timed);
    return exported;
  });
}

void ExportLongText(benchmark::State& state) {
  static const bool foldersSet = (UseProgramFolders(), true);
  (void)foldersSet;
  const std::int64_t bytes = state.range(0) << 20;
  const int attachment = static_cast<int>(state.range(1));
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::string dxf = (folder / ("kovra_long_text_" + std::to_string(state.range(0)) + "_" +
                                     std::to_string(attachment) + ".dxf"))
                              .string();
  {
    std::ofstream out(dxf, std::ios::binary);
    out << MakeDxf(Contents(bytes), attachment);
  }
  const std::string pdf = dxf + ".pdf";
  // Lines of about 60 characters, 5/3 of the height apart.
  const double height = static_cast<double>(bytes) / 55.0 * kTextHeight * 5.0 / 3.0;
  const double top = attachment == 1 ? 0.0 : height / 2.0;
  for (auto _ : state) {
    const StepFigures figures =
        ExportInChild(dxf, {-kReferenceWidth, top - height}, {2.0 * kReferenceWidth, top + 10.0}, pdf);
    if (!figures.ok) {
      state.SkipWithError("the export failed");
      break;
    }
    std::error_code error;
    const double pdfBytes = static_cast<double>(std::filesystem::file_size(pdf, error));
    std::printf("MTEXT %3lld MB attachment %d: export PDF %7.2f s (processor %7.2f s)  peak %8.1f MB = %6.1f bytes "
                "per character  PDF %.1f MB\n",
                static_cast<long long>(state.range(0)), attachment, figures.seconds, figures.processorSeconds,
                static_cast<double>(figures.peakBytes) / 1e6,
                static_cast<double>(figures.peakBytes) / static_cast<double>(bytes), pdfBytes / 1e6);
    std::fflush(stdout);
    state.SetIterationTime(std::max(figures.seconds, 1e-9));
    state.counters["peak_MB"] = static_cast<double>(figures.peakBytes) / 1e6;
    state.counters["peak_per_char"] = static_cast<double>(figures.peakBytes) / static_cast<double>(bytes);
    state.counters["pdf_MB"] = pdfBytes / 1e6;
  }
  std::error_code error;
  std::filesystem::remove(dxf, error);
  std::filesystem::remove(pdf, error);
}

// One multiline text of 200,000 or 2,000,000 letters, exported to PDF as
// one unbroken run and as the same letters in words of two, each in a
// child process of its own for its peak memory. Held whole until its line
// ended and drawn as one set of strokes, a run took 92 MB against 13 MB in
// words for 200,000 letters, 704 MB against 57 MB for 2,000,000; held a
// bounded number of glyphs at a time, 11 MB against 13 MB and 39 MB
// against 59 MB.
void ExportLongWord(benchmark::State& state) {
  static const bool foldersSet = (UseProgramFolders(), true);
  (void)foldersSet;
  const std::int64_t letters = state.range(0);
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const auto exportOne = [&](bool unbroken) {
    std::string contents;
    contents.reserve(static_cast<std::size_t>(letters + letters / 2));
    for (std::int64_t i = 0; i < letters; i += 2) contents += unbroken ? "ab" : "ab ";
    const std::string dxf =
        (folder / ("kovra_long_word_" + std::to_string(letters) + (unbroken ? "_run" : "_words") + ".dxf")).string();
    {
      std::ofstream out(dxf, std::ios::binary);
      out << MakeDxf(contents, 1);
    }
    const std::string pdf = dxf + ".pdf";
    // The run lies on one line as long as its letters; the words wrap at
    // the width, 20 to a line 5/3 of the height apart.
    const double width = unbroken ? static_cast<double>(letters) * kTextHeight : 2.0 * kReferenceWidth;
    const double depth = unbroken ? 10.0 : static_cast<double>(letters) / 40.0 * kTextHeight * 5.0 / 3.0;
    const StepFigures figures = ExportInChild(dxf, {-kReferenceWidth, -depth}, {width, 10.0}, pdf);
    std::error_code error;
    std::filesystem::remove(dxf, error);
    std::filesystem::remove(pdf, error);
    return figures;
  };
  for (auto _ : state) {
    const StepFigures words = exportOne(false);
    const StepFigures run = exportOne(true);
    if (!words.ok || !run.ok) {
      state.SkipWithError("the export failed");
      break;
    }
    const double ratio = static_cast<double>(run.peakBytes) / static_cast<double>(words.peakBytes);
    std::printf("MTEXT of %8lld letters: in words %7.2f s peak %8.1f MB, unbroken %7.2f s peak %8.1f MB, "
                "peak ratio %.2f\n",
                static_cast<long long>(letters), words.seconds, static_cast<double>(words.peakBytes) / 1e6, run.seconds,
                static_cast<double>(run.peakBytes) / 1e6, ratio);
    std::fflush(stdout);
    state.SetIterationTime(std::max(run.seconds, 1e-9));
    state.counters["words_peak_MB"] = static_cast<double>(words.peakBytes) / 1e6;
    state.counters["run_peak_MB"] = static_cast<double>(run.peakBytes) / 1e6;
    state.counters["peak_ratio"] = ratio;
  }
}

BENCHMARK(ExportLongWord)->Arg(200000)->Arg(2000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(ExportLongText)
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({1, 5})
    ->Args({10, 5})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One multiline text of a million colour codes, each before a word of
// two letters, in one colour or in two by turns, or of two million stacked
// fractions and nothing else, exported to PDF, SVG, EPS or HPGL at a tenth
// of the count and at the whole, each in a child process of its own: the
// peak's growth per code or per fraction. The peak is the display list's
// and the layout's, alike in every format. With each fraction's bar drawn
// as strokes of its own, which cut the text into two primitives a
// fraction, two million fractions peaked at 1,114 MB, 553 bytes a
// fraction; with the bar placed from one shared stroke as the glyphs are,
// 252 MB, 115 to 122 bytes. A million codes take 79 to 85 bytes a code in
// one colour, and 193 to 223 in two by turns, each run of a colour being a
// primitive of its own.
struct CodedText {
  const char* piece;
  int codesPerPiece;
  std::int64_t pieces;
  const char* name;
};
constexpr CodedText kCodedTexts[] = {
    {"\\C1;ab ", 1, 1000000, "codes in one colour"},
    {"\\C1;ab \\C2;ab ", 2, 500000, "codes in two colours by turns"},
    {"\\S1/2;", 1, 2000000, "stacked fractions"},
};

void ExportCodesAndFractions(benchmark::State& state) {
  static const bool foldersSet = (UseProgramFolders(), true);
  (void)foldersSet;
  const CodedText& coded = kCodedTexts[state.range(0)];
  const int format = static_cast<int>(state.range(1));
  const std::string piece = coded.piece;
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const auto exportOne = [&](std::int64_t pieces) {
    std::string contents;
    contents.reserve(piece.size() * static_cast<std::size_t>(pieces));
    for (std::int64_t i = 0; i < pieces; ++i) contents += piece;
    const std::string dxf =
        (folder / ("kovra_codes_" + std::to_string(state.range(0)) + "_" + std::to_string(pieces) + ".dxf")).string();
    {
      std::ofstream out(dxf, std::ios::binary);
      out << MakeDxf(contents, 1);
    }
    const std::string out = dxf + ".out";
    // The pieces wrap at the width, a few dozen to a line.
    const double depth = static_cast<double>(pieces) / 20.0 * kTextHeight * 5.0 / 3.0;
    const StepFigures figures =
        ExportInChild(dxf, {-kReferenceWidth, -depth}, {2.0 * kReferenceWidth, 10.0}, out, format);
    std::error_code error;
    std::filesystem::remove(dxf, error);
    std::filesystem::remove(out, error);
    return figures;
  };
  for (auto _ : state) {
    const StepFigures small = exportOne(coded.pieces / 10);
    const StepFigures large = exportOne(coded.pieces);
    if (!small.ok || !large.ok) {
      state.SkipWithError("the export failed");
      break;
    }
    const double codes = static_cast<double>(coded.pieces * coded.codesPerPiece);
    const double perCode = static_cast<double>(large.peakBytes - small.peakBytes) / (0.9 * codes);
    std::printf("MTEXT of %8.0f %s: export %-4s %7.2f s peak %8.1f MB, at a tenth %7.2f s peak %8.1f MB; "
                "%6.1f bytes more per code\n",
                codes, coded.name, kFormats[format], large.seconds, static_cast<double>(large.peakBytes) / 1e6, small.seconds,
                static_cast<double>(small.peakBytes) / 1e6, perCode);
    std::fflush(stdout);
    state.SetIterationTime(std::max(large.seconds, 1e-9));
    state.counters["peak_MB"] = static_cast<double>(large.peakBytes) / 1e6;
    state.counters["bytes_per_code"] = perCode;
  }
}

BENCHMARK(ExportCodesAndFractions)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kCodedTexts)) - 1, 1),
                   benchmark::CreateDenseRange(0, static_cast<int>(std::size(kFormats)) - 1, 1)})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A text of 4,000 words, each in a font of its own choosing: a TrueType
// face, then a shape font, in turn; against it the same words without a
// font named. Each switch looking for its font on the disk and through
// fontconfig again, the switching text took 12.1 s against 0.27 s; each
// font looked for once per drawing, 0.21 to 0.25 s against 0.12 to 0.16 s,
// peak 11.3 MB against 8.4 MB either way.
constexpr int kFontSwitches = 4000;

std::string SwitchedContents(bool switched) {
  static const char* const kWords[] = {"plan", "wall", "door", "axis", "beam", "level", "stair", "grid", "slab"};
  std::string text;
  for (int i = 0; i < kFontSwitches; ++i) {
    if (switched) text += i % 2 == 0 ? "\\fArial|b1|i0|c0|p34;" : "\\Fsimplex|c0;";
    text += kWords[i % std::size(kWords)];
    text += ' ';
  }
  return text;
}

void ExportFontSwitches(benchmark::State& state) {
  static const bool foldersSet = (UseProgramFolders(), true);
  (void)foldersSet;
  const bool switched = state.range(0) != 0;
  const std::string dxf =
      (std::filesystem::temp_directory_path() / ("kovra_font_switches_" + std::to_string(state.range(0)) + ".dxf"))
          .string();
  {
    std::ofstream out(dxf, std::ios::binary);
    out << MakeDxf(SwitchedContents(switched), 1);
  }
  const std::string pdf = dxf + ".pdf";
  for (auto _ : state) {
    const StepFigures figures = ExportInChild(dxf, {-kReferenceWidth, -2500.0}, {2.0 * kReferenceWidth, 10.0}, pdf);
    if (!figures.ok) {
      state.SkipWithError("the export failed");
      break;
    }
    std::printf("MTEXT of %d words %s: export PDF %7.3f s (processor %7.3f s)  peak %8.1f MB\n", kFontSwitches,
                switched ? "each switching font" : "in one font", figures.seconds, figures.processorSeconds,
                static_cast<double>(figures.peakBytes) / 1e6);
    std::fflush(stdout);
    state.SetIterationTime(std::max(figures.seconds, 1e-9));
    state.counters["peak_MB"] = static_cast<double>(figures.peakBytes) / 1e6;
  }
  std::error_code error;
  std::filesystem::remove(dxf, error);
  std::filesystem::remove(pdf, error);
}

BENCHMARK(ExportFontSwitches)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
