#include "dialogs/hatch_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "commands/hatch/hatch_settings.h"
#include "entities/hatch/hatch_edges.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/hatch/hatch_pattern.h"
#include "filers/file_object.h"
#include "filers/filer.h"

namespace {

// The share of a swatch's pixels a pattern inks: enough to read its
// texture, not so much that it turns into a blot.
constexpr double kWantedInk = 0.2;
// Squares tried, from a quarter of the one that holds about eight of the
// pattern's lines to thirty-two times that one.
constexpr double kLinesAcross = 8.0;
constexpr int kSmallestStep = -2;
constexpr int kLargestStep = 5;

QPixmap Blank(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, size - 1, size - 1);
  return picture;
}

QPixmap DefaultPicture(int size) {
  QPixmap picture = Blank(size);
  QPainter painter(&picture);
  painter.setPen(Qt::darkGray);
  painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return picture;
}

std::optional<FcHPPattern> LoadPattern(const std::string& name) {
  std::string path;
  FcFiler filer;
  if (name.empty() || !FindPatternFile(path) || !filer.Open(path, kFcOpenRead, FcFileKind::kAsciiDxf)) {
    return std::nullopt;
  }
  FcHPPattern pattern;
  pattern.SetType(kPatternPredefined);
  if (!pattern.LoadFromFile(filer, name)) return std::nullopt;
  return pattern;
}

// The side of the square that holds about kLinesAcross lines of the
// pattern, dashes and gaps apart.
double LinesSide(const FcHPPattern& pattern) {
  double linesPerUnit = 0.0;
  for (const FcHPLine& family : pattern.GetLines()) {
    const FcPoint2d direction{std::cos(family.angle), std::sin(family.angle)};
    const double spacing = std::abs(direction.x * family.offset.y - direction.y * family.offset.x);
    if (spacing > 1e-9) linesPerUnit += 1.0 / spacing;
  }
  return linesPerUnit > 0.0 ? kLinesAcross / linesPerUnit : 1.0;
}

std::vector<HatchSegment> SquareSegments(const FcHPPattern& pattern, double side) {
  FcHatchEdgeList loops;
  auto square = std::make_unique<FcOtherEdge>();
  const FcPoint2d corners[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (int i = 0; i < 4; ++i) square->AppendFlattened(std::make_unique<FcLineEdge>(corners[i], corners[(i + 1) % 4]));
  loops.Append(std::move(square));
  std::vector<HatchSegment> segments;
  pattern.GenerateSegments(loops, segments);
  return segments;
}

// The pattern's lines over a square of the side, drawn into the swatch.
QPixmap Swatch(const FcHPPattern& pattern, double side, int size) {
  QPixmap picture = Blank(size);
  QPainter painter(&picture);
  painter.setClipRect(1, 1, size - 2, size - 2);
  painter.setPen(Qt::black);
  const double scale = (size - 1) / side;
  for (const HatchSegment& segment : SquareSegments(pattern, side)) {
    const QPointF start(segment.start.x * scale, (side - segment.start.y) * scale);
    const QPointF end(segment.end.x * scale, (side - segment.end.y) * scale);
    if (start == end) {
      painter.drawPoint(start);
      continue;
    }
    painter.drawLine(start, end);
  }
  return picture;
}

double InkShare(const QPixmap& swatch) {
  const QImage image = swatch.toImage();
  int ink = 0;
  for (int y = 1; y < image.height() - 1; ++y)
    for (int x = 1; x < image.width() - 1; ++x) ink += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
  return static_cast<double>(ink) / ((image.width() - 2) * (image.height() - 2));
}

}  // namespace

// Patterns range from a few millimetres to whole bricks, some of mere dots
// far apart: the swatch shows each over the square, among a few tried,
// whose picture comes nearest a fifth of ink.
QPixmap HatchPicture(const std::string& name, int size) {
  const std::optional<FcHPPattern> pattern = LoadPattern(name);
  if (!pattern) return DefaultPicture(size);
  if (QString::fromStdString(name).compare(QStringLiteral("SOLID"), Qt::CaseInsensitive) == 0) {
    QPixmap picture = Blank(size);
    QPainter(&picture).fillRect(1, 1, size - 2, size - 2, Qt::black);
    return picture;
  }
  const double base = LinesSide(*pattern);
  QPixmap best;
  double bestDistance = 2.0;
  for (int step = kSmallestStep; step <= kLargestStep; ++step) {
    QPixmap swatch = Swatch(*pattern, std::ldexp(base, step), size);
    const double distance = std::abs(InkShare(swatch) - kWantedInk);
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = std::move(swatch);
  }
  return best;
}
