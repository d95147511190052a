#pragma once

#include <cstdint>
#include <vector>

#include "core/point2d.h"
#include "entities/hatch/hatch_loops.h"

// The pieces of a hatch's loops in the order in which one family of
// parallel pattern lines reaches them. Each line tests only the pieces
// whose span across the lines holds it, so the work grows with the pieces
// plus the pieces' spans, not with pieces times lines: a loop of a million
// edges costs about as much as its solid fill.
class HatchLineSweep {
 public:
  // The lines run through base + i * step for i from 0 to lastLine, along
  // direction, which is not zero.
  HatchLineSweep(const FcHatchEdgeList& loops, const FcPoint2d& base, const FcPoint2d& step,
                 const FcPoint2d& direction, std::int64_t lastLine);

  // Appends the crossings of line i with every loop, in no particular
  // order: the same points as the loops' own IntersectLine gives. Lines are
  // asked for in rising order.
  void AppendCrossings(std::int64_t line, std::vector<FcPoint2d>& hits);

  // At least as many crossings as all the lines together can have: each
  // line a piece reaches, once for a straight piece and twice for a curved
  // one.
  double CrossingBound() const { return crossingBound_; }

  // How many pieces the lines asked so far have tested.
  std::int64_t PieceTests() const { return pieceTests_; }

 private:
  struct Piece {
    std::int64_t firstLine = 0;
    std::int64_t lastLine = 0;
    // A whole edge, or a segment of a polyline loop.
    const FcHatchEdge* edge = nullptr;
    const FcPLineEdge* polyline = nullptr;
    int segment = 0;
  };

  void AddEdge(const FcHatchEdge& edge);
  // Adds the piece for the lines whose offsets across the family lie within
  // reach of [low, high]; every line when the range is no number.
  // crossings is the most the piece has with one line.
  void AddPiece(Piece piece, double low, double high, double crossings);

  FcPoint2d base_;
  FcPoint2d step_;
  FcPoint2d direction_;
  std::int64_t lastLine_;
  // Unit normal of the lines, the offset of line 0 and the step between
  // lines along it, and how far beyond a piece's range a line is still
  // tested, for the rounding of each line's own normal.
  FcPoint2d normal_;
  double firstOffset_ = 0.0;
  double offsetStep_ = 0.0;
  double reach_ = 0.0;
  std::vector<Piece> pieces_;
  std::size_t nextPiece_ = 0;
  std::vector<std::size_t> active_;
  std::int64_t pieceTests_ = 0;
  double crossingBound_ = 0.0;
};
