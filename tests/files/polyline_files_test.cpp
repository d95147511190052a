/*
 * Builds polylines, takes them through the drawing readers and writers, and checks what comes
 * back. One group of tests fills a graph from a fixed table of shapes, saves it as ASCII DXF,
 * binary DXF or DWG and opens the result into a second graph. The other group writes DXF text or
 * DWG bits by hand, to reach input such as absent end records, out-of-range corners or tilted
 * planes. Polylines are then gathered from the model space in stored order, so results are matched
 * with their source by index. Some saved DXF files also go to a Python script that reads them with
 * ezdxf, which checks the writer apart from the project's own reader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "display/display_surface.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"
#include "files/drawing_file.h"
#include "platform/thread_slot.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/object_test_support.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// One 2D polyline to write and the values to expect back. The fit number serves twice: it picks
// the fitting call in Fill, and it is compared directly with the polyline's flags under the mask
// 6.
struct Shape {
  const char* name;
  std::vector<PolylineVertex> vertices;
  bool closed;
  int fit;  // 0 none, 2 curve, 4 spline
};

// Widths and bulge default to zero, so a shape meant for fitting can be given as bare points. The
// vertex's handle is not set here.
PolylineVertex V(double x, double y, double sw = 0, double ew = 0, double bulge = 0) {
  PolylineVertex v;
  v.x = x;
  v.y = y;
  v.startWidth = sw;
  v.endWidth = ew;
  v.bulge = bulge;
  return v;
}

// The table is built once and returned by reference. Fill adds the shapes in this order and the
// tests index the table with the position of the polyline read, so the order here is also the
// expected order in the file.
const std::vector<Shape>& Shapes() {
  // The numbers are whole or halves, which a double holds exactly, so the round trip can be
  // compared with EXPECT_EQ rather than with a tolerance.
  static const std::vector<Shape> shapes = {
      {"wide", {V(0, 0, 1, 3), V(10, 0, 3, 0.5), V(10, 10, 2, 2)}, false, 0},
      {"constant width", {V(0, 0, 0.5, 0.5), V(5, 1, 0.5, 0.5), V(7, 3, 0.5, 0.5)}, false, 0},
      {"bulged closed", {V(0, 0, 0, 0, 0.5), V(10, 0, 0, 0, -1), V(10, 10, 0, 0, 0), V(0, 10, 0, 0, 1)}, true, 0},
      {"spline fitted", {V(0, 0), V(10, 5), V(20, 0), V(30, 8)}, false, 4},
      {"curve fitted closed", {V(0, 0), V(10, 5), V(20, 0), V(15, -8)}, true, 2},
  };
  return shapes;
}

void Fill(FcGraph& graph) {
  // The graph is made this thread's current drawing before any polyline is created or fitted, so
  // that work done on an entity before AddEntity finds the drawing it is meant for.
  CurrentThreadSlot().graph = &graph;
  for (const Shape& shape : Shapes()) {
    auto* polyline = new FcPolyline;
    for (const PolylineVertex& v : shape.vertices) polyline->AppendVertex({v.x, v.y}, v.startWidth, v.endWidth, v.bulge);
    // The closed flag is set before the fit, so that the fit is made of the shape as it will be
    // saved.
    polyline->SetClosed(shape.closed);
    if (shape.fit == 2) polyline->CurveFit();
    if (shape.fit == 4) polyline->SplineFit();
    graph.AddEntity(polyline, false);
  }
  // Clears the whole slot, not just the graph. The callers' graphs are local variables, and a
  // pointer left here would outlive them and reach the next test on this thread.
  CurrentThreadSlot() = {};
}

// Collects the 2D polylines of the model space in entity order, passing over entities of other
// types. The pointers belong to the graph and are usable only while it lives and keeps those
// entities. A graph without a model space gives an empty list, which the callers notice by its
// size.
std::vector<const FcPolyline*> PolylinesOf(const FcGraph& graph) {
  std::vector<const FcPolyline*> out;
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr) return out;
  for (int i = 0; i < modelSpace->GetEntities().GetCount(); ++i) {
    if (auto* p = dynamic_cast<const FcPolyline*>(modelSpace->GetEntities().GetAt(i))) out.push_back(p);
  }
  return out;
}

// Each file kind starts from a newly filled graph and is read into another new one, so nothing
// carries over from one kind to the next. The traces name the file and the shape when a comparison
// fails.
TEST(PolylineFilesTest, EveryFormReadsBackEqualFromEachFileKind) {
  TempDir dir;
  const struct {
    FcFileKind kind;
    const char* file;
  } kinds[] = {{FcFileKind::kAsciiDxf, "a.dxf"}, {FcFileKind::kBinaryDxf, "b.dxf"}, {FcFileKind::kDwg, "c.dwg"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.file);
    FcGraph original;
    Fill(original);
    const std::string path = dir.path() + k.file;
    ASSERT_EQ(SaveDrawing(original, path, k.kind, false, false), FcSaveResult::kDone);
    FcGraph copy;
    FcSkippedRecords skipped;
    // Starts at 1 so that the check for 0 below also proves that opening the drawing wrote the
    // value.
    std::uint8_t anySkipped = 1;
    ASSERT_EQ(OpenDrawing(copy, path, false, &anySkipped, &skipped), FcOpenResult::kDone);
    EXPECT_EQ(anySkipped, 0);
    const std::vector<const FcPolyline*> read = PolylinesOf(copy);
    // Fatal on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(read.size(), Shapes().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      const Shape& shape = Shapes()[i];
      SCOPED_TRACE(shape.name);
      EXPECT_EQ(read[i]->IsClosed(), shape.closed);
      // The mask 6 is 2 | 4, the curve and spline bits. It drops the closed bit, so the closed
      // curve fit, whose full flags are 3, yields 2 here.
      EXPECT_EQ(read[i]->GetFlags() & 6, shape.fit);
      // Counts the polyline's own vertices. The points made by a fit are kept apart and reached
      // through GetFitVertices, so the spline shape still has 4.
      ASSERT_EQ(read[i]->GetVertexCount(), static_cast<int>(shape.vertices.size()));
      for (std::size_t j = 0; j < shape.vertices.size(); ++j) {
        const PolylineVertex& want = shape.vertices[j];
        const PolylineVertex& got = read[i]->GetVertices()[j];
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        // A spline-fitted shape is compared by position alone. A curve-fitted one goes one step
        // further, to the bulge, and leaves at the next check, so widths are compared just for the
        // shapes without a fit.
        if (shape.fit == 4) continue;
        EXPECT_EQ(got.bulge, want.bulge);
        if (shape.fit != 0) continue;
        EXPECT_EQ(got.startWidth, want.startWidth);
        EXPECT_EQ(got.endWidth, want.endWidth);
      }
    }
  }
}

TEST(PolylineFilesTest, AnIndependentReaderSeesTheSameVerticesAndAuditsClean) {
  TempDir dir;
  FcGraph graph;
  Fill(graph);
  const std::string path = dir.path() + "p.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  // The path reaches the script as its first argument. Lightweight polylines are printed with
  // their constant width and points; for other entities the script prints the flags and how many
  // vertices carry exactly flag 16, which marks a spline's control points.
  const CommandResult out = RunPython(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "print('errors', len(a.errors))\n"
      "for e in doc.modelspace():\n"
      "    if e.dxftype() == 'LWPOLYLINE':\n"
      "        print(e.closed, e.dxf.get('const_width', 0), [tuple(round(c, 6) for c in p) for p in e.get_points('xyseb')])\n"
      "    else:\n"
      "        print(e.dxftype(), e.dxf.flags, sum(1 for v in e.vertices if v.dxf.flags == 16))\n",
      path);
  EXPECT_EQ(out.status, 0) << out.output;
  // The text form tells an absent value from a zero one: the 0 of the wide shape is the script's
  // default, so no constant width was written, while 0.0 on the closed shape came from the file. A
  // uniform width of 0.5 moves to the constant width and leaves the vertex widths at zero. Fitted
  // shapes come as POLYLINE: flags 4 with four control vertices for the spline, and flags 3,
  // closed 1 plus curve 2, with none.
  EXPECT_EQ(out.output,
            "errors 0\n"
            "False 0 [(0.0, 0.0, 1.0, 3.0, 0.0), (10.0, 0.0, 3.0, 0.5, 0.0), (10.0, 10.0, 2.0, 2.0, 0.0)]\n"
            "False 0.5 [(0.0, 0.0, 0.0, 0.0, 0.0), (5.0, 1.0, 0.0, 0.0, 0.0), (7.0, 3.0, 0.0, 0.0, 0.0)]\n"
            "True 0.0 [(0.0, 0.0, 0.0, 0.0, 0.5), (10.0, 0.0, 0.0, 0.0, -1.0), (10.0, 10.0, 0.0, 0.0, 0.0), "
            "(0.0, 10.0, 0.0, 0.0, 1.0)]\n"
            "POLYLINE 4 4\n"
            "POLYLINE 3 0\n");
}

// Regeneration draws on worker threads, where the current drawing is the
// active window's, perhaps another one. So the reader fits a fitted
// polyline, with the SPLINESEGS and handles of the drawing it reads into,
// and drawing takes no handle from any drawing.
TEST(PolylineFilesTest, FittedPolylinesAreFittedByTheReaderWithTheirOwnDrawingsSettings) {
  TempDir dir;
  FcGraph source;
  // Differs from the 20 given to the active drawing below, so a spline fitted with the wrong
  // drawing's setting would have a different number of points.
  source.GetSysVars().SetSplineSegs(3);
  {
    // Makes the source current while its polylines are built and fitted; the scope ends before the
    // other drawings come into play.
    FcCurrentGraphScope scope(source);
    for (int i = 0; i < 400; ++i) {
      auto* polyline = new FcPolyline;
      // Five points in a zigzag, moved along for each polyline: for i = 1 and j = 1 the point is
      // (47, 11). A polyline spans 28 units and the next starts 40 further on, so no two share a
      // place.
      for (int j = 0; j < 5; ++j) polyline->AppendVertex({i * 40.0 + j * 7.0, (j % 2) * 10.0 + i}, 0, 0, 0);
      // Even numbers get a curve fit and odd ones a spline fit, 200 of each. A fit that reports
      // failure ends the test here, since the comparison below needs the fitted points.
      ASSERT_TRUE(i % 2 == 0 ? polyline->CurveFit() : polyline->SplineFit());
      source.AddEntity(polyline, false);
    }
  }
  const std::vector<const FcPolyline*> written = PolylinesOf(source);
  FcGraph active;
  active.GetSysVars().SetSplineSegs(20);
  // Taken before any file is opened, so that a handle drawn from the active drawing at any later
  // step shows up as a changed seed.
  const FcHandle activeSeed = active.GetHandleSeed();
  for (const auto& [kind, file] : {std::pair{FcFileKind::kAsciiDxf, "fit.dxf"}, std::pair{FcFileKind::kDwg, "fit.dwg"}}) {
    SCOPED_TRACE(file);
    const std::string path = dir.path() + file;
    ASSERT_EQ(SaveDrawing(source, path, kind, false, false), FcSaveResult::kDone);
    // From here the application reports another drawing as active while the file is read and
    // regenerated. Code that asked for the active drawing instead of the one being read would get
    // 20 segments and this drawing's handles.
    SetActiveGraphQuery([&active](FcGraph** result) {
      *result = &active;
      return 0;
    });
    FcGraph read;
    ASSERT_EQ(OpenDrawing(read, path, false, nullptr), FcOpenResult::kDone);
    // Recorded between opening and regeneration. It bounds the handles given out by the reader
    // from above, and any handle taken later by drawing would move it.
    const FcHandle seedAfterOpen = read.GetHandleSeed();
    const std::vector<const FcPolyline*> polylines = PolylinesOf(read);
    ASSERT_EQ(polylines.size(), written.size());
    // Filled with the handles of all polylines and their own vertices before any fit point is
    // looked at, so that a fit handle of the first polyline that repeats one in the last is found
    // too.
    std::set<FcHandle> handles;
    for (const FcPolyline* polyline : polylines) {
      handles.insert(polyline->GetHandle());
      for (const PolylineVertex& v : polyline->GetVertices()) handles.insert(v.handle);
    }
    for (std::size_t i = 0; i < polylines.size(); ++i) {
      // Read before Regen is called, so the points found here were made while the file was opened.
      const std::vector<PolylineVertex>& fit = polylines[i]->GetFitVertices();
      const std::vector<PolylineVertex>& want = written[i]->GetFitVertices();
      // Equal counts show that the spline fits used the source's 3 segments. The positions below
      // are given a small tolerance because they are computed again, not compared with stored
      // text.
      ASSERT_EQ(fit.size(), want.size()) << i;
      for (std::size_t j = 0; j < fit.size(); ++j) {
        EXPECT_NEAR(fit[j].x, want[j].x, 1e-9);
        EXPECT_NEAR(fit[j].y, want[j].y, 1e-9);
        EXPECT_NE(fit[j].handle, 0u);
        EXPECT_LT(fit[j].handle, seedAfterOpen);
        // The insertion fails when the handle is already present, which covers both the handles
        // gathered above and the fit points checked so far.
        EXPECT_TRUE(handles.insert(fit[j].handle).second) << "handle " << fit[j].handle << " given twice";
      }
    }
    // Asks for four threads, so that regeneration runs with workers whose current drawing was not
    // set by this test.
    read.GetDisplaySurface()->regenThreads = 4;
    read.Regen();
    // The query refers to the local active drawing, so it is taken away once regeneration is over
    // and before that drawing goes out of scope.
    SetActiveGraphQuery(nullptr);
    EXPECT_EQ(read.GetHandleSeed(), seedAfterOpen);
    EXPECT_EQ(active.GetHandleSeed(), activeSeed);
  }
}

// Whether a polyline is heavy or lightweight depends on its content after reading, not on the
// record it came from: without fit points, a POLYLINE with VERTEX records becomes the lightweight
// form.
TEST(PolylineFilesTest, HeavyPolylinesWithoutFitVerticesReadAsLightweight) {
  // Group codes and values alternate line by line. The first vertex has a bulge in group 42 and
  // the second has none; neither carries the flags of a fit.
  const std::string text =
      "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n70\n0\n"
      "0\nVERTEX\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n1\n20\n2\n42\n0.5\n"
      "0\nVERTEX\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n3\n20\n4\n"
      "0\nSEQEND\n5\n2D\n100\nAcDbEntity\n8\n0\n0\nENDSEC\n0\nEOF\n";
  FcGraph graph;
  std::uint8_t skipped = 1;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped), FcOpenResult::kDone);
  EXPECT_EQ(skipped, 0);
  const std::vector<const FcPolyline*> read = PolylinesOf(graph);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->GetRecordName(), "LWPOLYLINE");
  ASSERT_EQ(read[0]->GetVertexCount(), 2);
  EXPECT_EQ(read[0]->GetVertices()[0].bulge, 0.5);
  // The handle of the VERTEX record stays with the vertex although the lightweight form has no
  // record for it.
  EXPECT_EQ(read[0]->GetVertices()[0].handle, 0x2Bu);
  EXPECT_EQ(read[0]->GetVertices()[1].x, 3.0);
}

// A polyline in a plane of its own reads, in both forms, where that plane
// puts it seen from above, its arcs turning the other way where the plane
// is seen from below and, in a tilted plane, where they would be elliptic,
// passing through where their ends and middles lie (the arc from (1, 2) to
// (3, 4) of bulge 0.5 has its middle at (2.5, 2.5), and the circle through
// the three seen from above bulges by 0.4926): with the extrusion (0, 0, -1),
// as a mirrored one comes, it reads mirrored across the Y axis, where it
// would show on the wrong side. A plane tilted towards world x has its x
// axis along world y and its y axis along world (-0.8, 0, 0.6); one tilted
// towards world -y and seen from below has its x axis along world x and
// its y axis along (0, -0.8, 0.6). Each is shifted by the elevation (the
// lightweight record's own group, the heavy one's point) along its normal.
TEST(PolylineFilesTest, APolylineInAPlaneOfItsOwnReadsWhereItLiesSeenFromAbove) {
  // The expected result for one plane. The input is the same in each case: (1, 2) with bulge 0.5,
  // then (3, 4). For the plane tilted towards x, the elevation 5 along (0.6, 0, 0.8) shifts by 3
  // in x. The first point lands at x = 2 * -0.8 + 3 = 1.4 and y = 1, the second at x = 4 * -0.8 +
  // 3 = -0.2 and y = 3.
  struct Case {
    const char* name;
    double extrusion[3];
    double elevation;
    FcPoint2d first;
    FcPoint2d second;
    double bulge;
  } cases[] = {
      {"seen from below", {0, 0, -1}, 0, {-1, 2}, {-3, 4}, -0.5},
      {"tilted towards x", {0.6, 0, 0.8}, 5, {1.4, 1}, {-0.2, 3}, 0.492589194071127},
      {"tilted towards -y, seen from below", {0, -0.6, -0.8}, 5, {1, -4.6}, {3, -6.2}, -0.4925891940711263},
  };
  const std::string head = "0\nSECTION\n2\nENTITIES\n";
  const std::string tail = "0\nENDSEC\n0\nEOF\n";
  for (const Case& c : cases) {
    // Shared by the DXF forms and the DWG record, which must agree. The count check returns from
    // the lambda before a missing vertex could be indexed.
    const auto expectPlaced = [&c](const FcPolyline& read) {
      ASSERT_EQ(read.GetVertexCount(), 2);
      const PolylineVertex& first = read.GetVertices()[0];
      const PolylineVertex& second = read.GetVertices()[1];
      EXPECT_NEAR(first.x, c.first.x, 1e-12);
      EXPECT_NEAR(first.y, c.first.y, 1e-12);
      EXPECT_NEAR(first.bulge, c.bulge, 1e-12);
      EXPECT_NEAR(second.x, c.second.x, 1e-12);
      EXPECT_NEAR(second.y, c.second.y, 1e-12);
    };
    // std::to_string writes six decimals, enough here: 0.600000 parses to the same double as the
    // literal 0.6, so the text adds no error to the tight tolerance above.
    const std::string elevation = std::to_string(c.elevation);
    const std::string extrusion = "210\n" + std::to_string(c.extrusion[0]) + "\n220\n" +
                                  std::to_string(c.extrusion[1]) + "\n230\n" + std::to_string(c.extrusion[2]) + "\n";
    // The extrusion comes after the vertices in this record, so they can be placed only once it
    // has been read to its end. Elevation is group 38, ahead of the points.
    const std::string lightweight =
        "0\nLWPOLYLINE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n2\n70\n0\n38\n" + elevation +
        "\n10\n1\n20\n2\n42\n0.5\n10\n3\n20\n4\n" + extrusion;
    // Here the plane is known before the vertices: the elevation is the z of the POLYLINE record's
    // own point, group 30, and the extrusion closes that record ahead of the first VERTEX.
    const std::string heavy =
        "0\nPOLYLINE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n10\n0\n20\n0\n30\n" +
        elevation + "\n70\n0\n" + extrusion +
        "0\nVERTEX\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n1\n20\n2\n42\n0.5\n"
        "0\nVERTEX\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n3\n20\n4\n"
        "0\nSEQEND\n5\n2D\n100\nAcDbEntity\n8\n0\n";
    for (const auto& [form, record] : {std::pair{"lightweight", lightweight}, std::pair{"heavy", heavy}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + form);
      const std::string text = head + record + tail;
      FcGraph graph;
      ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), nullptr),
                FcOpenResult::kDone);
      const std::vector<const FcPolyline*> read = PolylinesOf(graph);
      ASSERT_EQ(read.size(), 1u);
      expectPlaced(*read[0]);
    }
    SCOPED_TRACE(std::string(c.name) + ", lightweight DWG record");
    // Elevation, extrusion and bulges given; the second vertex by its
    // difference from the first.
    const std::vector<char> bits = DwgBits([&c](FcFilerDwg& writer) {
      // The flag word, 25, announces which optional fields follow. The fields have no tags of
      // their own, so what is written next must match these bits in both content and order.
      writer.WriteBitShort(8 | 1 | 16);
      writer.WriteBitDouble(c.elevation);
      for (const double component : c.extrusion) writer.WriteBitDouble(component);
      // The vertex count, then the bulge count. The two bulges themselves come after the last
      // point, not beside their vertices.
      writer.WriteBitLong(2);
      writer.WriteBitLong(2);
      writer.WriteRawDouble(1);
      writer.WriteRawDouble(2);
      // The first argument is the default, here the first vertex's x, and the second is the value
      // 3. A reader has to use the same default, so it must take the stored coordinates as they
      // are and move them into place only afterwards.
      writer.WriteDefaultDouble(1, 3);
      writer.WriteDefaultDouble(2, 4);
      writer.WriteBitDouble(0.5);
      writer.WriteBitDouble(0);
    });
    FcPolyline fromDwg;
    // The bits hold no record type, so the entity is told which form to expect before it reads
    // them. It belongs to no graph, which shows that the placing is done by the entity's own
    // reading.
    fromDwg.SetDwgType(FcPolyline::kDwgTypeLightweight);
    ASSERT_EQ(ReadDwgDataPrefix(fromDwg, bits, bits.size(), FcFilerDwg::kVersion2000), kFcStatusOk);
    expectPlaced(fromDwg);
  }
}

}  // namespace

namespace {

// One polyline of the 3D family. The counts m and n are given for the polygon mesh alone; the
// other shapes leave them at zero.
struct Shape3d {
  const char* name;
  std::int32_t flags;
  std::int32_t m, n;
  std::vector<Polyline3dVertex> vertices;
};

Polyline3dVertex P(double x, double y, double z) {
  Polyline3dVertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// A face is stored as a vertex whose corners are vertex numbers counted from 1. A negative number
// hides the edge that starts at that corner, and a zero leaves the corner unused, so (2, -5, 3, 0)
// is a triangle whose edge from vertex 5 to vertex 3 is hidden.
Polyline3dVertex Face(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  Polyline3dVertex v;
  v.flags = kVertexFaceRecord;
  v.face[0] = a;
  v.face[1] = b;
  v.face[2] = c;
  v.face[3] = d;
  return v;
}

// A closed 3D polyline, a 2 by 3 polygon mesh and a polyface of two faces,
// one with a hidden edge.
const std::vector<Shape3d>& Shapes3d() {
  // The mesh vertices run along n first: three points at y = 0, then three at y = 5, which makes 2
  // * 3 = 6. In the polyface, the five positions come before the face records that number them.
  static const std::vector<Shape3d> shapes = {
      {"3d polyline", kPolyline3d | kPolylineClosed, 0, 0, {P(0, 0, 0), P(10, 0, 5), P(10, 10, -2.5), P(0, 10, 1)}},
      {"polygon mesh", kPolylineMesh, 2, 3, {P(0, 0, 0), P(5, 0, 1), P(10, 0, 0), P(0, 5, 2), P(5, 5, 3), P(10, 5, 2)}},
      {"polyface", kPolylinePolyface, 0, 0,
       {P(0, 0, 0), P(4, 0, 0), P(4, 4, 1), P(0, 4, 1), P(8, 2, 0), Face(1, 2, 3, 4), Face(2, -5, 3, 0)}},
  };
  return shapes;
}

// Follows the same steps as Fill, with the current drawing set around the work. The flags go in
// before the vertices, so the polyline already has its kind when they are appended, face records
// included.
void Fill3d(FcGraph& graph) {
  CurrentThreadSlot().graph = &graph;
  for (const Shape3d& shape : Shapes3d()) {
    auto* polyline = new FcPolyline3d;
    polyline->SetFlags(shape.flags);
    polyline->SetMeshCount(0, shape.m);
    polyline->SetMeshCount(1, shape.n);
    for (const Polyline3dVertex& v : shape.vertices) polyline->AppendVertex(v);
    graph.AddEntity(polyline, false);
  }
  CurrentThreadSlot() = {};
}

// Entities of other types are passed over, 2D polylines among them. As with the 2D list, the
// pointers are borrowed from the graph, and a missing model space gives an empty result.
std::vector<const FcPolyline3d*> Polylines3dOf(const FcGraph& graph) {
  std::vector<const FcPolyline3d*> out;
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  for (int i = 0; modelSpace != nullptr && i < modelSpace->GetEntities().GetCount(); ++i) {
    if (auto* p = dynamic_cast<const FcPolyline3d*>(modelSpace->GetEntities().GetAt(i))) out.push_back(p);
  }
  return out;
}

// 3D polylines and meshes keep every vertex, its height, its flags and the
// corners of each face through every file kind.
TEST(PolylineFilesTest, ThreeDimensionalPolylinesAndMeshesReadBackEqual) {
  TempDir dir;
  const struct {
    FcFileKind kind;
    const char* file;
  } kinds[] = {{FcFileKind::kAsciiDxf, "a.dxf"}, {FcFileKind::kBinaryDxf, "b.dxf"}, {FcFileKind::kDwg, "c.dwg"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.file);
    FcGraph original;
    Fill3d(original);
    // The comparison uses the polylines as they stand in the graph, not just the table, because
    // handles and the DWG type are not in the table.
    const std::vector<const FcPolyline3d*> written = Polylines3dOf(original);
    const std::string path = dir.path() + k.file;
    ASSERT_EQ(SaveDrawing(original, path, k.kind, false, false), FcSaveResult::kDone);
    FcGraph copy;
    std::uint8_t anySkipped = 1;
    ASSERT_EQ(OpenDrawing(copy, path, false, &anySkipped), FcOpenResult::kDone);
    EXPECT_EQ(anySkipped, 0);
    const std::vector<const FcPolyline3d*> read = Polylines3dOf(copy);
    ASSERT_EQ(read.size(), Shapes3d().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      SCOPED_TRACE(Shapes3d()[i].name);
      EXPECT_EQ(read[i]->GetFlags(), Shapes3d()[i].flags);
      EXPECT_EQ(read[i]->GetDwgType(), written[i]->GetDwgType());
      // Fill3d sets both counts of the polyface to 0, yet they read back as 5 and 2: its positions
      // and its faces, counted. The other shapes return the counts they were given.
      EXPECT_EQ(read[i]->GetMeshCount(0), written[i]->IsPolyface() ? 5 : Shapes3d()[i].m);
      EXPECT_EQ(read[i]->GetMeshCount(1), written[i]->IsPolyface() ? 2 : Shapes3d()[i].n);
      ASSERT_EQ(read[i]->GetVertexCount(), written[i]->GetVertexCount());
      for (int j = 0; j < read[i]->GetVertexCount(); ++j) {
        const Polyline3dVertex& want = written[i]->GetVertices()[j];
        const Polyline3dVertex& got = read[i]->GetVertices()[j];
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
        // Vertex handles must survive the file as well, so vertices cannot simply be numbered anew
        // on reading.
        EXPECT_EQ(got.handle, want.handle);
        EXPECT_EQ(got.IsFaceRecord(), want.IsFaceRecord());
        for (int c = 0; c < 4; ++c) EXPECT_EQ(got.face[c], want.face[c]);
      }
      // Edges are worked out from the flags, counts and corners, so equal numbers confirm that
      // these still work together after reading.
      EXPECT_EQ(read[i]->Edges().size(), written[i]->Edges().size());
    }
  }
}

TEST(PolylineFilesTest, AnIndependentReaderSeesTheSameMeshesAndAuditsClean) {
  TempDir dir;
  FcGraph graph;
  Fill3d(graph);
  const std::string path = dir.path() + "m.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  // Vertices with flag 128 alone are face records and are left out of the printed positions. For a
  // polyface, the flags of the full vertex list and the corners of the faces are printed as well,
  // with 0 for a corner that is not in the file.
  const CommandResult out = RunPython(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "print('errors', len(a.errors))\n"
      "for e in doc.modelspace():\n"
      "    print(e.get_mode(), e.dxf.flags, [tuple(round(c, 6) for c in v.dxf.location) for v in e.vertices if v.dxf.flags != 128])\n"
      "    if e.get_mode() == 'AcDbPolyFaceMesh':\n"
      "        print([v.dxf.flags for v in e.vertices], [tuple(v.dxf.get(k, 0) for k in ('vtx0', 'vtx1', 'vtx2', 'vtx3'))\n"
      "               for v in e.vertices if v.dxf.flags == 128])\n",
      path);
  EXPECT_EQ(out.status, 0) << out.output;
  // Flags 9 are the 3D bit 8 plus the closed bit 1. In the polyface, 192 is 128 + 64 and marks a
  // position, while 128 alone marks a face. The negative corner has to arrive with its sign, since
  // the sign carries the hidden edge.
  EXPECT_EQ(out.output,
            "errors 0\n"
            "AcDb3dPolyline 9 [(0.0, 0.0, 0.0), (10.0, 0.0, 5.0), (10.0, 10.0, -2.5), (0.0, 10.0, 1.0)]\n"
            "AcDbPolygonMesh 16 [(0.0, 0.0, 0.0), (5.0, 0.0, 1.0), (10.0, 0.0, 0.0), (0.0, 5.0, 2.0), (5.0, 5.0, 3.0), "
            "(10.0, 5.0, 2.0)]\n"
            "AcDbPolyFaceMesh 64 [(0.0, 0.0, 0.0), (4.0, 0.0, 0.0), (4.0, 4.0, 1.0), (0.0, 4.0, 1.0), (8.0, 2.0, 0.0)]\n"
            "[192, 192, 192, 192, 192, 128, 128] [(1, 2, 3, 4), (2, -5, 3, 0)]\n");
}

// The start of a record with subclass markers, on layer Walls.
std::string Head(const char* name, const char* handle, const std::vector<const char*>& markers) {
  std::vector<std::pair<int, std::string>> groups = {{0, name}, {5, handle}, {100, "AcDbEntity"}, {8, "Walls"}};
  // The class markers come after the common entity groups, so whatever a caller appends to the
  // returned text belongs to the last marker's class, up to the next group 0.
  for (const char* marker : markers) groups.emplace_back(100, marker);
  return Groups(groups);
}

// Opens a file whose ENTITIES section holds the records.
FcOpenResult OpenEntities(FcGraph& graph, const std::string& records, std::uint8_t& anySkipped) {
  // No header or tables are written, so the layer Walls is named by the records without being
  // defined in the file. If the records lack a SEQEND, the ENDSEC added here is what follows the
  // last vertex.
  const std::string text = Groups({{0, "SECTION"}, {2, "ENTITIES"}}) + records + Groups({{0, "ENDSEC"}, {0, "EOF"}});
  return OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &anySkipped);
}

// A 2D VERTEX record with its groups after the subclass markers.
std::string VertexRecord(const std::string& handle, const std::vector<std::pair<int, std::string>>& groups) {
  return Head("VERTEX", handle.c_str(), {"AcDbVertex", "AcDb2dVertex"}) + Groups(groups);
}

// The only polyline of a file whose ENTITIES section holds the records;
// null when it does not open or holds another number of them.
const FcPolyline* OpenOnePolyline(FcGraph& graph, const std::string& records) {
  // The result points into the caller's graph, which must therefore stay alive while it is used.
  std::uint8_t anySkipped = 1;
  if (OpenEntities(graph, records, anySkipped) != FcOpenResult::kDone) return nullptr;
  const std::vector<const FcPolyline*> read = PolylinesOf(graph);
  return read.size() == 1 ? read[0] : nullptr;
}

// A file that leaves out a polyline's SEQEND loses neither the polyline
// nor the record after it: the vertices end where the next record starts,
// and the open counts the repair.
TEST(PolylineFilesTest, APolylineWithoutItsSeqendKeepsItsVerticesAndTheNextRecord) {
  // Both vertices carry widths and the first a bulge, so values lost from the last vertex before
  // the break would be noticed. No SEQEND follows; the next group 0 belongs either to the line or
  // to the end of the section.
  const std::string wide = Head("POLYLINE", "2A", {"AcDb2dPolyline"}) + Groups({{66, "1"}}) +
                           Head("VERTEX", "31", {"AcDbVertex", "AcDb2dVertex"}) +
                           Groups({{10, "0"}, {20, "0"}, {40, "1"}, {41, "2"}, {42, "0.5"}}) +
                           Head("VERTEX", "32", {"AcDbVertex", "AcDb2dVertex"}) +
                           Groups({{10, "5"}, {20, "0"}, {40, "3"}, {41, "4"}});
  const std::string spatial = Head("POLYLINE", "2A", {"AcDb3dPolyline"}) + Groups({{66, "1"}, {70, "8"}}) +
                              Head("VERTEX", "33", {"AcDbVertex", "AcDb3dPolylineVertex"}) +
                              Groups({{10, "0"}, {20, "0"}, {30, "1"}, {70, "32"}}) +
                              Head("VERTEX", "34", {"AcDbVertex", "AcDb3dPolylineVertex"}) +
                              Groups({{10, "5"}, {20, "0"}, {30, "2"}, {70, "32"}});
  const std::string line = Head("LINE", "40", {"AcDbLine"}) + Groups({{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
  const struct {
    const char* name;
    std::string records;
    int entities;
  } cases[] = {
      {"2D, a line after it", wide + line, 2},
      {"2D, last in the section", wide, 1},
      {"3D, a line after it", spatial + line, 2},
      {"3D, last in the section", spatial, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    std::uint8_t anySkipped = 0;
    ASSERT_EQ(OpenEntities(graph, c.records, anySkipped), FcOpenResult::kDone);
    EXPECT_EQ(anySkipped, 0);
    // The repair is listed once under the record's name and kept apart from skipped records, which
    // stay at zero because nothing was dropped.
    EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"POLYLINE", 1}}));
    const FcEntitySets& entities = graph.GetBlockList().FindByName("*Model_Space")->GetEntities();
    ASSERT_EQ(entities.GetCount(), c.entities);
    // The line has to come second and still be a line: its opening group has already been seen by
    // the time the vertices end, and must not be used up by the polyline.
    if (c.entities == 2) {
      EXPECT_EQ(entities.GetAt(1)->GetKind(), kEntityLine);
    }
    // Each case holds a single polyline, so one of these two loops finds nothing; the entity count
    // above makes sure that the other has something to check.
    for (const FcPolyline* polyline : PolylinesOf(graph)) {
      EXPECT_EQ(polyline->GetLayerName().str(), "Walls");
      ASSERT_EQ(polyline->GetVertexCount(), 2);
      const PolylineVertex& first = polyline->GetVertices()[0];
      const PolylineVertex& second = polyline->GetVertices()[1];
      EXPECT_EQ(first.startWidth, 1.0);
      EXPECT_EQ(first.endWidth, 2.0);
      EXPECT_EQ(first.bulge, 0.5);
      EXPECT_EQ(second.x, 5.0);
      EXPECT_EQ(second.startWidth, 3.0);
      EXPECT_EQ(second.endWidth, 4.0);
    }
    for (const FcPolyline3d* polyline : Polylines3dOf(graph)) {
      ASSERT_EQ(polyline->GetVertexCount(), 2);
      EXPECT_EQ(polyline->GetVertices()[1].x, 5.0);
      EXPECT_EQ(polyline->GetVertices()[1].z, 2.0);
    }
  }
}

// A face corner beyond what a vertex number holds names no vertex: the
// polyface is kept with the edges at that corner left out, and the open
// counts the repair, where the whole file was refused.
TEST(PolylineFilesTest, AFaceCornerBeyondAnyVertexNumberIsRepairedNotFatal) {
  // The corner as written in the file and the value expected in its 16-bit field. Values beyond
  // the range are held at its limit with the sign kept: 40000 becomes 32767 and -70000 becomes
  // -32767, whose magnitude still fits the type.
  const struct {
    const char* corner;
    std::int16_t kept;
  } cases[] = {{"40000", 32767}, {"-70000", -32767}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.corner);
    // The header gives no counts of vertices or faces, so the kinds of the VERTEX records have to
    // be told from their flags.
    std::string records = Head("POLYLINE", "2A", {"AcDbPolyFaceMesh"}) + Groups({{66, "1"}, {70, "64"}});
    const std::pair<const char*, const char*> corners[] = {{"0", "0"}, {"4", "0"}, {"4", "4"}};
    const char* handles[] = {"31", "32", "33"};
    for (int i = 0; i < 3; ++i) {
      records += Head("VERTEX", handles[i], {"AcDbVertex", "AcDbPolyFaceMeshVertex"}) +
                 Groups({{10, corners[i].first}, {20, corners[i].second}, {70, "192"}});
    }
    records += Head("VERTEX", "34", {"AcDbVertex", "AcDbFaceRecord"}) +
               Groups({{70, "128"}, {71, "1"}, {72, "2"}, {73, c.corner}, {74, "3"}}) +
               Groups({{0, "SEQEND"}, {5, "35"}});
    FcGraph graph;
    std::uint8_t anySkipped = 0;
    ASSERT_EQ(OpenEntities(graph, records, anySkipped), FcOpenResult::kDone);
    EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"POLYLINE", 1}}));
    const std::vector<const FcPolyline3d*> read = Polylines3dOf(graph);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->GetVertexCount(), 4);
    EXPECT_EQ(read[0]->GetVertices()[3].face[2], c.kept);
    // The face runs 1, 2, bad corner, 3. The edges from 2 to the bad corner and from there to 3
    // are dropped, which leaves 1 to 2, ending at (4, 0), and 3 back to 1, starting at (4, 4).
    const std::vector<FcPolyline3d::Edge> edges = read[0]->Edges();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].end.x, 4.0);
    EXPECT_EQ(edges[1].start.y, 4.0);
  }
}

// The polylines of the drawing: kind, flags and vertex count.
std::string VertexCountsOf(const FcGraph& graph) {
  // Lists the 2D polylines first and the 3D ones after them, whatever their order in the drawing,
  // so that a whole drawing can be compared as one string.
  std::string text;
  for (const FcPolyline* p : PolylinesOf(graph)) {
    text += "2D " + std::to_string(p->GetFlags()) + " " + std::to_string(p->GetVertexCount()) + "; ";
  }
  for (const FcPolyline3d* p : Polylines3dOf(graph)) {
    text += "3D " + std::to_string(p->GetFlags()) + " " + std::to_string(p->GetVertexCount()) + "; ";
  }
  return text;
}

// A polyline a file gives without vertices has nothing to draw, but every
// form keeps it as read, so a save opens again with what the drawing held.
TEST(PolylineFilesTest, APolylineReadWithoutVerticesComesBackFromEveryForm) {
  const struct {
    const char* name;
    std::string records;
    const char* polylines;
    const char* library;
  } cases[] = {
      {"2D", Head("LWPOLYLINE", "2A", {"AcDbPolyline"}) + Groups({{90, "0"}, {70, "0"}}), "2D 0 0; ",
       "errors 0 ['LWPOLYLINE']\n"},
      {"3D and polyface",
       Head("POLYLINE", "2A", {"AcDb3dPolyline"}) + Groups({{66, "1"}, {70, "8"}, {0, "SEQEND"}, {5, "2B"}}) +
           Head("POLYLINE", "2C", {"AcDbPolyFaceMesh"}) + Groups({{66, "1"}, {70, "64"}, {0, "SEQEND"}, {5, "2D"}}),
       "3D 8 0; 3D 64 0; ", "errors 0 ['AcDb3dPolyline', 'AcDbPolyFaceMesh']\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    std::uint8_t skipped = 1;
    ASSERT_EQ(OpenEntities(graph, c.records, skipped), FcOpenResult::kDone);
    // Fatal, because the saves below are judged against the same text and would prove nothing if
    // the first reading had already lost a polyline.
    ASSERT_EQ(VertexCountsOf(graph), c.polylines);
    TempDir dir;
    for (const auto& [kind, name] :
         {std::pair{FcFileKind::kAsciiDxf, "p.dxf"}, std::pair{FcFileKind::kBinaryDxf, "b.dxf"},
          std::pair{FcFileKind::kDwg, "p.dwg"}}) {
      SCOPED_TRACE(name);
      const std::string path = dir.path() + name;
      ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
      FcGraph read;
      ASSERT_EQ(OpenDrawing(read, path, false, &skipped), FcOpenResult::kDone);
      EXPECT_EQ(VertexCountsOf(read), c.polylines);
      // The script is run on the ASCII file alone; the binary DXF and DWG files are checked just
      // by reading them back.
      if (kind != FcFileKind::kAsciiDxf) continue;
      // A POLYLINE is reported by its mode, since the 3D polyline and the polyface share that
      // record name and could not be told apart by it.
      EXPECT_EQ(RunPython("import sys, ezdxf\n"
                          "doc = ezdxf.readfile(sys.argv[1])\n"
                          "print('errors', len(doc.audit().errors), [e.get_mode() if e.dxftype() == 'POLYLINE' else "
                          "e.dxftype() for e in doc.modelspace()])\n",
                          path)
                    .output,
                c.library);
    }
  }
}

// A fitted polyline whose file gives only the vertices its fit made, none
// of its own, keeps those points as a polyline of its own rather than
// coming back without any.
TEST(PolylineFilesTest, AFitGivenWithoutItsOwnVerticesKeepsThePointsItDrew) {
  // The polyline's flag says which fit it has, and the vertex flag marks each point as made by it:
  // 8 for a spline fit, 1 for a curve fit. With all four marked this way, no vertex of the
  // polyline's own is left.
  const struct {
    const char* name;
    const char* flags;
    const char* vertexFlags;
  } cases[] = {{"spline fit", "4", "8"}, {"curve fit", "2", "1"}};
  const std::pair<const char*, const char*> points[] = {{"0", "0"}, {"3", "2"}, {"6", "3"}, {"9", "2"}};
  const char* handles[] = {"31", "32", "33", "34"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string records = Head("POLYLINE", "2A", {"AcDb2dPolyline"}) + Groups({{66, "1"}, {70, c.flags}, {75, "6"}});
    for (int i = 0; i < 4; ++i) {
      records += VertexRecord(
          handles[i], {{10, points[i].first}, {20, points[i].second}, {40, "0.5"}, {41, "0.5"}, {70, c.vertexFlags}});
    }
    records += Groups({{0, "SEQEND"}, {5, "35"}});
    FcGraph graph;
    const FcPolyline* read = OpenOnePolyline(graph, records);
    ASSERT_NE(read, nullptr);
    // The fit flag must go along with the change: if it stayed, the kept points would count as the
    // source of a fit and be fitted once more.
    EXPECT_FALSE(read->IsFitted());
    ASSERT_EQ(read->GetVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(read->GetVertices()[i].x, std::stod(points[i].first));
      EXPECT_EQ(read->GetVertices()[i].y, std::stod(points[i].second));
      EXPECT_EQ(read->GetVertices()[i].startWidth, 0.5);
    }
  }
}

}  // namespace

// A curve fit's own vertices may carry the flag of a tangent (2), the
// points the fit made that flag beside their own (3): only those marked as
// made by the fit are left out, the others are the polyline's vertices.
TEST(PolylineFilesTest, ACurveFitKeepsItsOwnVerticesThatCarryATangent) {
  // Flag 3 is 1 + 2, made by the fit and carrying a tangent. The points at x = 2 and x = 8 have it
  // and are left out; those at 0, 5 and 10 carry 2 alone and stay.
  const struct {
    const char* x;
    const char* y;
    const char* flags;
  } vertices[] = {{"0", "0", "2"}, {"2", "3", "3"}, {"5", "4", "2"}, {"8", "3", "3"}, {"10", "0", "2"}};
  std::string records = Head("POLYLINE", "2A", {"AcDb2dPolyline"}) + Groups({{66, "1"}, {70, "2"}});
  // The numbers are written out in decimal, so 0x31 gives the handle text 49 and the five vertices
  // run from 49 to 53, distinct from the polyline's 2A and the SEQEND's 40.
  int handle = 0x31;
  for (const auto& v : vertices)
    records += VertexRecord(std::to_string(handle++), {{10, v.x}, {20, v.y}, {70, v.flags}, {50, "0"}});
  records += Groups({{0, "SEQEND"}, {5, "40"}});
  FcGraph graph;
  const FcPolyline* read = OpenOnePolyline(graph, records);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetFlags(), kPolylineCurveFit);
  // Testing bit 2 instead of bit 1 would drop all five vertices, and ignoring the flags would keep
  // all five; three is right only when bit 1 decides.
  ASSERT_EQ(read->GetVertexCount(), 3);
  EXPECT_EQ(read->GetVertices()[1].x, 5.0);
  EXPECT_EQ(read->GetVertices()[1].y, 4.0);
  EXPECT_EQ(read->GetVertices()[2].x, 10.0);
  // The fit is made again through those three, from the first to the last.
  ASSERT_FALSE(read->GetFitVertices().empty());
  EXPECT_EQ(read->GetFitVertices().back().x, 10.0);
}
