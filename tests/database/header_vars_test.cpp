/*
 * Checks that drawing settings survive being written to and read from the header of a DXF or DWG
 * file, and that bad input is handled in a defined way. Settings go from an FcSystemVar through a
 * writer into memory, the bytes go to a reader, and a second, fresh FcSystemVar receives them. For
 * DWG a DwgSectionLocator filled by the writer must travel with the bytes, as it tells the reader
 * where the section lies. Results are compared through the name tables or, with SameField, through
 * pointers to members. Hand-made headers, damaged bytes and real drawings cover what the writer
 * alone would not produce.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/point2d.h"
#include "core/resbuf.h"
#include "database/header_vars.h"
#include "database/system_var.h"
#include "database/system_var_access.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/source_paths.h"

namespace {

using V = FcSystemVar;

// A drawing whose settings differ from a new drawing's wherever the header
// carries them, within each variable's rules.
FcSystemVar ChangedVars() {
  FcSystemVar vars;
  vars.handseed = 0x1234;
  vars.dwgcodepage = 1251;
  vars.insbase = {1.0, 2.0};
  vars.orthomode = 1;
  vars.angbase = kHalfPi;
  vars.angdir = 1;
  vars.aunits = 2;
  vars.auprec = 3;
  vars.attmode = 2;
  vars.cecolor = 3;
  vars.celtscale = 0.5;
  vars.clayer = "Walls";
  vars.celtype = "Dashed";
  vars.chamfera = 2.5;
  vars.chamferd = 0.25;
  vars.dimalt = 1;
  vars.dimaltd = 3;
  vars.dimasz = 2.5;
  vars.dimblk = "_Dot";
  vars.dimclrd = 1;
  vars.dimdsep = ',';
  vars.dimsd1 = 1;
  vars.dimstyle = "ISO-25";
  vars.dimtad = 1;
  vars.dimtol = 1;
  vars.dimtxsty = "Notes";
  vars.dimtzin = 8;
  vars.dimupt = 1;
  vars.dimpost = "<> mm";
  vars.filletrad = 3.0;
  vars.limmax = {594.0, 420.0};
  vars.ltscale = 2.0;
  vars.lunits = 4;
  vars.luprec = 2;
  vars.mirrtext = 0;
  vars.pdmode = 3;
  vars.qtextmode = 1;
  vars.splframe = 1;
  vars.splinetype = 5;
  vars.textstyle = "Notes";
  // Set through SetUcs so that origin and axes agree: the points give an X axis of (0, 1) and a Y
  // axis of (-1, 0), a quarter turn that differs from the world axes.
  vars.SetUcs({10.0, 20.0}, {10.0, 21.0}, {9.0, 20.0});
  vars.useri3 = 7;
  vars.userr2 = 1.5;
  return vars;
}

// DWG names these records by handle; the file reader sets the names.
bool NamedByHandleInDwg(std::string_view name) {
  // A name in this list is left out of the DWG comparison altogether, so adding one gives up that
  // check. The DXF comparisons ignore the list.
  for (std::string_view byHandle : {"clayer", "celtype", "textstyle", "dimstyle", "dimtxsty", "dimblk", "dimblk1",
                                    "dimblk2", "dimldrblk", "dwgcodepage"})
    if (name == byHandle) return true;
  return false;
}

// Every variable readable by name must come back equal.
void ExpectSameNamedVars(const FcSystemVar& expected, const FcSystemVar& actual, bool dwg) {
  for (auto entries : {GeneralVarEntries(), DimensionVarEntries()}) {
    for (const SysVarEntry& entry : entries) {
      // An entry without a getter cannot be read by name, so there is nothing to compare it with
      // here; tests that care about such a variable look at its field.
      if (entry.get == nullptr || (dwg && NamedByHandleInDwg(entry.name))) continue;
      // New buffers for each entry keep a value left by the previous variable from hiding a
      // difference, since all members are compared whatever the type of the entry.
      FcResBuf want;
      FcResBuf got;
      entry.get(expected, want);
      entry.get(actual, got);
      SCOPED_TRACE(std::string(entry.name));
      EXPECT_EQ(got.type, want.type);
      EXPECT_DOUBLE_EQ(got.realValue, want.realValue);
      EXPECT_DOUBLE_EQ(got.x, want.x);
      EXPECT_DOUBLE_EQ(got.y, want.y);
      EXPECT_EQ(got.intValue, want.intValue);
      // EXPECT_STREQ treats a null pointer and an empty string as different. Mapping null to an
      // empty string makes them count as the same text.
      EXPECT_STREQ(got.text != nullptr ? got.text : "", want.text != nullptr ? want.text : "");
    }
  }
  EXPECT_EQ(actual.handseed, expected.handseed);
}

// The parameter is the DXF form. Writer and reader are both started with it, so ASCII and binary
// run the same checks.
class HeaderDxfRoundTrip : public testing::TestWithParam<FcFileKind> {};

TEST_P(HeaderDxfRoundTrip, EveryVariableComesBack) {
  // A new drawing covers variables that the writer may leave out as defaults; the changed one
  // covers those it has to write. Both must end up equal in a fresh target.
  for (const FcSystemVar& source : {FcSystemVar(), ChangedVars()}) {
    FcFiler writer;
    StartMemory(writer, GetParam(), nullptr);
    ASSERT_EQ(WriteDxfHeader(source, writer), 0);

    FcFiler reader;
    StartReading(reader, Contents(writer), GetParam(), nullptr);
    FcResBuf group;
    // ReadDxfHeader expects the reader to stand after the section's two opening groups. The first
    // call takes the group that opens the section and the second its name, which is checked before
    // going on.
    ASSERT_TRUE(reader.ReadGroup(group));
    ASSERT_TRUE(reader.ReadGroup(group));
    ASSERT_STREQ(group.text, "HEADER");
    FcSystemVar target;
    ASSERT_EQ(ReadDxfHeader(target, reader), 0);
    ExpectSameNamedVars(source, target, false);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, HeaderDxfRoundTrip,
                         testing::Values(FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf));

TEST(HeaderDxf, NewDrawingLeavesOutDefaultsOfConditionalVariables) {
  FcFiler writer;
  StartMemory(writer, FcFileKind::kAsciiDxf, nullptr);
  WriteDxfHeader(FcSystemVar(), writer);
  const std::string text = Contents(writer);
  for (const char* absent : {"$ANGBASE", "$ANGDIR", "$AUNITS", "$ATTMODE", "$CECOLOR", "$LUNITS", "$LUPREC",
                             "$DIMAZIN", "$DIMLWD"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  // AUPREC is written even though the drawing is new, so being left out at the default is a rule
  // of particular variables and not of the whole header. Searching for name and value together
  // also ties the 4 to this variable.
  EXPECT_NE(text.find(Groups({{9, "$AUPREC"}, {70, "4"}})), std::string::npos);
  EXPECT_NE(text.find(Groups({{9, "$ACADVER"}, {1, "AC1015"}})), std::string::npos);
}

TEST(HeaderDxf, ReadingStopsWhereTheSectionIsMalformed) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> groups;
    int result;
    short splinetype;
  };
  // The result is 0 when ENDSEC is reached and 1 when the groups run out or a name is empty.
  // Values read before the fault stay: without ENDSEC the 5 is still taken. The value of an
  // unknown name is skipped with it, and a 7 is not accepted for SPLINETYPE, which ends as 6.
  const Case cases[] = {
      {"unknown name skipped, rule applied",
       {{9, "$NOSUCHVAR"}, {70, "1"}, {9, "$SPLINETYPE"}, {70, "7"}, {0, "ENDSEC"}},
       0,
       6},
      {"stray group skipped", {{999, "note"}, {9, "$SPLINETYPE"}, {70, "5"}, {0, "ENDSEC"}}, 0, 5},
      {"no ENDSEC", {{9, "$SPLINETYPE"}, {70, "5"}}, 1, 5},
      {"empty name", {{9, ""}, {70, "5"}, {0, "ENDSEC"}}, 1, 6},
      {"name without value", {{9, "$SPLINETYPE"}}, 1, 6},
  };
  for (const Case& c : cases) {
    FcFiler reader;
    StartReading(reader, Groups(c.groups), FcFileKind::kAsciiDxf, nullptr);
    FcSystemVar vars;
    // Set explicitly so that cases which never reach an acceptable value have a known number to
    // show, distinct from the 5 that the good groups carry.
    vars.splinetype = 6;
    EXPECT_EQ(ReadDxfHeader(vars, reader), c.result) << c.what;
    EXPECT_EQ(vars.splinetype, c.splinetype) << c.what;
  }
}

// A header variable as another program's file gives it: its value groups,
// a value a new drawing does not have but the variable's rule takes, and
// whether the DWG header carries it (the records it names by handle, the
// code page and the variables release 2000 keeps elsewhere it does not).
using FieldRef = std::variant<short V::*, std::uint8_t V::*, std::int32_t V::*, double V::*, FcFixedText V::*,
                              FcPoint2d V::*, FcHandle V::*>;
struct FileVariable {
  const char* name;
  // The groups that follow the name, as code and text. A point needs one group per coordinate, so
  // its row has two or three of them.
  std::vector<std::pair<int, std::string>> value;
  // A pointer to member lets one table hold variables of different types. The type of the member
  // must be among the alternatives of FieldRef, or the row does not compile.
  FieldRef field;
  // False only takes the variable out of the DWG comparison; both DXF forms are still checked for
  // it.
  bool inDwg;
};

// All rows are read together into one set of variables, so they must make sense side by side: the
// limits and extents are in order, and the UCS axes (0, -1) and (1, 0) are perpendicular unit
// vectors. A new row needs a value that differs from a new drawing's and that the reader accepts
// unchanged. Some rows sit at the edge of their type, such as -32768 and 32767 for short integers.
const FileVariable kFileVariables[] = {
    {"$HANDSEED", {{5, "2A0"}}, &V::handseed, true},
    {"$DWGCODEPAGE", {{3, "ANSI_1250"}}, &V::dwgcodepage, false},
    {"$INSBASE", {{10, "12.5"}, {20, "-7.25"}, {30, "0"}}, &V::insbase, true},
    {"$ORTHOMODE", {{70, "1"}}, &V::orthomode, true},
    {"$ANGBASE", {{50, "30"}}, &V::angbase, true},
    {"$ANGDIR", {{70, "1"}}, &V::angdir, true},
    {"$AUNITS", {{70, "4"}}, &V::aunits, true},
    {"$AUPREC", {{70, "7"}}, &V::auprec, true},
    {"$ATTMODE", {{70, "0"}}, &V::attmode, true},
    {"$CECOLOR", {{62, "0"}}, &V::cecolor, true},
    {"$CELTSCALE", {{40, "0.125"}}, &V::celtscale, true},
    {"$CLAYER", {{8, "Walls"}}, &V::clayer, false},
    {"$CELTYPE", {{6, "ByBlock"}}, &V::celtype, false},
    {"$CHAMFERA", {{40, "0"}}, &V::chamfera, true},
    {"$CHAMFERB", {{40, "12.75"}}, &V::chamferb, true},
    {"$CHAMFERC", {{40, "3.5"}}, &V::chamferc, true},
    {"$CHAMFERD", {{40, "6.25"}}, &V::chamferd, true},
    {"$CMLJUST", {{70, "2"}}, &V::cmljust, true},
    {"$CMLSCALE", {{40, "-20"}}, &V::cmlscale, true},
    {"$EXTMIN", {{10, "-3"}, {20, "-4"}, {30, "0"}}, &V::extmin, true},
    {"$EXTMAX", {{10, "30"}, {20, "40"}, {30, "0"}}, &V::extmax, true},
    {"$FILLETRAD", {{40, "0"}}, &V::filletrad, true},
    {"$LIMMIN", {{10, "-10"}, {20, "-5"}}, &V::limmin, true},
    {"$LIMMAX", {{10, "841"}, {20, "594"}}, &V::limmax, true},
    {"$INSUNITS", {{70, "20"}}, &V::insunits, true},
    {"$LTSCALE", {{40, "1e-3"}}, &V::ltscale, true},
    {"$LUNITS", {{70, "5"}}, &V::lunits, true},
    {"$LUPREC", {{70, "0"}}, &V::luprec, true},
    {"$MEASUREMENT", {{70, "0"}}, &V::measurement, false},
    {"$MIRRTEXT", {{70, "0"}}, &V::mirrtext, true},
    {"$PDMODE", {{70, "98"}}, &V::pdmode, true},
    {"$PDSIZE", {{40, "-5"}}, &V::pdsize, true},
    {"$PLINEGEN", {{70, "1"}}, &V::plinegen, true},
    {"$PLINEWID", {{40, "0.35"}}, &V::plinewid, true},
    {"$QTEXTMODE", {{70, "1"}}, &V::qtextmode, true},
    {"$SKETCHINC", {{40, "0"}}, &V::sketchinc, true},
    {"$SKPOLY", {{70, "1"}}, &V::skpoly, true},
    {"$SPLFRAME", {{70, "1"}}, &V::splframe, true},
    {"$SPLINESEGS", {{70, "32767"}}, &V::splinesegs, true},
    {"$SPLINETYPE", {{70, "5"}}, &V::splinetype, true},
    {"$TEXTSIZE", {{40, "1e-4"}}, &V::textsize, true},
    {"$TEXTSTYLE", {{7, "Notes"}}, &V::textstyle, false},
    {"$TRACEWID", {{40, "0"}}, &V::tracewid, true},
    {"$UCSORG", {{10, "100"}, {20, "-50"}, {30, "0"}}, &V::ucsorg, true},
    {"$UCSXDIR", {{10, "0"}, {20, "-1"}, {30, "0"}}, &V::ucsxdir, true},
    {"$UCSYDIR", {{10, "1"}, {20, "0"}, {30, "0"}}, &V::ucsydir, true},
    {"$USERI1", {{70, "-32768"}}, &V::useri1, true},
    {"$USERI5", {{70, "32767"}}, &V::useri5, true},
    {"$USERR1", {{40, "-1e10"}}, &V::userr1, true},
    {"$USERR5", {{40, "1e-10"}}, &V::userr5, true},
    {"$DIMADEC", {{70, "8"}}, &V::dimadec, true},
    {"$DIMALT", {{70, "1"}}, &V::dimalt, true},
    {"$DIMALTD", {{70, "0"}}, &V::dimaltd, true},
    {"$DIMALTF", {{40, "0.03937"}}, &V::dimaltf, true},
    {"$DIMALTRND", {{40, "0.5"}}, &V::dimaltrnd, true},
    {"$DIMALTTD", {{70, "8"}}, &V::dimalttd, true},
    {"$DIMALTTZ", {{70, "15"}}, &V::dimalttz, true},
    {"$DIMALTU", {{70, "7"}}, &V::dimaltu, true},
    {"$DIMALTZ", {{70, "12"}}, &V::dimaltz, true},
    {"$DIMAPOST", {{1, "[]in"}}, &V::dimapost, true},
    {"$DIMASZ", {{40, "1e-3"}}, &V::dimasz, true},
    {"$DIMATFIT", {{70, "1"}}, &V::dimatfit, true},
    {"$DIMAUNIT", {{70, "3"}}, &V::dimaunit, true},
    {"$DIMBLK", {{1, "_Oblique"}}, &V::dimblk, false},
    {"$DIMBLK1", {{1, "_Dot"}}, &V::dimblk1, false},
    {"$DIMBLK2", {{1, "_Open"}}, &V::dimblk2, false},
    {"$DIMCEN", {{40, "-2.5"}}, &V::dimcen, true},
    {"$DIMCLRD", {{70, "256"}}, &V::dimclrd, true},
    {"$DIMCLRE", {{70, "5"}}, &V::dimclre, true},
    {"$DIMCLRT", {{70, "1"}}, &V::dimclrt, true},
    {"$DIMDEC", {{70, "0"}}, &V::dimdec, true},
    {"$DIMDLE", {{40, "1.25"}}, &V::dimdle, true},
    {"$DIMDLI", {{40, "0"}}, &V::dimdli, true},
    {"$DIMDSEP", {{70, "44"}}, &V::dimdsep, true},
    {"$DIMEXE", {{40, "0"}}, &V::dimexe, true},
    {"$DIMEXO", {{40, "2.5"}}, &V::dimexo, true},
    {"$DIMFRAC", {{70, "2"}}, &V::dimfrac, true},
    {"$DIMGAP", {{40, "-0.5"}}, &V::dimgap, true},
    {"$DIMJUST", {{70, "4"}}, &V::dimjust, true},
    {"$DIMLDRBLK", {{1, "_Small"}}, &V::dimldrblk, false},
    {"$DIMLFAC", {{40, "1000"}}, &V::dimlfac, true},
    {"$DIMLIM", {{70, "1"}}, &V::dimlim, true},
    {"$DIMLUNIT", {{70, "5"}}, &V::dimlunit, true},
    {"$DIMPOST", {{1, "<> mm"}}, &V::dimpost, true},
    {"$DIMRND", {{40, "0.25"}}, &V::dimrnd, true},
    {"$DIMSAH", {{70, "1"}}, &V::dimsah, true},
    {"$DIMSCALE", {{40, "0.001"}}, &V::dimscale, true},
    {"$DIMSD1", {{70, "1"}}, &V::dimsd1, true},
    {"$DIMSD2", {{70, "1"}}, &V::dimsd2, true},
    {"$DIMSE1", {{70, "1"}}, &V::dimse1, true},
    {"$DIMSE2", {{70, "1"}}, &V::dimse2, true},
    {"$DIMSHO", {{70, "1"}}, &V::dimsho, true},
    {"$DIMSTYLE", {{2, "Narrow"}}, &V::dimstyle, false},
    {"$DIMSOXD", {{70, "1"}}, &V::dimsoxd, true},
    {"$DIMTAD", {{70, "2"}}, &V::dimtad, true},
    {"$DIMTDEC", {{70, "0"}}, &V::dimtdec, true},
    {"$DIMTFAC", {{40, "0.5"}}, &V::dimtfac, true},
    {"$DIMTIH", {{70, "0"}}, &V::dimtih, true},
    {"$DIMTIX", {{70, "1"}}, &V::dimtix, true},
    {"$DIMTM", {{40, "-0.02"}}, &V::dimtm, true},
    {"$DIMTMOVE", {{70, "2"}}, &V::dimtmove, true},
    {"$DIMTOFL", {{70, "1"}}, &V::dimtofl, true},
    {"$DIMTOH", {{70, "0"}}, &V::dimtoh, true},
    {"$DIMTOLJ", {{70, "0"}}, &V::dimtolj, true},
    {"$DIMTP", {{40, "0.05"}}, &V::dimtp, true},
    {"$DIMTSZ", {{40, "0.2"}}, &V::dimtsz, true},
    {"$DIMTVP", {{40, "-1.5"}}, &V::dimtvp, true},
    {"$DIMTXT", {{40, "7.5"}}, &V::dimtxt, true},
    {"$DIMTXSTY", {{7, "Notes"}}, &V::dimtxsty, false},
    {"$DIMTZIN", {{70, "15"}}, &V::dimtzin, true},
    {"$DIMUPT", {{70, "1"}}, &V::dimupt, true},
    {"$DIMZIN", {{70, "12"}}, &V::dimzin, true},
};

// Builds the text from the first variable name onwards, without the groups that open the section,
// because ReadDxfHeaderText hands it straight to ReadDxfHeader.
std::string FileHeader(std::span<const FileVariable> variables) {
  std::vector<std::pair<int, std::string>> groups;
  for (const FileVariable& variable : variables) {
    groups.emplace_back(9, variable.name);
    groups.insert(groups.end(), variable.value.begin(), variable.value.end());
  }
  // Without this closing group ReadDxfHeader would return 1 even if all the variables had been
  // read.
  groups.emplace_back(0, "ENDSEC");
  return Groups(groups);
}

FcSystemVar ReadDxfHeaderText(const std::string& text) {
  FcFiler reader;
  StartReading(reader, text, FcFileKind::kAsciiDxf, nullptr);
  FcSystemVar vars;
  // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
  // function that returns one. After a failure the caller still gets whatever was read.
  EXPECT_EQ(ReadDxfHeader(vars, reader), 0);
  return vars;
}

// The header section as written, read back.
FcSystemVar ThroughDxf(const FcSystemVar& source, FcFileKind kind) {
  FcFiler writer;
  StartMemory(writer, kind, nullptr);
  WriteDxfHeader(source, writer);
  FcFiler reader;
  StartReading(reader, Contents(writer), kind, nullptr);
  FcResBuf group;
  // Unlike the hand-made text, a written header starts with the section's opening groups, so two
  // groups are consumed first. The && reads them in order and stops if the first is missing.
  EXPECT_TRUE(reader.ReadGroup(group) && reader.ReadGroup(group));
  FcSystemVar vars;
  EXPECT_EQ(ReadDxfHeader(vars, reader), 0);
  return vars;
}

// Compares with the member's own ==, so doubles must match exactly and not just closely. A NaN is
// unequal even to itself, so a variable that holds one on both sides counts as different.
bool SameField(const FcSystemVar& a, const FcSystemVar& b, const FieldRef& field) {
  return std::visit([&](auto member) { return a.*member == b.*member; }, field);
}

// A value in a group of another kind than its variable takes leaves the
// variable as it was, whatever earlier groups held.
TEST(HeaderDxf, ValueOfTheWrongKindIsPassedOver) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> groups;
    FieldRef field;
  };
  // Where a case has an earlier variable, its value is a trap: if the reader kept 3.5 from
  // TEXTSIZE in its buffer and ignored the type of the next group, LTSCALE would become 3.5
  // instead of staying as it was.
  const Case cases[] = {
      {"text for a real", {{9, "$TEXTSIZE"}, {40, "3.5"}, {9, "$LTSCALE"}, {1, "large"}}, &V::ltscale},
      {"real for a point", {{9, "$LIMMIN"}, {10, "5"}, {20, "6"}, {9, "$LIMMAX"}, {40, "7"}}, &V::limmax},
      {"real for an integer", {{9, "$AUNITS"}, {70, "3"}, {9, "$LUPREC"}, {40, "2"}}, &V::luprec},
      {"real for a flag", {{9, "$AUNITS"}, {70, "3"}, {9, "$ORTHOMODE"}, {40, "0"}}, &V::orthomode},
      {"integer for a layer", {{9, "$CLAYER"}, {70, "5"}}, &V::clayer},
      {"integer for a text style", {{9, "$TEXTSTYLE"}, {70, "1"}}, &V::textstyle},
      {"text for a real not read by name",
       {{9, "$TEXTSIZE"}, {40, "3.5"}, {9, "$CMLSCALE"}, {1, "wide"}},
       &V::cmlscale},
  };
  const FcSystemVar fresh;
  for (const Case& c : cases) {
    std::vector<std::pair<int, std::string>> groups = c.groups;
    groups.emplace_back(0, "ENDSEC");
    const FcSystemVar read = ReadDxfHeaderText(Groups(groups));
    // Only the field under test is held against a new drawing. Earlier variables such as TEXTSIZE
    // were validly changed by the same groups and would differ.
    EXPECT_TRUE(SameField(read, fresh, c.field)) << c.what;
  }
}

// Returns all the bytes and fills the locator with the place of the section among them. The four
// bytes written first make the address 4, so a reader or writer that took the section to start at
// 0 would be found out.
std::string WriteDwg(const FcSystemVar& vars, DwgSectionLocator& locator) {
  FcFilerDwg writer;
  StartMemory(writer, FcFileKind::kDwg, nullptr);
  // Something before the section, as in a file.
  writer.WriteRawLong(0xDEADBEEF);
  WriteDwgHeader(vars, writer, locator);
  return Contents(writer);
}

int ReadDwg(const std::string& bytes, const DwgSectionLocator& locator, FcSystemVar& vars,
            std::int32_t version = FcFilerDwg::kVersion2000) {
  FcFilerDwg reader;
  StartReading(reader, bytes, FcFileKind::kDwg, nullptr);
  // ReadDwgHeader has no version argument and takes it from the reader, so it must be set before
  // that call. The layout differs between releases, and bytes from WriteDwg are read with the
  // default, release 2000.
  reader.SetVersion(version);
  return ReadDwgHeader(vars, reader, locator);
}

TEST(HeaderDwg, EveryKeptVariableComesBack) {
  FcSystemVar source = ChangedVars();
  // These fields go beyond what ChangedVars sets. They are checked one by one after reading, so
  // they are covered whether or not the name tables can read them.
  source.plinegen = 1;
  source.skpoly = 0;
  source.cmljust = 2;
  source.cmlscale = 2.0;
  source.sketchinc = 0.5;
  source.dimazin = 3;
  source.dimatfit = 2;
  source.dimlwd = 25;
  source.dimlwe = 35;
  // Four different handles, so that two of them exchanged on the way would show as well as one
  // that was lost.
  source.HeaderHandles.currentLayer = 0x18;
  source.HeaderHandles.namedObjectDictionary = 0x0B;
  source.HeaderHandles.plotStyleDictionary = 0x15;
  source.HeaderHandles.continuousLinetype = 0x0F;

  DwgSectionLocator locator;
  const std::string bytes = WriteDwg(source, locator);
  EXPECT_EQ(locator.address, 4);
  // Nothing is written after the section, so address plus size must reach the very end. A size
  // that left out part of the section, such as its closing bytes, would fall short.
  EXPECT_EQ(static_cast<std::size_t>(locator.address + locator.size), bytes.size());

  FcSystemVar target;
  ASSERT_EQ(ReadDwg(bytes, locator, target), 0);
  ExpectSameNamedVars(source, target, true);
  EXPECT_EQ(target.plinegen, 1);
  EXPECT_EQ(target.skpoly, 0);
  EXPECT_EQ(target.cmljust, 2);
  EXPECT_DOUBLE_EQ(target.cmlscale, 2.0);
  EXPECT_DOUBLE_EQ(target.sketchinc, 0.5);
  EXPECT_EQ(target.dimazin, 3);
  EXPECT_EQ(target.dimatfit, 2);
  EXPECT_EQ(target.dimlwd, 25);
  EXPECT_EQ(target.dimlwe, 35);
  EXPECT_EQ(target.HeaderHandles.currentLayer, 0x18u);
  EXPECT_EQ(target.HeaderHandles.namedObjectDictionary, 0x0Bu);
  EXPECT_EQ(target.HeaderHandles.plotStyleDictionary, 0x15u);
  EXPECT_EQ(target.HeaderHandles.continuousLinetype, 0x0Fu);
}

// Writes and reads in memory as release 2000, so the result holds what the DWG header carries and
// the defaults of a new drawing for the rest.
FcSystemVar ThroughDwg(const FcSystemVar& source) {
  DwgSectionLocator locator;
  const std::string bytes = WriteDwg(source, locator);
  FcSystemVar vars;
  EXPECT_EQ(ReadDwg(bytes, locator, vars), 0);
  return vars;
}

// Every variable another program's file gives, set to a value of its own,
// is the same after the drawing is saved and opened again, whichever form
// it is saved in.
TEST(HeaderFile, EveryVariableOfAFileComesBackAfterASave) {
  // The table is read once, as a single header, and the three saved forms all start from that
  // result. A fault in reading the first text is thus kept apart from a fault in saving.
  const FcSystemVar read = ReadDxfHeaderText(FileHeader(kFileVariables));
  const FcSystemVar fresh;
  const FcSystemVar asAscii = ThroughDxf(read, FcFileKind::kAsciiDxf);
  const FcSystemVar asBinary = ThroughDxf(read, FcFileKind::kBinaryDxf);
  const FcSystemVar asDwg = ThroughDwg(read);
  for (const FileVariable& variable : kFileVariables) {
    SCOPED_TRACE(variable.name);
    // Guards the checks below: if the value equalled a new drawing's, they would pass even when
    // the writer dropped the variable, because the target starts with that same default.
    EXPECT_FALSE(SameField(read, fresh, variable.field)) << "the file's value was not taken";
    EXPECT_TRUE(SameField(asAscii, read, variable.field)) << "ASCII DXF";
    EXPECT_TRUE(SameField(asBinary, read, variable.field)) << "binary DXF";
    if (variable.inDwg) {
      EXPECT_TRUE(SameField(asDwg, read, variable.field)) << "DWG";
    }
  }
}

// Values another program's DWG gives that the variables' rules refuse
// (or that are not numbers) are taken as a DXF header with them would be:
// the drawing opened from either form is the same, and a DWG opened and
// saved as DXF opens again as it was.
TEST(HeaderDwg, ValuesTheRulesRefuseAreTakenAsFromDxf) {
  // Being constexpr, it can be used in the lambdas below without a capture. That matters because
  // only lambdas without captures convert to the plain function pointer in Case.
  constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    // Writes the bad value straight into the field, past the rules that reading applies, so that
    // the writers put it into the file as another program might.
    void (*spoil)(FcSystemVar&);
    FieldRef field;
  };
  const Case cases[] = {
      {"LTSCALE 0", [](V& v) { v.ltscale = 0.0; }, &V::ltscale},
      {"LTSCALE negative", [](V& v) { v.ltscale = -2.0; }, &V::ltscale},
      {"TEXTSIZE 0", [](V& v) { v.textsize = 0.0; }, &V::textsize},
      {"TEXTSIZE not a number", [](V& v) { v.textsize = kNotANumber; }, &V::textsize},
      {"TRACEWID negative", [](V& v) { v.tracewid = -1.0; }, &V::tracewid},
      {"FILLETRAD negative", [](V& v) { v.filletrad = -3.0; }, &V::filletrad},
      {"ANGBASE beyond a turn", [](V& v) { v.angbase = 10.0; }, &V::angbase},
      {"CHAMFERD negative", [](V& v) { v.chamferd = -1.0; }, &V::chamferd},
      {"CHAMFERA negative", [](V& v) { v.chamfera = -1.0; }, &V::chamfera},
      {"PLINEWID negative", [](V& v) { v.plinewid = -0.5; }, &V::plinewid},
      {"CELTSCALE negative", [](V& v) { v.celtscale = -0.5; }, &V::celtscale},
      {"USERR1 not a number", [](V& v) { v.userr1 = kNotANumber; }, &V::userr1},
      {"LUNITS 0", [](V& v) { v.lunits = 0; }, &V::lunits},
      {"AUNITS 7", [](V& v) { v.aunits = 7; }, &V::aunits},
      {"ATTMODE 5", [](V& v) { v.attmode = 5; }, &V::attmode},
      {"CECOLOR 300", [](V& v) { v.cecolor = 300; }, &V::cecolor},
      {"CECOLOR negative", [](V& v) { v.cecolor = -1; }, &V::cecolor},
      {"SPLINESEGS 0", [](V& v) { v.splinesegs = 0; }, &V::splinesegs},
      {"SPLINESEGS negative", [](V& v) { v.splinesegs = -12; }, &V::splinesegs},
      {"SPLINETYPE 3", [](V& v) { v.splinetype = 3; }, &V::splinetype},
  };
  for (const Case& c : cases) {
    FcSystemVar source;
    c.spoil(source);
    const FcSystemVar fromDxf = ThroughDxf(source, FcFileKind::kAsciiDxf);
    const FcSystemVar fromDwg = ThroughDwg(source);
    // No expected value is given: whatever the DXF reader makes of the bad value is the measure
    // for DWG. Since a NaN never equals itself, the cases with one pass only if both readers end
    // up with a real number.
    EXPECT_TRUE(SameField(fromDwg, fromDxf, c.field)) << c.what;
    // Saves the DWG result as DXF and reads it again. A value that the DWG reader let through but
    // the DXF rules refuse would change on this second trip.
    EXPECT_TRUE(SameField(ThroughDxf(fromDwg, FcFileKind::kAsciiDxf), fromDwg, c.field)) << c.what;
  }
}

TEST(HeaderDwg, PrecisionsAreBroughtIntoRange) {
  FcSystemVar source;
  source.luprec = 12;
  source.auprec = -3;
  DwgSectionLocator locator;
  const std::string bytes = WriteDwg(source, locator);
  FcSystemVar target;
  ASSERT_EQ(ReadDwg(bytes, locator, target), 0);
  // Out of range values go to the nearer end of 0 to 8: 12 becomes 8 and -3 becomes 0. The 0
  // cannot be a default put in its place, as a new drawing has an AUPREC of 4.
  EXPECT_EQ(target.luprec, 8);
  EXPECT_EQ(target.auprec, 0);
}

TEST(HeaderDwg, DamagedSectionFails) {
  DwgSectionLocator locator;
  const std::string bytes = WriteDwg(ChangedVars(), locator);
  // Half the size past the address lies well inside the section, away from the sentinels at its
  // ends, so the changed bit has to be caught by the checksum or by the layout.
  const std::size_t middle = static_cast<std::size_t>(locator.address + locator.size / 2);
  std::string flipped = bytes;
  flipped[middle] = static_cast<char>(flipped[middle] ^ 0x10);
  std::string badSentinel = bytes;
  badSentinel[static_cast<std::size_t>(locator.address)] ^= 1;
  // The locator is passed on unchanged, so it still promises the full size while the data stop
  // halfway.
  const std::string cut = bytes.substr(0, middle);
  DwgSectionLocator elsewhere = locator;
  // The bytes are intact here, but reading starts one byte late, so the start sentinel cannot
  // match.
  elsewhere.address += 1;

  // The tuples must all deduce to the same type to form one list, which is why each names its case
  // with a literal and holds a whole string and a locator. The expected 2 is the same for each
  // kind of damage.
  for (const auto& [what, data, where] : {std::tuple{"changed bit", flipped, locator},
                                          std::tuple{"start sentinel", badSentinel, locator},
                                          std::tuple{"cut short", cut, locator},
                                          std::tuple{"wrong address", bytes, elsewhere}}) {
    FcSystemVar target;
    EXPECT_EQ(ReadDwg(data, where, target), 2) << what;
  }
}

// Headers of real files of every release read: the layout, the sentinels
// and the CRC must all agree.
TEST(HeaderDwg, ReadsHeadersOfRealFiles) {
  struct Case {
    const char* file;
    std::int32_t version;
  };
  const Case cases[] = {
      {"libredwg__example_r13.dwg", FcFilerDwg::kVersionR13},
      {"libredwg__example_r14.dwg", FcFilerDwg::kVersionR14},
      {"libredwg__example_2000.dwg", FcFilerDwg::kVersion2000},
  };
  for (const Case& c : cases) {
    std::ifstream in(KovraCorpusDir() + "/dwg/" + c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Record 0 takes nine bytes from 0x19: its number, a four byte address and a four byte size.
    // It ends before 0x22, so a longer file can be indexed below without a further check.
    ASSERT_GT(bytes.size(), 0x22u);
    // Locator record 0 of the file header names the header variables.
    auto byteAt = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    ASSERT_EQ(byteAt(0x19), 0);
    DwgSectionLocator locator;
    // The address is stored with its low byte first: 34 12 00 00 in hex gives 0x1234. byteAt
    // returns unsigned bytes because a plain char of 0x80 or more may be negative and would then
    // set all the higher bits. Only the address is filled in, so the read has to succeed without
    // the size from the record.
    locator.address = static_cast<std::int32_t>(byteAt(0x1A) | byteAt(0x1B) << 8 | byteAt(0x1C) << 16 |
                                                byteAt(0x1D) << 24);
    FcSystemVar vars;
    // A marker that shows afterwards whether the reader stored anything in this field.
    vars.osmode = -1;
    EXPECT_EQ(ReadDwg(bytes, locator, vars, c.version), 0) << c.file;
    EXPECT_NE(vars.handseed, 1u) << c.file;
    // A result of 0 alone could come from a read that stored nothing. A handle above zero shows
    // that the handles were reached and decoded too.
    EXPECT_GT(vars.HeaderHandles.layerControl, 0u) << c.file;
    // Only the older releases carry OSMODE here.
    EXPECT_EQ(vars.osmode == -1, c.version == FcFilerDwg::kVersion2000) << c.file;
  }
}

}  // namespace
