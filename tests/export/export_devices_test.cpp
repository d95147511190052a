/*
 * Runs small drawings through the EPS, HPGL, SVG and PDF export devices and compares what they
 * write with expected text, and tests the helpers for numbers, point thinning and file replacement
 * directly. Most format tests go through Export, which sets the device's size, brackets the
 * drawing calls with BeginPaint and EndPaint and reads the file back. Drawings use whole
 * coordinates in thousandths of an output unit, so one drawing such as RedLine can be checked in
 * several formats. The expected strings hold only a drawing's own output where a test adds a fixed
 * header and trailer around it. The failure tests look at the target and its folder as well, since
 * a failed export must leave both unchanged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <functional>
#include <string>
#include <vector>

#include "export/export_device.h"
#include "tests/support/export_test_support.h"

namespace {

using Drawing = std::function<void(FcDisplayDevice&)>;

// Red sits in the lowest byte, so this value comes out as "1 0 0" in EPS and PDF and as "red" in
// SVG.
constexpr FcColorRef kRed = 0x0000FF;

// One export pass as the display surface runs it, on a device of the given
// size in output units; the file's bytes, or "<no file>".
std::string Export(FcExportDevice& device, const std::string& path, double width, double height,
                   const Drawing& draw) {
  // The device holds its size in thousandths of an output unit, like the drawing's coordinates: a
  // width of 100 becomes 100000.
  device.width = static_cast<int>(width * 1000);
  device.height = static_cast<int>(height * 1000);
  device.BeginPaint({nullptr, path}, 0);
  draw(device);
  device.EndPaint();
  // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile in
  // a function returning a string.
  EXPECT_TRUE(device.Succeeded());
  return std::filesystem::exists(path) ? ReadWholeFile(path) : "<no file>";
}

// The end point shows each format's scaling: (10000, 5000) is 10 5 in EPS, 25 20 in PDF with its
// offset of 15, and 420,210 in HPGL on a sheet 100 wide.
void RedLine(FcDisplayDevice& device) {
  device.SetColor(kRed);
  device.MoveTo(0, 0);
  device.LineTo(10000, 5000);
}

// A drawing and what it writes.
struct DrawingCase {
  const char* name;
  Drawing draw;
  // Holds just the drawing's own output; the test that runs the case adds the format's header and
  // trailer before comparing.
  const char* expected;
};

// Cases pass a smaller count to get fewer points from the same array: 2 gives the line from (0, 0)
// to (4, 0), and 1 gives a lone point.
const FcDevicePoint kTriangle[] = {{0, 0}, {4000, 0}, {0, 3000}};

// Two polylines and a line, each starting where the last ended, then a
// polyline apart from them.
void ConnectedRuns(FcDisplayDevice& device) {
  const FcDevicePoint first[] = {{0, 0}, {1000, 0}};
  const FcDevicePoint second[] = {{1000, 0}, {1000, 1000}};
  const FcDevicePoint apart[] = {{3000, 0}, {4000, 0}};
  device.Polyline(first, 2);
  device.Polyline(second, 2);
  // This move goes to the point where the second polyline ended, so it must not break the run;
  // only the last polyline starts somewhere else.
  device.MoveTo(1000, 1000);
  device.LineTo(0, 1000);
  device.Polyline(apart, 2);
}

// Three dashes along a line, the gaps between them a thousandth of an
// output unit or less.
void DashesWithUnseenGaps(FcDisplayDevice& device) {
  for (int dash = 0; dash < 3; ++dash) {
    // The dashes run 0 to 1000, 1001 to 2000 and 2001 to 3000. A gap of 0.001 units vanishes at
    // two decimals, so the devices are expected to write one stroke of length 3.
    device.MoveTo(dash * 1000 + (dash == 0 ? 0 : 1), 0);
    device.LineTo(dash * 1000 + 1000, 0);
  }
}

// A zigzag whose points lie a third of a hundredth past the hundredths:
// steps rounded on their own would end at 3.99.
void Zigzag(FcDisplayDevice& device) {
  // The points round to 1.33, 2.67 and 4 across, so the steps between rounded points are 1.33,
  // 1.34 and 1.33. A device that rounded each step of 1.333 by itself would drift away from the
  // true end.
  const FcDevicePoint points[] = {{0, 0}, {1333, 1000}, {2666, 0}, {3999, 1000}};
  device.Polyline(points, 4);
}

TEST(ExportNumbersTest, TrimmedForms) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Zeros are trimmed only after a decimal point, so 100 at no decimals keeps both of its zeros. A
  // negative value that rounds to zero keeps its sign, as -0.001 shows.
  const Case cases[] = {{12.5, 2, "12.5"},   {3.0, 2, "3"},        {0.0, 2, "0"},         {-0.001, 2, "-0"},
                        {1234.567, 2, "1234.57"}, {0.50196, 3, "0.502"}, {100.0, 0, "100"}, {-2.25, 3, "-2.25"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTrimmed(c.value, c.decimals), c.text) << c.value;
}

// Steps are written from whole units of the last decimal, without the zero
// before the point; the units round the value as the written points do.
TEST(ExportNumbersTest, UnitForms) {
  const struct {
    std::int64_t units;
    int decimals;
    // The text is the units divided by ten to the power of decimals: 7 at two decimals is .07, and
    // -120 at one is -12. The last case needs more than 32 bits.
    const char* text;
  } cases[] = {
      {7, 2, ".07"},        {-5, 2, "-.05"}, {-250, 2, "-2.5"}, {0, 2, "0"},      {100, 2, "1"},
      {12345, 3, "12.345"}, {12, 0, "12"},   {-120, 1, "-12"},  {101, 2, "1.01"}, {-9000000000000, 2, "-90000000000"}};
  for (const auto& c : cases) {
    std::string text;
    AppendUnits(text, c.units, c.decimals);
    EXPECT_EQ(text, c.text) << c.units;
  }
  // The two small negatives lie on either side of half a unit: -0.004 is -0.4 units and gives 0,
  // while -0.006 is -0.6 units and gives -1.
  for (const double value : {1.333, 2.666, 3.999, -0.004, -0.006, 1234.567}) {
    EXPECT_EQ(ToUnits(value, 2), std::llround(value * 100)) << value;
  }
}

// The numbers as std::to_chars rounds the exact value, trimmed as the
// files have them.
std::string ExactlyRounded(double value, int decimals, bool trimmed) {
  // Fixed notation writes out all the digits of large values: 1e300 at seven decimals takes 309
  // characters, so a small buffer would not do.
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // Without a point there is nothing to trim: stripping zeros from "100" would leave "1". Infinity
  // and NaN leave here too.
  if (!trimmed || text.find('.') == std::string::npos) return text;
  // Zeros go first and then a point left bare: "3.00" becomes "3." and then "3", while "2.50"
  // stops at "2.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The numbers are written without std::to_chars where that is safe: they
// must be the digits of the exact value rounded, ties and halves that the
// double cannot hold exactly included.
TEST(ExportNumbersTest, AgreeWithTheExactlyRoundedValue) {
  // Some of these look like ties but are not: 2.675 is stored slightly below its decimal form, so
  // two decimals give 2.67. 0.125 is held exactly and is a true tie. The very large, very small
  // and non-finite values cover the ends of the range.
  std::vector<double> values = {0.125, -0.125, 0.375, 2.675, 1.005, 1.015, 0.5, -0.5, 2.5, 0.0005, -0.0,
                                1e-300, -1e-300, 99999999.995, 123456789.125, 1e11, -3e15, 1e300,
                                std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min()};
  // Halves of the last decimal and their neighbours, over several magnitudes.
  for (int k = -3000; k <= 3000; ++k) {
    for (const double unit : {1.0, 1e3, 1e6}) {
      // For k = 2 the three units give 0.0025, 2.5 and 2500, so the half falls after the third
      // decimal, after the first, or not at all.
      const double half = (k + 0.5) * unit / 1000.0;
      values.push_back(half);
      values.push_back(std::nextafter(half, 0.0));
      values.push_back(std::nextafter(half, 1e300));
    }
  }
  // The seed is fixed so that a failing value comes up again on the next run with the same
  // library.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-8.0, 12.0);
  // Drawing the exponent rather than the value spreads the samples evenly over magnitudes from
  // 1e-8 to 1e12; a uniform draw of values would yield almost nothing but large ones. The signs
  // alternate.
  for (int i = 0; i < 20000; ++i) values.push_back((i % 2 ? -1.0 : 1.0) * std::pow(10.0, exponent(random)));
  for (const double value : values) {
    for (int decimals = 0; decimals <= 7; ++decimals) {
      // The text starts with a character of its own to prove that the number is appended and what
      // stood there is kept.
      std::string fixed = "<";
      AppendFixed(fixed, value, decimals);
      std::string trimmed = "<";
      AppendTrimmed(trimmed, value, decimals);
      // An ASSERT ends the test at the first mismatch; with tens of thousands of values at eight
      // precisions each, one fault could otherwise flood the log.
      ASSERT_EQ(fixed, "<" + ExactlyRounded(value, decimals, false)) << value << " at " << decimals;
      ASSERT_EQ(trimmed, "<" + ExactlyRounded(value, decimals, true)) << value << " at " << decimals;
    }
  }
}

// Points within the tolerance of the line between their neighbours are
// left out, corners and ends stay, a long straight stretch keeps a point
// now and then, and a point beyond the end of the next line stays.
TEST(ExportPointsTest, VisiblePointsLeaveOutWhatTheDecimalsCannotShow) {
  std::vector<FcPoint2d> straight;
  // Every second point lies 0.004 off the axis, inside the tolerance of 0.005 used below, and the
  // last one, at i = 10, is back on it.
  for (int i = 0; i <= 10; ++i) straight.push_back({i * 1.0, (i % 2) * 0.004});
  std::vector<FcPoint2d> longStraight;
  // All of these lie exactly on one line, so the points expected at 33, 66 and 99 come from the
  // limit on how long a stretch may go without a kept point, not from the tolerance.
  for (int i = 0; i <= 100; ++i) longStraight.push_back({i * 1.0, 0.0});
  const struct {
    const char* name;
    std::vector<FcPoint2d> points;
    // In the case that goes back along itself, (10, 0) is on the endless line through its
    // neighbours but five units past the nearer end of the piece between them. Dropping it would
    // lose the stretch from 5 to 10.
    std::vector<FcPoint2d> expected;
  } cases[] = {
      {"wiggle inside the tolerance", straight, {{0, 0}, {10, 0}}},
      {"corner", {{0, 0}, {1, 0.001}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
      {"a point out of line", {{0, 0}, {1, 0.006}, {2, 0}}, {{0, 0}, {1, 0.006}, {2, 0}}},
      {"a single point", {{3, 4}}, {{3, 4}}},
      {"long straight stretch", longStraight, {{0, 0}, {33, 0}, {66, 0}, {99, 0}, {100, 0}}},
      {"a run that goes back along itself", {{0, 0}, {10, 0}, {5, 0}}, {{0, 0}, {10, 0}, {5, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The output starts with a stray point to check that VisiblePoints replaces what the vector
    // held instead of adding to it.
    std::vector<FcPoint2d> kept = {{-1, -1}};
    VisiblePoints(c.points.data(), static_cast<int>(c.points.size()), 0.005, kept);
    // The sizes must agree before the loop indexes both vectors, hence an ASSERT.
    ASSERT_EQ(kept.size(), c.expected.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      // Exact comparison is right here: kept points are points of the input, not positions
      // computed anew.
      EXPECT_EQ(kept[i].x, c.expected[i].x);
      EXPECT_EQ(kept[i].y, c.expected[i].y);
    }
  }
}

double DistanceToSegment(const FcPoint2d& p, const FcPoint2d& a, const FcPoint2d& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // Clamping t measures to the nearer end when the foot of the perpendicular falls outside the
  // segment. For p (10, 0), a (0, 0) and b (5, 0), t is 2, is clamped to 1, and the distance is 5
  // rather than 0. Where a and b coincide, t = 0 avoids a division by zero and gives the distance
  // to a.
  const double t = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Wandering runs of small steps, as glyphs and curves on a small sheet
// bring, against a coarse tolerance: every point left out lies within the
// tolerance of the line drawn between the kept points on either side of it.
TEST(ExportPointsTest, VisiblePointsDropNoPointFartherThanTheToleranceFromTheLineDrawn) {
  // Many steps are shorter than this tolerance, so single points seldom stand out and errors could
  // build up over a run, which is what the test is after.
  constexpr double kTolerance = 0.5;
  std::mt19937 random(11);
  std::normal_distribution<double> turn(0.0, 0.4);
  std::uniform_real_distribution<double> step(0.05, 0.6);
  for (int run = 0; run < 200; ++run) {
    std::vector<FcPoint2d> points = {{0, 0}};
    double heading = 0.0;
    for (int i = 0; i < 300; ++i) {
      // The turns add up in the heading, so the path wanders and bends back on itself rather than
      // scattering about one direction.
      heading += turn(random);
      const double length = step(random);
      points.push_back({points.back().x + length * std::cos(heading), points.back().y + length * std::sin(heading)});
    }
    std::vector<FcPoint2d> kept;
    VisiblePoints(points.data(), static_cast<int>(points.size()), kTolerance, kept);
    // Index of the last kept point passed so far. The kept points appear in the input's order, so
    // one walk over the input pairs each dropped point with the kept points on either side of it.
    std::size_t from = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (from + 1 < kept.size() && points[i] == kept[from + 1]) {
        ++from;
        continue;
      }
      // Skips the start of the current piece itself, as at i = 0, where the first point is also
      // the first one kept.
      if (points[i] == kept[from]) continue;
      // A dropped point with no kept point after it would mean the end of the run was lost; the
      // check also guards the index from + 1 below.
      ASSERT_LT(from + 1, kept.size()) << "run " << run;
      // The small addition allows for rounding in the distance computed here, not for a looser
      // rule.
      ASSERT_LE(DistanceToSegment(points[i], kept[from], kept[from + 1]), kTolerance + 1e-9)
          << "run " << run << ", point " << i;
    }
    // Without this a function that dropped nothing would pass the whole test.
    ASSERT_LT(kept.size(), points.size()) << "run " << run;
  }
}

// The setup asks for the thinnest lines, as the PDF's, and round line
// ends: a pixel, a stroke of no length, shows only with them.
std::string EpsHeaderFor(const std::string& name, const std::string& size) {
  // The operators take their operands off the stack from the right, so steps are written last
  // first: "0 1 1 0 2 L" draws two steps, (1, 0) and then (0, 1). D and P take the move that opens
  // the subpath from the top of the stack, so in "1 0 3 -1 D" the move is (3, -1) and the line (1,
  // 0). The cases below rely on these definitions and must change with them.
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: KOVRA export\n%%Title: " + name + "\n%%BoundingBox: 0 0 " + size +
         "\n%%Pages: 1\n%%CreationDate: <date>\n%%EndComments\n%%BeginProlog\n/m {moveto} def\n/l {lineto} def\n"
         "/r {rlineto} def\n/rm {rmoveto} def\n/L {{rlineto} repeat} def\n/D {rmoveto rlineto} def\n"
         "/P {rmoveto {rlineto} repeat closepath} def\n/sw {setlinewidth} def\n/sc {setrgbcolor} def\n/np {newpath} def\n"
         "/cp {closepath} def\n/st {stroke} def\n"
         "/m_pExportFile {fill} def\n/ef {eofill} def\n%%EndProlog\n%%BeginSetup\n"
         "0 setlinewidth 1 setlinecap 1 setlinejoin\n%%EndSetup\n";
}

// The file with its date line (which changes from day to day) replaced.
std::string WithoutDate(std::string text) {
  const std::string key = "%%CreationDate: ";
  const std::size_t start = text.find(key);
  if (start == std::string::npos) return text;
  const std::size_t end = text.find('\n', start);
  // Just the text between the key and the line's end is replaced, so the key and its place in the
  // header are still compared.
  return text.replace(start + key.size(), end - start - key.size(), "<date>");
}

TEST(EpsExportTest, WritesTheDocument) {
  const DrawingCase cases[] = {
      {"red line", RedLine, "1 0 0 sc\nnp\n0 0 m\n10 5 r\nst\n"},
      {"empty drawing", [](FcDisplayDevice&) {}, ""},
      {"repeated points collapse",
       [](FcDisplayDevice& d) {
         // A stroke made by MoveTo and LineTo that stays on one point writes nothing here, whereas
         // SetPixel, in a later case, writes a line of no length.
         d.MoveTo(1000, 1000);
         d.LineTo(1000, 1000);
         d.LineTo(1000, 1000);
         d.MoveTo(0, 0);
         d.LineTo(2000, 0);
         d.LineTo(2000, 0);
       },
       "np\n0 0 m\n2 0 r\nst\n"},
      {"same colour keeps the path, another ends it",
       [](FcDisplayDevice& d) {
         d.SetColor(kRed);
         d.MoveTo(0, 0);
         d.LineTo(1000, 0);
         // Setting the colour already in use must not stroke the path, so both lines end up in one
         // L; the white set last does end it.
         d.SetColor(kRed);
         d.LineTo(1000, 1000);
         d.SetColor(0xFFFFFF);
       },
       "1 0 0 sc\nnp\n0 0 m\n0 1 1 0 2 L\nst\n1 1 1 sc\n"},
      {"pixel, polyline, polygon",
       [](FcDisplayDevice& d) {
         d.SetPixel(500, 1500);
         d.Polyline(kTriangle, 2);
         // A polyline of one point and, two calls on, a polygon of two points write nothing, so
         // the expected text goes from the two-point line straight to the triangle.
         d.Polyline(kTriangle, 1);
         d.Polygon(kTriangle, 3);
         d.Polygon(kTriangle, 2);
       },
       "np\n0.5 1.5 m\n0.5 1.5 l\nst\n"
       "np\n0 0 m\n4 0 r\nst\n"
       "np\n0 0 m\n-4 3 4 0 2 L\nm_pExportFile\n"},
      {"poly-polygon of two rings",
       [](FcDisplayDevice& d) {
         const FcDevicePoint points[] = {{0, 0}, {4000, 0}, {0, 3000}, {1000, 1000}, {2000, 1000}, {1000, 2000}};
         // The empty ring uses up no points and leaves no trace. After cp the current point is the
         // first ring's start, (0, 0), so the second ring's opening move is written as 1 1.
         const std::int32_t counts[] = {3, 0, 3};
         d.PolyPolygon(points, counts, 3);
       },
       "np\n0 0 m\n-4 3 4 0 2 L\ncp\n-1 1 1 0 2 1 1 P\nef\n"},
      {"points the decimals cannot show are left out",
       [](FcDisplayDevice& d) {
         // The second and third points lie within 0.003 of the line from (0, 0) to (2, 0) and are
         // dropped; the corner at (2, 0) stays.
         const FcDevicePoint run[] = {{0, 0}, {2, 1}, {1000, 3}, {2000, 0}, {2000, 2000}};
         d.Polyline(run, 5);
       },
       "np\n0 0 m\n0 2 2 0 2 L\nst\n"},
      {"steps end where the points would: 1.33, 1.34, 1.33 to 3.999", Zigzag,
       "np\n0 0 m\n1.33 1 1.34 -1 1.33 1 3 L\nst\n"},
      {"connected lines and polylines join, others start a subpath of the path", ConnectedRuns,
       "np\n0 0 m\n-1 0 0 1 1 0 3 L\n1 0 3 -1 D\nst\n"},
      {"dashes whose gaps the decimals cannot show are one step", DashesWithUnseenGaps, "np\n0 0 m\n3 0 r\nst\n"},
  };
  for (const DrawingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    FcEpsExportDevice device;
    const std::string text = Export(device, folder.File("plan.eps"), 100, 50, c.draw);
    EXPECT_EQ(WithoutDate(text),
              EpsHeaderFor("plan.eps", "100.000 50.000") + c.expected + "showpage\n%%Trailer\n");
  }
}

// The file's name, which titles the document, keeps its letters.
TEST(EpsExportTest, TheTitleIsTheFileNameInItsLetters) {
  // The names hold letters of two and three bytes in UTF-8, and the title must carry those bytes
  // unchanged, neither escaped nor replaced.
  for (const std::string name : {"Pl\xC3\xA4n.eps", "\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD.eps", "\xE5\x9B\xB3.eps"}) {
    SCOPED_TRACE(name);
    ScratchFolder folder;
    FcEpsExportDevice device;
    const std::string text = Export(device, folder.File(name), 100, 50, [](FcDisplayDevice&) {});
    EXPECT_EQ(WithoutDate(text), EpsHeaderFor(name, "100.000 50.000") + "showpage\n%%Trailer\n");
  }
}

TEST(HpglExportTest, WritesTheCommands) {
  // Both count lists split the same five points: one into a triangle and a two-point ring, the
  // other into a two-point ring and a triangle.
  const std::int32_t twoRings[] = {3, 2};
  const std::int32_t thinFirstRing[] = {2, 3};
  const FcDevicePoint ringPoints[] = {{0, 0}, {4000, 0}, {0, 3000}, {1000, 1000}, {2000, 1000}};
  const DrawingCase cases[] = {
      {"line in colour 1",
       [](FcDisplayDevice& d) {
         // The header has already selected pen 1, so this writes nothing. On a sheet 100 wide a
         // unit is 42 plotter steps, so the line ends at 420,210.
         d.SetPen(1);
         d.MoveTo(0, 0);
         d.LineTo(10000, 5000);
       },
       "PU0,0;PR;PD420,210;"},
      {"a move alone, then a zero-length stroke",
       [](FcDisplayDevice& d) {
         // The first move is replaced before anything is drawn and never reaches the file. The
         // stroke of no length becomes a single step, PD1,0, and the repeated SetPen(3) writes SP3
         // once.
         d.MoveTo(1000, 1000);
         d.MoveTo(2000, 2000);
         d.LineTo(2000, 2000);
         d.SetPen(3);
         d.SetPen(3);
       },
       "PU84,84;PR;PD1,0;SP3;"},
      {"pixel and polyline",
       [](FcDisplayDevice& d) {
         // The dot moves the pen one step, from 21,63 to 22,63, so the relative move back to the
         // origin has to be -22,-63.
         d.SetPixel(500, 1500);
         d.Polyline(kTriangle, 3);
       },
       "PU21,63;PR;PD1,0;PU-22,-63;PD168,0,-168,126;"},
      {"triangle", [](FcDisplayDevice& d) { d.Polygon(kTriangle, 3); }, "PU0,0;FT2;PM0;PR;PD168,0,-168,126,0,-126;PM2;FP;\n"},
      {"true colour: no polygon, poly-polygon still filled",
       [&](FcDisplayDevice& d) {
         d.SetPen(-1);
         d.Polygon(kTriangle, 3);
         d.PolyPolygon(ringPoints, twoRings, 2);
         // With a first ring of two points the whole call writes nothing, though a two-point ring
         // in second place, as in the call before, is written.
         d.PolyPolygon(ringPoints, thinFirstRing, 2);
       },
       "PU0,0;FT2;PM0;PR;PD168,0,-168,126,0,-126;PM1;PU42,42;PD42,0,-42,0;PM2;FP;\n"},
      {"connected lines and polylines of one pen go down once; a new pen ends them",
       [](FcDisplayDevice& d) {
         d.SetPen(1);
         ConnectedRuns(d);
         // Pen -1 writes no SP command, yet it ends the run: the next polyline starts with a
         // pen-up move of its own.
         d.SetPen(-1);
         d.Polyline(kTriangle, 2);
         d.SetPen(2);
         d.Polyline(kTriangle, 2);
       },
       "PU0,0;PR;PD42,0,0,42,-42,0;PU126,-42;PD42,0;PU-168,0;PD168,0;SP2;PU-168,0;PD168,0;"},
      {"steps, and after a filled polygon the pen placed anew",
       [](FcDisplayDevice& d) {
         Zigzag(d);
         // The fill leaves the pen's position out of the reckoning, so the second zigzag starts
         // with PA and an absolute move before going back to relative steps.
         d.Polygon(kTriangle, 3);
         Zigzag(d);
       },
       "PU0,0;PR;PD56,42,56,-42,56,42;PU-168,-42;FT2;PM0;PD168,0,-168,126,0,-126;PM2;FP;\n"
       "PA;PU0,0;PR;PD56,42,56,-42,56,42;"},
      {"dashes whose gaps the plot cannot show are one step", DashesWithUnseenGaps, "PU0,0;PR;PD126,0;"},
      {"rings on one step of the plot enclose nothing and are left out",
       [](FcDisplayDevice& d) {
         // At 0.042 steps per thousandth, offsets of 5 and 9 come to 0.21 and 0.378 and round to
         // 0, so the first and third rings fall on a single step. The first call then has nothing
         // to fill, and the second writes the triangle alone, without PM1.
         const FcDevicePoint points[] = {{0, 0}, {5, 0}, {0, 5}, {0, 0}, {4000, 0}, {0, 3000}, {9, 9}, {5, 9}, {9, 5}};
         const std::int32_t counts[] = {3, 3, 3};
         d.PolyPolygon(points, counts, 1);
         d.PolyPolygon(points, counts, 3);
       },
       "PU0,0;FT2;PM0;PR;PD168,0,-168,126,0,-126;PM2;FP;\n"},
  };
  for (const DrawingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    FcHPGLExportDevice device;
    const std::string text = Export(device, folder.File("plan.plt"), 100, 50, c.draw);
    EXPECT_EQ(text, std::string("IN;SP1;SC0,4200,0,2100,1;\n") + c.expected + "PG;");
  }
}

// The plot is written in whole plotter units, its own resolution, once
// the exported area is wide enough to be a sheet in them; a smaller area,
// which the plotter scales up to its sheet, in as many finer steps.
TEST(HpglExportTest, StepsFollowTheWidthOfThePlot) {
  // The scale is 4200 divided by the width, but not below 1: at width 100 the point is 12.346 * 42
  // = 519 steps across, at 1000 it is 52, and from 4200 on it is 12.
  const struct {
    double width;
    const char* expected;
  } cases[] = {
      {100, "SC0,4200,0,2100,1;\nPU0,0;PR;PD519,2748;"},
      {1000, "SC0,4200,0,2100,1;\nPU0,0;PR;PD52,275;"},
      {4200, "SC0,4200,0,2100,1;\nPU0,0;PR;PD12,65;"},
      {100000, "SC0,100000,0,50000,1;\nPU0,0;PR;PD12,65;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ScratchFolder folder;
    FcHPGLExportDevice device;
    const std::string text = Export(device, folder.File("plan.plt"), c.width, c.width / 2, [](FcDisplayDevice& d) {
      const FcDevicePoint run[] = {{0, 0}, {12346, 65432}};
      d.Polyline(run, 2);
    });
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

TEST(SvgExportTest, WritesTheDocument) {
  const DrawingCase cases[] = {
      {"red line", RedLine, "<path d=\"M0 20l10-5\" stroke=\"red\"/>\n"},
      {"empty drawing", [](FcDisplayDevice&) {}, ""},
      {"two runs share an element; a colour change starts another",
       [](FcDisplayDevice& d) {
         // A LineTo with no MoveTo before it writes nothing. The same holds for the line to (4000,
         // 0) below: the colour change ended the run, so no start point is left.
         d.LineTo(5000, 5000);
         d.MoveTo(0, 0);
         d.LineTo(1000, 0);
         d.LineTo(1000, 0);
         d.LineTo(1000, 1500);
         d.MoveTo(2000, 0);
         d.LineTo(3000, 0);
         d.SetColor(0x80FF80);
         d.LineTo(4000, 0);
         d.MoveTo(0, 0);
         d.LineTo(0, 1000);
       },
       "<path d=\"M0 20l1 0 0-1.5m1 1.5l1 0\" stroke=\"black\"/>\n"
       "<path d=\"M0 20l0-1\" stroke=\"RGB(128,255,128)\"/>\n"},
      {"polygon closed and filled, two-point polygon as a line, pixel, poly-polygon",
       [](FcDisplayDevice& d) {
         d.SetColor(kRed);
         // SVG counts y downward, so on a height of 20 the origin is written as 0 20 and a rise as
         // a negative step. The three-point polygon gets fill and stroke, the two-point one is an
         // open stroke, and the poly-polygon is filled without a stroke.
         d.Polygon(kTriangle, 3);
         d.Polygon(kTriangle, 2);
         d.SetColor(0);
         d.SetPixel(500, 1500);
         const FcDevicePoint points[] = {{0, 0}, {4000, 0}, {0, 3000}, {1000, 1000}, {2000, 1000}, {1000, 2000}};
         const std::int32_t counts[] = {3, 3};
         d.PolyPolygon(points, counts, 2);
       },
       "<path d=\"M0 20l4 0-4-3Z\" fill=\"red\" stroke=\"red\"/>\n"
       "<path d=\"M0 20l4 0\" stroke=\"red\"/>\n"
       "<path d=\"M0.5 18.5L0.5 18.5\" stroke=\"black\"/>\n"
       "<path d=\"M0 20l4 0-4-3Z\nm1-1l1 0-1-1Z\" fill=\"black\"/>\n"},
      {"points that write the same numbers as the one before are left out; a run left with one is a dot",
       [](FcDisplayDevice& d) {
         // At two decimals the second point equals the first and the fourth equals the third,
         // which leaves one step of 1 0. Taken alone, the first two points shrink to a step of 0
         // 0, which round line ends show as a dot.
         const FcDevicePoint run[] = {{0, 0}, {3, 0}, {1000, 0}, {1002, 1}};
         d.Polyline(run, 4);
         d.Polyline(run, 2);
       },
       "<path d=\"M0 20l1 0m-1 0l0 0\" stroke=\"black\"/>\n"},
      {"steps end where the points would: 1.33, 1.34, 1.33 to 3.999", Zigzag,
       "<path d=\"M0 20l1.33-1 1.34 1 1.33-1\" stroke=\"black\"/>\n"},
      {"connected lines and polylines join, others start a subpath of the element", ConnectedRuns,
       "<path d=\"M0 20l1 0 0-1-1 0m3 1l1 0\" stroke=\"black\"/>\n"},
  };
  for (const DrawingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    FcSVGExportDevice device;
    const std::string text = Export(device, folder.File("plan.svg"), 30, 20, c.draw);
    // Round line ends for every stroke: a pixel, a path of no length, shows
    // only with them.
    EXPECT_EQ(text, std::string("<?xml version=\"1.0\" standalone=\"no\"?><svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "width=\"30.000\" height=\"20.000\" viewBox=\"0.0 0.0 30.000 20.000\" "
                                "stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-width=\"0.2\" fill=\"none\" "
                                "fill-rule=\"evenodd\">\n"
                                "  <title>KOVRA export result</title>\n  <desc>KOVRA export result</desc>\n") +
                        c.expected + "</svg>\n");
  }
}

TEST(SvgExportTest, ColourKeywords) {
  struct Case {
    FcColorRef rgb;
    const char* keyword;
  };
  const Case cases[] = {
      {MakeColorRef(255, 255, 255), "white"},   {MakeColorRef(255, 0, 0), "red"},
      {MakeColorRef(0, 255, 255), "cyan"},      {MakeColorRef(255, 0, 255), "fuchsia"},
      {MakeColorRef(128, 128, 128), "gray"},    {MakeColorRef(0, 0, 0), "black"},
      {MakeColorRef(154, 205, 50), "yellowgreen"}, {MakeColorRef(240, 248, 255), "aliceblue"},
      {MakeColorRef(250, 250, 210), "RGB(250,250,210)"}, {MakeColorRef(1, 2, 3), "RGB(1,2,3)"},
  };
  // A colour for which the function has no keyword comes back as its three components in decimal.
  for (const Case& c : cases) EXPECT_EQ(SvgColorKeyword(c.rgb), c.keyword);
}

TEST(SvgExportTest, CompressedIsGzipOfTheDocument) {
  ScratchFolder folder;
  FcSVGExportDevice plain;
  FcSVGExportDevice packed;
  // Set before Export runs, since the whole document goes out between BeginPaint and EndPaint.
  packed.compressed = true;
  const std::string text = Export(plain, folder.File("plan.svg"), 30, 20, RedLine);
  const std::string gz = Export(packed, folder.File("plan.svgz"), 30, 20, RedLine);
  // A gzip file has at least a header of 10 bytes and a trailer of 8; the check also keeps the
  // substr below within the text.
  ASSERT_GE(gz.size(), 18u);
  // The two bytes that mark gzip, then 8 for the deflate method. The rest is compared after
  // unpacking, so the test does not depend on the compressor's exact bytes.
  EXPECT_EQ(gz.substr(0, 3), "\x1F\x8B\x08");
  EXPECT_EQ(Inflate(gz), text);
}

// The stream between "stream\n" and "\nendstream", inflated.
std::string PdfContent(const std::string& file) {
  const std::size_t start = file.find("stream\n");
  const std::size_t end = file.find("\nendstream");
  // Gives a text that matches no expected content, so a file without a stream fails the comparison
  // instead of making substr throw.
  if (start == std::string::npos || end == std::string::npos) return "<no stream>";
  return Inflate(file.substr(start + 7, end - start - 7));
}

std::string XrefEntry(std::size_t offset) {
  // Entries of a cross-reference table are exactly 20 bytes, line end included, because readers
  // find them by position; the extra byte is for the terminating null.
  char entry[21];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
  return entry;
}

TEST(PdfExportTest, RedLineFile) {
  ScratchFolder folder;
  FcPDFExportDevice device;
  const std::string file = Export(device, folder.File("plan.pdf"), 100, 50, RedLine);

  // The page has a margin of 15 on each side, so the origin is at 15 15 and the MediaBox below is
  // 130 by 80 for a drawing of 100 by 50. RG sets the stroke colour and rg the fill colour.
  const std::string content = "0 w 1 J 1 j 1 0 0 RG 1 0 0 rg 15 15 m 25 20 l S";
  uLongf size = compressBound(content.size());
  std::string compressed(size, '\0');
  // The expected stream is packed here at zlib's default level rather than stored as bytes, so the
  // comparison holds for whichever zlib the test is linked with.
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                      reinterpret_cast<const Bytef*>(content.data()), content.size(), Z_DEFAULT_COMPRESSION),
            Z_OK);
  compressed.resize(size);
  // Listed in the order they stand in the file, not by number. The stream's length is an object of
  // its own, 8, written after the stream.
  const std::vector<std::pair<int, std::string>> objects = {
      {1, "1 0 obj\n<</Type /Catalog\n/Pages 3 0 R\n/Outlines 2 0 R>>\nendobj\n"},
      {2, "2 0 obj\n<</Type /Outlines\n/Count 0>>\nendobj\n"},
      {3, "3 0 obj\n<</Type /Pages\n/MediaBox [0 0 130 80]\n/Kids [6 0 R]\n/Count 1>>\nendobj\n"},
      {6, "6 0 obj\n<</Type /Page\n/Parent 3 0 R\n/Resources <<>>\n/Contents [7 0 R]>>\nendobj\n"},
      {7, "7 0 obj\n<</Filter [/FlateDecode]\n/Length 8 0 R>>\nstream\n" + compressed + "\nendstream\nendobj\n"},
      {8, "8 0 obj\n" + std::to_string(size) + "\nendobj\n"},
      {4, "4 0 obj\n[/PDF /Text]\nendobj\n"},
      {5, "5 0 obj\n<</Producer (KOVRA Export PDF)>>\nendobj\n"},
  };
  std::string expected = "%PDF-1.2\n";
  // Indexed by object number, so slot 0 stays unused; it belongs to the free entry at the head of
  // the table.
  std::vector<std::size_t> offsets(9);
  for (const auto& [number, text] : objects) {
    // The offset is taken before the object is appended, so it points at the object's first byte.
    // The table below is then written in order of number, whatever the order in the file.
    offsets[static_cast<std::size_t>(number)] = expected.size();
    expected += text;
  }
  const std::size_t xref = expected.size();
  expected += "xref\n0 9\n0000000000 65535 f \n";
  for (int number = 1; number <= 8; ++number) expected += XrefEntry(offsets[static_cast<std::size_t>(number)]);
  expected += "trailer\n<</Size 9\n/Root 1 0 R\n/Info 5 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  EXPECT_EQ(file, expected);
}

TEST(PdfExportTest, ContentOperators) {
  const DrawingCase cases[] = {
      {"empty drawing", [](FcDisplayDevice&) {}, ""},
      {"chain, then a line to the current point",
       [](FcDisplayDevice& d) {
         // No point has been set yet, so this line is left out, as is the repeated LineTo(1000, 0)
         // below. The final MoveTo ends the path, hence the closing S.
         d.LineTo(1000, 1000);
         d.MoveTo(0, 0);
         d.LineTo(1000, 0);
         d.LineTo(1000, 0);
         d.LineTo(1000, 2500);
         d.MoveTo(0, 0);
       },
       "15 15 m 16 15 l 16 17.5 l S "},
      {"grey and black, written at every call; a pending move survives",
       [](FcDisplayDevice& d) {
         d.SetColor(MakeColorRef(128, 128, 128));
         d.MoveTo(0, 0);
         // Unlike EPS, the PDF writes the colour again even when it has not changed, once for
         // strokes and once for fills. 128 / 255 is written as 0.502.
         d.SetColor(0);
         d.SetColor(0);
         d.LineTo(1000, 0);
       },
       "0.502 G 0.502 g 0 G 0 g 0 G 0 g 15 15 m 16 15 l S"},
      {"pixel, polyline, polygons",
       [](FcDisplayDevice& d) {
         d.SetPixel(500, 1500);
         d.Polyline(kTriangle, 2);
         // Writes nothing: a polygon needs three points here. A polyline repeats its first point
         // as a line, a polygon ends in b, and a poly-polygon closes its ring with h and ends in
         // B*.
         d.Polygon(kTriangle, 2);
         d.Polygon(kTriangle, 3);
         const std::int32_t counts[] = {3};
         d.PolyPolygon(kTriangle, counts, 1);
       },
       "15.5 16.5 m 15.5 16.5 l S 15 15 m 15 15 l 19 15 l S 15 15 m 19 15 l 15 18 l b "
       "15 15 m 19 15 l 15 18 l h B* "},
      {"points that write the same numbers as the one before are left out; a polyline still repeats its first",
       [](FcDisplayDevice& d) {
         // The second and third points round to the first and vanish. The polyline takes four
         // points, so it stops at (1, 0), short of the corner the polygon goes on to.
         const FcDevicePoint ring[] = {{0, 0}, {1, 0}, {2, 1}, {1000, 0}, {1000, 1000}};
         d.Polygon(ring, 5);
         d.Polyline(ring, 4);
       },
       "15 15 m 16 15 l 16 16 l b 15 15 m 15 15 l 16 15 l S "},
      {"a point nearer the line between its neighbours than half a hundredth is left out, one farther stays",
       [](FcDisplayDevice& d) {
         // A height of 4 thousandths is under half a hundredth and the point goes; the 6
         // thousandths in the next array are over it, and 15.006 is written as 15.01.
         const FcDevicePoint nearly[] = {{0, 0}, {500, 4}, {1000, 0}, {1000, 1000}};
         d.Polyline(nearly, 4);
         const FcDevicePoint off[] = {{0, 0}, {500, 6}, {1000, 0}};
         d.Polyline(off, 3);
       },
       "15 15 m 15 15 l 16 15 l 16 16 l S 15 15 m 15 15 l 15.5 15.01 l 16 15 l S "},
  };
  for (const DrawingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    FcPDFExportDevice device;
    const std::string file = Export(device, folder.File("plan.pdf"), 100, 50, c.draw);
    EXPECT_EQ(PdfContent(file), std::string("0 w 1 J 1 j ") + c.expected);
  }
}

TEST(PdfExportTest, MediaBoxDropsTheFraction) {
  ScratchFolder folder;
  FcPDFExportDevice device;
  // With 15 added on each side the width is 625.5, written as 625; rounding would have given 626.
  const std::string file = Export(device, folder.File("a4.pdf"), 595.5, 842, [](FcDisplayDevice&) {});
  EXPECT_NE(file.find("/MediaBox [0 0 625 872]"), std::string::npos);
}

// A device that writes a second file starts it as it started the first:
// nothing of the first file's colour or paths carries over.
TEST(ExportDevicesTest, ASecondExportWritesTheSameFile) {
  ScratchFolder folder;
  for (const auto& [extension, make] : ExportFormats()) {
    SCOPED_TRACE(extension);
    std::unique_ptr<FcExportDevice> device = make();
    const auto draw = [](FcDisplayDevice& d) {
      RedLine(d);
      // A second line apart from the first leaves the device with a position and a path of its own
      // at the end, so anything carried over would show in the next file.
      d.MoveTo(20000, 0);
      d.LineTo(30000, 5000);
    };
    const std::string first = Export(*device, folder.File("plan." + extension), 100, 50, draw);
    // Writes to the same path; the first file's bytes are already held in a string.
    const std::string second = Export(*device, folder.File("plan." + extension), 100, 50, draw);
    const auto withoutDate = [](std::string text) {
      const std::size_t date = text.find("%%CreationDate:");
      // The date line is cut because the two exports could fall on either side of midnight.
      if (date != std::string::npos) text.erase(date, text.find('\n', date) - date);
      return text;
    };
    // Clang 14 captures a structured binding only through a capture of its own.
    const auto decoded = [&, extension = extension](const std::string& text) {
      // Packed formats are compared unpacked, so a difference shows up as readable text; for PDF
      // this covers the page content alone.
      return extension == "svgz" ? Inflate(text) : extension == "pdf" ? PdfContent(text) : withoutDate(text);
    };
    EXPECT_EQ(decoded(second), decoded(first));
  }
}

// Each failure says why in the user's words.
TEST(ExportFailureTest, UnwritableTargetsAreReported) {
  ScratchFolder folder;
  struct Target {
    std::string path;
    const char* reason;
  };
  const Target targets[] = {
      {folder.File("missing/plan"), "the folder does not exist"},
      {"/dev/full", "there is no space left on the disk"},
      {folder.Path().string(), "a folder has that name"},
      {"", "no file was named"},
  };
  for (const auto& [extension, make] : ExportFormats()) {
    for (const Target& target : targets) {
      SCOPED_TRACE(extension + " to '" + target.path + "'");
      std::unique_ptr<FcExportDevice> device = make();
      device->BeginPaint({nullptr, target.path}, 0);
      // Drawing goes on after BeginPaint may have failed: the device must take the calls and keep
      // the first reason until it is asked.
      RedLine(*device);
      device->EndPaint();
      EXPECT_FALSE(device->Succeeded());
      EXPECT_EQ(device->FailureText(), target.reason);
    }
  }
  // Neither a target nor a temporary file may be left behind by any format.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// A file the user protected against writing stays as it was, in every
// format, and the export says it failed.
TEST(ExportFailureTest, LeavesAWriteProtectedFileAlone) {
  ScratchFolder folder;
  const std::string target = folder.File("plan.out");
  {
    // The inner block closes the stream, so the text is on disk before the permissions are taken
    // away.
    std::ofstream old(target);
    old << "old";
  }
  namespace fs = std::filesystem;
  // On POSIX systems replacing a file by renaming another over it needs write permission on the
  // folder, not on the file, so these permissions alone would not stop such a replacement.
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const auto& [extension, make] : ExportFormats()) {
    SCOPED_TRACE(extension);
    std::unique_ptr<FcExportDevice> device = make();
    device->BeginPaint({nullptr, target}, 0);
    RedLine(*device);
    device->EndPaint();
    EXPECT_FALSE(device->Succeeded());
    EXPECT_EQ(device->FailureText(), "the file is write-protected and was left as it is");
    EXPECT_EQ(ReadWholeFile(target), "old");
  }
  // The one entry is the protected file itself; a leftover temporary file would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
}

// A new export gets the permissions any new document of the user gets: a
// user who keeps their files private keeps their exports private too.
TEST(ExportFileTest, ANewFileFollowsTheCreationMask) {
  ScratchFolder folder;
  namespace fs = std::filesystem;
  for (const mode_t mask : {0077, 0022, 0027, 0002}) {
    SCOPED_TRACE(mask);
    // Each mask gets a name of its own, so the file is new each time and no earlier file's
    // permissions can play a part.
    const std::string target = folder.File("new" + std::to_string(mask) + ".out");
    const mode_t before = umask(mask);
    FcReplacingFile file;
    const bool opened = file.Open(target);
    file.Write("new");
    const bool written = file.Commit();
    // The mask belongs to the whole process, so it is restored before the ASSERT, which could
    // leave the test and pass the changed mask on to others.
    umask(before);
    ASSERT_TRUE(opened && written);
    // A plain new file starts from 0666 and loses the mask's bits: 0077 gives 0600 and 0027 gives
    // 0640.
    EXPECT_EQ(static_cast<unsigned>(fs::status(target).permissions()), 0666u & ~mask);
  }
}

TEST(ExportFailureTest, ReplacesOnlyOnSuccess) {
  ScratchFolder folder;
  const std::string target = folder.File("plan.out");
  {
    std::ofstream old(target);
    old << "old";
  }
  FcReplacingFile failed;
  ASSERT_TRUE(failed.Open(target));
  failed.Write("new");
  // Stands for an error during the export: the write itself succeeded, yet Commit must refuse and
  // leave the old text in place.
  failed.MarkFailed();
  EXPECT_FALSE(failed.Commit());
  EXPECT_EQ(ReadWholeFile(target), "old");

  {
    // Dropped without Commit, as when an export is cut short.
    FcReplacingFile abandoned;
    ASSERT_TRUE(abandoned.Open(target));
    abandoned.Write("new");
  }
  EXPECT_EQ(ReadWholeFile(target), "old");

  FcReplacingFile written;
  ASSERT_TRUE(written.Open(target));
  written.Write("new");
  EXPECT_TRUE(written.Commit());
  EXPECT_EQ(ReadWholeFile(target), "new");
  // The failed object is still alive at this point, so whatever it wrote on the side must have
  // gone without waiting for its destructor.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
