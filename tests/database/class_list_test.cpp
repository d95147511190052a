/*
 * Checks how a list of custom classes numbers its records and survives being written and read back
 * as DXF and as DWG. The tests fill a list, write it to a filer in memory, read the result into a
 * second list and compare the two as text through Names. The DXF reader expects the filer to stand
 * just past the section's two opening groups, so the tests consume those first. The DWG reader
 * instead finds its section through a locator that the writer fills in, so there a write has to
 * come before the read. Malformed input is judged by the status the reader returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/class_list.h"
#include "database/object_factory.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// Puts each slot down as its stored number and record name, so one comparison covers order,
// numbering and gaps. The number counts from 0, while the DWG type counts from 500. An empty slot
// gives "-", because GetCount includes such slots and GetAt returns null for them.
std::vector<std::string> Names(const FcClassList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) {
    const FcClassRec* record = list.GetAt(i);
    names.push_back(record == nullptr ? "-" : std::to_string(record->classNumber) + " " + record->recordName);
  }
  return names;
}

TEST(ClassListTest, TheNineDefaultClassesTakeTypesFrom500) {
  FcClassList list;
  list.AddMissingDefaults();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"0 ACDBDICTIONARYWDFLT", "1 ACDBPLACEHOLDER", "2 LAYOUT",
                                                   "3 IMAGEDEF", "4 IMAGEDEF_REACTOR", "5 IMAGE",
                                                   "6 RASTERVARIABLES", "7 SORTENTSTABLE", "8 DICTIONARYVAR"}));
  // The type is 500 plus the slot: LAYOUT in slot 2 gives 502, and the lower-case name shows that
  // case does not matter. A name outside the list gives 0, which no custom class can have.
  EXPECT_EQ(GetCustomClassType(list, "layout"), 502);
  EXPECT_EQ(GetCustomClassType(list, "IMAGE"), 505);
  EXPECT_EQ(GetCustomClassType(list, "LINE"), 0);
  EXPECT_EQ(list.GetAt(5)->proxyFlags, 127);
  EXPECT_EQ(list.GetAt(5)->isAnEntity, 1);

  // A read list lacking some defaults gets them appended at new indices.
  FcClassList partial;
  partial.Add("IMAGE", "AcDbRasterImage", "ISM", 127, 0, 1);
  // IMAGE is already there and keeps slot 0, so only the other eight defaults are appended: 1 + 8
  // = 9, with the first of them in slot 1.
  partial.AddMissingDefaults();
  EXPECT_EQ(partial.GetCount(), 9);
  EXPECT_EQ(partial.IndexOf("IMAGE"), 0);
  EXPECT_EQ(partial.IndexOf("ACDBDICTIONARYWDFLT"), 1);
}

TEST(ClassListTest, DxfSectionRoundTripInBothForms) {
  FcClassList empty;
  FcFiler none;
  StartMemory(none, FcFileKind::kAsciiDxf, nullptr);
  // A list without classes writes nothing at all, not even the opening and closing groups of a
  // section.
  empty.WriteDxf(none);
  EXPECT_EQ(Contents(none), "");

  FcClassList list;
  list.AddMissingDefaults();
  FcFiler ascii;
  StartMemory(ascii, FcFileKind::kAsciiDxf, nullptr);
  list.WriteDxf(ascii);
  // The expected text runs on into the 0 group of the second record, which pins 281 as the last
  // group of the first one.
  const std::string head = Groups({{0, "SECTION"}, {2, "CLASSES"}, {0, "CLASS"}, {1, "ACDBDICTIONARYWDFLT"},
                                   {2, "AcDbDictionaryWithDefault"}, {3, "AutoCAD 2000"}, {90, "0"},
                                   {280, "0"}, {281, "0"}, {0, "CLASS"}});
  EXPECT_EQ(Contents(ascii).substr(0, head.size()), head);

  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcFiler filer;
    StartMemory(filer, kind, nullptr);
    list.WriteDxf(filer);
    filer.Seek(0, FcSeekOrigin::kBegin);
    FcResBuf group;
    // These two reads take the groups SECTION and CLASSES, since ReadDxf starts at the 0 group of
    // the first record.
    ASSERT_TRUE(filer.ReadGroup(group));
    ASSERT_TRUE(filer.ReadGroup(group));
    FcClassList read;
    // A record already in the list must be gone after the read: ReadDxf replaces the contents and
    // does not add to them.
    read.Add("STALE", "AcDbStale", "X", 0, 0, 0);
    ASSERT_EQ(read.ReadDxf(filer), 0);
    EXPECT_EQ(Names(read), Names(list));
    // Names shows neither flags nor the entity mark, so both are sampled here.
    EXPECT_EQ(read.GetAt(4)->proxyFlags, 1);
    EXPECT_EQ(read.GetAt(5)->isAnEntity, 1);
  }
}

TEST(ClassListTest, DxfSectionReadRules) {
  using G = std::vector<std::pair<int, std::string>>;
  // The seven groups that make a complete record; the cases below leave one out or repeat one.
  auto record = [](const std::string& name, const std::string& cls) {
    return G{{0, "CLASS"}, {1, name}, {2, cls}, {3, "app"}, {90, "0"}, {280, "0"}, {281, "0"}};
  };
  auto join = [](std::initializer_list<G> parts) {
    G all;
    for (const G& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const G end = {{0, "ENDSEC"}};
  struct Case {
    const char* name;
    G groups;
    int result;
    std::vector<std::string> names;
  };
  // Status 0 means the section was read to its end, even if single records were dropped on the
  // way. Dropped records take no number, so X becomes 1 after LAYOUT but 0 after an incomplete
  // record. Groups out of place, or input ending inside the section, give 2, and input without a
  // single group gives 1.
  const Case cases[] = {
      {"duplicate record name keeps the first",
       join({record("LAYOUT", "AcDbLayout"), record("layout", "AcDbOther"), record("X", "AcDbX"), end}), 0,
       {"0 LAYOUT", "1 X"}},
      {"duplicate class name keeps the first",
       join({record("A", "AcDbSame"), record("B", "acdbsame"), end}), 0, {"0 A"}},
      {"missing group left out",
       join({G{{0, "CLASS"}, {1, "A"}, {2, "B"}, {3, "C"}, {90, "0"}, {280, "0"}}, record("X", "AcDbX"), end}), 0,
       {"0 X"}},
      {"repeated group left out",
       join({G{{0, "CLASS"}, {1, "A"}, {1, "A"}, {2, "B"}, {3, "C"}, {90, "0"}, {280, "0"}, {281, "0"}},
             record("X", "AcDbX"), end}),
       0, {"0 X"}},
      {"group other than 0 where a record starts", join({G{{5, "1"}}, record("A", "B"), end}), 2, {}},
      {"other record name", join({record("A", "B"), G{{0, "TABLE"}}}), 2, {}},
      {"record cut short", record("A", "B"), 2, {}},
      {"empty section", {}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    StartReading(filer, Groups(c.groups), FcFileKind::kAsciiDxf, nullptr);
    FcClassList list;
    EXPECT_EQ(list.ReadDxf(filer), c.result);
    // After a failed read the contents of the list are left open, so only the status counts.
    if (c.result == 0) {
      EXPECT_EQ(Names(list), c.names);
    }
  }
}

// A DWG file numbers its classes and may list one name twice; DXF lists
// them without numbers and its reader keeps the first of a name. Written as
// DXF, such a list leaves out what the reader would drop, so that the list
// read back writes the very same section.
TEST(ClassListTest, DxfSectionListsEachNameOnce) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> classes;  // record name, class name
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {"record name twice", {{"LAYOUT", "AcDbLayout"}, {"X", "AcDbX"}, {"layout", "AcDbLayout"}},
       {"0 LAYOUT", "1 X"}},
      {"class name twice", {{"A", "AcDbSame"}, {"B", "acdbsame"}, {"C", "AcDbC"}}, {"0 A", "1 C"}},
      // B is dropped for A's class name, so C, of B's record name, stays.
      {"dropped name", {{"A", "AcDbP"}, {"B", "AcDbP"}, {"B", "AcDbQ"}}, {"0 A", "1 B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcClassList list;
    for (const auto& names : c.classes) list.Add(names[0], names[1], "app", 0, 0, 0);
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
      FcFiler filer;
      StartMemory(filer, kind, nullptr);
      list.WriteDxf(filer);
      // Kept as the reference before the filer is rewound and read; the second writing is compared
      // with it byte for byte.
      const std::string once = Contents(filer);
      filer.Seek(0, FcSeekOrigin::kBegin);
      FcResBuf group;
      ASSERT_TRUE(filer.ReadGroup(group));
      ASSERT_TRUE(filer.ReadGroup(group));
      FcClassList read;
      ASSERT_EQ(read.ReadDxf(filer), 0);
      EXPECT_EQ(Names(read), c.written);
      FcFiler again;
      StartMemory(again, kind, nullptr);
      read.WriteDxf(again);
      EXPECT_EQ(Contents(again), once);
    }
  }
}

// Carries the locator from Written to Read. Read uses whatever the last Written left there, so
// bytes have to be read before another list is written, unless a test sets the locator itself.
class ClassListDwgTest : public testing::Test {
 protected:
  // The section as the writer puts it, one lead byte in front so that the
  // section does not start the file.
  std::string Written(const FcClassList& list) {
    FcFilerDwg filer;
    StartMemory(filer, FcFileKind::kDwg, nullptr);
    filer.WriteRawByte(0);
    list.WriteDwg(filer, locator);
    return Contents(filer);
  }
  int Read(const std::string& bytes, FcClassList& list) {
    FcFilerDwg filer;
    StartReading(filer, bytes, FcFileKind::kDwg, nullptr);
    return list.ReadDwg(filer, locator);
  }
  DwgSectionLocator locator;
};

TEST_F(ClassListDwgTest, SectionRoundTrip) {
  FcClassList list;
  list.AddMissingDefaults();
  const std::string bytes = Written(list);
  // The lead byte takes offset 0, so the section starts at 1 and is one byte shorter than the
  // whole contents.
  EXPECT_EQ(locator.address, 1);
  EXPECT_EQ(locator.size, static_cast<std::int32_t>(bytes.size()) - 1);
  FcClassList read;
  ASSERT_EQ(Read(bytes, read), 0);
  EXPECT_EQ(Names(read), Names(list));
  for (int i = 0; i < read.GetCount(); ++i) {
    // Slot 5 is IMAGE, the one entity class among the defaults.
    EXPECT_EQ(read.GetAt(i)->isAnEntity, i == 5 ? 1 : 0);
    EXPECT_EQ(read.GetAt(i)->proxyFlags, list.GetAt(i)->proxyFlags);
    EXPECT_EQ(read.GetAt(i)->applicationName, list.GetAt(i)->applicationName);
  }

  std::string damaged = bytes;
  // One flipped bit inside the section is enough for the reader to refuse it with 2.
  damaged[40] ^= 0x01;
  FcClassList refused;
  EXPECT_EQ(Read(damaged, refused), 2);
  // The bytes are intact here but the locator points one byte too far. This has to follow the
  // other reads, as they share the locator.
  locator.address = 2;
  EXPECT_EQ(Read(bytes, refused), 2);
}

// Proxy flags are sixteen bits in DWG; the top bit, which files of later
// releases set, comes back as the flag it is, not as a sign.
TEST_F(ClassListDwgTest, ProxyFlagsKeepTheirTopBit) {
  FcClassList written;
  // The last three values have the top bit set; read as signed sixteen-bit numbers they would come
  // back as -32768, -28673 and -1.
  for (const std::int32_t flags : {0, 1153, 32768, 36863, 65535}) {
    written.Add("C" + std::to_string(flags), "AcDbC" + std::to_string(flags), "app", flags, 0, 0);
  }
  FcClassList read;
  ASSERT_EQ(Read(Written(written), read), 0);
  ASSERT_EQ(read.GetCount(), written.GetCount());
  for (int i = 0; i < read.GetCount(); ++i) EXPECT_EQ(read.GetAt(i)->proxyFlags, written.GetAt(i)->proxyFlags);
}

// Records numbered 500 and 502: slot 1 stays empty and is skipped by
// lookups; numbers below 500 and numbers used twice are refused.
TEST_F(ClassListDwgTest, ClassNumbersDecideTheSlots) {
  struct Case {
    const char* name;
    std::vector<int> numbers;
    int result;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"gap", {500, 502}, 0, {"0 C0", "-", "2 C1"}},
      {"number used twice", {501, 501}, 2, {}},
      {"number below 500", {499}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The writer takes each record's number as it stands, so renumbering
    // the records gives a file with the numbers wanted.
    FcClassList written;
    for (std::size_t i = 0; i < c.numbers.size(); ++i) {
      written.Add("C" + std::to_string(i), "AcDbC" + std::to_string(i), "app", 0, 0, 0);
      // The record holds the number less the first custom type: 502 is stored as 2, and 499 as -1,
      // which is how a number below the range gets into the file.
      const_cast<FcClassRec*>(written.GetAt(static_cast<int>(i)))->classNumber =
          static_cast<std::int16_t>(c.numbers[i] - kFirstCustomDwgType);
    }
    const std::string bytes = Written(written);
    FcClassList read;
    EXPECT_EQ(Read(bytes, read), c.result);
    if (c.result == 0) {
      EXPECT_EQ(Names(read), c.names);
      // Lookup gives the slot, not the position among the records present: C1 is the second record
      // but sits in slot 2.
      EXPECT_EQ(read.IndexOf("C1"), 2);
      FcClassList closed;
      // Copying closes the gap and renumbers, so C1 moves from 2 to 1. Types taken from the list
      // that was read therefore need not hold for the copy.
      closed.CopyFrom(read);
      EXPECT_EQ(Names(closed), (std::vector<std::string>{"0 C0", "1 C1"}));
    }
  }
}

}  // namespace
