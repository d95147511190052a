#include "export/export_device.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "core/paths.h"

namespace {

// Old interpreters hold at most 1500 points in a path.
constexpr std::size_t kLongestPath = 1500;
// The steps one "L" takes from the operand stack, which old interpreters
// hold to 500 entries.
constexpr std::size_t kStepsPerCall = 100;
// Steps on one line of the file, which should stay within 255 characters.
constexpr std::size_t kStepsPerLine = 8;

// "x y" and the suffix, with the decimals the coordinates are written with.
void AppendPointLine(std::string& text, const FcPoint2d& point, const char* suffix, int decimals) {
  AppendTrimmed(text, point.x, decimals);
  text += ' ';
  AppendTrimmed(text, point.y, decimals);
  text += suffix;
}

// "dx dy" of the step between two points in units, and the suffix.
void AppendStepLine(std::string& text, const FcUnitPoint& from, const FcUnitPoint& to, const char* suffix,
                    int decimals) {
  AppendUnits(text, to.x - from.x, decimals);
  text += ' ';
  AppendUnits(text, to.y - from.y, decimals);
  text += suffix;
}

// A comment line ends at the first line end: a control character in the
// text (a file's name may hold a line feed) is shown as '?', so that what
// follows it is not read as PostScript.
std::string CommentText(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

std::string CreationDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  char buffer[128];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%A, %B %d, %Y", &local);
  return std::string(buffer, length);
}

}  // namespace

void FcEpsExportDevice::BeginPaint(const FcPaintTarget& target, int) {
  outputPath = target.path;
  // A new file has no colour written yet.
  runs_.Clear();
  currentColor_.reset();
  if (!OpenOutput()) return;
  std::string text =
      "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: KOVRA export\n%%Title: " + CommentText(PathFileName(outputPath)) +
      "\n%%BoundingBox: 0 0 ";
  const FcPoint2d size = Scaled(width, height);
  AppendFixed(text, size.x, 3);
  text += ' ';
  AppendFixed(text, size.y, 3);
  text += '\n';
  text += "%%Pages: 1\n%%CreationDate: " + CreationDate() +
          "\n%%EndComments\n"
          "%%BeginProlog\n"
          "/m {moveto} def\n"
          "/l {lineto} def\n"
          "/r {rlineto} def\n"
          "/rm {rmoveto} def\n"
          // The steps of a run, the last first, and their count: an
          // operator a step took a third of a glyph's or a curve's
          // text. A dash is its step and the move to it.
          "/L {{rlineto} repeat} def\n"
          "/D {rmoveto rlineto} def\n"
          // A ring of a filled shape: its steps, the last first, their
          // count and the move to it; the ring is closed.
          "/P {rmoveto {rlineto} repeat closepath} def\n"
          "/sw {setlinewidth} def\n"
          "/sc {setrgbcolor} def\n"
          "/np {newpath} def\n"
          "/cp {closepath} def\n"
          "/st {stroke} def\n"
          "/m_pExportFile {fill} def\n"
          "/ef {eofill} def\n"
          "%%EndProlog\n"
          "%%BeginSetup\n"
          // The thinnest lines the device draws and round ends, as the
          // PDF export's: the default line, a point wide, clogs dense
          // hatches and small text, and a pixel is a stroke of no length,
          // which ends cut square would leave out.
          "0 setlinewidth 1 setlinecap 1 setlinejoin\n"
          "%%EndSetup\n";
  Write(text);
}

namespace {

// The steps into units first to last, the last first, as "L" and "P" take
// them.
void AppendStepsBackwards(std::string& text, const std::vector<FcUnitPoint>& units, std::size_t first,
                          std::size_t last, int decimals) {
  for (std::size_t i = last; i >= first; --i) {
    AppendStepLine(text, units[i - 1], units[i], (last - i + 1) % kStepsPerLine == 0 ? "\n" : " ", decimals);
  }
}

}  // namespace

void FcEpsExportDevice::AppendRing(std::string& text, const std::vector<FcUnitPoint>& units,
                                   std::optional<FcUnitPoint>& pen) const {
  const std::size_t steps = units.size() - 1;
  if (!pen || steps > kStepsPerCall) {
    AppendRun(text, units, pen);
    text += "cp\n";
  } else {
    const int decimals = CoordinateDecimals();
    // One unit is a dot, as a run of one unit is.
    if (steps == 0) text += "0 0 ";
    AppendStepsBackwards(text, units, 1, steps, decimals);
    text += std::to_string(std::max<std::size_t>(steps, 1)) + ' ';
    AppendStepLine(text, *pen, units.front(), " P\n", decimals);
  }
  pen = units.front();
}

void FcEpsExportDevice::AppendRun(std::string& text, const std::vector<FcUnitPoint>& units,
                                  std::optional<FcUnitPoint>& pen) const {
  const int decimals = CoordinateDecimals();
  const std::optional<FcUnitPoint> from = std::exchange(pen, units.back());
  if (from && units.size() == 2) {
    AppendStepLine(text, units[0], units[1], " ", decimals);
    AppendStepLine(text, *from, units[0], " D\n", decimals);
    return;
  }
  AppendStepLine(text, from.value_or(FcUnitPoint{}), units.front(), from ? " rm\n" : " m\n", decimals);
  // Steps, not points: a glyph's or a dash's step is a few characters
  // where its point takes a dozen.
  const std::size_t steps = units.size() - 1;
  if (steps == 1) AppendStepLine(text, units[0], units[1], " r\n", decimals);
  for (std::size_t first = 1; steps > 1 && first <= steps; first += kStepsPerCall) {
    const std::size_t last = std::min(first + kStepsPerCall - 1, steps);
    AppendStepsBackwards(text, units, first, last, decimals);
    text += std::to_string(last - first + 1) + " L\n";
  }
  // A run whose points all round to one is a dot, as a pixel is: a move
  // alone strokes nothing.
  if (units.size() == 1) text += "0 0 r\n";
}

const std::vector<FcUnitPoint>& FcEpsExportDevice::RingUnits(const FcDevicePoint* points, int count) const {
  return VisibleUnits(points, count, UnseenChordHeight(), CoordinateDecimals(),
                      [this](const FcPoint2d& point) { return Scaled(point); });
}

void FcEpsExportDevice::FlushPath() {
  if (runs_.RunCount() > 0) {
    std::string text = "np\n";
    std::optional<FcUnitPoint> pen;
    // The runs come in points already.
    ForEachJoinedRun(runs_, UnseenChordHeight() / scale, CoordinateDecimals(),
                     [](const FcPoint2d& point) { return point; },
                     [&](const std::vector<FcUnitPoint>& units) { AppendRun(text, units, pen); });
    text += "st\n";
    Write(text);
  }
  runs_.Clear();
}

void FcEpsExportDevice::MoveTo(int x, int y) { runs_.MoveTo(Scaled(x, y)); }

void FcEpsExportDevice::LineTo(int x, int y) {
  runs_.LineTo(Scaled(x, y));
  FlushWhenLong(runs_, kLongestPath, [this] { FlushPath(); });
}

void FcEpsExportDevice::SetPixel(int x, int y) {
  FlushPath();
  std::string text = "np\n";
  AppendPointLine(text, Scaled(x, y), " m\n", CoordinateDecimals());
  AppendPointLine(text, Scaled(x, y), " l\n", CoordinateDecimals());
  text += "st\n";
  Write(text);
}

void FcEpsExportDevice::Polyline(const FcDevicePoint* points, int count) {
  if (points == nullptr || count < 2) return;
  MoveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
}

void FcEpsExportDevice::Polygon(const FcDevicePoint* points, int count) {
  FlushPath();
  // Fewer than three points enclose nothing.
  if (points == nullptr || count < 3) return;
  std::string text = "np\n";
  std::optional<FcUnitPoint> pen;
  AppendRun(text, RingUnits(points, count), pen);
  Write(text + "m_pExportFile\n");
}

void FcEpsExportDevice::PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) {
  FlushPath();
  if (points == nullptr || ringCounts == nullptr || ringCount < 1) return;
  std::string text = "np\n";
  std::optional<FcUnitPoint> pen;
  const FcDevicePoint* ring = points;
  for (int r = 0; r < ringCount; ++r) {
    const int count = ringCounts[r];
    // A ring without points has no first point to start at.
    if (count < 1) continue;
    // "cp" leaves the ring's first point current.
    AppendRing(text, RingUnits(ring, count), pen);
    ring += count;
  }
  if (ring == points) return;
  text += "ef\n";
  Write(text);
}

void FcEpsExportDevice::SetColor(FcColorRef rgb) {
  if (currentColor_ == rgb) return;
  FlushPath();
  std::string text;
  for (int shift = 0; shift < 24; shift += 8) {
    AppendTrimmed(text, ((rgb >> shift) & 0xFF) / 255.0, 3);
    text += ' ';
  }
  text += "sc\n";
  Write(text);
  currentColor_ = rgb;
}

void FcEpsExportDevice::EndPaint() {
  if (!Output().IsOpen()) return;
  FlushPath();
  Write("showpage\n%%Trailer\n");
  FinishOutput();
}
