#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "commands/modify/boundary_edges.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/edge_command_run.h"
#include "commands/modify/trim_operations.h"
#include "core/extend_edge_list.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/line.h"
#include "tests/commands/modify/test_thread_drawing.h"

namespace {

// A zigzag of unit segments along x, the edges of a trim across it, and
// the work of an edit.
class PolylineCutWork : public TestThreadDrawing {
 protected:
  FcPolyline& Zigzag(int segments) {
    auto* polyline = new FcPolyline;
    for (int k = 0; k <= segments; ++k) polyline->AppendVertex({double(k), k % 2 == 0 ? 0.0 : 0.5}, 0, 0, 0);
    return Add(polyline);
  }

  void AddEdge(double x, FcExtendEdgeList& edges) {
    auto* edge = new FcLine;
    edge->SetStartPoint({x, -1});
    edge->SetEndPoint({x, 2});
    BuildExtendEdgeList(Add(edge), edges);
  }

  // The vertices polylines moved while the edit ran.
  template <typename Edit>
  static std::size_t MovedBy(Edit edit) {
    const std::size_t before = PolylineVerticesMovedOnThisThread();
    edit();
    return PolylineVerticesMovedOnThisThread() - before;
  }

  std::vector<int> PieceSizes() {
    std::vector<int> sizes;
    for (const FcPolyline* piece : Held<FcPolyline>(kEntityPolyline)) sizes.push_back(piece->GetVertexCount());
    return sizes;
  }
};

// Trim and Break at the middle of a long polyline removed the vertices
// before the cut one at a time, moving all that followed each: 4,000
// segments moved 4,002,000 vertices, and 10^5 took 5.7 s. Each vertex now
// moves at most once.
TEST_F(PolylineCutWork, TrimAndBreakAtTheMiddleMoveEachVertexAtMostOnce) {
  for (const int n : {1000, 4000}) {
    SCOPED_TRACE(n);
    // Segment n / 2 runs from (n / 2, 0) to (n / 2 + 1, 0.5).
    const double cut = n / 2 + 0.25;
    FcPolyline& trimmed = Zigzag(n);
    FcExtendEdgeList edges;
    AddEdge(cut, edges);
    AddEdge(cut + 0.5, edges);
    const EdgePick pick{graph_, edges, false, undo_, {cut + 0.25, 0.25}, n / 2};
    EXPECT_LE(MovedBy([&] { TrimPolyline(trimmed, pick); }), static_cast<std::size_t>(n)) << "trim";
    EXPECT_EQ(PieceSizes(), (std::vector<int>{n / 2 + 2, n / 2 + 1})) << "trim";
    Clear();
    FcPolyline& broken = Zigzag(n);
    const BreakPoints at{graph_, undo_, {cut, 0.125}, {cut + 0.5, 0.375}};
    EXPECT_LE(MovedBy([&] { BreakPolyline(broken, at); }), static_cast<std::size_t>(n)) << "break";
    EXPECT_EQ(PieceSizes(), (std::vector<int>{n / 2 + 2, n / 2 + 1})) << "break";
    Clear();
  }
}

}  // namespace
