#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/areas.h"
#include "core/matrix2d.h"
#include "core/spline_area.h"
#include "database/graph.h"
#include "database/system_var.h"
#include "entities/geom_segment_ops.h"
#include "entities/curves/spline.h"
#include "tests/support/curve_sink.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/entity_record_support.h"

namespace {

FcSPline FitSpline(std::initializer_list<FcPoint2d> points) {
  FcSPline spline;
  for (const FcPoint2d& p : points) spline.AppendFitPoint(p);
  return spline;
}

// A clamped cubic over the control points, weights given.
FcSPline ControlSpline(std::initializer_list<FcPoint2d> points, std::vector<double> weights = {}) {
  FcSPline spline;
  for (const FcPoint2d& p : points) spline.AppendControlPoint(p);
  spline.MakeUniformKnots();
  for (std::size_t i = 0; i < weights.size(); ++i) spline.SetWeight(weights[i], static_cast<int>(i));
  return spline;
}

GroupList SplineGroups(const GroupList& own) {
  GroupList groups = {{5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbSpline"}};
  groups.insert(groups.end(), own.begin(), own.end());
  groups.push_back({0, "EOF"});
  return groups;
}

// Four control points of a cubic with its eight knots, then extra groups.
GroupList CubicGroups(const GroupList& knotsAndExtra) {
  GroupList groups = {{70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}};
  groups.insert(groups.end(), knotsAndExtra.begin(), knotsAndExtra.end());
  for (const char* x : {"0", "1", "2", "3"}) {
    groups.push_back({10, x});
    groups.push_back({20, x[0] == '1' || x[0] == '2' ? "1" : "0"});
  }
  return groups;
}

const GroupList kCubicKnots = {{40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}};

TEST(SplineTest, TwoFitPointsMakeTheStraightCubic) {
  FcSPline spline = FitSpline({{1, 1}, {5, 4}});
  spline.ComputeControlPoints();
  const std::vector<FcPoint2d>& control = spline.GetControlPoints();
  ASSERT_EQ(control.size(), 4u);
  ExpectPointNear(control[0], {1, 1}, 1e-12);
  ExpectPointNear(control[1], {2, 1.75}, 1e-12);
  ExpectPointNear(control[2], {4, 3.25}, 1e-12);
  ExpectPointNear(control[3], {5, 4}, 1e-12);
  EXPECT_EQ(spline.GetKnots(), (std::vector<double>{0, 0, 0, 0, 5, 5, 5, 5}));
  EXPECT_EQ(spline.GetWeights(), (std::vector<double>{1, 1, 1, 1}));
  // Two fit points stay two: removing one, or a duplicate pass, does
  // nothing.
  spline.RemoveFitPoint(0);
  spline.RemoveDuplicateFitPoints();
  EXPECT_EQ(spline.GetFitPoints().size(), 2u);
}

TEST(SplineTest, DrawnCurvePassesThroughTheFitPoints) {
  FcGraph graph;
  FcSPline spline = FitSpline({{0, 0}, {2, 3}, {2, 3}, {5, 1}, {8, 4}});
  spline.SetLayer(graph.GetCurrentLayer());
  graph.GetSysVars().splframe = 1;
  CurveSink sink(&graph, 1e-4);
  spline.Draw(&sink);
  ASSERT_EQ(sink.curves.size(), 1u);
  const std::vector<FcPoint2d>& points = sink.curves[0].points;
  ExpectPointNear(points.front(), {0, 0}, 1e-12);
  ExpectPointNear(points.back(), {8, 4}, 1e-12);
  for (const FcPoint2d& fit : spline.GetFitPoints()) {
    double nearest = 1e9;
    for (const FcPoint2d& p : points) nearest = std::min(nearest, std::hypot(p.x - fit.x, p.y - fit.y));
    EXPECT_LT(nearest, 0.01) << fit.x << "," << fit.y;
  }
  // The duplicate fit point is left alone by drawing but not used.
  EXPECT_EQ(spline.GetFitPoints().size(), 5u);
  EXPECT_EQ(spline.GetControlPoints().size(), 6u);
  ASSERT_EQ(sink.polylines.size(), 1u);
  EXPECT_EQ(sink.polylines[0].points.size(), 6u);
}

TEST(SplineTest, WeightsAreReadAndWrittenOnlyWhenTheyMatter) {
  FcGraph graph;
  FcSPline rational;
  ASSERT_EQ(ReadFromGroups(rational,
                           SplineGroups(CubicGroups({{40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"},
                                                     {40, "1"}, {40, "1"}, {41, "1"}, {41, "2"}, {41, "2"}, {41, "1"}})),
                           graph),
            kFcStatusOk);
  EXPECT_EQ(rational.GetWeights(), (std::vector<double>{1, 2, 2, 1}));
  EXPECT_EQ(rational.GetFlags(), 8);

  FcSPline plain = ControlSpline({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
  std::string text;
  ASSERT_NE(DxfRoundTrip(plain, FcFileKind::kAsciiDxf, graph, &text), nullptr);
  EXPECT_EQ(text.find("\n 41\n"), std::string::npos) << text;
  // An interior weight of 0 is taken; one at an end is not.
  plain.SetWeight(0.0, 0);
  plain.SetWeight(0.0, 3);
  plain.SetWeight(0.0, 2);
  plain.SetWeight(-1.0, 1);
  EXPECT_EQ(plain.GetWeights(), (std::vector<double>{1, 1, 0, 1}));
  EXPECT_EQ(plain.GetFlags() & kSplineRational, kSplineRational);
  ASSERT_NE(DxfRoundTrip(plain, FcFileKind::kAsciiDxf, graph, &text), nullptr);
  EXPECT_NE(text.find(Groups({{41, "1.0"}, {41, "1.0"}, {41, "0.0"}, {41, "1.0"}})), std::string::npos) << text;
}

// Control data that make no curve: the record is left out when nothing
// else gives the curve, dropped (and derived again) when fit points do.
// Control points without knots alone make the clamped curve of the degree.
TEST(SplineTest, ControlDataThatMakeNoCurve) {
  struct Case {
    const char* name;
    GroupList groups;
    bool curveAlone = false;
  } cases[] = {
      {"knots missing", CubicGroups({}), true},
      {"one knot short", CubicGroups(GroupList(kCubicKnots.begin(), kCubicKnots.end() - 1))},
      {"knots going down", CubicGroups({{40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "0.5"},
                                        {40, "1"}})},
      {"all knots equal", CubicGroups({{40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"},
                                       {40, "1"}})},
      {"degree 0", {{71, "0"}, {40, "0"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}},
      {"degree above the points", {{71, "5"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"},
                                   {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"},
                                   {20, "1"}, {10, "2"}, {20, "0"}, {10, "3"}, {20, "1"}}},
      {"huge degree", CubicGroups({{71, "30000"}})},
  };
  FcGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcSPline alone;
    const int aloneRead = ReadFromGroups(alone, SplineGroups(c.groups), graph);
    if (c.curveAlone) {
      EXPECT_EQ(aloneRead, kFcStatusOk);
      EXPECT_EQ(alone.GetKnots(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    } else {
      EXPECT_LT(aloneRead, 0);
    }
    GroupList withFit = c.groups;
    withFit.insert(withFit.end(), {{11, "0"}, {21, "0"}, {11, "4"}, {21, "2"}, {11, "8"}, {21, "0"}});
    FcSPline repaired;
    ASSERT_EQ(ReadFromGroups(repaired, SplineGroups(withFit), graph), kFcStatusOk);
    EXPECT_EQ(repaired.GetFitPoints().size(), 3u);
    EXPECT_TRUE(repaired.GetControlPoints().empty());
    CurveSink sink(&graph, 1e-3);
    repaired.SetLayer(graph.GetCurrentLayer());
    repaired.Draw(&sink);
    ASSERT_EQ(sink.curves.size(), 1u);
    ExpectPointNear(sink.curves[0].points.back(), {8, 0}, 1e-12);
  }
}

TEST(SplineTest, DwgDataRefusesShortOrBrokenData) {
  FcSPline spline = ControlSpline({{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}, {1, 1.5, 1, 1, 1});
  const std::vector<char> bytes = DwgBits([&](FcFilerDwg& filer) { spline.WriteDwgData(filer); });
  for (std::size_t length = 0; length + 1 < bytes.size(); ++length) {
    FcSPline read;
    EXPECT_EQ(ReadDwgDataPrefix(read, bytes, length, FcFilerDwg::kVersion2000), kFcStatusReadError) << length;
  }
  // Counts far beyond the data end the read where the data end.
  const std::vector<char> huge = DwgBits([](FcFilerDwg& filer) {
    filer.WriteBitShort(1);
    filer.WriteBitShort(3);
    filer.WriteBit(0);
    filer.WriteBit(0);
    filer.WriteBit(0);
    filer.WriteBitDouble(0.0);
    filer.WriteBitDouble(0.0);
    filer.WriteBitLong(2000000000);
    filer.WriteBitLong(2000000000);
    filer.WriteBit(0);
    filer.WriteBitDouble(0.0);
  });
  FcSPline read;
  EXPECT_EQ(ReadDwgDataPrefix(read, huge, huge.size(), FcFilerDwg::kVersion2000), kFcStatusReadError);
}

class SplineRecordTest : public testing::Test {
 protected:
  void ExpectSameCurve(const FcSPline& read, const FcSPline& written) {
    ExpectSameCommonProperties(read, written);
    EXPECT_EQ(read.GetFitPoints().size(), written.GetFitPoints().size());
    for (std::size_t i = 0; i < std::min(read.GetFitPoints().size(), written.GetFitPoints().size()); ++i) {
      ExpectPointEq(read.GetFitPoints()[i], written.GetFitPoints()[i]);
    }
    ExpectPointEq(read.GetStartTangent(), written.GetStartTangent());
    ExpectPointEq(read.GetEndTangent(), written.GetEndTangent());
    EXPECT_EQ(read.GetDegree(), written.GetDegree());
    EXPECT_EQ(read.GetFlags(), written.GetFlags());
    if (!written.GetFitPoints().empty()) return;
    EXPECT_EQ(read.GetKnots(), written.GetKnots());
    EXPECT_EQ(read.GetWeights(), written.GetWeights());
    ASSERT_EQ(read.GetControlPoints().size(), written.GetControlPoints().size());
    for (std::size_t i = 0; i < read.GetControlPoints().size(); ++i) {
      ExpectPointEq(read.GetControlPoints()[i], written.GetControlPoints()[i]);
    }
  }

  FcGraph graph;
};

TEST_F(SplineRecordTest, RoundTripsThroughEveryForm) {
  FcSPline rational = ControlSpline({{0, 0}, {1.5, 2}, {3, 2.25}, {4, 0}, {6, -1}}, {1, 2.5, 0.5, 1, 1});
  FcSPline fitted = FitSpline({{0, 0}, {2, 3}, {5, 1}, {8, 4}});
  fitted.SetStartTangent({0, 1});
  fitted.SetEndTangent({1, -1});
  // A closed spline a DWG file gives by fit points, the last on the first:
  // it goes back in that form, which keeps its fit points.
  FcSPline closed = FitSpline({{0, 0}, {2, 3}, {5, 1}, {0, 0}});
  closed.SetClosedFitCurve();
  GiveCommonProperties(rational, graph);
  GiveCommonProperties(fitted, graph);
  GiveCommonProperties(closed, graph);
  for (FcSPline* spline : {&rational, &fitted, &closed}) {
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
      SCOPED_TRACE(static_cast<int>(kind));
      const std::unique_ptr<FcSPline> read = DxfRoundTrip(*spline, kind, graph);
      ASSERT_NE(read, nullptr);
      ExpectSameCurve(*read, *spline);
    }
    const std::unique_ptr<FcSPline> read = DwgRoundTrip(*spline, graph);
    ASSERT_NE(read, nullptr);
    ExpectSameCurve(*read, *spline);
  }
  // A fit-point spline read back draws the control points its writer had.
  fitted.ComputeControlPoints();
  const std::unique_ptr<FcSPline> read = DxfRoundTrip(fitted, FcFileKind::kAsciiDxf, graph);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetControlPoints().size(), fitted.GetControlPoints().size());
  for (std::size_t i = 0; i < read->GetControlPoints().size(); ++i) {
    ExpectPointNear(read->GetControlPoints()[i], fitted.GetControlPoints()[i], 1e-12);
  }
  // An empty spline writes nothing at all.
  FcSPline empty;
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, &graph);
  EXPECT_EQ(empty.WriteDxf(filer), kFcStatusOk);
  EXPECT_EQ(Contents(filer), "");
}

// A file may give a spline one fit point beside its control data: that
// point makes no curve, and the control points must reach the DWG file.
TEST_F(SplineRecordTest, OneFitPointBesideControlPointsKeepsTheCurveInDwg) {
  FcSPline spline = ControlSpline({{0, 0}, {1.5, 2}, {3, 2.25}, {4, 0}, {6, -1}});
  spline.AppendFitPoint({0, 0});
  GiveCommonProperties(spline, graph);
  const std::unique_ptr<FcSPline> read = DwgRoundTrip(spline, graph);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->IsEmpty());
  EXPECT_EQ(read->GetKnots(), spline.GetKnots());
  ASSERT_EQ(read->GetControlPoints().size(), spline.GetControlPoints().size());
  for (std::size_t i = 0; i < read->GetControlPoints().size(); ++i) {
    ExpectPointEq(read->GetControlPoints()[i], spline.GetControlPoints()[i]);
  }
}

// The curve a spline draws, each point within a ten-billionth of the
// curve's size of the other's; both are made visible to draw.
void ExpectSameDrawnSpline(FcSPline& read, FcSPline& written, FcGraph& graph) {
  for (FcSPline* spline : {&read, &written}) {
    spline->SetLayer(graph.GetCurrentLayer());
    spline->SetInvisible(0);
  }
  CurveSink readSink(&graph, 1e-3);
  CurveSink writtenSink(&graph, 1e-3);
  read.Draw(&readSink);
  written.Draw(&writtenSink);
  ASSERT_EQ(readSink.curves.size(), 1u);
  ASSERT_EQ(writtenSink.curves.size(), 1u);
  const std::vector<FcPoint2d>& got = readSink.curves[0].points;
  const std::vector<FcPoint2d>& want = writtenSink.curves[0].points;
  ASSERT_EQ(got.size(), want.size());
  // The box's diagonal: a closed curve ends where it starts.
  FcPoint2d low = want.front();
  FcPoint2d high = low;
  for (const FcPoint2d& p : want) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const double size = std::hypot(high.x - low.x, high.y - low.y);
  for (std::size_t i = 0; i < got.size(); ++i) ExpectPointNear(got[i], want[i], 1e-10 * size);
}

// A file's fit-point spline may carry the control points of its writer's
// own fit, made with end tangents it leaves out. A DWG record holds fit
// points or control points, and a reader fits fit points again its own
// way: the curve must reopen as the file drew it, while a spline whose
// control points are that fit's keeps its fit points.
TEST_F(SplineRecordTest, ControlPointsOfAnotherFitKeepTheCurveInDwg) {
  struct TangentCase {
    const char* name;
    FcPoint2d start;
    FcPoint2d end;
  };
  const FcPoint2d writersStart = {-1, 2};
  const FcPoint2d writersEnd = {2, 1};
  const TangentCase cases[] = {
      {"no end tangent", {}, {}},
      {"the end tangent only", {}, writersEnd},
      {"the start tangent only", writersStart, {}},
  };
  for (const TangentCase& tangents : cases) {
    SCOPED_TRACE(tangents.name);
    FcSPline spline = FitSpline({{0, 0}, {200, 300}, {400, 100}, {600, 400}, {650, 380}});
    spline.SetStartTangent(writersStart);
    spline.SetEndTangent(writersEnd);
    spline.ComputeControlPoints();
    spline.SetStartTangent(tangents.start);
    spline.SetEndTangent(tangents.end);
    GiveCommonProperties(spline, graph);
    const std::unique_ptr<FcSPline> read = DwgRoundTrip(spline, graph);
    ASSERT_NE(read, nullptr);
    ExpectSameDrawnSpline(*read, spline, graph);
    // The second save already writes what it read.
    const std::unique_ptr<FcSPline> again = DwgRoundTrip(*read, graph);
    ASSERT_NE(again, nullptr);
    ExpectSameDrawnSpline(*again, spline, graph);
  }
  FcSPline own = FitSpline({{0, 0}, {200, 300}, {400, 100}, {600, 400}});
  own.SetEndTangent(writersEnd);
  own.ComputeControlPoints();
  GiveCommonProperties(own, graph);
  const std::unique_ptr<FcSPline> read = DwgRoundTrip(own, graph);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetFitPoints().size(), 4u);
  ExpectSameDrawnSpline(*read, own, graph);
}

// Other readers take the shape of a closed spline from its flags: they
// must reach every form, with no bits a release 2000 reader does not know.
TEST_F(SplineRecordTest, ClosedAndPeriodicFlagsReachEveryForm) {
  FcSPline fitted = FitSpline({{0, 0}, {4, 0}, {4, 3}, {0, 0}});
  fitted.SetClosedFitCurve();
  fitted.SetStartTangent({1, -1});
  fitted.SetEndTangent({1, -1});
  FcSPline periodic = ControlSpline({{0, 0}, {2, 3}, {5, 1}, {8, 4}, {9, 0}});
  periodic.SetClosedPeriodic();
  for (FcSPline* spline : {&fitted, &periodic}) {
    GiveCommonProperties(*spline, graph);
    const std::int16_t flags = spline->GetFlags();
    const std::unique_ptr<FcSPline> viaDwg = DwgRoundTrip(*spline, graph);
    ASSERT_NE(viaDwg, nullptr);
    EXPECT_EQ(viaDwg->GetFlags(), flags);
    const std::unique_ptr<FcSPline> viaDxf = DxfRoundTrip(*spline, FcFileKind::kAsciiDxf, graph);
    ASSERT_NE(viaDxf, nullptr);
    EXPECT_EQ(viaDxf->GetFlags(), flags);
  }
  // The closed fit curve whose fit points close it went by them, as the
  // files of other writers give it: its fit points and its shape stay.
  const std::unique_ptr<FcSPline> viaDwg = DwgRoundTrip(fitted, graph);
  ASSERT_NE(viaDwg, nullptr);
  EXPECT_EQ(viaDwg->GetFitPoints(), fitted.GetFitPoints());
  ExpectSameDrawnSpline(*viaDwg, fitted, graph);

  FcSPline marked;
  GroupList groups = CubicGroups(kCubicKnots);
  groups[0] = {70, "1035"};
  ASSERT_EQ(ReadFromGroups(marked, SplineGroups(groups), graph), kFcStatusOk);
  EXPECT_EQ(marked.GetFlags(), 11);
}

// The fit-point form of a DWG record holds no flags: its reader takes a
// spline whose fit points close it for a closed one, and any other for an
// open one, neither periodic nor rational. A spline those would not
// come back as keeps its flags, its control points and its curve.
TEST_F(SplineRecordTest, FlagsTheFitPointFormCannotSayReachTheDwgFile) {
  const std::initializer_list<FcPoint2d> teardrop = {{0, 0}, {10, 0}, {12, 6}, {5, 10}, {-2, 6}, {0, 0}};
  FcSPline open = FitSpline(teardrop);
  FcSPline periodic = FitSpline(teardrop);
  periodic.SetClosedPeriodic();
  FcSPline periodicWithItsControlPoints = periodic;
  periodicWithItsControlPoints.ComputeControlPoints();
  FcSPline rational = FitSpline({{0, 0}, {2, 3}, {5, 1}, {8, 4}});
  ASSERT_EQ(ReadFromGroups(rational,
                           SplineGroups({{70, "12"}, {11, "0"}, {21, "0"}, {11, "2"}, {21, "3"}, {11, "5"}, {21, "1"},
                                         {11, "8"}, {21, "4"}}),
                           graph),
            kFcStatusOk);
  const struct {
    const char* name;
    FcSPline* spline;
    std::int16_t flags;
  } cases[] = {
      {"open, the last fit point on the first", &open, 8},
      {"closed and periodic", &periodic, 11},
      {"closed and periodic with its control points", &periodicWithItsControlPoints, 11},
      {"rational with weights 1", &rational, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GiveCommonProperties(*c.spline, graph);
    ASSERT_EQ(c.spline->GetFlags(), c.flags);
    const std::vector<FcPoint2d> heldControlPoints = c.spline->GetControlPoints();
    const std::vector<double> heldKnots = c.spline->GetKnots();
    const std::unique_ptr<FcSPline> read = DwgRoundTrip(*c.spline, graph);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFlags(), c.flags);
    if (!heldControlPoints.empty()) {
      EXPECT_EQ(read->GetKnots(), heldKnots);
      ASSERT_EQ(read->GetControlPoints().size(), heldControlPoints.size());
      for (std::size_t i = 0; i < heldControlPoints.size(); ++i) {
        ExpectPointEq(read->GetControlPoints()[i], heldControlPoints[i]);
      }
    }
    ExpectSameDrawnSpline(*read, *c.spline, graph);
    const std::unique_ptr<FcSPline> again = DwgRoundTrip(*read, graph);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFlags(), c.flags);
  }
}

// Another program's knots need not be clamped: the curve then starts and
// ends away from its first and last control points, and the end point
// snap must land on the curve, not beside it.
TEST_F(SplineRecordTest, EndPointSnapsLieOnTheCurveWhateverItsKnots) {
  const GroupList uniform = {{40, "0"}, {40, "1"}, {40, "2"}, {40, "3"}, {40, "4"}, {40, "5"}, {40, "6"}, {40, "7"}};
  const struct {
    const char* what;
    GroupList knots;
    FcPoint2d start;
    FcPoint2d end;
  } cases[] = {
      {"clamped", kCubicKnots, {0, 0}, {3, 0}},
      {"uniform", uniform, {1, 5.0 / 6.0}, {2, 5.0 / 6.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FcSPline spline;
    ASSERT_EQ(ReadFromGroups(spline, SplineGroups(CubicGroups(c.knots)), graph), kFcStatusOk);
    GeomSegmentList segments;
    spline.GetSnapSegments(kOsnapEndpoint, {}, 0, FcMatrix2d{}, segments);
    ASSERT_EQ(segments.size(), 2u);
    for (const auto& segment : segments) EXPECT_EQ(segment->snapModes, kOsnapEndpoint);
    ExpectPointNear(segments[0]->point, c.start, 1e-12);
    ExpectPointNear(segments[1]->point, c.end, 1e-12);
  }
}

TEST_F(SplineRecordTest, DuplicateFitPointsGoOnReading) {
  FcSPline read;
  ASSERT_EQ(ReadFromGroups(read,
                           SplineGroups({{74, "3"}, {11, "0"}, {21, "0"}, {11, "2"}, {21, "2"}, {11, "2"}, {21, "2"},
                                         {11, "4"}, {21, "0"}}),
                           graph),
            kFcStatusOk);
  EXPECT_EQ(read.GetFitPoints().size(), 3u);
  FcSPline pair;
  ASSERT_EQ(ReadFromGroups(pair, SplineGroups({{11, "1"}, {21, "1"}, {11, "1"}, {21, "1"}}), graph), kFcStatusOk);
  EXPECT_EQ(pair.GetFitPoints().size(), 2u);
}

TEST(SplineTest, CloseAndOpen) {
  FcSPline line = ControlSpline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  EXPECT_FALSE(line.CanClose());
  line.Close();
  EXPECT_FALSE(line.IsClosed());

  FcSPline arch = ControlSpline({{0, 0}, {0, 2}, {4, 2}, {4, 0}});
  ASSERT_TRUE(arch.CanClose());
  arch.Close();
  EXPECT_TRUE(arch.IsClosed());
  ASSERT_EQ(arch.GetControlPoints().size(), 7u);
  ExpectPointEq(arch.GetControlPoints().back(), {0, 0});
  // The extensions below the ends never meet above them: the two new
  // points are the extensions themselves.
  ExpectPointEq(arch.GetControlPoints()[4], {4, -2});
  ExpectPointEq(arch.GetControlPoints()[5], {0, -2});
  EXPECT_EQ(arch.GetKnots().size(), 11u);
  EXPECT_EQ(arch.GetKnots().back(), 1 + 4);
  EXPECT_EQ(arch.GetWeights().size(), 7u);
  arch.Open();
  EXPECT_FALSE(arch.IsClosed());
  EXPECT_EQ(arch.GetControlPoints().size(), 4u);
  EXPECT_EQ(arch.GetKnots(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(SplineTest, GripsFollowTheFrameSetting) {
  FcGraph graph;
  FcSPline spline = FitSpline({{0, 0}, {2, 3}, {5, 1}});
  spline.SetLayer(graph.GetCurrentLayer());
  EXPECT_EQ(GripsOf(spline).size(), 3u);
  graph.GetSysVars().splframe = 1;
  const std::vector<FcPoint2d> grips = GripsOf(spline);
  ASSERT_EQ(grips.size(), 8u);
  // The first control point is the first fit point, and stays.
  spline.MoveGripPoints(Indices({3}), {1, 1});
  EXPECT_EQ(spline.GetFitPoints().size(), 3u);
  ExpectPointEq(spline.GetControlPoints().front(), {0, 0});
  // An inner control point moved makes it a control-point spline.
  spline.MoveGripPoints(Indices({4}), {1, 1});
  EXPECT_TRUE(spline.GetFitPoints().empty());
  ExpectPointNear(spline.GetControlPoints()[1], grips[4] + FcPoint2d{1, 1}, 1e-12);

  // A fit point moved recomputes the curve; two fit points may not meet.
  graph.GetSysVars().splframe = 0;
  FcSPline pair = FitSpline({{0, 0}, {4, 0}});
  pair.SetLayer(graph.GetCurrentLayer());
  pair.MoveGripPoints(Indices({1}), {-4, 0});
  ExpectPointEq(pair.GetFitPoints()[1], {4, 0});
  pair.MoveGripPoints(Indices({1}), {0, 4});
  ExpectPointEq(pair.GetFitPoints()[1], {4, 4});
  ASSERT_EQ(pair.GetControlPoints().size(), 4u);
  ExpectPointNear(pair.GetControlPoints()[2], {3, 3}, 1e-12);
}

TEST(SplineTest, TransformTurnsTheEndTangents) {
  FcSPline spline = FitSpline({{0, 0}, {2, 3}, {5, 1}});
  spline.SetStartTangent({1, 0});
  FcMatrix2d quarter;
  RotationMatrix(0, 0, kHalfPi, quarter);
  FcSPline turned(spline);
  turned.Transform(quarter);
  ExpectPointNear(turned.GetStartTangent(), {0, 1}, 1e-15);
  // The curve derived after the turn is the turned curve.
  spline.ComputeControlPoints();
  turned.ComputeControlPoints();
  for (std::size_t i = 0; i < spline.GetControlPoints().size(); ++i) {
    FcPoint2d expected = spline.GetControlPoints()[i];
    TransformPoint(quarter, expected);
    ExpectPointNear(turned.GetControlPoints()[i], expected, 1e-12);
  }
}

class SplineListTest : public EntityListTest {};

TEST_F(SplineListTest, ANeverDrawnFitSplineListsTheKnotsItWillUse) {
  FcSPline spline = FitSpline({{0, 0}, {3, 4}});
  spline.SetStartTangent({1, 0});
  const std::vector<std::string> lines = OwnLines(spline, 16);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "    Order : 4", "Properties: Planar, Non-Rational, Non-Periodic",
                       "Parametric Range: Start  0.0000", "                    End  5.0000",
                       "Control Points Number: 4", "Control Points : ", "    X = 0.0000  , Y = 0.0000",
                       "    X = 0.7500  , Y = 1.0000", "    X = 2.2500  , Y = 3.0000", "    X = 3.0000  , Y = 4.0000",
                       "Fit Points Number: 2", "User Data: Fit Points", "    X = 0.0000  , Y = 0.0000",
                       "    X = 3.0000  , Y = 4.0000", "Start Tangent", "    X = 1.0000  , Y = 0.0000"}));
}

TEST(SplineTest, AreaOfAClosedOutline) {
  // The two-point cubic is its chord: no area.
  EXPECT_NEAR(FitSpline({{0, 0}, {4, 0}}).GetArea(), 0.0, 1e-12);
  const FcSPline arch = ControlSpline({{0, 0}, {0, 3}, {4, 3}, {4, 0}});
  // The arch is the Bezier curve x = 12t^2 - 8t^3, y = 9t(1 - t): the
  // integral of y dx is 216 / 30.
  EXPECT_NEAR(arch.GetArea(), 7.2, 0.002);
}

// A cubic that runs through a control point of weight 0 at a knot of
// multiplicity three runs out to infinity there: its weight function
// reaches zero, where no quadrature node lies, and its integral has no
// finite value. The area is that of the outline as it is drawn.
TEST(SplineTest, AreaWhereTheWeightFunctionReachesZeroIsThatOfTheDrawnOutline) {
  FcGraph graph;
  FcSPline spline;
  GroupList groups = {{70, "8"}, {71, "3"}, {72, "11"}, {73, "7"}};
  for (const char* knot : {"0", "0", "0", "0", "1", "1", "1", "2", "2", "2", "2"}) groups.push_back({40, knot});
  for (const char* weight : {"1", "1", "1", "0", "1", "1", "1"}) groups.push_back({41, weight});
  const std::pair<const char*, const char*> points[] = {{"0", "0"}, {"1", "1"}, {"2", "1"}, {"3", "1"},
                                                        {"4", "1"}, {"5", "1"}, {"6", "0"}};
  for (const auto& [x, y] : points) {
    groups.push_back({10, x});
    groups.push_back({20, y});
  }
  ASSERT_EQ(ReadFromGroups(spline, SplineGroups(groups), graph), kFcStatusOk);
  ASSERT_EQ(spline.GetWeights(), (std::vector<double>{1, 1, 1, 0, 1, 1, 1}));
  double integral = 0.0;
  EXPECT_FALSE(NurbsSignedArea(spline.GetControlPoints(), 4, spline.GetKnots(), spline.GetWeights(), integral));
  spline.SetLayer(graph.GetCurrentLayer());
  CurveSink sink(&graph, 1e-4);
  spline.Draw(&sink);
  ASSERT_EQ(sink.curves.size(), 1u);
  const double drawn = PolygonArea(sink.curves[0].points);
  EXPECT_NEAR(spline.GetArea(), drawn, 1e-3 * drawn);
}

// The area a spline closes with its chord is exact and takes a few curve
// points per span, whatever the size of the curve: doubling the points
// until two areas agreed within 0.001 drawing units took tens of thousands
// on a curve of a few hundred units, and never came closer on a small one.
TEST(SplineTest, AreaIsExactInAFewPointsPerSpanAtAnySize) {
  struct Case {
    double scale;
    FcPoint2d offset;
  };
  for (const Case c : {Case{1.0, {0, 0}}, Case{1000.0, {5e5, -3e5}}, Case{1e-3, {2, 7}}}) {
    SCOPED_TRACE(c.scale);
    const auto at = [&c](double x, double y) { return FcPoint2d{c.offset.x + c.scale * x, c.offset.y + c.scale * y}; };
    // The arch x = 12t^2 - 8t^3, y = 9t(1 - t) of one span, and the same
    // arch cut into four spans by knots inserted at 1/4, 1/2 and 3/4.
    const FcSPline arch = ControlSpline({at(0, 0), at(0, 3), at(4, 3), at(4, 0)});
    FcSPline spans;
    for (const FcPoint2d p : {at(0, 0), at(0, 0.75), at(0.5, 1.875), at(2, 2.4375), at(3.5, 1.875), at(4, 0.75), at(4, 0)}) {
      spans.AppendControlPoint(p);
    }
    spans.MakeUniformKnots();
    const double expected = 7.2 * c.scale * c.scale;
    for (const FcSPline* spline : {&arch, static_cast<const FcSPline*>(&spans)}) {
      const std::size_t before = NurbsAreaEvaluationsOnThisThread();
      EXPECT_NEAR(spline->GetArea(), expected, 1e-12 * expected);
      const std::size_t spanCount = spline->GetControlPoints().size() - 3;
      EXPECT_LE(NurbsAreaEvaluationsOnThisThread() - before, 1 + 4 * spanCount);
    }
  }
}

}  // namespace
