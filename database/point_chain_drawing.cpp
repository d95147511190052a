/*
 * Turns glyph nodes into sink primitives, gathering neighbours so that a text needs few of them.
 * The list version walks the nodes once and keeps two runs, one of strokes and one of filled
 * rings. A node that cannot join a run flushes what was gathered before it, so at most one run
 * holds anything at a time and the primitives come out in node order. Nodes with a colour of their
 * own go through the single-node version, and placed outlines are handed over as they are.
 */
#include "database/point_chain_drawing.h"

#include <algorithm>
#include <cstdint>
#include <span>

void DrawPointChain(FcDrawSink& sink, const PointChain& node, FcHandle handle, int subIndex) {
  // A colour of -1 means the node has none of its own: the sink's present pen stays in force.
  if (node.colour != -1) {
    FcPen pen;
    pen.color = node.colour;
    sink.SetPen(pen);
  }
  sink.SetContinuousLinetype();
  if (node.ContourSizes().empty()) return;
  if (node.kind == PointChain::kFilled) {
    sink.AddPolyPolygon(node.Points().data(), node.ContourSizes().data(), node.ContourCount(), handle, subIndex);
    return;
  }
  // The contours lie end to end in one array: with sizes 4 and 3, the first takes points 0 to 3
  // and the second points 4 to 6.
  const FcPoint2d* points = node.Points().data();
  for (int size : node.ContourSizes()) {
    sink.AddPolyline(points, size, false, handle, subIndex);
    points += size;
  }
}

namespace {

bool IsPlacedInCurrentColour(const PointChain& node) { return node.colour == -1 && node.Shape() != nullptr; }

// The points of the node's closed contours: those that are drawn.
std::size_t DrawnPointCount(const PointChain& node) {
  // Sizes 4 and 3 give 7 even when the node holds 9 points; the last two belong to no closed
  // contour.
  std::size_t drawn = 0;
  for (int size : node.ContourSizes()) drawn += static_cast<std::size_t>(size);
  return drawn;
}

// Strokes gathered from several nodes until a node of another kind or
// colour ends the run.
struct StrokeRun {
  std::vector<FcPoint2d> points;
  std::vector<std::int32_t> counts;

  void Add(const PointChain& node) {
    counts.insert(counts.end(), node.ContourSizes().begin(), node.ContourSizes().end());
    // Only the points the counts account for are taken. A trailing point copied along would shift
    // every later contour of the run.
    points.insert(points.end(), node.Points().begin(),
                  node.Points().begin() + static_cast<std::ptrdiff_t>(DrawnPointCount(node)));
  }

  void Flush(FcDrawSink& sink, FcHandle handle, int subIndex) {
    if (!counts.empty()) sink.AddStrokes(points.data(), counts.data(), static_cast<int>(counts.size()), handle, subIndex);
    points.clear();
    counts.clear();
  }
};

// Filled glyphs gathered into one set of rings while their boxes stay
// apart: the rings fill even-odd, so glyphs that neither overlap nor touch
// fill together exactly as each alone, and a text is not a primitive per
// glyph. A glyph that meets one of the run starts a new run.
struct FillRun {
  struct Box {
    FcPoint2d min;
    FcPoint2d max;
  };
  std::vector<FcPoint2d> points;
  std::vector<std::int32_t> counts;
  std::vector<Box> boxes;

  // Edges count as meeting: x ranges 0 to 2 and 2 to 4 meet, 0 to 2 and 3 to 4 do not. Both axes
  // must overlap or touch.
  bool Meets(const Box& box) const {
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& other) {
      return box.min.x <= other.max.x && other.min.x <= box.max.x && box.min.y <= other.max.y &&
             other.min.y <= box.max.y;
    });
  }

  void Add(const PointChain& node, FcDrawSink& sink, FcHandle handle, int subIndex) {
    const std::size_t drawn = DrawnPointCount(node);
    // The box starts from the first point, so a node without drawn points has to leave before that
    // point is read.
    if (drawn == 0) return;
    const auto first = node.Points().begin();
    const auto last = first + static_cast<std::ptrdiff_t>(drawn);
    Box box{*first, *first};
    for (auto p = first; p != last; ++p) {
      box.min = {std::min(box.min.x, p->x), std::min(box.min.y, p->y)};
      box.max = {std::max(box.max.x, p->x), std::max(box.max.y, p->y)};
    }
    // The flush comes before the node's data is added, so the node becomes the first of the new
    // run and its box is compared only with later ones.
    if (Meets(box)) Flush(sink, handle, subIndex);
    boxes.push_back(box);
    counts.insert(counts.end(), node.ContourSizes().begin(), node.ContourSizes().end());
    points.insert(points.end(), first, last);
  }

  void Flush(FcDrawSink& sink, FcHandle handle, int subIndex) {
    if (!counts.empty()) sink.AddPolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()), handle, subIndex);
    points.clear();
    counts.clear();
    boxes.clear();
  }
};

}  // namespace

void DrawPointChains(FcDrawSink& sink, const std::vector<PointChain>& nodes, FcHandle handle, int subIndex) {
  DrawPointChains(sink, nodes.data(), nodes.size(), handle, subIndex);
}

void DrawPointChains(FcDrawSink& sink, const PointChain* nodes, std::size_t count, FcHandle handle, int subIndex) {
  StrokeRun strokes;
  FillRun fills;
  const std::span<const PointChain> all(nodes, count);
  const bool keepsPlaced = sink.KeepsPlacedOutlines();
  for (std::size_t i = 0; i < count; ++i) {
    const PointChain& node = all[i];
    if (keepsPlaced && IsPlacedInCurrentColour(node)) {
      // Takes in the whole stretch of placed nodes, so that they reach the sink in one call.
      std::size_t end = i + 1;
      while (end < count && IsPlacedInCurrentColour(all[end])) ++end;
      strokes.Flush(sink, handle, subIndex);
      fills.Flush(sink, handle, subIndex);
      sink.SetContinuousLinetype();
      sink.AddPlacedOutlines(&node, end - i, handle, subIndex);
      // The loop's own increment then lands on end: for placed nodes 2 to 4, end is 5, three nodes
      // are handed over and i becomes 4.
      i = end - 1;
      continue;
    }
    // What was gathered is drawn in the current colour, so it has to reach the sink before this
    // node sets its pen.
    if (node.colour != -1) {
      strokes.Flush(sink, handle, subIndex);
      fills.Flush(sink, handle, subIndex);
      DrawPointChain(sink, node, handle, subIndex);
      continue;
    }
    sink.SetContinuousLinetype();
    // An empty node ends no run: strokes on both sides of it still go out together.
    if (node.ContourSizes().empty()) continue;
    if (node.kind == PointChain::kStrokes) {
      fills.Flush(sink, handle, subIndex);
      strokes.Add(node);
    } else {
      strokes.Flush(sink, handle, subIndex);
      fills.Add(node, sink, handle, subIndex);
    }
  }
  // The last run has no following node to end it. One of the two is empty here, so their order
  // does not matter.
  strokes.Flush(sink, handle, subIndex);
  fills.Flush(sink, handle, subIndex);
}
