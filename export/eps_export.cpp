#include "export/export_device.h"

#include <ctime>

#include "core/paths.h"

namespace {

// Old interpreters hold at most 1500 points in a path.
constexpr std::size_t kLongestPath = 1500;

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

FcUnitPoint FcEpsExportDevice::AppendRun(std::string& text, const std::vector<FcUnitPoint>& units,
                                         std::optional<FcUnitPoint>& pen) const {
  const int decimals = CoordinateDecimals();
  AppendStepLine(text, pen.value_or(FcUnitPoint{}), units.front(), pen ? " rm\n" : " m\n", decimals);
  // Steps, not points: a glyph's or a dash's step is a few characters
  // where its point takes a dozen.
  for (std::size_t i = 1; i < units.size(); ++i) AppendStepLine(text, units[i - 1], units[i], " r\n", decimals);
  // A run whose points all round to one is a dot, as a pixel is: a move
  // alone strokes nothing.
  if (units.size() == 1) text += "0 0 r\n";
  pen = units.back();
  return units.front();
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
    pen = AppendRun(text, RingUnits(ring, count), pen);
    text += "cp\n";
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
    AppendFixed(text, ((rgb >> shift) & 0xFF) / 255.0, 3);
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
