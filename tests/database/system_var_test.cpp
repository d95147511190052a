/*
 * Checks the settings a drawing holds: values read and set by name, fields reached only directly,
 * and the coordinate system (UCS) with everything derived from it. By name, SetVar takes a value
 * from a result buffer and applies that name's rule, while GetVar fills such a buffer; both answer
 * kUnknownName for a name they do not take. SetUcs works out directions, angle, handedness, world
 * flag and both matrices in one go, and the last point, SetDefaults and CopyFrom are then checked
 * against that state. A few names read one settings object shared by the whole process, so the
 * test that changes it has to put it back.
 */
#include "database/system_var.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/point2d.h"
#include "core/resbuf.h"
#include "database/ucs_axes.h"
#include "platform/program_settings.h"
#include "tests/support/special_reals.h"
#include "tests/support/sysvar_values.h"

namespace {

// A const object is enough here, since reading by name changes nothing in it. The mixed spelling,
// "InsBase" beside "limmin", works because names are matched without regard to case.
TEST(SystemVarTest, NewDrawingDefaultsReadByName) {
  const FcSystemVar vars;
  // attdia, attreq, delobj and zoomfactor are not fields of the drawing: they come from the shared
  // program settings, so these four rows hold only while those settings are at their defaults.
  ExpectReadsByName(vars, {
      {"angbase", Real(0.0)},         {"angdir", Int(0)},
      {"aunits", Int(0)},             {"auprec", Int(4)},
      {"attmode", Int(1)},            {"cecolor", Int(256)},
      {"celtscale", Real(1.0)},       {"clayer", Text("0")},
      {"celtype", Text("ByLayer")},   {"chamfera", Real(0.5)},
      {"chamferb", Real(0.5)},        {"chamferc", Real(1.0)},
      {"chamferd", Real(0.0)},        {"chammode", Int(0)},
      {"circlerad", Real(0.0)},       {"coords", Int(1)},
      {"dwgcodepage", Text("ANSI_1252")},
      {"dwgname", Text("Untitled.dwg")},
      {"dwgprefix", Text("")},        {"dwgtitled", Int(0)},
      {"filletrad", Real(5.0)},       {"gridmode", Int(0)},
      {"gridunit", Point(5, 5)},      {"insname", Text(".")},
      {"InsBase", Point(0, 0)},       {"lastpoint", Point(0, 0)},
      {"limmin", Point(0, 0)},        {"limmax", Point(420, 297)},
      {"ltscale", Real(1.0)},         {"lunits", Int(2)},
      {"luprec", Int(4)},             {"mirrtext", Int(1)},
      {"offsetdist", Real(1.0)},      {"orthomode", Int(0)},
      {"osmode", Int(37)},            {"pdmode", Int(0)},
      {"pdsize", Real(0.0)},          {"plinewid", Real(0.0)},
      {"polysides", Int(4)},          {"qtextmode", Int(0)},
      {"snapang", Real(0.0)},         {"snapbase", Point(0, 0)},
      {"snapunit", Point(10, 10)},    {"snapmode", Int(0)},
      {"splframe", Int(0)},           {"splinesegs", Int(8)},
      {"splinetype", Int(6)},         {"textsize", Real(0.2)},
      {"textstyle", Text("standard")},
      {"tracewid", Real(1.0)},        {"ucsicon", Int(3)},
      {"ucsorg", Point(0, 0)},        {"ucsxdir", Point(1, 0)},
      {"ucsydir", Point(0, 1)},       {"useri5", Int(0)},
      {"userr1", Real(0.0)},          {"attdia", Int(0)},
      {"attreq", Int(1)},             {"delobj", Int(1)},
      {"zoomfactor", Int(20)},        {"syscodepage", Text("ANSI_1252")},
  });
}

// These values are read from the fields themselves. For handseed, cmljust, cmlscale, dragmode,
// osnapcoord and sketchinc there is no other way, as GetVar does not know their names.
TEST(SystemVarTest, NewDrawingDefaultsWithoutNames) {
  const FcSystemVar vars;
  EXPECT_EQ(vars.handseed, 1u);
  EXPECT_EQ(vars.FileVersion, "AC1015");
  EXPECT_EQ(vars.cmljust, 0);
  EXPECT_EQ(vars.cmlscale, 1.0);
  EXPECT_EQ(vars.dragmode, 2);
  EXPECT_EQ(vars.osnapcoord, 2);
  EXPECT_EQ(vars.sketchinc, 0.1);
  EXPECT_EQ(vars.TrimMode, 1);
  EXPECT_EQ(vars.DonutInnerDiameter, 0.5);
  EXPECT_EQ(vars.DonutOuterDiameter, 1.0);
  EXPECT_EQ(vars.HatchPatternName, "SOLID");
  EXPECT_EQ(vars.HatchScale, 1.0);
  EXPECT_EQ(vars.HatchSpacing, 1.0);
  EXPECT_EQ(vars.LengthenPercent, 100.0);
  EXPECT_EQ(vars.LengthenTotal, 1.0);
  EXPECT_EQ(vars.LengthenTotalAngle, 1.0);
  EXPECT_EQ(vars.UcsIsWorld, 1);
  EXPECT_EQ(vars.UcsLeftHanded, 0);
  // A new drawing starts with the UCS equal to the world, so both matrices must leave points where
  // they are. The fields are checked without any SetUcs call, which shows that construction alone
  // fills them.
  EXPECT_EQ(vars.UcsToWorld.a, 1.0);
  EXPECT_EQ(vars.WorldToUcs.e, 1.0);
  EXPECT_EQ(vars.WorldToUcs.c, 0.0);
}

// Every row starts from the defaults, sets its values in order and compares what is read at the
// end. That is why aunits 5 gives 0 in one row although another row stores 4.
TEST(SystemVarTest, SetByNameAppliesEachRuleAndKeepsRefusedValues) {
  const std::string longText(600, 'x');
  // Rules differ in what a bad value does. For auprec, 16 is stored and 17 leaves it at 16; for
  // splinetype, 7 after a stored 5 brings back the default 6, and an unknown code page likewise
  // gives ANSI_1252. Signs may be dropped (splinesegs -12 gives 12), but -32768 has no positive
  // 16-bit counterpart and leaves 8. The angle chamferd is brought into one turn, so 7.0 becomes
  // 7.0 less two pi. Switches are not alike either: 256 turns chammode on but leaves angdir at 0.
  RunSetGetCases({
      {"AUNITS", {Int(5)}, Int(0)},
      {"aunits", {Int(4)}, Int(4)},
      {"auprec", {Int(16), Int(17)}, Int(16)},
      {"attmode", {Int(3)}, Int(1)},
      {"cecolor", {Int(0), Int(257)}, Int(0)},
      {"SplineType", {Int(5)}, Int(5)},
      {"splinetype", {Int(5), Int(7)}, Int(6)},
      {"splinesegs", {Int(-12)}, Int(12)},
      {"splinesegs", {Int(-12), Int(0)}, Int(12)},
      {"splinesegs", {Int(-32768)}, Int(8)},
      {"celtscale", {Real(-2.5)}, Real(2.5)},
      {"celtscale", {Real(-2.5), Real(0.0)}, Real(2.5)},
      {"chamfera", {Real(-0.1)}, Real(0.5)},
      {"chamferd", {Real(-1.0)}, Real(kTwoPi - 1.0)},
      {"chamferd", {Real(7.0)}, Real(7.0 - kTwoPi)},
      {"chamferd", {Real(kInf)}, Real(0.0)},
      {"angdir", {Int(256)}, Int(0)},
      {"angdir", {Int(257)}, Int(1)},
      {"chammode", {Int(256)}, Int(1)},
      {"qtextmode", {Int(256)}, Int(1)},
      {"mirrtext", {Int(0)}, Int(0)},
      {"gridmode", {Int(-3)}, Int(1)},
      {"angbase", {Real(-kHalfPi)}, Real(3 * kHalfPi)},
      {"angbase", {Real(kNaN)}, Real(0.0)},
      {"filletrad", {Real(-3.0)}, Real(3.0)},
      {"clayer", {Text("")}, Text("0")},
      {"clayer", {Text("Walls")}, Text("Walls")},
      {"clayer", {Text(longText)}, Text(longText.substr(0, 511))},
      {"celtype", {Text("")}, Text("ByLayer")},
      {"insname", {Text("")}, Text(".")},
      {"textstyle", {Text("")}, Text("")},
      {"textstyle", {Text(longText)}, Text(longText.substr(0, 511))},
      {"polysides", {Int(1025)}, Int(4)},
      {"polysides", {Int(2)}, Int(4)},
      {"polysides", {Int(3)}, Int(3)},
      {"polysides", {Int(1024)}, Int(1024)},
      {"gridunit", {Point(2, 0)}, Point(5, 5)},
      {"gridunit", {Point(2, 3)}, Point(2, 3)},
      {"snapunit", {Point(-1, 3)}, Point(10, 10)},
      {"ltscale", {Real(0.0)}, Real(1.0)},
      {"ltscale", {Real(kInf)}, Real(1.0)},
      {"textsize", {Real(-1.0)}, Real(0.2)},
      {"lunits", {Int(0)}, Int(2)},
      {"luprec", {Int(9)}, Int(4)},
      {"osmode", {Int(70000)}, Int(70000)},
      // A whole number beyond 16 bits is not cut to one the rule would take.
      {"lunits", {Int(65539)}, Int(2)},
      {"polysides", {Int(65539)}, Int(4)},
      {"aunits", {Int(-65533)}, Int(0)},
      {"useri1", {Int(70000)}, Int(0)},
      {"pdmode", {Int(-65535)}, Int(0)},
      {"gridmode", {Int(65536)}, Int(1)},
      {"splinetype", {Int(5), Int(65541)}, Int(6)},
      {"insunits", {Int(4), Int(65537)}, Int(4)},
      {"limmin", {Point(-5, kNaN)}, Point(0, 0)},
      {"limmax", {Point(-5, 8)}, Point(-5, 8)},
      {"useri3", {Int(-7)}, Int(-7)},
      {"userr2", {Real(-1.5)}, Real(-1.5)},
      {"ucsicon", {Int(4)}, Int(3)},
      {"dwgcodepage", {Text("ansi_1250")}, Text("ANSI_1250")},
      {"dwgcodepage", {Text("ansi_1250"), Text("ANSI_9999")}, Text("ANSI_1252")},
  });
}

// These names can be set but not read back through GetVar, so each result is checked in the field.
TEST(SystemVarTest, SetOnlyNamesStoreWithTheirRules) {
  FcSystemVar vars;
  FcResBuf seed;
  // The seed travels in the buffer's handle member and needs more than 32 bits: cut to 32,
  // 0x1234567890 would arrive as 0x34567890.
  seed.handle = 0x1234567890ULL;
  EXPECT_EQ(vars.SetVar("handseed", seed), FcSysVarResult::kDone);
  EXPECT_EQ(vars.handseed, 0x1234567890ULL);
  // Handles below the seed may be taken: a lower seed would give them out
  // a second time.
  seed.handle = 0x1234567800ULL;
  // The lower seed is ignored, yet the answer is still kDone.
  EXPECT_EQ(vars.SetVar("handseed", seed), FcSysVarResult::kDone);
  EXPECT_EQ(vars.handseed, 0x1234567890ULL);

  // kDone means that the name is known, not that the value was taken: 3 is outside the rule for
  // cmljust and the field stays 0. A caller that must know has to look at the value afterwards.
  EXPECT_EQ(SetByName(vars, "cmljust", Int(3)), FcSysVarResult::kDone);
  EXPECT_EQ(vars.cmljust, 0);
  EXPECT_EQ(SetByName(vars, "dragmode", Int(1)), FcSysVarResult::kDone);
  EXPECT_EQ(vars.dragmode, 1);
  EXPECT_EQ(SetByName(vars, "sketchinc", Real(-1.0)), FcSysVarResult::kDone);
  EXPECT_EQ(vars.sketchinc, 0.1);
  // A nonzero value is stored as 1. 512 is a telling choice because its low byte is zero, so
  // narrowing it to a byte before the test would store 0.
  EXPECT_EQ(SetByName(vars, "skpoly", Int(512)), FcSysVarResult::kDone);
  EXPECT_EQ(vars.skpoly, 1);

  FcResBuf untouched;
  // The odd type marks the buffer, so that a GetVar that wrote to it before refusing the name
  // would be noticed below.
  untouched.type = 77;
  for (const char* name : {"cmljust", "cmlscale", "dragmode", "osnapcoord", "plinegen",
                           "sketchinc", "skpoly", "handseed"}) {
    EXPECT_EQ(vars.GetVar(name, untouched), FcSysVarResult::kUnknownName) << name;
  }
  EXPECT_EQ(untouched.type, 77);
}

// Reading and setting have separate sets of names: area, dwgname and attdia can be read but not
// set, while others are accepted by SetVar and unknown to GetVar.
TEST(SystemVarTest, UnknownAndOneWayNames) {
  FcSystemVar vars;
  vars.area = 12.5;
  EXPECT_EQ(GetByName(vars, "AREA"), Real(12.5));
  EXPECT_EQ(SetByName(vars, "area", Real(1.0)), FcSysVarResult::kUnknownName);
  EXPECT_EQ(SetByName(vars, "dwgname", Text("a.dwg")), FcSysVarResult::kUnknownName);
  EXPECT_EQ(SetByName(vars, "attdia", Int(1)), FcSysVarResult::kUnknownName);
  EXPECT_EQ(SetByName(vars, "nosuchvar", Int(1)), FcSysVarResult::kUnknownName);
  EXPECT_EQ(SetByName(vars, "", Int(1)), FcSysVarResult::kUnknownName);

  FcResBuf buf;
  buf.type = 77;
  buf.intValue = 5;
  EXPECT_EQ(vars.GetVar("nosuchvar", buf), FcSysVarResult::kUnknownName);
  // Names must match in full apart from case; a trailing space is not trimmed.
  EXPECT_EQ(vars.GetVar("angbase ", buf), FcSysVarResult::kUnknownName);
  EXPECT_EQ(vars.GetVar("TDCREATE[2]", buf), FcSysVarResult::kUnknownName);
  EXPECT_EQ(buf.type, 77);
  EXPECT_EQ(buf.intValue, 5);

  // SetVar accepts these with kDone, although GetVar has just refused TDCREATE[2]. The names carry
  // their brackets literally and are again matched in either case.
  for (const char* name : {"tdcreate[2]", "TDINDWG[2]", "tducreate[2]", "tdupdate[2]",
                           "tdusrtimer[2]", "tduupdate[2]", "UsrTimer"}) {
    EXPECT_EQ(SetByName(vars, name, Int(1)), FcSysVarResult::kDone) << name;
  }
}

// SetUcs takes three points, not directions: the axes run from the origin to the other two. In the
// second case they are (0, 1) and (1, 0), whose cross product is 0 * 0 - 1 * 1 = -1, hence
// left-handed. The world flag needs the origin at zero as well as the world's axes, so the fourth
// case, merely shifted to (10, 5), is not the world.
TEST(SystemVarTest, SetUcsBuildsAxesHandednessAndMatrices) {
  const struct {
    FcPoint2d origin, xPoint, yPoint;
    FcPoint2d xDir, yDir;
    double angle;
    short leftHanded, world;
  } cases[] = {
      {{1, 1}, {1, 2}, {0, 1}, {0, 1}, {-1, 0}, kHalfPi, 0, 0},
      {{1, 1}, {1, 2}, {2, 1}, {0, 1}, {1, 0}, kHalfPi, 1, 0},
      {{0, 0}, {5, 0}, {0, 3}, {1, 0}, {0, 1}, 0.0, 0, 1},
      {{10, 5}, {11, 5}, {10, 6}, {1, 0}, {0, 1}, 0.0, 0, 0},
      // A frame a fraction of a unit across turns the way its points do.
      {{0, 0}, {1e-4, 0}, {0, -1e-4}, {1, 0}, {0, -1}, 0.0, 1, 0},
  };
  for (const auto& c : cases) {
    FcSystemVar vars;
    ASSERT_TRUE(vars.SetUcs(c.origin, c.xPoint, c.yPoint));
    EXPECT_NEAR(vars.ucsxdir.x, c.xDir.x, 1e-12);
    EXPECT_NEAR(vars.ucsxdir.y, c.xDir.y, 1e-12);
    EXPECT_NEAR(vars.ucsydir.x, c.yDir.x, 1e-12);
    EXPECT_NEAR(vars.ucsydir.y, c.yDir.y, 1e-12);
    EXPECT_NEAR(vars.UcsAngle, c.angle, 1e-12);
    EXPECT_EQ(vars.UcsLeftHanded, c.leftHanded);
    EXPECT_EQ(vars.UcsIsWorld, c.world);

    // A UCS point goes to the world and back unchanged.
    FcPoint2d p{3, -2};
    // In the first case (3, -2) goes to (1, 1) + 3 * (0, 1) - 2 * (-1, 0) = (3, 4). The two
    // coordinates differ in size and sign, so swapped axes or a lost sign show up in the result.
    TransformPoint(vars.UcsToWorld, p);
    const FcPoint2d expected{c.origin.x + 3 * c.xDir.x - 2 * c.yDir.x,
                             c.origin.y + 3 * c.xDir.y - 2 * c.yDir.y};
    EXPECT_NEAR(p.x, expected.x, 1e-12);
    EXPECT_NEAR(p.y, expected.y, 1e-12);
    TransformPoint(vars.WorldToUcs, p);
    EXPECT_NEAR(p.x, 3, 1e-12);
    EXPECT_NEAR(p.y, -2, 1e-12);
  }
}

TEST(SystemVarTest, SetUcsRefusesAnAxisWithoutDirection) {
  FcSystemVar vars;
  // A UCS away from the world is set first, so that values kept after a refusal can be told from
  // defaults.
  ASSERT_TRUE(vars.SetUcs({10, 5}, {11, 5}, {10, 6}));
  // The x point equals the origin here, which leaves an axis of length zero; the next call has a
  // NaN in its origin. Both must return false before anything is stored, or the origin and the
  // matrices would no longer agree.
  EXPECT_FALSE(vars.SetUcs({2, 2}, {2, 2}, {2, 3}));
  EXPECT_FALSE(vars.SetUcs({kNaN, 0}, {1, 0}, {0, 1}));
  EXPECT_EQ(vars.ucsorg.x, 10);
  EXPECT_EQ(vars.UcsToWorld.c, 10);
  EXPECT_EQ(vars.WorldToUcs.c, -10);
}

// Axes of unit length come back to the bit, however far the origin lies:
// made through points and divided by their length again they moved in
// their last digits. Other axes are made unit and square.
TEST(SystemVarTest, SetUcsAxesKeepsUnitAxesAsGivenAndMendsTheOthers) {
  // The second vector is the first turned a quarter to the left, (-y, x), and both have unit
  // length. Negating it in the cases below keeps the axes square but makes the frame left-handed.
  const FcPoint2d turned{0.8358073613682703, 0.5490228179981317};
  const FcPoint2d square{-0.5490228179981317, 0.8358073613682703};
  const struct {
    FcPoint2d xAxis, yAxis;
    FcPoint2d xDir, yDir;
    short leftHanded;
  } cases[] = {
      {turned, square, turned, square, 0},
      {turned, -square, turned, -square, 1},
      {{2, 0}, {0, 5}, {1, 0}, {0, 1}, 0},
      {{0, 1}, {-1, 0.1}, {0, 1}, {-1, 0}, 0},
      {{0, 1}, {1, 0.1}, {0, 1}, {1, 0}, 1},
  };
  for (const auto& c : cases) {
    FcSystemVar vars;
    // A y axis that is not square loses its part along x: (-1, 0.1) against x (0, 1) drops 0.1 and
    // becomes (-1, 0). The x axis keeps its direction and only its length is mended.
    ASSERT_TRUE(SetUcsAxes(vars, {100000.1, 200000.3}, c.xAxis, c.yAxis));
    // The comparison is exact on purpose; a tolerance would hide the drift in the last digits that
    // this test is about.
    EXPECT_EQ(vars.ucsxdir, c.xDir);
    EXPECT_EQ(vars.ucsydir, c.yDir);
    EXPECT_EQ(vars.UcsLeftHanded, c.leftHanded);
    EXPECT_EQ(vars.UcsToWorld.c, 100000.1);
  }
}

// The point is converted on the way in and on the way out, so the same stored value reads
// differently once the UCS has changed.
TEST(SystemVarTest, LastPointIsKeptInWorldAndGivenInUcs) {
  FcSystemVar vars;
  ASSERT_TRUE(vars.SetUcs({10, 5}, {11, 5}, {10, 6}));
  // (0, 0) is the UCS origin, which lies at (10, 5) in the world, and that is what the field must
  // hold.
  EXPECT_EQ(SetByName(vars, "lastpoint", Point(0, 0)), FcSysVarResult::kDone);
  EXPECT_EQ(vars.lastpoint.x, 10);
  EXPECT_EQ(vars.lastpoint.y, 5);
  EXPECT_EQ(GetByName(vars, "LastPoint"), Point(0, 0));

  // A rotated UCS: the stored world point stays put while the UCS moves.
  ASSERT_TRUE(vars.SetUcs({0, 0}, {0, 1}, {-1, 0}));
  // With x along (0, 1) and y along (-1, 0), the world point (10, 5) has the UCS coordinates 5 and
  // -10.
  const FcPoint2d inUcs = vars.GetLastPoint();
  EXPECT_NEAR(inUcs.x, 5, 1e-12);
  EXPECT_NEAR(inUcs.y, -10, 1e-12);
  // The way back: 1 * (0, 1) + 2 * (-1, 0) = (-2, 1) in the world.
  vars.SetLastPoint({1, 2});
  EXPECT_NEAR(vars.lastpoint.x, -2, 1e-12);
  EXPECT_NEAR(vars.lastpoint.y, 1, 1e-12);
}

// Setting ucsorg or ucsxdir by name stores that one field only. Matrices, angle and world flag
// still describe the earlier UCS, so code that needs them to agree has to go through SetUcs.
TEST(SystemVarTest, UcsFieldsSetByNameLeaveTheDerivedFieldsAlone) {
  FcSystemVar vars;
  EXPECT_EQ(SetByName(vars, "ucsorg", Point(3, 4)), FcSysVarResult::kDone);
  EXPECT_EQ(SetByName(vars, "UCSXDIR", Point(0, 1)), FcSysVarResult::kDone);
  EXPECT_EQ(GetByName(vars, "ucsorg"), Point(3, 4));
  EXPECT_EQ(vars.UcsToWorld.c, 0.0);
  EXPECT_EQ(vars.UcsAngle, 0.0);
  EXPECT_EQ(vars.UcsIsWorld, 1);
}

TEST(SystemVarTest, CodePages) {
  FcSystemVar vars;
  EXPECT_TRUE(vars.SetCodePage(932));
  EXPECT_EQ(GetByName(vars, "DWGCODEPAGE"), Text("ANSI_932"));
  // A page that is not supported is refused and the one set before, 932, stays. Setting by name
  // behaves differently: an unknown page name there falls back to 1252.
  EXPECT_FALSE(vars.SetCodePage(437));
  EXPECT_EQ(vars.dwgcodepage, 932);

  // A page that came in by a direct write is reported as the default name.
  vars.dwgcodepage = 437;
  EXPECT_EQ(GetByName(vars, "dwgcodepage"), Text("ANSI_1252"));

  // The buffer says it holds a string but was given none. SetVar has to cope with that and stores
  // the default page, replacing the 437 written above.
  FcResBuf noText;
  noText.type = kResTypeString;
  EXPECT_EQ(vars.SetVar("dwgcodepage", noText), FcSysVarResult::kDone);
  EXPECT_EQ(vars.dwgcodepage, 1252);
}

TEST(SystemVarTest, ProgramWideValuesAreReadFromTheProgramSettings) {
  ProgramSettings& settings = GetProgramSettings();
  // The settings are one object for the whole process, so a full copy is taken first. Without
  // putting it back, the test of the defaults would read zoomfactor 35 instead of 20 if it ran
  // later.
  const ProgramSettings saved = settings;
  settings.attdia = 1;
  settings.attreq = 0;
  settings.del_obj = 0;
  settings.zoom_factor = 35;
  // The object is made without touching any of these values, which shows that the names read the
  // program settings and not the drawing.
  ExpectReadsByName(FcSystemVar(), {{"attdia", Int(1)},
                                     {"ATTREQ", Int(0)},
                                     {"delobj", Int(0)},
                                     {"ZoomFactor", Int(35)}});
  settings = saved;
}

// SetDefaults is not the same as making a new object: extents of the drawing's own such as
// insbase, the dimension fields and the header handles survive, while settings, the autosave and
// modified flags and the UCS go back to their starting values.
TEST(SystemVarTest, SetDefaultsKeepsTheDrawingsOwnFields) {
  FcSystemVar vars;
  vars.area = 3.0;
  vars.insbase = {1, 2};
  vars.lastpoint = {3, 4};
  vars.dimstyle = "ISO-25";
  vars.dimlwd = 7;
  vars.dimlwe = 8;
  vars.dimunit = 3;
  vars.HeaderHandles.layerControl = 0x40;
  vars.ltscale = 9.0;
  vars.clayer = "Walls";
  vars.TrimMode = 0;
  vars.AutosaveState = 1;
  vars.Modified = 1;
  // The UCS is moved and turned so that its return to the world can be seen; lastpoint, being held
  // in world coordinates, needs no change when that happens.
  ASSERT_TRUE(vars.SetUcs({10, 5}, {10, 6}, {9, 5}));

  vars.SetDefaults();
  EXPECT_EQ(vars.area, 3.0);
  EXPECT_EQ(vars.insbase.y, 2);
  EXPECT_EQ(vars.lastpoint.x, 3);
  EXPECT_EQ(vars.dimstyle, "ISO-25");
  EXPECT_EQ(vars.dimlwd, 7);
  EXPECT_EQ(vars.dimlwe, 8);
  EXPECT_EQ(vars.dimunit, 3);
  EXPECT_EQ(vars.HeaderHandles.layerControl, 0x40u);
  EXPECT_EQ(vars.ltscale, 1.0);
  EXPECT_EQ(vars.clayer, "0");
  EXPECT_EQ(vars.TrimMode, 1);
  EXPECT_EQ(vars.AutosaveState, 0);
  EXPECT_EQ(vars.Modified, 0);
  EXPECT_EQ(vars.UcsIsWorld, 1);
  EXPECT_EQ(vars.WorldToUcs.c, 0.0);
}

// CopyFrom takes over the settings, the file name and the modified flag. Area, insertion base,
// dimension style, autosave state and header handles stay the target's own, since they belong to
// one drawing.
TEST(SystemVarTest, CopyFromTakesTheSettingsAndRebuildsTheUcs) {
  FcSystemVar source;
  source.ltscale = 4.0;
  source.dwgname = "part.dwg";
  source.Modified = 1;
  source.TrimMode = 0;
  source.area = 99.0;
  source.insbase = {7, 7};
  source.dimstyle = "Source";
  source.AutosaveState = 1;
  source.HeaderHandles.modelSpaceBlock = 0x1F;
  ASSERT_TRUE(source.SetUcs({2, 3}, {2, 4}, {1, 3}));

  FcSystemVar target;
  target.area = 1.0;
  // Area and style get values of their own in the target, so a kept value differs both from the
  // source's and from the default.
  target.dimstyle = "Target";
  target.CopyFrom(source);
  EXPECT_EQ(target.ltscale, 4.0);
  EXPECT_EQ(target.dwgname, "part.dwg");
  EXPECT_EQ(target.Modified, 1);
  EXPECT_EQ(target.TrimMode, 0);
  EXPECT_EQ(target.area, 1.0);
  EXPECT_EQ(target.insbase.x, 0);
  EXPECT_EQ(target.dimstyle, "Target");
  EXPECT_EQ(target.AutosaveState, 0);
  EXPECT_EQ(target.HeaderHandles.modelSpaceBlock, 0u);
  EXPECT_EQ(target.ucsorg.x, 2);
  // The angle, flag and matrices must follow the copied axes. With the origin at (2, 3), x along
  // (0, 1) and y along (-1, 0), the world's origin lies at (-3, 2) in this UCS.
  EXPECT_NEAR(target.UcsAngle, kHalfPi, 1e-12);
  EXPECT_EQ(target.UcsIsWorld, 0);
  EXPECT_NEAR(target.UcsToWorld.c, 2, 1e-12);
  EXPECT_NEAR(target.WorldToUcs.f, 2, 1e-12);
}

// SetVar does not take dwgname, so the name comes in through these setters. They keep the first
// 511 characters, the same limit as for texts set by name, and a shorter text such as the prefix
// is stored whole.
TEST(SystemVarTest, FileNameSettersCutLongTexts) {
  FcSystemVar vars;
  const std::string longName(700, 'n');
  vars.SetDwgName(longName);
  vars.SetDwgPrefix("/home/user/drawings/");
  EXPECT_EQ(vars.dwgname.size(), 511u);
  EXPECT_EQ(GetByName(vars, "dwgname"), Text(longName.substr(0, 511)));
  EXPECT_EQ(GetByName(vars, "DwgPrefix"), Text("/home/user/drawings/"));
}

}  // namespace
