/*
 * Checks dimension style records and their table: default values, overrides from a result buffer
 * list, copying to and from system variables, and storage in DXF and DWG. The round trip tests
 * write styles with distinct values to a filer in memory, read them into a second table and
 * compare the whole set of variables, after adjusting the few that reading changes on purpose.
 * Hand-made records cover input that the writers here do not produce, such as arrow names,
 * dependent styles and the release 14 layout.
 */
#include "database/dim_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/system_var.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"
#include "tests/support/record_filer.h"

namespace {

// Every variable away from its default, with reals that ASCII DXF carries
// exactly.
FcDimVars Distinct() {
  // A variable that a reader or writer skipped would come back at its default, so it shows in a
  // comparison just when the value here differs from that default. A new variable needs a line
  // here to be covered.
  FcDimVars v;
  v.dimclrd = 1, v.dimlwd = 25, v.dimdle = 0.25, v.dimdli = 3.5, v.dimsd1 = 1, v.dimsd2 = 1;
  v.dimclre = 2, v.dimlwe = 35, v.dimexe = 1.5, v.dimexo = 0.75, v.dimse1 = 1, v.dimse2 = 1, v.dimsah = 1;
  // The common arrow handle, dimblkHandle, is left alone: with dimsah at 1 the DXF form writes the
  // two separate arrow handles instead, so a common one would be lost on the way.
  v.dimblk1Handle = 0x51, v.dimblk2Handle = 0x52, v.dimldrblkHandle = 0x53;
  v.dimasz = 3.25, v.dimcen = -2.5, v.dimtsz = 0.5, v.dimtxstyHandle = 0x54, v.dimclrt = 3, v.dimtxt = 3.5;
  v.dimtfac = 0.5, v.dimgap = 1.125, v.dimtvp = 0.375, v.dimtad = 2, v.dimjust = 3, v.dimtoh = 0, v.dimtih = 0;
  v.dimatfit = 1, v.dimtix = 1, v.dimsoxd = 1, v.dimtmove = 2, v.dimscale = 2.0, v.dimupt = 1, v.dimtofl = 1;
  v.dimlunit = 4, v.dimdec = 3, v.dimfrac = 1, v.dimdsep = ',', v.dimrnd = 0.5, v.dimpost = "<> mm";
  v.dimlfac = 1.5, v.dimzin = 12, v.dimaunit = 1, v.dimadec = 2, v.dimazin = 3, v.dimalt = 1, v.dimaltu = 4;
  v.dimaltd = 3, v.dimaltf = 0.0625, v.dimaltrnd = 0.125, v.dimapost = "[]\"", v.dimaltz = 5, v.dimtol = 1;
  // The reals are sums of powers of two, such as 3/16 for 0.1875, so a short decimal text gives
  // back the very same double. A value like 0.1 has no exact binary form.
  v.dimlim = 0, v.dimtdec = 6, v.dimtp = 0.1875, v.dimtm = 0.3125, v.dimtolj = 2, v.dimtzin = 7;
  v.dimalttd = 5, v.dimalttz = 9;
  return v;
}

// The cast assigns just the base part that holds the variables, which leaves the handle and name
// to be set afterwards. The caller owns the style until it moves it into a table.
std::unique_ptr<FcDimStyle> DistinctStyle(FcHandle handle, const char* name) {
  auto style = std::make_unique<FcDimStyle>();
  static_cast<FcDimVars&>(*style) = Distinct();
  style->SetHandle(handle);
  style->SetName(name);
  return style;
}

// Names are bound from the handles once the whole drawing is read.
FcDimVars WithoutNames(FcDimVars v) {
  // Works on its own copy, so the written style keeps its names. The text style name is emptied
  // too, as the DXF reader leaves it empty, whereas the DWG test expects it to be standard.
  v.dimblk = v.dimblk1 = v.dimblk2 = v.dimldrblk = v.dimtxsty = "";
  return v;
}

// Holds the value as a double so that integer and real variables fit one table.
struct Iso25Case {
  const char* name;
  double actual;
  double expected;
};

TEST(DimStyleTest, Iso25Values) {
  FcDimStyle s;
  s.SetIso25Defaults();
  // The rows copy the variables as the array is built, so the defaults must be set before this
  // point. The alternate factor is 1 divided by 25.4, from millimetres to inches.
  const Iso25Case cases[] = {
      {"DIMDLI", s.dimdli, 3.75},          {"DIMEXE", s.dimexe, 1.25},
      {"DIMEXO", s.dimexo, 0.625},         {"DIMASZ", s.dimasz, 2.5},
      {"DIMCEN", s.dimcen, 2.5},           {"DIMTXT", s.dimtxt, 2.5},
      {"DIMGAP", s.dimgap, 0.625},         {"DIMTAD", double(s.dimtad), 1},
      {"DIMTOH", double(s.dimtoh), 0},     {"DIMTIH", double(s.dimtih), 0},
      {"DIMTOFL", double(s.dimtofl), 1},   {"DIMZIN", double(s.dimzin), 8},
      {"DIMALTD", double(s.dimaltd), 4},   {"DIMALTF", s.dimaltf, 0.03937007874015748},
      {"DIMALTTD", double(s.dimalttd), 4}, {"DIMLUNIT", double(s.dimlunit), 2},
      {"DIMALTU", double(s.dimaltu), 2},   {"DIMSCALE", s.dimscale, 1.0},
      {"DIMATFIT", double(s.dimatfit), 3}, {"DIMLWD", double(s.dimlwd), -2},
      {"DIMDSEP", double(s.dimdsep), '.'}, {"DIMTOLJ", double(s.dimtolj), 1},
      {"DIMDEC", double(s.dimdec), 4},
  };
  for (const Iso25Case& c : cases) EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.name;
  EXPECT_EQ(s.dimtxsty, "standard");
}

TEST(DimStyleTest, OverridesWinOnlyWhileAttached) {
  FcDimStyle style;
  style.SetIso25Defaults();
  // Between the braces the items go in pairs: a 1070 item names the variable by its DXF group code
  // and the next item is the value. 41 is dimasz, 77 dimtad, 3 dimpost and 340 the text style
  // handle.
  FcResBuf* marked = BuildResBufList(1000, "DSTYLE", 1002, "{", 1070, 41, 1040, 5.0, 1070, 77, 1070, 2, 1070, 3, 1000,
                                     "mm", 1070, 340, 1005, std::uint64_t{0x77}, 1002, "}", 0);
  // The same pair without the DSTYLE name and braces must work as well.
  FcResBuf* bare = BuildResBufList(1070, 41, 1040, 5.0, 0);
  for (FcResBuf* list : {marked, bare}) {
    style.SetOverrides(list);
    EXPECT_EQ(style.GetDimAsz(), 5.0);
    // Neither list has an entry for the text height, so the getter falls back to the style's own
    // value.
    EXPECT_EQ(style.GetDimTxt(), 2.5);
    style.SetOverrides(nullptr);
    // Detaching brings back 2.5, which shows that an override is looked up by the getter and does
    // not overwrite the variable.
    EXPECT_EQ(style.GetDimAsz(), 2.5);
  }
  style.SetOverrides(marked);
  EXPECT_EQ(style.GetDimtad(), 2);
  EXPECT_EQ(style.GetDimpost(), "mm");
  EXPECT_EQ(style.GetDimTxSty(), 0x77u);
  // A brace has a code of its own but names no variable, so it must not be found as an override.
  EXPECT_EQ(style.FindOverride(1002), nullptr);
  // Detach before freeing: the lists belong to the test, and the style must not be left with a
  // list that is gone.
  style.SetOverrides(nullptr);
  FreeResBufList(marked);
  FreeResBufList(bare);
}

// Files of other programs give override values of the wrong kind: an
// integer for a real, a text for a real, a handle or an integer. Such a
// value overrides nothing; the style's own value holds.
TEST(DimStyleTest, OverrideValuesOfAnotherKindAreIgnored) {
  FcDimStyle style;
  style.SetIso25Defaults();
  // Values unlike those of a new style, so that the checks below can tell that the style's own
  // ones came through.
  style.dimpost = "<> mm";
  style.dimtxstyHandle = 0x11;
  // Six pairs with a mismatch each: an integer for the scale, a text for the text height, a handle
  // for the arrow size, a real for dimtad, an integer for dimpost and a text for the text style
  // handle.
  FcResBuf* wrong = BuildResBufList(1070, 40, 1070, 2, 1070, 140, 1000, "abc", 1070, 41, 1005, std::uint64_t{0x1F},
                                    1070, 77, 1040, 1.0, 1070, 3, 1070, 5, 1070, 340, 1000, "x", 0);
  style.SetOverrides(wrong);
  EXPECT_EQ(style.GetDimScale(), 1.0);
  EXPECT_EQ(style.GetDimTxt(), 2.5);
  EXPECT_EQ(style.GetDimAsz(), 2.5);
  EXPECT_EQ(style.GetDimtad(), 1);
  EXPECT_EQ(style.GetDimpost(), "<> mm");
  EXPECT_EQ(style.GetDimTxSty(), 0x11u);
  style.SetOverrides(nullptr);
  FreeResBufList(wrong);
  // A 32-bit integer item is an integer all the same.
  FcResBuf* wide = BuildResBufList(1070, 77, 1071, 2, 0);
  style.SetOverrides(wide);
  EXPECT_EQ(style.GetDimtad(), 2);
  style.SetOverrides(nullptr);
  FreeResBufList(wide);
}

TEST(DimStyleTest, CopyingIntoSystemVariablesAppliesTheirRules) {
  FcSystemVar vars;
  // Set beforehand to recognise a variable that the copy leaves alone: a line weight of -2 and a
  // dimtad of 5 are not taken over, so 18 and 1 must still be there.
  vars.dimlwd = 18;
  vars.dimtad = 1;
  FcDimStyle style;
  style.dimlwd = -2;
  // These are replaced rather than skipped: the scale of 0 becomes 1.0, and the unit kinds 6 and 8
  // both become 2, decimal.
  style.dimscale = 0.0;
  style.dimlunit = 6;
  style.dimaltu = 8;
  style.dimtad = 5;
  // Tolerances and limits exclude each other in the system variables. With both on, limits win and
  // dimtol goes to 0.
  style.dimtol = 1;
  style.dimlim = 1;
  // A negative centre mark size is a legal setting, so it must pass with its sign.
  style.dimcen = -1.5;
  SetDimVarsFromStyle(vars, style);
  EXPECT_EQ(vars.dimlwd, 18);
  EXPECT_EQ(vars.dimscale, 1.0);
  EXPECT_EQ(vars.dimlunit, 2);
  EXPECT_EQ(vars.dimaltu, 2);
  EXPECT_EQ(vars.dimtad, 1);
  EXPECT_EQ(vars.dimtol, 0);
  EXPECT_EQ(vars.dimlim, 1);
  EXPECT_EQ(vars.dimcen, -1.5);
  EXPECT_EQ(vars.dimexo, 0.625);

  // The way back has a rule for the scale too: -3.0 becomes 1.0. The limits flag and centre size
  // are still those of the first copy.
  vars.dimscale = -3.0;
  FcDimStyle fromVars;
  fromVars.CopyFromSysVars(vars);
  EXPECT_EQ(fromVars.dimscale, 1.0);
  EXPECT_EQ(fromVars.dimlim, 1);
  EXPECT_EQ(fromVars.dimcen, -1.5);
}

TEST(DimStyleTest, DxfTableRoundTripsInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcDimStyleList written;
    written.SetHandle(0xA);
    written.Add(DistinctStyle(0x40, "ISO-25"));
    written.Add(DistinctStyle(0x41, "Arch"));
    // The second style uses the other arrow mode, with one common block. The two separate handles
    // are cleared because that mode does not write them, and they would come back as 0.
    written.GetAt(1)->dimsah = 0;
    written.GetAt(1)->dimblk1Handle = written.GetAt(1)->dimblk2Handle = 0;
    written.GetAt(1)->dimblkHandle = 0x50;
    written.GetAt(1)->dimldrblkHandle = 0;
    // Read as the DWG reader reads it.
    written.GetAt(1)->dimscale = 0.0;
    FcFiler filer;
    StartMemory(filer, kind, nullptr);
    ASSERT_EQ(written.WriteDxf(filer), kFcStatusOk);
    filer.Seek(0, FcSeekOrigin::kBegin);

    FcDimStyleList read;
    FcResBuf group0;
    // The caller reads the group 0 that opens the table, and ReadDxf goes on from there.
    ASSERT_TRUE(filer.ReadGroup(group0));
    ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
    ASSERT_EQ(read.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(read.GetAt(i)->GetHandle(), written.GetAt(i)->GetHandle());
      EXPECT_EQ(read.GetAt(i)->GetName(), written.GetAt(i)->GetName());
      FcDimVars expected = WithoutNames(*written.GetAt(i));
      // A scale of 0 is stored as it is but reads back as 1.0, so the second style differs here by
      // intent.
      if (expected.dimscale == 0.0) expected.dimscale = 1.0;
      EXPECT_TRUE(static_cast<const FcDimVars&>(*read.GetAt(i)) == expected) << i;
    }
    // Names are matched without regard to case, and the pointer returned is that of the stored
    // style itself.
    EXPECT_EQ(read.Find("iso-25"), read.GetAt(0));
  }
}

TEST(DimStyleTest, DxfWritesTheArrowHandlesOfItsArrowMode) {
  FcDimStyleList table;
  table.Add(DistinctStyle(0x40, "A"));
  FcDimStyle& style = *table.GetAt(0);
  // Both kinds of arrow handle are set, so the group left out below is left out because of the
  // mode and not because its handle is 0.
  style.dimblkHandle = 0x50;
  style.dimtxstyHandle = 0;
  FcFiler filer;
  StartMemory(filer, FcFileKind::kAsciiDxf, nullptr);
  style.WriteDxf(filer);
  std::string text = Contents(filer);
  // Searching for the groups as one run also checks their order and that nothing stands between
  // them.
  EXPECT_NE(text.find(Groups({{343, "51"}, {344, "52"}, {341, "53"}, {41, "3.25"}})), std::string::npos);
  EXPECT_EQ(text.find(" 342\r\n"), std::string::npos);
  // A text style handle of 0 is still written, as a group with the value 0.
  EXPECT_NE(text.find(Groups({{340, "0"}})), std::string::npos);

  style.dimsah = 0;
  // The memory is started anew, since a 343 group left from the first write would spoil the search
  // for it below.
  StartMemory(filer, FcFileKind::kAsciiDxf, nullptr);
  style.WriteDxf(filer);
  text = Contents(filer);
  EXPECT_NE(text.find(Groups({{173, "0"}, {342, "50"}, {341, "53"}})), std::string::npos);
  EXPECT_EQ(text.find(" 343\r\n"), std::string::npos);
}

// The head of a DXF style table, and one style record of handle 40 with
// its own groups after the subclass markers.
std::string StyleTableHead() {
  // The 2 in group 70 need not match the records that follow: the tests put one style or none
  // under this head and still read well.
  return Groups({{0, "TABLE"}, {2, "DIMSTYLE"}, {5, "A"}, {100, "AcDbSymbolTable"}, {70, "2"}});
}

// A style gives its handle in group 105, because group 5 can hold an arrow name here.
std::string StyleRecord(const std::vector<std::pair<int, std::string>>& own) {
  std::vector<std::pair<int, std::string>> groups = {
      {0, "DIMSTYLE"}, {105, "40"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbDimStyleTableRecord"}};
  groups.insert(groups.end(), own.begin(), own.end());
  return Groups(groups);
}

TEST(DimStyleTest, DxfTableDropsRecordsAsTheyAreRead) {
  const std::string head = StyleTableHead();
  const std::string end = Groups({{0, "ENDTAB"}});
  // The result is OK in each case, so a record that is dropped does not stop the table: the reader
  // goes on to ENDTAB.
  struct Case {
    const char* label;
    std::string records;
    int result;
    int count;
  } const cases[] = {
      {"fit and colour", StyleRecord({{2, "A"}, {287, "4"}, {176, "300"}}) + end, kFcStatusOk, 1},
      {"dependent dropped", StyleRecord({{2, "X|A"}, {70, "16"}}) + end, kFcStatusOk, 0},
      {"no name passed over", StyleRecord({{41, "2.0"}}) + end, kFcStatusOk, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FcFiler filer;
    StartReading(filer, head + c.records, FcFileKind::kAsciiDxf, nullptr);
    FcResBuf group0;
    ASSERT_TRUE(filer.ReadGroup(group0));
    FcDimStyleList table;
    EXPECT_EQ(table.ReadDxf(filer), c.result);
    ASSERT_EQ(table.GetCount(), c.count);
    if (c.count == 0) continue;
    // The single old fit value 4 in group 287 is split into two variables, dimatfit 3 and dimtmove
    // 1. Colour 300 lies above the highest colour index, 256, and ends as 0.
    EXPECT_EQ(table.GetAt(0)->dimatfit, 3);
    EXPECT_EQ(table.GetAt(0)->dimtmove, 1);
    EXPECT_EQ(table.GetAt(0)->dimclrd, 0);
  }
}

// Older releases name the arrow blocks in groups 5, 6 and 7 where later
// ones point at them: the names are kept for the drawing to bind.
TEST(DimStyleTest, DxfReadsTheArrowNamesOfOlderReleases) {
  const std::string text = StyleTableHead() +
                           StyleRecord({{2, "Old"}, {5, "_Dot"}, {6, "_Open"}, {7, "MyArrow"}, {173, "1"}}) +
                           Groups({{0, "ENDTAB"}});
  FcFiler filer;
  StartReading(filer, text, FcFileKind::kAsciiDxf, nullptr);
  FcResBuf group0;
  ASSERT_TRUE(filer.ReadGroup(group0));
  FcDimStyleList table;
  ASSERT_EQ(table.ReadDxf(filer), kFcStatusOk);
  ASSERT_EQ(table.GetCount(), 1);
  const FcDimStyle& style = *table.GetAt(0);
  // The name in group 5 must not disturb the handle from group 105.
  EXPECT_EQ(style.GetHandle(), 0x40u);
  EXPECT_EQ(style.dimblk.str(), "_Dot");
  EXPECT_EQ(style.dimblk1.str(), "_Open");
  EXPECT_EQ(style.dimblk2.str(), "MyArrow");
  // The names do not yield handles yet, so the handle stays 0 until the drawing looks up the
  // block.
  EXPECT_EQ(style.dimblkHandle, 0u);
}

TEST(DimStyleTest, DwgTableRoundTripsEveryVariable) {
  FcDimStyleList written;
  written.SetHandle(0xA);
  written.Add(DistinctStyle(0x40, "ISO-25"));
  written.Add(DistinctStyle(0x41, "Arch"));
  written.GetAt(1)->dimscale = 0.0;
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, nullptr);
  filer.WriteRawByte(0);  // an object never starts a file
  ASSERT_EQ(written.WriteDwg(filer), kFcStatusOk);

  FcDimStyleList read;
  // The DWG reader finds an object through its handle, so the table must know its own before
  // reading. This is also why the filer needs no rewind here.
  read.SetHandle(0xA);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  ASSERT_EQ(read.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    FcDimVars expected = *written.GetAt(i);
    // The record holds handles and no names, so the arrow names are empty after reading and the
    // text style keeps the name a new style has.
    expected.dimblk = expected.dimblk1 = expected.dimblk2 = expected.dimldrblk = "";
    expected.dimtxsty = "standard";
    if (expected.dimscale == 0.0) expected.dimscale = 1.0;
    EXPECT_EQ(read.GetAt(i)->GetName(), written.GetAt(i)->GetName());
    EXPECT_TRUE(static_cast<const FcDimVars&>(*read.GetAt(i)) == expected) << i;
  }
}

// An R14 style record, framed by hand the way older files frame it: the
// size of the data after the handle and the extended data.
std::string OldStyleRecord(FcHandle handle, std::uint8_t fit, std::uint8_t textStyleCode) {
  // The fields are packed bit by bit with nothing to mark where one ends, so the order and kind of
  // each write is the layout itself. A single bit too many or too few would shift what follows.
  RecordFiler body;
  StartMemory(body, FcFileKind::kDwg, nullptr);
  body.WriteBitShort(FcDimStyle::kDwgType);
  body.WriteHandleRef(0, 0, handle);
  body.WriteBitShort(0);
  body.WriteRawLong(0);
  body.WriteBitLong(0);
  body.WriteText("Old");
  body.WriteBit(1);
  body.WriteBitShort(0);
  body.WriteBit(0);
  for (int i = 0; i < 11; ++i) body.WriteBit(0);
  for (const std::uint8_t value : {2, 0}) body.WriteRawByte(value);
  body.WriteBit(0);
  body.WriteBit(0);
  for (const std::uint8_t value : {std::uint8_t{1}, std::uint8_t{0}, fit}) body.WriteRawByte(value);
  body.WriteBit(0);
  for (const std::uint8_t value : {0, 0, 0, 1}) body.WriteRawByte(value);
  for (const std::int16_t value : {2, 0, 4, 4, 2, 2}) body.WriteBitShort(value);
  // The first real is the scale. It is 0 here, to check that this layout also reads it as 1.0.
  for (int i = 0; i < 17; ++i) body.WriteBitDouble(i == 0 ? 0.0 : 1.0);
  for (const char* text : {"", "", "", "_Open", ""}) body.WriteText(text);
  for (int i = 0; i < 3; ++i) body.WriteBitShort(0);
  body.WriteBit(0);
  body.WriteHandleRef(4, 0, 0xA);
  body.WriteHandleRef(3, 0, 0);
  body.WriteHandleRef(5, 0, 0);
  // The text style reference comes last, and its code is a parameter so that a test can write one
  // the reader must refuse.
  body.WriteHandleRef(textStyleCode, 0, 0x11);
  // The bits need not end on a byte boundary, so the last part byte has to be flushed before the
  // contents are taken.
  body.FlushPendingByte();
  return Contents(body);
}

TEST(DimStyleTest, ReadsReleaseFourteenRecords) {
  struct Case {
    std::uint8_t textStyleCode;
    // Code 5, a hard pointer, is what the reader accepts for the text style. With code 4 the same
    // record must fail as a whole.
    int result;
  } const cases[] = {{5, kFcStatusOk}, {4, kFcStatusReadError}};
  for (const Case& c : cases) {
    RecordFiler filer;
    StartMemory(filer, FcFileKind::kDwg, nullptr);
    // Set before the record is read, as the version decides which layout the reader expects.
    filer.SetVersion(FcFilerDwg::kVersionR14);
    filer.WriteRawByte(0);
    const std::string record = OldStyleRecord(0x40, 4, c.textStyleCode);
    // Taken before the length is written, because the object map points at the length and not at
    // the data after it.
    const std::int64_t start = filer.GetFile()->GetPosition();
    filer.GetObjectMap().Insert(0x40, start);
    filer.WriteModularShort(static_cast<std::uint32_t>(record.size()));
    for (const char byte : record) filer.WriteRawByte(static_cast<std::uint8_t>(byte));
    // The checksum covers the length and the data, from start to the current position, so it can
    // be made just when both are written. The length counts the data alone.
    filer.WriteRawShort(filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, start, filer.GetFile()->GetPosition()));

    FcDimStyle style;
    style.SetHandle(0x40);
    ASSERT_EQ(style.ReadDwg(filer), c.result);
    if (c.result != kFcStatusOk) continue;
    EXPECT_EQ(style.GetName(), "Old");
    // The old fit of 4 gives the same pair as in DXF: dimatfit 3 and dimtmove 1.
    EXPECT_EQ(style.dimatfit, 3);
    EXPECT_EQ(style.dimtmove, 1);
    EXPECT_EQ(style.dimtad, 1);
    EXPECT_EQ(style.dimaltd, 2);
    EXPECT_EQ(style.dimscale, 1.0);
    EXPECT_EQ(style.dimblk1, "_Open");
    EXPECT_EQ(style.dimtxstyHandle, 0x11u);
  }
}

TEST(DimStyleTest, TableKeepsStylesAsItGrowsAndHandsThemOut) {
  FcDimStyleList table;
  for (int i = 0; i < 25; ++i) {
    // The table owns the style and the pointer is a loan. Name and handle are set after the style
    // has joined the table, and the searches below must still find it by them.
    FcDimStyle* style = table.AddNew();
    style->SetName("S" + std::to_string(i));
    style->SetHandle(0x100 + i);
  }
  for (int i = 0; i < 25; ++i) ASSERT_NE(table.Find("s" + std::to_string(i)), nullptr) << i;
  table.SetCurrent(table.Find("S3"));
  // Handle 0x103 belongs to S3, the current style. Ownership passes to the caller, so the table
  // must forget its current style or it would point at one it no longer holds.
  std::unique_ptr<FcDimStyle> taken = table.RemoveByHandle(0x103);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetName(), "S3");
  EXPECT_EQ(table.GetCurrent(), nullptr);
  EXPECT_EQ(table.Find("S3"), nullptr);
  EXPECT_EQ(table.GetCount(), 24);
  table.ClearReferenceMarks();
  EXPECT_TRUE(table.GetAt(0)->IsUnreferenced());

  FcDimStyle named;
  // Names are cut at 511 characters, so one of 600 loses its last 89.
  named.SetName(std::string(600, 'd'));
  EXPECT_EQ(named.GetName().size(), 511u);
}

}  // namespace
