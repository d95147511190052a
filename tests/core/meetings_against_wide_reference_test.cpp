#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/bulge_crossings.h"
#include "core/intersection_kinds.h"
#include "core/intersections.h"
#include "core/point2d.h"
#include "tests/support/property_seeds.h"
#include "tests/support/wide_circles.h"

// Lines, arcs of polyline segments and arcs given by centre and radius
// drawn at random through one square, of radii from a thousandth of the
// square to 1e12 times it and bulges down to 1e-18 and 0, met with each
// other and held to the meetings of their circles and lines worked out
// apart in 113-bit arithmetic.
//
// What counts:
// - Every point reported lies on both pieces within a tolerance of the
//   figure's size: the geometry's own (a point, an end or a touching taken
//   within 1e-7, a segment's window a ten-millionth of its length past its
//   ends), with what a centre and radius of that size keep of an arc's
//   place in double, for the arcs given so.
// - Every meeting of the reference the pieces cross at is reported, near
//   enough as the crossing's angle allows: one far from every end of both
//   pieces and crossed at a good angle, so that no change within that
//   tolerance could take it away. Where the pieces touch, or nearly, or
//   meet near an end, either answer is right and only the first rule holds.

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// A piece as the geometry takes it, and as the reference does.
struct Piece {
  enum class Kind { kBulged, kCentred } kind = Kind::kBulged;
  FcPoint2d start;
  FcPoint2d end;
  double bulge = 0.0;
  FcPoint2d centre;
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  WidePiece wide;
  // How far double arithmetic may place a point of the piece off it.
  double rounding = 0.0;

  std::string Describe() const {
    char text[256];
    if (kind == Kind::kBulged) {
      std::snprintf(text, sizeof text, "segment (%.17g, %.17g)-(%.17g, %.17g) bulge %.17g", start.x, start.y, end.x,
                    end.y, bulge);
    } else {
      std::snprintf(text, sizeof text, "arc about (%.17g, %.17g) radius %.17g from %.17g to %.17g", centre.x,
                    centre.y, radius, startAngle, endAngle);
    }
    return text;
  }
};

class PieceMaker {
 public:
  explicit PieceMaker(unsigned seed) : random_(seed) {}

  double Size() const { return size_; }

  // A new square: its size from 1 to 1000, its middle up to as far off.
  void NewFigure() {
    size_ = std::pow(10.0, Uniform(0.0, 3.0));
    middle_ = {Uniform(-size_, size_), Uniform(-size_, size_)};
  }

  Piece Bulged(bool straight) {
    Piece piece;
    piece.start = PointInSquare();
    piece.end = PointInSquare();
    if (!straight) {
      piece.bulge = std::pow(10.0, Uniform(-18.0, 3.0));
      if (Uniform(0.0, 1.0) < 0.5) piece.bulge = -piece.bulge;
    }
    piece.wide = WideBulged(piece.start, piece.bulge, piece.end);
    piece.rounding = 64.0 * kEpsilon * (size_ + std::fabs(middle_.x) + std::fabs(middle_.y));
    return piece;
  }

  // An arc by centre and radius: a small one about a point of the square,
  // a large one through a point of it, spanning up to twice its size.
  Piece Centred() {
    Piece piece;
    piece.kind = Piece::Kind::kCentred;
    piece.radius = size_ * std::pow(10.0, Uniform(-3.0, 12.0));
    if (piece.radius < 2.0 * size_) {
      piece.centre = PointInSquare();
      piece.startAngle = Uniform(0.0, 2.0 * kPi);
      piece.endAngle = piece.startAngle + Uniform(0.1, 2.0 * kPi - 0.1);
    } else {
      const FcPoint2d through = PointInSquare();
      const double towards = Uniform(0.0, 2.0 * kPi);
      piece.centre = {through.x - piece.radius * std::cos(towards), through.y - piece.radius * std::sin(towards)};
      const double reach = 2.0 * size_ / piece.radius;
      piece.startAngle = towards - Uniform(0.0, reach);
      piece.endAngle = towards + Uniform(0.0, reach);
    }
    piece.wide = WideCentred(piece.centre, piece.radius, piece.startAngle, piece.endAngle);
    piece.rounding =
        64.0 * kEpsilon * (piece.radius + std::fabs(piece.centre.x) + std::fabs(piece.centre.y) + size_);
    return piece;
  }

 private:
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  FcPoint2d PointInSquare() { return {middle_.x + Uniform(-size_, size_), middle_.y + Uniform(-size_, size_)}; }

  std::mt19937_64 random_;
  double size_ = 1.0;
  FcPoint2d middle_;
};

double Sine(const WidePiece& s, const WidePiece& t, const WidePoint& x) {
  const WidePoint a = TangentAt(s, x);
  const WidePoint b = TangentAt(t, x);
  return static_cast<double>(AbsOf(Cross(a, b)) / (Length(a) * Length(b)));
}

class MeetingCheck {
 public:
  explicit MeetingCheck(double size) : size_(size) {}

  // Holds what the geometry found for two pieces to the reference; false
  // after a fault, which it has reported.
  bool Check(const Piece& s, const Piece& t, const FcPoint2d* found, int count, const char* routine) {
    const double onBoth = 4e-7 * (1.0 + size_) + s.rounding + t.rounding;
    const auto trace = [&] { return std::string(routine) + ": " + s.Describe() + " with " + t.Describe(); };
    if (count < 0 || count > 2) {
      ADD_FAILURE() << trace() << " gave " << count << " meetings";
      return false;
    }
    for (int k = 0; k < count; ++k) {
      const WidePoint x = Widen(found[k]);
      const double offS = static_cast<double>(DistanceTo(s.wide, x));
      const double offT = static_cast<double>(DistanceTo(t.wide, x));
      if (std::isfinite(found[k].x) && std::isfinite(found[k].y) && offS <= onBoth && offT <= onBoth) continue;
      ADD_FAILURE() << trace() << " gave (" << found[k].x << ", " << found[k].y << "), " << offS << " off the first and "
                    << offT << " off the second, beyond " << onBoth;
      return false;
    }
    for (const WidePoint& x : WideMeetings(s.wide, t.wide)) {
      if (!Holds(s.wide, x) || !Holds(t.wide, x)) continue;
      const double sine = Sine(s.wide, t.wide, x);
      if (sine < 1e-3) continue;
      const double near = 2.0 * onBoth / sine;
      const Wide clear = 100.0 * near;
      if (Length(x - s.wide.a) < clear || Length(x - s.wide.b) < clear || Length(x - t.wide.a) < clear ||
          Length(x - t.wide.b) < clear) {
        continue;
      }
      ++crossingsHeld_;
      bool reported = false;
      for (int k = 0; k < count; ++k) reported = reported || Length(Widen(found[k]) - x) <= near;
      if (reported) continue;
      ADD_FAILURE() << trace() << " missed the crossing at (" << static_cast<double>(x.x) << ", "
                    << static_cast<double>(x.y) << ") at an angle of sine " << sine << " among " << count;
      return false;
    }
    return true;
  }

  long CrossingsHeld() const { return crossingsHeld_; }

 private:
  double size_;
  long crossingsHeld_ = 0;
};

int MeetBulged(const Piece& s, const Piece& t, FcPoint2d (&out)[2]) {
  return IntersectBulgedSegments(s.start, s.bulge, s.end, t.start, t.bulge, t.end, out);
}

int MeetLineWithCentred(const Piece& line, const Piece& arc, FcPoint2d (&out)[2]) {
  return IntersectLineArc(line.start, line.end, arc.centre, kSegmentWithArc, arc.startAngle, arc.endAngle, arc.radius,
                          out);
}

int MeetCentred(const Piece& s, const Piece& t, FcPoint2d (&out)[2]) {
  return IntersectArcs(s.centre, out, t.centre, kArcWithArc, s.startAngle, s.endAngle, s.radius, t.startAngle,
                       t.endAngle, t.radius);
}

// Every pair is met both ways round, and a fault stops a seed.
TEST(MeetingsAgainstWideReference, AreFoundNoneMissedNoneInventedForEveryRadiusAndBulge) {
  constexpr int kPairsPerSeed = 3000;
  long held = 0;
  for (unsigned seed : PropertySeeds({20261217u, 4u, 98u})) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    PieceMaker maker(seed);
    bool sound = true;
    for (int pair = 0; pair < kPairsPerSeed && sound; ++pair) {
      maker.NewFigure();
      MeetingCheck check(maker.Size());
      FcPoint2d out[2];
      const bool straight = pair % 10 == 0;
      const Piece s = maker.Bulged(straight);
      const Piece t = maker.Bulged(pair % 7 == 0);
      sound = check.Check(s, t, out, MeetBulged(s, t, out), "polyline segments");
      sound = sound && check.Check(t, s, out, MeetBulged(t, s, out), "polyline segments");
      const Piece line = maker.Bulged(true);
      const Piece arc = maker.Centred();
      sound = sound && check.Check(line, arc, out, MeetLineWithCentred(line, arc, out), "segment with arc");
      const Piece other = maker.Centred();
      sound = sound && check.Check(arc, other, out, MeetCentred(arc, other, out), "arc with arc");
      sound = sound && check.Check(other, arc, out, MeetCentred(other, arc, out), "arc with arc");
      held += check.CrossingsHeld();
    }
  }
  RecordProperty("crossings held", std::to_string(held));
}

}  // namespace
