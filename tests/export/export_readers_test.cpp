#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "core/polyline_vertex.h"
#include "database/linetype.h"
#include "display/display_surface.h"
#include "display/primitive_builders.h"
#include "display/view_transform.h"
#include "tests/support/export_test_support.h"

namespace {

// Exports one drawing to every format and has programs that share no code
// with ours read the files back. KOVRA_TEST_OUT names a folder to keep the
// files (and the pictures made of them) in.

PolylineVertex Vertex(double x, double y, double width, double bulge = 0.0) {
  PolylineVertex vertex;
  vertex.x = x;
  vertex.y = y;
  vertex.startWidth = width;
  vertex.endWidth = width;
  vertex.bulge = bulge;
  return vertex;
}

// Lines, arcs, circles, a wide polyline with an arc, a filled polygon, a
// polygon with a hole, dashed lines, a point, in colour indexes and a true
// colour, on a 200 by 150 world window. The dashed linetype stands for the
// drawing's: the list draws through it until the export is written.
void DrawSample(FcDisplaySurface& surface, FcLineType& dashed) {
  FcHandle handle = 1;
  surface.currentColorIndex = 7;
  const FcPoint2d frame[] = {{5, 5}, {195, 5}, {195, 145}, {5, 145}};
  AddPolylineToSurface(&surface, frame, 4, true, handle++, 0);
  AddLineToSurface(&surface, {10, 75}, {190, 75}, 0, handle++);
  surface.currentColorIndex = 1;
  AddArcToSurface(&surface, {50, 100}, 30, 0.0, kPi, handle++, 0);
  surface.currentColorIndex = 5;
  AddCurveToSurface(&surface, {150, 100}, 25, handle++, 0);
  surface.currentColorIndex = 3;
  const PolylineVertex wide[] = {Vertex(20, 20, 4), Vertex(60, 20, 4, 0.5), Vertex(80, 40, 2), Vertex(100, 30, 2)};
  AddWidePolylineToSurface(&surface, wide, 4, false, handle++);
  surface.currentColorIndex = 2;
  const FcPoint2d solid[] = {{120, 20}, {160, 20}, {160, 50}, {120, 50}};
  AddSolidToSurface(&surface, solid, 4, handle++, 0);
  surface.currentColorIndex = 4;
  const FcPoint2d rings[] = {{165, 15}, {190, 15}, {190, 40}, {165, 40}, {172, 22}, {183, 22}, {183, 33}, {172, 33}};
  const std::int32_t ringCounts[] = {4, 4};
  AddPolyPolygonToSurface(&surface, rings, ringCounts, 2, handle++, 0);
  ASSERT_TRUE(dashed.SetPattern("A,.2,-.1,0,-.1"));
  surface.currentLinetype = &dashed;
  surface.currentColorIndex = 6;
  AddLineToSurface(&surface, {10, 60}, {190, 60}, 0, handle++);
  AddArcToSurface(&surface, {100, 100}, 15, 0.0, 2 * kPi, handle++, 0);
  surface.currentLinetype = nullptr;
  surface.currentColorIndex = -1;
  surface.currentTrueColor = MakeColorRef(255, 128, 0);
  AddLineToSurface(&surface, {10, 140}, {190, 130}, 0, handle++);
  AddPointToSurface(&surface, {100, 140}, handle++, 0);
}

// Gives the surface the device, 1000 device units to the world unit (or
// as many as asked) over the 200 by 150 world window; the device.
FcExportDevice* ExportOnWorldWindow(FcDisplaySurface& surface, std::unique_ptr<FcExportDevice> owned,
                                    int deviceUnitsPerWorldUnit = 1000) {
  FcExportDevice* device = owned.get();
  surface.SetDevice(std::move(owned));
  surface.SetDeviceSize(200 * deviceUnitsPerWorldUnit, 150 * deviceUnitsPerWorldUnit);
  FcViewTransform& view = *surface.GetView();
  view.x1 = 200.0;
  view.y1 = 150.0;
  view.Update();
  return device;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs the program with the arguments, its output and errors together.
ToolRun RunTool(const std::string& tool, const std::string& arguments) {
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) {
    ADD_FAILURE() << tool << " is not installed; scripts/setup.sh installs it";
    return {};
  }
  std::FILE* pipe = popen((tool + " " + arguments + " </dev/null 2>&1").c_str(), "r");
  if (pipe == nullptr) return {};
  ToolRun run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A binary PBM (P4) or PPM (P6) picture.
struct Picture {
  bool bitmap = false;
  int width = 0;
  int height = 0;
  std::string data;
  // Where the pixels start in data.
  std::size_t start = 0;

  // Whether pixel (x, y), y down from the top row, is dark.
  bool Dark(int x, int y) const {
    if (bitmap) {
      const std::size_t at = start + static_cast<std::size_t>(y) * static_cast<std::size_t>((width + 7) / 8) +
                             static_cast<std::size_t>(x / 8);
      return at < data.size() && (static_cast<unsigned char>(data[at]) & (0x80 >> (x % 8))) != 0;
    }
    const std::size_t at = start + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) * 3;
    if (at + 2 >= data.size()) return false;
    const int sum = static_cast<unsigned char>(data[at]) + static_cast<unsigned char>(data[at + 1]) +
                    static_cast<unsigned char>(data[at + 2]);
    return sum < 3 * 200;
  }
};

// The picture in the file; empty sizes when it is neither P4 nor P6.
Picture ReadPicture(const std::string& path) {
  Picture picture;
  picture.data = ReadWholeFile(path);
  const std::string& data = picture.data;
  picture.bitmap = data.rfind("P4", 0) == 0;
  if (!picture.bitmap && data.rfind("P6", 0) != 0) return picture;
  // The header's numbers (width, height and, for PPM, the maximum value),
  // with comments between them, end with one blank before the pixels.
  std::size_t at = 2;
  int numbers[3] = {};
  for (int field = 0; field < (picture.bitmap ? 2 : 3); ++field) {
    while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
      at = data[at] == '#' ? data.find('\n', at) : at + 1;
      if (at == std::string::npos) return picture;
    }
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) {
      numbers[field] = numbers[field] * 10 + (data[at] - '0');
      ++at;
    }
  }
  picture.width = numbers[0];
  picture.height = numbers[1];
  picture.start = at + 1;
  return picture;
}

// The dark pixels of the picture.
int InkOf(const Picture& picture) {
  int ink = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) ink += picture.Dark(x, y) ? 1 : 0;
  }
  return ink;
}

// Whether the picture has any dark pixel.
bool HasInk(const std::string& path) { return InkOf(ReadPicture(path)) > 0; }

// The sample's frame, which holds all its ink: 190 by 140 world units.
constexpr double kSampleAspect = 190.0 / 140.0;

// The picture has ink, and its ink keeps the sample's proportions: a reader
// that stretches the area (a plotter scaling it over the whole sheet)
// draws circles as ellipses.
void ExpectSampleDrawn(const std::string& path) {
  const Picture picture = ReadPicture(path);
  int left = picture.width;
  int right = -1;
  int top = picture.height;
  int bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!picture.Dark(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << path << " has no ink";
  const double aspect = static_cast<double>(right - left + 1) / (bottom - top + 1);
  EXPECT_NEAR(aspect, kSampleAspect, 0.05 * kSampleAspect) << path;
}

// Ghostscript's rendering of a PostScript or PDF file has ink.
void ExpectGhostscriptDraws(const std::string& file, const std::string& picture, const std::string& extra) {
  const ToolRun run = RunTool("gs", "-dSAFER -dBATCH -dNOPAUSE -q " + extra + " -sDEVICE=ppmraw -r72 -o " +
                                        Quoted(picture) + " " + Quoted(file));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(HasInk(picture)) << file;
}

// The SVG reader renders the document to PDF without a complaint.
void ExpectSvgDraws(const std::string& file) {
  const ToolRun lint = RunTool("xmllint", "--noout " + Quoted(file));
  EXPECT_EQ(lint.status, 0) << lint.output;
  const std::string rendered = file + ".pdf";
  const ToolRun render = RunTool("rsvg-convert", "-f pdf -o " + Quoted(rendered) + " " + Quoted(file));
  EXPECT_EQ(render.status, 0) << render.output;
  EXPECT_EQ(render.output, "");
  ExpectGhostscriptDraws(rendered, file + ".ppm", "");
}

// Each format's reading, by extension; the pictures go beside the file.
const std::map<std::string, std::function<void(const std::string&)>> kReaders = {
    {"eps", [](const std::string& file) {
       ExpectGhostscriptDraws(file, file + ".ppm", "-dEPSCrop");
     }},
    {"pdf",
     [](const std::string& file) {
       const ToolRun run = RunTool("qpdf", "--check " + Quoted(file));
       EXPECT_EQ(run.status, 0) << run.output;
       EXPECT_NE(run.output.find("No syntax or stream encoding errors"), std::string::npos) << run.output;
       ExpectGhostscriptDraws(file, file + ".ppm", "");
     }},
    {"svg", ExpectSvgDraws},
    {"svgz", ExpectSvgDraws},
    {"plt",
     [](const std::string& file) {
       const std::string picture = file + ".pbm";
       const ToolRun run = RunTool("hp2xx", "-m pbm -f " + Quoted(picture) + " " + Quoted(file));
       EXPECT_EQ(run.status, 0) << run.output;
       EXPECT_TRUE(HasInk(picture)) << run.output;
     }},
};

TEST(ExportReadersTest, EveryFormatReadsBack) {
  ScratchFolder scratch;
  const char* kept = std::getenv("KOVRA_TEST_OUT");
  const std::filesystem::path folder = kept != nullptr && *kept != '\0' ? kept : scratch.Path();
  std::filesystem::create_directories(folder);
  for (const auto& [extension, make] : ExportFormats()) {
    SCOPED_TRACE(extension);
    FcLineType dashed;
    FcDisplaySurface surface(nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, make());
    DrawSample(surface, dashed);
    const std::string file = (folder / ("sample." + extension)).string();
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    kReaders.at(extension)(file);
    ExpectSampleDrawn(file + (extension == "plt" ? ".pbm" : ".ppm"));
  }
}

// A file's name may hold anything but a slash (or a backslash, which
// paths take for one): line ends, the characters each format escapes and
// letters beyond ASCII leave every file readable.
TEST(ExportReadersTest, AnyFileNameReadsBack) {
  ScratchFolder folder;
  const std::string names[] = {"line\nfeed", "carriage\rreturn", "(paren) & <tag> \"quote\" 'apostrophe'",
                               "\xC3\xA9t\xC3\xA9 \xE5\x9B\xB3\xE9\x9D\xA2", "tab\tbell\a"};
  for (const auto& [extension, make] : ExportFormats()) {
    for (const std::string& name : names) {
      SCOPED_TRACE(extension + " named " + name);
      FcLineType dashed;
      FcDisplaySurface surface(nullptr);
      FcExportDevice* device = ExportOnWorldWindow(surface, make());
      DrawSample(surface, dashed);
      const std::string file = folder.File(name + "." + extension);
      surface.Export(file);
      ASSERT_TRUE(device->Succeeded()) << device->FailureText();
      kReaders.at(extension)(file);
    }
  }
}

// Entities far smaller than the decimals a format writes, a short line, a
// small polyline and a small circle each alone in a corner of the area,
// show as dots in every format, as on the screen: all their points round
// to one, and a stroke that goes nowhere draws nothing without a step.
TEST(ExportReadersTest, EntitiesSmallerThanTheDecimalsShowAsDots) {
  ScratchFolder folder;
  const std::map<std::string, std::function<void(FcDisplaySurface&)>> entities = {
      {"line",
       [](FcDisplaySurface& surface) {
         AddLineToSurface(&surface, {100, 75}, {100.001, 75.001}, 0, 1);
       }},
      {"polyline",
       [](FcDisplaySurface& surface) {
         const FcPoint2d points[] = {{100, 75}, {100.002, 75}, {100.002, 75.002}};
         AddPolylineToSurface(&surface, points, 3, false, 1, 0);
       }},
      {"circle",
       [](FcDisplaySurface& surface) {
         AddCurveToSurface(&surface, {100, 75}, 0.001, 1, 0);
       }},
  };
  for (const auto& [extension, make] : ExportFormats()) {
    for (const auto& [name, add] : entities) {
      SCOPED_TRACE(extension + " " + name);
      FcDisplaySurface surface(nullptr);
      FcExportDevice* device = ExportOnWorldWindow(surface, make());
      surface.currentColorIndex = 5;
      add(surface);
      const std::string file = folder.File(name + "." + extension);
      surface.Export(file);
      ASSERT_TRUE(device->Succeeded());
      kReaders.at(extension)(file);
    }
  }
}

// The occurrences of the word in the text.
int CountOf(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

// A zigzag of lines, each its own entity starting where the last ended,
// and a polyline going on from it, all in one colour: one path (one
// pen-down) in every format that draws lines as paths, which its reader
// still draws.
TEST(ExportReadersTest, ConnectedLinesExportAsOnePath) {
  const std::map<std::string, std::string> pathStarts = {{"eps", "np\n"}, {"plt", "PU"}, {"svg", "<path"}};
  ScratchFolder folder;
  for (const auto& [extension, make] : ExportFormats()) {
    if (pathStarts.count(extension) == 0) continue;
    SCOPED_TRACE(extension);
    FcDisplaySurface surface(nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, make());
    surface.currentColorIndex = 5;
    FcHandle handle = 1;
    FcPoint2d at{10, 10};
    for (int i = 0; i < 20; ++i) {
      const FcPoint2d next{at.x + 8, i % 2 == 0 ? 60.0 : 10.0};
      AddLineToSurface(&surface, at, next, 0, handle++);
      at = next;
    }
    const FcPoint2d tail[] = {at, {at.x, 140}, {10, 140}};
    AddPolylineToSurface(&surface, tail, 3, false, handle++, 0);
    const std::string file = folder.File("connected." + extension);
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    EXPECT_EQ(CountOf(ReadWholeFile(file), pathStarts.at(extension)), 1);
    kReaders.at(extension)(file);
  }
}

// A zigzag of lines whose each starts a little off where the last ended,
// closer than the decimals written can tell apart, as a plotted drawing's
// ends meet on a small sheet: one run with one move in every format that
// draws lines as paths, which its reader still draws. The area is 2000 by
// 1500 output units, so that every format writes hundredths and the
// lines' ends lie three device units apart, a third of a hundredth.
TEST(ExportReadersTest, LinesMeetingWithinTheDecimalsExportAsOneRun) {
  const std::map<std::string, std::vector<std::pair<std::string, int>>> moves = {
      {"eps", {{" m\n", 1}, {" rm\n", 0}}}, {"plt", {{"PU", 1}}}, {"svg", {{"M", 1}, {"m", 0}}}};
  ScratchFolder folder;
  for (const auto& [extension, make] : ExportFormats()) {
    if (moves.count(extension) == 0) continue;
    SCOPED_TRACE(extension);
    FcDisplaySurface surface(nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, make(), 10000);
    surface.currentColorIndex = 5;
    FcHandle handle = 1;
    FcPoint2d at{10, 10};
    for (int i = 0; i < 20; ++i) {
      const FcPoint2d next{at.x + 8, i % 2 == 0 ? 60.0 : 10.0};
      AddLineToSurface(&surface, {at.x + 0.0003, at.y}, next, 0, handle++);
      at = next;
    }
    const std::string file = folder.File("meeting." + extension);
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    std::string text = ReadWholeFile(file);
    // The moves of the path data alone, not of the header's words.
    if (extension == "svg") text = text.substr(text.find(" d=\"") + 4, text.find("\" stroke") - text.find(" d=\"") - 4);
    for (const auto& [word, count] : moves.at(extension)) EXPECT_EQ(CountOf(text, word), count) << word;
    kReaders.at(extension)(file);
  }
}

// Two thousand lines end to end along one line, a thousandth of an output
// unit apart, as a dashed line's dashes on a small sheet: every format
// writes them as one step, or a few where a plotter's step falls in a gap,
// far fewer bytes than a step a line, which its reader still draws.
TEST(ExportReadersTest, LinesAlongOneLineWithGapsTheOutputCannotShowExportAsOneStep) {
  ScratchFolder folder;
  for (const auto& [extension, make] : ExportFormats()) {
    if (extension == "pdf" || extension == "svgz") continue;
    SCOPED_TRACE(extension);
    FcDisplaySurface empty(nullptr);
    ExportOnWorldWindow(empty, make());
    const std::string emptyFile = folder.File("empty." + extension);
    empty.Export(emptyFile);
    FcDisplaySurface surface(nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, make());
    surface.currentColorIndex = 5;
    FcHandle handle = 1;
    for (int i = 0; i < 2000; ++i) AddLineToSurface(&surface, {10 + i * 0.09, 75}, {10.089 + i * 0.09, 75}, 0, handle++);
    const std::string file = folder.File("dashes." + extension);
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    EXPECT_LT(ReadWholeFile(file).size(), ReadWholeFile(emptyFile).size() + 1000);
    kReaders.at(extension)(file);
  }
}

// A run and a ring of a thousand points, each turning, read back in every
// format: an EPS file takes their steps in calls the operand stack of an
// old interpreter holds, on lines of at most 255 characters.
TEST(ExportReadersTest, LongRunsAndRingsReadBack) {
  ScratchFolder folder;
  std::vector<FcPoint2d> zigzag;
  std::vector<FcPoint2d> ring;
  for (int i = 0; i < 1000; ++i) {
    zigzag.push_back({10 + i * 0.18, i % 2 == 0 ? 100.0 : 140.0});
    const double angle = kTwoPi * i / 1000;
    const double radius = i % 2 == 0 ? 30.0 : 28.0;
    ring.push_back({100 + radius * std::cos(angle), 50 + radius * std::sin(angle)});
  }
  for (const auto& [extension, make] : ExportFormats()) {
    SCOPED_TRACE(extension);
    FcDisplaySurface surface(nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, make());
    surface.currentColorIndex = 5;
    AddPolylineToSurface(&surface, zigzag.data(), static_cast<int>(zigzag.size()), false, 1, 0);
    const std::int32_t ringCounts[] = {4, static_cast<std::int32_t>(ring.size())};
    std::vector<FcPoint2d> rings = {{20, 10}, {190, 10}, {190, 90}, {20, 90}};
    rings.insert(rings.end(), ring.begin(), ring.end());
    AddPolyPolygonToSurface(&surface, rings.data(), ringCounts, 2, 2, 0);
    const std::string file = folder.File("long." + extension);
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    kReaders.at(extension)(file);
    if (extension != "eps") continue;
    const std::string text = ReadWholeFile(file);
    EXPECT_GT(CountOf(text, " L\n"), 10);
    std::size_t longest = 0;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
      end = std::min(text.find('\n', start), text.size());
      longest = std::max(longest, end - start);
    }
    EXPECT_LE(longest, 255u);
  }
}

// A solid, a wide polyline segment and an arrowhead-like triangle are
// filled in every format an independent renderer reads back: the middle of
// each shows ink, not only its outline.
TEST(ExportReadersTest, FilledShapesAreFilledInEveryFormat) {
  ScratchFolder folder;
  const std::map<std::string, std::function<void(const std::string&, const std::string&)>> renderers = {
      {"eps", [](const std::string& file, const std::string& picture) {
         ExpectGhostscriptDraws(file, picture, "-dEPSCrop");
       }},
      {"pdf", [](const std::string& file, const std::string& picture) { ExpectGhostscriptDraws(file, picture, ""); }},
      {"svg",
       [](const std::string& file, const std::string& picture) {
         const ToolRun render = RunTool("rsvg-convert", "-f pdf -o " + Quoted(file + ".pdf") + " " + Quoted(file));
         EXPECT_EQ(render.status, 0) << render.output;
         ExpectGhostscriptDraws(file + ".pdf", picture, "");
       }},
  };
  for (const auto& [extension, render] : renderers) {
    SCOPED_TRACE(extension);
    FcDisplaySurface surface(nullptr);
    std::unique_ptr<FcExportDevice> owned;
    for (auto& [format, make] : ExportFormats()) {
      if (format == extension) owned = make();
    }
    ASSERT_NE(owned, nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, std::move(owned));
    surface.currentColorIndex = 5;
    // The whole drawing is the frame of the view, so that the page and the
    // window match whatever margins the renderer keeps.
    const FcPoint2d corners[] = {{0, 0}, {200, 0}, {200, 150}, {0, 150}};
    AddPolylineToSurface(&surface, corners, 4, true, 1, 0);
    const FcPoint2d solid[] = {{20, 20}, {80, 20}, {80, 130}, {20, 130}};
    AddSolidToSurface(&surface, solid, 4, 2, 0);
    const PolylineVertex wide[] = {Vertex(100, 40, 30), Vertex(180, 40, 30)};
    AddWidePolylineToSurface(&surface, wide, 2, false, 3);
    const FcPoint2d arrow[] = {{100, 80}, {180, 100}, {100, 120}};
    AddSolidToSurface(&surface, arrow, 3, 4, 0);
    const std::string file = folder.File("filled." + extension);
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    const std::string pictureFile = file + ".ppm";
    render(file, pictureFile);
    const Picture picture = ReadPicture(pictureFile);
    ASSERT_GT(picture.width, 0);
    // World (x, y) on the picture, whose top row is world y = 150.
    const auto dark = [&picture](double x, double y) {
      return picture.Dark(static_cast<int>(x / 200.0 * picture.width),
                          static_cast<int>((150.0 - y) / 150.0 * picture.height));
    };
    EXPECT_TRUE(dark(50, 75)) << "solid";
    EXPECT_TRUE(dark(140, 40)) << "wide segment";
    EXPECT_TRUE(dark(120, 100)) << "triangle";
    EXPECT_FALSE(dark(140, 70)) << "between the shapes";
  }
}

// Lines as close as a fine hatch's, two points apart, come out of the EPS
// as thin as out of the PDF when the same reader draws both at a
// resolution where a point is four pixels: drawn a point wide, the EPS
// lines would cover the area between them.
TEST(ExportReadersTest, EpsLinesAreAsThinAsPdfLines) {
  ScratchFolder folder;
  std::map<std::string, int> inks;
  for (const auto& [extension, make] : ExportFormats()) {
    if (extension != "eps" && extension != "pdf") continue;
    SCOPED_TRACE(extension);
    FcDisplaySurface surface(nullptr);
    FcExportDevice* device = ExportOnWorldWindow(surface, make());
    surface.currentColorIndex = 5;
    FcHandle handle = 1;
    for (double y = 10; y <= 140; y += 2) AddLineToSurface(&surface, {10, y}, {190, y}, 0, handle++);
    const std::string file = folder.File("hatch." + extension);
    surface.Export(file);
    ASSERT_TRUE(device->Succeeded());
    const std::string picture = file + ".ppm";
    const ToolRun run =
        RunTool("gs", "-dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=ppmraw -r288 -o " + Quoted(picture) + " " + Quoted(file));
    ASSERT_EQ(run.status, 0) << run.output;
    inks[extension] = InkOf(ReadPicture(picture));
  }
  ASSERT_GT(inks["pdf"], 0);
  EXPECT_LT(inks["eps"], inks["pdf"] * 5 / 4);
}

}  // namespace
