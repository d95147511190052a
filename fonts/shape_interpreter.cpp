/*
 * Executes the byte commands of a shape and records the result as pieces of a CShape.
 * InterpretShape sets up the pen and starts an Interpretation, whose Run reads one command at a
 * time and hands it to Execute. Straight moves gather in an open polyline, which is passed to the
 * shape when the pen lifts, an arc begins or the bytes end. A subshape runs as a nested
 * Interpretation that shares the pen, the work count and the target shape. A false result from any
 * handler ends the whole glyph.
 */
#include "fonts/shape_interpreter.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "fonts/shape_font_file.h"
#include "fonts/shape_glyph.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kOctant = 45.0 * kDegree;
// A bulge of this size is a half circle. Of the signed byte values only -128 lies outside the
// range.
constexpr int kMaxBulge = 127;

// The direction vectors of the sixteen vector directions.
constexpr FcPoint2d kDirections[16] = {{1, 0},   {1, 0.5},   {1, 1},   {0.5, 1}, {0, 1},  {-0.5, 1},
                                       {-1, 1},  {-1, 0.5},  {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                       {0, -1},  {0.5, -1},  {1, -1},  {1, -0.5}};

// What a shape and its subshapes share: the pen position and the one saved
// position, in units of the font's "above", and the work done so far.
struct PenPosition {
  FcPoint2d position;
  FcPoint2d saved;
  // Shared across nesting levels, so subshapes that repeat each other count against one limit for
  // the whole glyph.
  int work = 0;
};

// One run over one shape's bytes. Scale, pen state, skip flags and the open polyline belong to the
// run, while the shape and the pen position are references that a subshape changes for its caller
// too.
class Interpretation {
 public:
  Interpretation(const ShapeFontFile& font, std::span<const std::uint8_t> bytes, CShape& shape, PenPosition& pen,
                 double scale, int depth)
      : font_(font), bytes_(bytes), shape_(shape), pen_(pen), scale_(scale), depth_(depth),
        unit_(1.0 / font.GetAbove()) {}

  bool Run() {
    if (!SkipName()) return false;
    while (at_ < bytes_.size()) {
      const std::uint8_t command = bytes_[at_++];
      if (command == 0) break;
      // Command 14 sets skip_ while it executes, and this moves the flag on to the following
      // command only. After two 14s in a row, the command behind the second is skipped as well.
      skipping_ = skip_;
      skip_ = false;
      if (++pen_.work > kMaxShapeWork || !Execute(command) || !Finite()) return false;
    }
    // The bytes may end with the pen down, and without this the last polyline would be lost.
    if (penDown_) EndOpenPolyline();
    return true;
  }

 private:
  bool SkipName() {
    while (at_ < bytes_.size()) {
      if (bytes_[at_++] == 0) return true;
    }
    return false;
  }

  // Scale codes that multiply without end, or moves at a scale near the
  // largest number, leave no point that can be drawn.
  bool Finite() const {
    return std::isfinite(scale_) && std::isfinite(pen_.position.x) && std::isfinite(pen_.position.y);
  }

  bool Byte(int& value) {
    if (at_ >= bytes_.size()) return false;
    value = bytes_[at_++];
    return true;
  }
  bool Signed(int& value) {
    if (!Byte(value)) return false;
    // Bytes from 128 up are negative: 255 reads as -1.
    value = static_cast<std::int8_t>(value);
    return true;
  }

  bool Execute(std::uint8_t command) {
    // A nonzero high nibble is a length and the low nibble a direction: 0x24 moves 2 up, 0x21
    // moves 2 right and 1 up.
    if (command >> 4 != 0) {
      const FcPoint2d& d = kDirections[command & 0x0F];
      MoveBy({(command >> 4) * d.x, (command >> 4) * d.y});
      return true;
    }
    switch (command) {
      case 1:
        if (skipping_ || penDown_) return true;
        penDown_ = true;
        open_.push_back(pen_.position);
        return true;
      case 2:
        if (skipping_ || !penDown_) return true;
        EndOpenPolyline();
        penDown_ = false;
        return true;
      case 3:
      case 4:
        return Scale(command == 4);
      case 5:
        if (!skipping_) pen_.saved = pen_.position;
        return true;
      case 6:
        if (!skipping_) pen_.position = pen_.saved;
        return true;
      case 7:
        return Subshape();
      case 8: {
        int dx = 0, dy = 0;
        // Arguments are read even when the command is being skipped. Otherwise they would be taken
        // for the next commands.
        if (!Signed(dx) || !Signed(dy)) return false;
        MoveBy({static_cast<double>(dx), static_cast<double>(dy)});
        return true;
      }
      case 9:
        return MoveList();
      case 10:
        return OctantArc();
      case 11:
        return FractionalArc();
      case 12:
        return BulgeArc();
      case 13:
        return BulgeList();
      case 14:
        // Text is never drawn vertically: the next command has no effect.
        skip_ = true;
        return true;
      default:
        return true;
    }
  }

  // A displacement in font units.
  FcPoint2d Units(const FcPoint2d& d) const { return {d.x * unit_ * scale_, d.y * unit_ * scale_}; }

  void MoveBy(const FcPoint2d& d) {
    if (skipping_) return;
    pen_.position += Units(d);
    if (penDown_) open_.push_back(pen_.position);
  }

  void EndOpenPolyline() {
    shape_.AddPolyline(open_.data(), static_cast<int>(open_.size()));
    open_.clear();
  }

  bool Scale(bool multiply) {
    int n = 0;
    // Tested before skipping_, so a zero factor fails the glyph even in a skipped command.
    if (!Byte(n) || n == 0) return false;
    if (!skipping_) scale_ = multiply ? scale_ * n : scale_ / n;
    return true;
  }

  bool Subshape() {
    int number = 0;
    if (!Byte(number)) return false;
    if (number == 0) {
      if (font_.GetKind() == kShapeFontBig) {
        int high = 0, low = 0;
        if (!Byte(high) || !Byte(low)) return false;
        number = high * 256 + low;
      } else if (!Byte(number)) {
        return false;
      }
    }
    if (skipping_) return true;
    // A shape that refers to itself ends here with a failure instead of recursing without limit.
    if (depth_ >= kMaxSubshapeDepth) return false;
    const std::span<const std::uint8_t> bytes = font_.ShapeBytes(number);
    // A reference to a shape the font lacks draws nothing and is no error.
    if (bytes.empty()) return true;
    // The subshape draws at the caller's scale; the caller's own scale and
    // pen are unchanged after it.
    return Interpretation(font_, bytes, shape_, pen_, scale_, depth_ + 1).Run();
  }

  bool MoveList() {
    for (;;) {
      int dx = 0, dy = 0;
      if (!Signed(dx) || !Signed(dy)) return false;
      if (dx == 0 && dy == 0) return true;
      MoveBy({static_cast<double>(dx), static_cast<double>(dy)});
    }
  }

  // The sweep of an arc's octant byte: radians, negative when
  // clockwise; a count of 0 or more than 8 octants is a full circle.
  static double Sweep(int octants) {
    // The low nibble is the octant count and the top bit the direction: 0x02 gives 90 degrees,
    // 0x82 gives -90.
    const int count = octants & 0x0F;
    const double sweep = (count == 0 || count > 8 ? 8 : count) * kOctant;
    return (octants & 0x80) != 0 ? -sweep : sweep;
  }
  static bool FullTurn(double sweep) { return std::abs(sweep) >= 2.0 * std::numbers::pi - 1e-12; }

  // Moves the pen along an arc from the current position to `end` about
  // the centre, drawing it with the pen down.
  void ArcTo(const FcPoint2d& centre, const FcPoint2d& end, bool clockwise) {
    const FcPoint2d start = pen_.position;
    pen_.position = end;
    if (!penDown_) return;
    // The arc becomes a piece of its own, so the polyline before it is finished first and a new
    // one begins at the arc's end.
    EndOpenPolyline();
    pen_.work += CMyArc::kPoints;
    // CMyArc runs counter-clockwise only, so a clockwise arc is stored with its ends swapped. The
    // pen still finishes at `end`.
    if (clockwise)
      shape_.AddArc(centre, end, start);
    else
      shape_.AddArc(centre, start, end);
    open_.push_back(end);
  }

  bool OctantArc() {
    int radius = 0, octants = 0;
    if (!Byte(radius) || !Byte(octants)) return false;
    if (skipping_ || radius == 0) return true;
    const double r = radius * unit_ * scale_;
    const double start = ((octants >> 4) & 7) * kOctant;
    const double sweep = Sweep(octants);
    const FcPoint2d centre = pen_.position - FcPoint2d{r * std::cos(start), r * std::sin(start)};
    // A full turn must end exactly on its start. A rounding difference from the sines could make
    // CMyArc draw a tiny arc instead of a circle.
    const FcPoint2d end = FullTurn(sweep) ? pen_.position
                                          : centre + FcPoint2d{r * std::cos(start + sweep), r * std::sin(start + sweep)};
    ArcTo(centre, end, sweep < 0);
    return true;
  }

  bool FractionalArc() {
    int startOffset = 0, endOffset = 0, high = 0, low = 0, octants = 0;
    if (!Byte(startOffset) || !Byte(endOffset) || !Byte(high) || !Byte(low) || !Byte(octants)) return false;
    // Two bytes allow radii above 255: 1 and 44 make 300.
    const int radius = high * 256 + low;
    if (skipping_ || radius == 0) return true;
    const double r = radius * unit_ * scale_;
    const double octant = ((octants >> 4) & 7) * kOctant;
    const double sweep = Sweep(octants);
    const double start = octant + startOffset * kOctant / 256.0;
    const double end = octant + sweep + endOffset * kOctant / 256.0;
    const FcPoint2d centre = pen_.position - FcPoint2d{r * std::cos(start), r * std::sin(start)};
    ArcTo(centre, centre + FcPoint2d{r * std::cos(end), r * std::sin(end)}, sweep < 0);
    return true;
  }

  bool Bulge(int dx, int dy, int bulge) {
    if (std::abs(bulge) > kMaxBulge) return false;
    if (skipping_) return true;
    const FcPoint2d chord = Units({static_cast<double>(dx), static_cast<double>(dy)});
    const double length = std::hypot(chord.x, chord.y);
    // A chord of no length gives no direction for the centre and would divide by zero below.
    if (length == 0.0) return true;
    const FcPoint2d start = pen_.position;
    const FcPoint2d end = start + chord;
    // A straight segment has zero height, for which the radius formula would divide by zero.
    if (bulge == 0) {
      pen_.position = end;
      if (!penDown_) return true;
      EndOpenPolyline();
      shape_.AddLine(end, start);
      open_.push_back(end);
      return true;
    }
    // A chord of 10 with bulge 127 gives height 5 and radius (25 + 25) / 10 = 5, so the centre
    // falls on the chord's middle.
    const double height = std::abs(bulge) * length / (2.0 * kMaxBulge);
    const double radius = (height * height + length * length / 4.0) / (2.0 * height);
    // The centre lies left of the chord for a counter-clockwise arc.
    const double side = (radius - height) * (bulge > 0 ? 1.0 : -1.0) / length;
    const FcPoint2d centre = start + FcPoint2d{chord.x / 2.0 - chord.y * side, chord.y / 2.0 + chord.x * side};
    ArcTo(centre, end, bulge < 0);
    return true;
  }

  bool BulgeArc() {
    int dx = 0, dy = 0, bulge = 0;
    if (!Signed(dx) || !Signed(dy) || !Signed(bulge)) return false;
    return Bulge(dx, dy, bulge);
  }

  bool BulgeList() {
    for (;;) {
      int dx = 0, dy = 0, bulge = 0;
      if (!Signed(dx) || !Signed(dy)) return false;
      // The closing 0, 0 pair has no bulge byte, so it is tested before one is read.
      if (dx == 0 && dy == 0) return true;
      if (!Signed(bulge) || !Bulge(dx, dy, bulge)) return false;
    }
  }

  const ShapeFontFile& font_;
  std::span<const std::uint8_t> bytes_;
  CShape& shape_;
  PenPosition& pen_;
  double scale_;
  int depth_;
  double unit_;
  std::size_t at_ = 0;
  bool penDown_ = true;
  bool skip_ = false;
  bool skipping_ = false;
  std::vector<FcPoint2d> open_;
};

}  // namespace

bool InterpretShape(const ShapeFontFile& font, std::span<const std::uint8_t> bytes, CShape& shape) {
  PenPosition pen;
  shape.Clear();
  // The interpreter divides by this value to get its unit, so zero has to be refused first.
  if (font.GetAbove() == 0) return false;
  if (!Interpretation(font, bytes, shape, pen, 1.0, 0).Run()) return false;
  // The pen counts in parts of "above": with an above of 8, a final x of 0.75 is an advance of 6
  // font units.
  shape.SetAdvance(pen.position.x * font.GetAbove());
  return true;
}
