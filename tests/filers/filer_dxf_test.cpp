/*
 * Checks how FcFiler writes and reads DXF groups in the ASCII and the binary form, down to exact
 * bytes, refusals, repairs and progress reports. The sections before the disk tests run on memory:
 * Written collects what a filer puts out, AttachBytes gives bytes to a new filer, and ReadGroup
 * fills an FcResBuf that is then compared. Tables of cases feed the parameterised tests. A filer
 * carries state from group to group (position, line count, mark, repairs by record), so each case
 * starts with its own, and inputs about repairs open with a group 0 that names the record. The
 * progress tests go through one process-wide frame link, which their fixture sets and clears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "core/resbuf.h"
#include "filers/dxf_group_codes.h"
#include "filers/filer.h"
#include "platform/frame_link.h"
#include "tests/support/temp_dir.h"

namespace {

// The explicit length keeps the closing NUL, which a constructor taking a plain C string would
// drop. The text is 18 characters, then CR, LF, 0x1A and NUL make 22, the position at which a
// binary file's first group begins.
const std::string kSentinel("AutoCAD Binary DXF\r\n\x1A\0", 22);

// The caller states the kind, and binary input is given without the sentinel: bytes start directly
// with the first group code. The iterator pair copies embedded NULs too, which binary groups are
// full of.
void AttachBytes(FcFiler& filer, const std::string& bytes, FcFileKind kind) {
  filer.AttachFile(std::make_unique<FcFile>(std::vector<char>(bytes.begin(), bytes.end())), kind);
}

// A template, so that it takes both the plain function pointers of the write table and the
// capturing lambdas of the round trips. The result holds groups alone, with no sentinel in front
// of binary ones, so it can go straight back into AttachBytes.
template <typename Write>
std::string Written(FcFileKind kind, Write write) {
  // A filer of its own for each call keeps settings such as SetPrecision from leaking into the
  // next case.
  FcFiler filer;
  filer.AttachFile(std::make_unique<FcFile>(), kind);
  write(filer);
  const std::vector<char> bytes = filer.DetachFile()->TakeBytes();
  return std::string(bytes.begin(), bytes.end());
}

// A binary group code is two bytes, low byte first: 1071 is 0x042F and gives 2F 04. The braces
// build the string from two characters, so Code(0) is two NUL bytes and not an empty string.
std::string Code(int code) { return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)}; }

// Copies the eight bytes as the host holds them, which is the file's low-byte-first order on a
// little-endian machine. NaN and infinity pass through unchanged, so the refusal cases can use it
// as well.
std::string Double(double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

// A node may hold a null text; it compares as an empty one here, because building a std::string
// from null is undefined.
std::string Text(const FcResBuf& node) { return node.text ? node.text : ""; }

// --- Writing: the exact bytes of each group form.

struct WriteCase {
  const char* name;
  FcFileKind kind;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*write)(FcFiler&);
  // A std::string and not a C string, since binary results contain NUL bytes and are compared over
  // their full length.
  std::string expected;
};

// In the ASCII form a code is written after one blank whatever its width (" 5", " 330", " 1004"),
// and both lines end in CR LF. In the binary form the code decides how wide the value is: 70 takes
// two bytes, 90 and 1071 take four, 290 takes one. A binary string turns "^J" into a real line
// feed and ends in NUL, and a comment (999) writes nothing at all.
const WriteCase kWriteCases[] = {
    {"RealZero", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 0.0); }, " 40\r\n0.0\r\n"},
    {"RealNegativeZero", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, -0.0); }, " 40\r\n0.0\r\n"},
    {"RealWhole", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(10, 3.0); }, " 10\r\n3.0\r\n"},
    {"RealTenth", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 0.1); }, " 40\r\n0.1\r\n"},
    {"RealEighth", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, -0.125); }, " 40\r\n-0.125\r\n"},
    // As many digits as read back the same double, and no more.
    {"RealThird", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 1.0 / 3.0); },
     " 40\r\n0.3333333333333333\r\n"},
    {"RealSum", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 12.7 + 6.35); },
     " 40\r\n19.049999999999997\r\n"},
    {"RealLargeWhole", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(10, 123456789012.0); },
     " 10\r\n123456789012.0\r\n"},
    {"RealSmallest", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 0.00001); }, " 40\r\n0.00001\r\n"},
    // Beyond the magnitudes of drawings an exponent keeps the value short
    // instead of writing it as zero or as hundreds of digits.
    {"RealTiny", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 1e-20); }, " 40\r\n1e-20\r\n"},
    {"RealTinyNegative", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(45, -6.123233995736766e-17); },
     " 45\r\n-6.123233995736766e-17\r\n"},
    {"RealLarge", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, 1e17); }, " 40\r\n1e+17\r\n"},
    {"RealHuge", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, -1.5e300); }, " 40\r\n-1.5e+300\r\n"},
    // An angle goes out in degrees that the reader turns back into the very
    // radians, in the fewest digits that do.
    {"AngleWhole", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteAngle(50, 45.0 * kDegToRad); },
     " 50\r\n45.0\r\n"},
    {"AngleTenth", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteAngle(53, 0.1 * kDegToRad); },
     " 53\r\n0.1\r\n"},
    {"AngleZero", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteAngle(50, 0.0); }, " 50\r\n0.0\r\n"},
    {"RealNotFinite", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteReal(40, NAN); }, " 40\r\n0.0\r\n"},
    {"RealPrecision3", FcFileKind::kAsciiDxf,
     [](FcFiler& f) {
       // The precision limits the decimals of reals written after it, so it has to be set first:
       // 2.71828 with 3 comes out as 2.718.
       f.SetPrecision(3);
       f.WriteReal(40, 2.71828);
     },
     " 40\r\n2.718\r\n"},
    {"Integer", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteInt(70, -5); }, " 70\r\n-5\r\n"},
    {"HandleZero", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteHandle(5, 0); }, " 5\r\n0\r\n"},
    {"Handle", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteHandle(330, 0x1F); }, " 330\r\n1F\r\n"},
    {"HandleWide", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteHandle(5, 0xABCDEF0123456789); },
     " 5\r\nABCDEF0123456789\r\n"},
    {"String", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteString(0, "LINE"); }, " 0\r\nLINE\r\n"},
    {"StringEmpty", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteString(1, ""); }, " 1\r\n\r\n"},
    {"StringNull", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteString(1, static_cast<const char*>(nullptr)); },
     " 1\r\n\r\n"},
    {"StringCaretKept", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteString(1, "a^Jb"); }, " 1\r\na^Jb\r\n"},
    {"StringLineBreaks", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteString(1, "a\nb\rc"); }, " 1\r\na^Jb^Mc\r\n"},
    {"BinaryReal", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteReal(40, 2.5); }, Code(40) + Double(2.5)},
    {"BinaryInt16", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteInt(70, -2); }, Code(70) + "\xFE\xFF"},
    {"BinaryInt32", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteInt(90, 0x01020304); },
     Code(90) + "\x04\x03\x02\x01"},
    {"BinaryInt32Extended", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteInt(1071, 7); },
     Code(1071) + std::string("\x07\0\0\0", 4)},
    {"BinaryByte", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteInt(290, 1); }, Code(290) + "\x01"},
    {"BinaryHandle", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteHandle(5, 0x2A); },
     Code(5) + std::string("2A\0", 3)},
    {"BinaryString", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteString(1, "a^Jb"); },
     Code(1) + std::string("a\nb\0", 4)},
    {"BinaryStringEmpty", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteString(1, ""); },
     Code(1) + std::string(1, '\0')},
    {"BinaryComment", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteString(999, "note"); }, ""},
    // A chunk's digits come out in upper case, up to the first that is not
    // one; a binary file gives its length in one byte.
    {"Chunk", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteChunk(1004, "00ab7"); }, " 1004\r\n00AB\r\n"},
    {"ChunkBadDigit", FcFileKind::kAsciiDxf, [](FcFiler& f) { f.WriteChunk(310, "01G2"); }, " 310\r\n01\r\n"},
    {"BinaryChunk", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteChunk(1004, "00ab"); },
     Code(1004) + std::string("\x02\x00\xAB", 3)},
    {"BinaryChunkEmpty", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteChunk(1004, ""); },
     Code(1004) + std::string(1, '\0')},
    {"BinaryChunkLongest", FcFileKind::kBinaryDxf, [](FcFiler& f) { f.WriteChunk(310, std::string(2 * 256, 'F')); },
     Code(310) + "\xFF" + std::string(255, '\xFF')},
};

// Carries no state; it exists to bind the table's element type to the tests, as the other empty
// fixtures below do.
class FilerWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(FilerWrite, WritesTheExactBytes) {
  EXPECT_EQ(Written(GetParam().kind, GetParam().write), GetParam().expected);
}

// The case name becomes part of the test name, so googletest needs it unique in its table and made
// of letters, digits and underscores, with no blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Groups, FilerWrite, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Round trips of every group class in both forms.

enum class Field { kNone, kReal, kInteger, kHandle, kText, kPoint, kChunk };

// The field member decides which of the value members below counts; WriteGroup and the reading
// test ignore the others. A new kind of value needs a branch in both switches.
struct GroupCase {
  int code;
  Field field;
  // For a point this is x alone: y is twice and z three times as much, so 1.5 stands for (1.5,
  // 3.0, 4.5).
  double real;
  std::int32_t integer;
  std::uint64_t handle;
  // Must not be null for text and chunk groups, because the reading side compares it with a
  // std::string. The other groups leave it null.
  const char* text;
};

// Written in this order, then read back in the same order.
const GroupCase kGroups[] = {
    {0, Field::kText, 0, 0, 0, "LINE"},
    {5, Field::kHandle, 0, 0, 0x1F, nullptr},
    {330, Field::kHandle, 0, 0, 0xABCDEF0123456789, nullptr},
    {100, Field::kText, 0, 0, 0, "AcDbEntity"},
    {1, Field::kText, 0, 0, 0, "line one^Jline two"},
    {1, Field::kText, 0, 0, 0, ""},
    {10, Field::kPoint, 1.5, 0, 0, nullptr},
    {40, Field::kReal, -1234.125, 0, 0, nullptr},
    {1041, Field::kReal, 1e10, 0, 0, nullptr},
    {50, Field::kReal, 90.0, 0, 0, nullptr},  // degrees in the file
    {70, Field::kInteger, 0, -3, 0, nullptr},
    {1070, Field::kInteger, 0, 32767, 0, nullptr},
    {90, Field::kInteger, 0, -100000, 0, nullptr},
    {1071, Field::kInteger, 0, 2147483647, 0, nullptr},
    {290, Field::kInteger, 0, 1, 0, nullptr},
    {1013, Field::kPoint, -7.25, 0, 0, nullptr},
    {1004, Field::kChunk, 0, 0, 0, "00FF10"},
    {0, Field::kText, 0, 0, 0, "EOF"},
};

// Turns one table row into writer calls. A point row becomes three groups in the file though the
// reader gives it back as one, which keeps the table and the reads in step.
void WriteGroup(FcFiler& filer, const GroupCase& group) {
  const auto code = static_cast<std::int16_t>(group.code);
  switch (group.field) {
    case Field::kReal:
      // Code 50 goes through here too and not through WriteAngle, so 90.0 is written as plain
      // degrees and the conversion is left to the reader.
      filer.WriteReal(code, group.real);
      break;
    case Field::kPoint:
      filer.WriteReal(code, group.real);
      // The codes of y and z lie 10 and 20 above that of x: 10, 20, 30 for a point, and 1013,
      // 1023, 1033 for extended data. Three different values make a swapped or repeated axis show.
      filer.WriteReal(static_cast<std::int16_t>(code + 10), group.real * 2);
      filer.WriteReal(static_cast<std::int16_t>(code + 20), group.real * 3);
      break;
    case Field::kInteger:
      filer.WriteInt(code, group.integer);
      break;
    case Field::kHandle:
      filer.WriteHandle(code, group.handle);
      break;
    case Field::kChunk:
      filer.WriteChunk(code, group.text);
      break;
    case Field::kText:
    case Field::kNone:
      filer.WriteString(code, group.text);
      break;
  }
}

// The parameter is the file form, so each test of this fixture runs once for ASCII and once for
// binary.
class FilerRoundTrip : public testing::TestWithParam<FcFileKind> {};

TEST_P(FilerRoundTrip, ReadsBackEveryGroupClass) {
  // All groups go into one stream before any is read, so a value that takes a byte or a line too
  // many spoils the groups after it as well.
  const std::string bytes = Written(GetParam(), [](FcFiler& filer) {
    for (const GroupCase& group : kGroups) WriteGroup(filer, group);
  });
  FcFiler filer;
  AttachBytes(filer, bytes, GetParam());
  // One node serves all reads, as in a loading loop. A group need not clear members of another
  // class, so each branch looks at the member its own class fills.
  FcResBuf node;
  for (const GroupCase& group : kGroups) {
    SCOPED_TRACE(group.code);
    ASSERT_TRUE(filer.ReadGroup(node));
    // A point reports the code of its x, 10 or 1013, and takes its y and z along in the same read.
    // The 18 rows therefore need 18 reads although 22 groups were written.
    EXPECT_EQ(node.type, group.code);
    switch (group.field) {
      case Field::kReal:
        // Angles arrive in radians: the 90.0 written under code 50 is compared with 90 *
        // kDegToRad. Other reals are expected as written.
        EXPECT_DOUBLE_EQ(node.realValue, group.code == 50 ? group.real * kDegToRad : group.real);
        break;
      case Field::kPoint:
        EXPECT_EQ(node.x, group.real);
        EXPECT_EQ(node.y, group.real * 2);
        EXPECT_EQ(node.z, group.real * 3);
        break;
      case Field::kInteger:
        EXPECT_EQ(node.intValue, group.integer);
        break;
      case Field::kHandle:
        EXPECT_EQ(node.handle, group.handle);
        break;
      case Field::kText:
      case Field::kChunk:
      case Field::kNone:
        // "line one^Jline two" takes different ways to the same result: the ASCII form stores the
        // caret pair as it is, the binary form stores a line feed that the reader turns back into
        // "^J".
        EXPECT_EQ(Text(node), group.text);
        break;
    }
  }
  // With the last group taken the next read must fail, which shows that nothing was left over in
  // the stream.
  EXPECT_FALSE(filer.ReadGroup(node));
}

// Covers the control character test further down too: googletest joins tests and instantiations
// when it starts, not in the order they stand here.
INSTANTIATE_TEST_SUITE_P(Forms, FilerRoundTrip, testing::Values(FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf),
                         [](const auto& info) { return info.param == FcFileKind::kAsciiDxf ? "Ascii" : "Binary"; });

// Each control character, raw in the text, comes back as itself: a line
// break as "^J", the form a text holds it in, and a carriage return, which
// an ASCII file carries as "^M", as the carriage return. A caret before a
// character the writer never puts after one is text and stays.
TEST_P(FilerRoundTrip, TextsKeepControlCharactersAndCarets) {
  // Each pair holds the text to write and the text expected back.
  std::vector<std::pair<std::string, std::string>> texts;
  // Starts at 1 because NUL ends a string in the binary form and so cannot be part of a text.
  for (char c = 1; c < 32; ++c) {
    // The character stands once inside the text and once at its very end, where trimming or a
    // lookahead past the last byte would go wrong.
    const std::string text = std::string("a") + c + "b" + c;
    // The line feed is the one character that changes: "a\nb\n" is expected as "a^Jb^J", while
    // "a\rb\r" comes back unchanged.
    texts.emplace_back(text, c == '\n' ? "a^Jb^J" : text);
  }
  // "^M" is left out on purpose of the comparison: it is the stored form of a carriage return and
  // would come back as one, not as a caret and a letter. The lower case "^m" and "^j" are plain
  // text and must stay.
  for (const char* caret : {"^J", "^", "a^", "^^", "^ ", "^A", "^m", "^j", "^@", "^_", "\r^J\r", "^^\r"}) {
    texts.emplace_back(caret, caret);
  }
  const std::string bytes = Written(GetParam(), [&](FcFiler& filer) {
    for (const auto& text : texts) filer.WriteString(1, text.first);
  });
  FcFiler filer;
  AttachBytes(filer, bytes, GetParam());
  FcResBuf node;
  for (const auto& [text, expected] : texts) {
    // PrintToString escapes the control characters, so a failure names the text in readable form.
    SCOPED_TRACE(testing::PrintToString(text));
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(Text(node), expected);
  }
  EXPECT_FALSE(filer.ReadGroup(node));
}

// --- Stepping back and marks.

TEST(FilerStepBack, PointWithoutZLeavesTheNextGroupAndStepsBackToItsFirstCode) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    const std::string bytes = Written(kind, [](FcFiler& filer) {
      // There is no group 30, so the reader learns that the point is flat only by looking at the
      // code after 20, which here belongs to the next record and has to be given back.
      filer.WriteReal(10, 1.0);
      filer.WriteReal(20, 2.0);
      filer.WriteString(0, "ENDSEC");
    });
    FcFiler filer;
    AttachBytes(filer, bytes, kind);
    FcResBuf node;
    // A marker value: a point without z must leave the node's z alone, so 42.0 has to survive the
    // read.
    node.z = 42.0;
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(node.type, 10);
    EXPECT_EQ(node.z, 42.0);
    const std::int32_t lines = filer.GetLineCount();

    // Goes back over the whole point to code 10, not just over its last coordinate; otherwise the
    // next read would begin at 20.
    filer.UnreadGroup();
    // Cleared so that the 1.0 checked below can only come from reading the group again.
    node.x = 0.0;
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(node.type, 10);
    EXPECT_EQ(node.x, 1.0);
    // Stepping back takes the line count back too. Were it to keep its value, the second read
    // would count the same lines twice.
    EXPECT_EQ(filer.GetLineCount(), lines);

    // The code looked at while searching for z has not been lost: ENDSEC is still there as a
    // complete group.
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(node.type, 0);
    EXPECT_EQ(Text(node), "ENDSEC");
  }
}

TEST(FilerStepBack, MarkReturnsToTheSamePlaceAndLine) {
  FcFiler filer;
  AttachBytes(filer, " 0\r\nDIMENSION\r\n 8\r\n0\r\n 70\r\n1\r\n 0\r\nEOF\r\n", FcFileKind::kAsciiDxf);
  FcResBuf node;
  ASSERT_TRUE(filer.ReadGroup(node));
  // The mark lies after the first group, so returning to it must lead to group 8 and not to
  // DIMENSION.
  filer.SetMark();
  ASSERT_TRUE(filer.ReadGroup(node));
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.type, 70);
  // Three groups of two lines each make 6 lines; at the mark only the first group had been read,
  // which gives the 2 expected after SeekToMark.
  EXPECT_EQ(filer.GetLineCount(), 6);
  filer.SeekToMark();
  EXPECT_EQ(filer.GetLineCount(), 2);
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.type, 8);
}

TEST(FilerStepBack, SkipToNextEntityStopsBeforeGroupZero) {
  FcFiler filer;
  AttachBytes(filer, " 0\r\nODD\r\n 8\r\n0\r\n 0\r\nLINE\r\n 8\r\n0\r\n", FcFileKind::kAsciiDxf);
  FcResBuf node;
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_FALSE(filer.HasSkippedRecords());
  // Returns 0 when it stands before a group 0. That group is not consumed, so the ReadGroup below
  // still gets LINE, and the record passed over counts as skipped.
  EXPECT_EQ(filer.SkipToNextEntity(), 0);
  EXPECT_TRUE(filer.HasSkippedRecords());
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(Text(node), "LINE");
  // After LINE only its layer group is left, so the search runs into the end of the file and
  // returns 1 instead of 0.
  EXPECT_EQ(filer.SkipToNextEntity(), 1);
}

// The rest of a record is passed over whatever its values hold: a real
// that is no finite number, which ReadGroup refuses, in either form, with
// the line count kept; only a code that cannot be read stops it.
TEST(FilerStepBack, SkipToNextEntityPassesOverValuesNoRecordKeeps) {
  struct Case {
    const char* name;
    FcFileKind kind;
    std::string bytes;
    // What SkipToNextEntity returns: 0 when it stopped before a group 0, and 1 when it gave up.
    int result;
    int line;  // of the group 0 read after it; -1 when none is
  };
  const Case cases[] = {
      {"AsciiNotFinite", FcFileKind::kAsciiDxf,
       " 10\r\nnan\r\n 20\r\n1e999\r\n 40\r\n-inf\r\n 1\r\ntext\r\n 0\r\nLINE\r\n", 0, 8},
      {"AsciiComment", FcFileKind::kAsciiDxf, "999\r\nnote\r\n 40\r\nnan\r\n  0\r\nLINE\r\n", 0, 4},
      {"AsciiCodeUnreadable", FcFileKind::kAsciiDxf, " 40\r\nnan\r\nxx\r\n1\r\n 0\r\nLINE\r\n", 1, -1},
      {"BinaryNotFinite", FcFileKind::kBinaryDxf,
       Code(10) + Double(NAN) + Code(20) + Double(INFINITY) + Code(70) + std::string("\x02\0", 2) + Code(90) +
           std::string(4, '\0') + Code(1) + std::string("ab\0", 3) + Code(310) + std::string("\x02\x01\x02", 3) +
           Code(0) + std::string("LINE\0", 5),
       0, -1},
      {"BinaryCodeOutsideClasses", FcFileKind::kBinaryDxf, Code(240) + Double(1.0) + Code(0) + std::string("LINE\0", 5),
       1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler filer;
    AttachBytes(filer, c.bytes, c.kind);
    ASSERT_EQ(filer.SkipToNextEntity(), c.result);
    // After a failed skip there is no defined place to read from, so these cases end here.
    if (c.result != 0) continue;
    FcResBuf node;
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(node.type, 0);
    EXPECT_EQ(Text(node), "LINE");
    if (c.line >= 0) {
      // Group 0 itself adds its code line and its value line: 8 lines passed over become 10.
      EXPECT_EQ(filer.GetLineCount(), c.line + 2);
    }
  }
}

// --- The line reader.

struct LineCase {
  // The name is for the test's title; text is the raw input and lines what ReadLine must deliver,
  // without the breaks.
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

// CR LF and LF CR are one break each, while the same character twice is two breaks with an empty
// line between. In "a\r\n\r\nbc" the pairs are taken from the left, which gives one empty line and
// not three. A last line without a break still counts, blanks are kept, and empty input has no
// line at all while a lone break has one.
const LineCase kLineCases[] = {
    {"CrLf", "a\r\nbc\r\n", {"a", "bc"}},
    {"LfOnly", "a\nbc\n", {"a", "bc"}},
    {"CrOnly", "a\rbc\r", {"a", "bc"}},
    {"LfCr", "a\n\rbc\n\r", {"a", "bc"}},
    {"TwoLf", "a\n\nbc", {"a", "", "bc"}},
    {"TwoCr", "a\r\rbc", {"a", "", "bc"}},
    {"CrLfCrLf", "a\r\n\r\nbc", {"a", "", "bc"}},
    {"NoFinalBreak", "a\r\n bc ", {"a", " bc "}},
    {"OnlyABreak", "\n", {""}},
    {"Empty", "", {}},
};

class FilerLines : public testing::TestWithParam<LineCase> {};

TEST_P(FilerLines, SplitsAtEveryKindOfBreak) {
  FcFiler filer;
  AttachBytes(filer, GetParam().text, FcFileKind::kAsciiDxf);
  std::vector<std::string> lines;
  std::string line;
  while (filer.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, GetParam().lines);
  // The count is one higher than the lines delivered, because the failing ReadLine that ends the
  // loop counts as well: "a\r\nbc\r\n" gives 2 lines and a count of 3, empty input a count of 1.
  EXPECT_EQ(filer.GetLineCount(), static_cast<std::int32_t>(lines.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Breaks, FilerLines, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Malformed and unusual groups.

struct ReadCase {
  // One input and the verdict on its first ReadGroup call. For refused input the code is 0 and is
  // not compared.
  const char* name;
  FcFileKind kind;
  std::string bytes;
  bool ok;
  int code;  // expected type when ok
};

// The numeric limits sit just past the range: 4294967296 is 2^32 for a 32-bit group, and
// 9223372036854775808 is 2^63, one more than a signed 64-bit value holds. Handles are treated more
// mildly than numbers: text that is no hex, an empty line and an inner blank are all accepted. The
// binary failures are values cut short, such as a chunk that announces 5 bytes and has 2.
const ReadCase kReadCases[] = {
    {"CodeWithBlanks", FcFileKind::kAsciiDxf, "  8 \r\n0\r\n", true, 8},
    {"CodeWithLetter", FcFileKind::kAsciiDxf, " 8x\r\n0\r\n", false, 0},
    {"CodeEmpty", FcFileKind::kAsciiDxf, "\r\n0\r\n", false, 0},
    {"CodeTooLarge", FcFileKind::kAsciiDxf, "70000\r\n0\r\n", false, 0},
    {"ValueMissing", FcFileKind::kAsciiDxf, " 8\r\n", false, 0},
    {"RealLeadingBlanks", FcFileKind::kAsciiDxf, " 40\r\n  2.5\r\n", true, 40},
    {"RealTrailingBlank", FcFileKind::kAsciiDxf, " 40\r\n2.5 \r\n", true, 40},
    {"RealNotFinite", FcFileKind::kAsciiDxf, " 40\r\ninf\r\n", false, 0},
    {"RealNotANumber", FcFileKind::kAsciiDxf, " 40\r\nnan\r\n", false, 0},
    {"RealOverflow", FcFileKind::kAsciiDxf, " 40\r\n1e999\r\n", false, 0},
    {"IntegerTooLarge", FcFileKind::kAsciiDxf, " 90\r\n4294967296\r\n", false, 0},
    {"IntegerPlusSign", FcFileKind::kAsciiDxf, " 70\r\n+4\r\n", true, 70},
    {"HandleWithBlank", FcFileKind::kAsciiDxf, " 330\r\n1 F\r\n", true, 330},
    {"HandleEmpty", FcFileKind::kAsciiDxf, " 330\r\n\r\n", true, 330},
    {"Group5NotHex", FcFileKind::kAsciiDxf, " 5\r\nZZ\r\n", true, 5},
    {"Group39Ascii", FcFileKind::kAsciiDxf, " 39\r\nanything\r\n", true, 39},
    // Neither coordinate has its partner before the record ends: both are
    // passed over.
    {"PointWrongSecondCode", FcFileKind::kAsciiDxf, " 10\r\n1.0\r\n 21\r\n2.0\r\n 0\r\nX\r\n", true, 0},
    {"PointZTrailingBlank", FcFileKind::kAsciiDxf, " 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n3.0 \r\n", true, 10},
    {"PointAtEnd", FcFileKind::kAsciiDxf, " 10\r\n1.0\r\n 20\r\n2.0\r\n", false, 0},
    {"BinaryCodeShort", FcFileKind::kBinaryDxf, "\x08", false, 0},
    {"BinaryStringUnterminated", FcFileKind::kBinaryDxf, Code(1) + "abc", false, 0},
    {"BinaryChunkPastEnd", FcFileKind::kBinaryDxf, Code(310) + "\x05\x01\x02", false, 0},
    {"BinaryRealShort", FcFileKind::kBinaryDxf, Code(40) + "\x01\x02\x03", false, 0},
    {"BinaryRealNotFinite", FcFileKind::kBinaryDxf, Code(40) + Double(INFINITY), false, 0},
    {"BinaryCodeOutsideClasses", FcFileKind::kBinaryDxf, Code(240) + Double(1.0), false, 0},
    {"Integer64TooLarge", FcFileKind::kAsciiDxf, " 160\r\n9223372036854775808\r\n", false, 0},
    {"BinaryGroup39", FcFileKind::kBinaryDxf, Code(39) + Double(4.5), true, 39},
    {"BinaryPointWrongSecondCode", FcFileKind::kBinaryDxf, Code(10) + Double(1) + Code(21) + Double(2), false, 0},
    {"BinaryHandleNotHex", FcFileKind::kBinaryDxf, Code(330) + std::string("G1\0", 3), true, 330},
};

class FilerRead : public testing::TestWithParam<ReadCase> {};

TEST_P(FilerRead, AcceptsOrRefusesTheGroup) {
  FcFiler filer;
  AttachBytes(filer, GetParam().bytes, GetParam().kind);
  FcResBuf node;
  // A single read per case, but it may pass over groups first: with 10 followed by 21 it goes on
  // to the group 0 behind them and reports type 0.
  EXPECT_EQ(filer.ReadGroup(node), GetParam().ok);
  if (GetParam().ok) {
    EXPECT_EQ(node.type, GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, FilerRead, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records of kinds the program passes over hold groups of every value
// type; each must take exactly its own bytes, or every later group is read
// from the wrong place.
TEST(FilerReadValues, BinaryGroupsOfEveryTypeTakeTheirOwnBytes) {
  // Lays out a value low byte first in the given width. 0xFFFE in two bytes becomes FE FF, which
  // the reader must see as -2.
  auto integer = [](std::uint64_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  };
  // A NUL added as a C string literal would add nothing, so it is kept as a one-character string.
  const std::string nul(1, '\0');
  // The value is the raw bytes that follow the code. The read member is the printed form of the
  // result and begins with its class, so a code put in the wrong class fails even if the number
  // happens to agree.
  struct Case {
    int code;
    std::string value;
    std::string read;
  } cases[] = {
      // A y or z alone is a coordinate without its point, passed over as
      // in ASCII: the reals are taken from codes that name no coordinate.
      {40, Double(2.5), "real 2.5"},
      {160, integer(0xFFFFFF0000000001ull, 8), "int64 ffffff0000000001"},
      {170, integer(0xFFFE, 2), "int -2"},
      {290, integer(1, 1), "int 1"},
      {310, "\x02\xAB\x01", "text AB01"},
      {320, "1F" + nul, "handle 1f"},
      {390, "2A" + nul, "handle 2a"},
      {420, integer(0x123456, 4), "int 1193046"},
      {430, "colour" + nul, "text colour"},
      {450, integer(0xFFFFFFFF, 4), "int -1"},
      {460, Double(4.5), "real 4.5"},
      {470, "four" + nul, "text four"},
      {480, "3" + nul, "handle 3"},
      {1004, "\x01\xCD", "text CD"},
      {1041, Double(7.0), "real 7"},
      {1060, integer(9, 2), "int 9"},
      {1071, integer(70000, 4), "int 70000"},
  };
  // All groups share one stream without separators. A value read one byte too short or too long
  // moves the start of each later code, so the error shows in the next case at the latest.
  std::string bytes;
  for (const Case& c : cases) bytes += Code(c.code) + c.value;
  // Closes the stream with a known group, so that the width of the last case is checked too.
  bytes += Code(0) + "END" + nul;
  FcFiler filer;
  AttachBytes(filer, bytes, FcFileKind::kBinaryDxf);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new node for each group, so that no value can be left over from the one before.
    FcResBuf node;
    ASSERT_TRUE(filer.ReadGroup(node));
    ASSERT_EQ(node.type, c.code);
    std::ostringstream read;
    switch (ClassifyGroupCode(c.code)) {
      case DxfGroupClass::kReal:
        read << "real " << node.realValue;
        break;
      case DxfGroupClass::kInt64:
        // A 64-bit integer is delivered in the handle member, since intValue has only 32 bits.
        read << "int64 " << std::hex << node.handle;
        break;
      case DxfGroupClass::kHandle:
        read << "handle " << std::hex << node.handle;
        break;
      case DxfGroupClass::kString:
      case DxfGroupClass::kChunk:
        read << "text " << Text(node);
        break;
      default:
        // The 8, 16 and 32-bit integers all arrive in intValue, widened to 32 bits with their sign
        // where they have one.
        read << "int " << node.intValue;
        break;
    }
    EXPECT_EQ(read.str(), c.read);
  }
  FcResBuf last;
  ASSERT_TRUE(filer.ReadGroup(last));
  EXPECT_EQ(last.type, 0);
  EXPECT_EQ(Text(last), "END");
}

// Some writers put the name of the record a handle group points at, or
// nothing, where its handle belongs (a dimension style's text style in
// 340): the group points at nothing, keeps the name for the reader that
// knows the record's kind, and counts as a repair of its record. The
// name is gone with the next group.
TEST(FilerReadValues, HandleGroupsHoldingNamesReadAsNoHandleWithTheName) {
  struct Case {
    const char* name;
    FcFileKind kind;
    std::string bytes;
    std::uint64_t handle;
    const char* text;
    // How many repairs are expected under DIMSTYLE; 0 means that no entry may exist at all.
    int repaired;
  };
  // An empty value counts as a repair just as a name does. Blanks around a handle do not make it a
  // name: " 1F " reads as 0x1F with nothing repaired.
  const Case cases[] = {
      {"a name", FcFileKind::kAsciiDxf, " 340\r\nStandard\r\n", 0, "Standard", 1},
      {"nothing", FcFileKind::kAsciiDxf, " 341\r\n\r\n", 0, "", 1},
      {"a handle padded with blanks", FcFileKind::kAsciiDxf, " 340\r\n 1F \r\n", 0x1F, "", 0},
      {"a binary name", FcFileKind::kBinaryDxf, Code(340) + std::string("Standard\0", 9), 0, "Standard", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool binary = c.kind == FcFileKind::kBinaryDxf;
    // Repairs are counted under the record they occur in, so a group 0 has to name it before the
    // handle group comes.
    const std::string record = binary ? Code(0) + std::string("DIMSTYLE\0", 9) : " 0\r\nDIMSTYLE\r\n";
    // An ordinary group after the handle, there to show that the stored name does not outlive its
    // own group.
    const std::string next = binary ? Code(70) + std::string("\1\0", 2) : " 70\r\n1\r\n";
    FcFiler filer;
    AttachBytes(filer, record + c.bytes + next, c.kind);
    FcResBuf node;
    ASSERT_TRUE(filer.ReadGroup(node));
    // A leftover value: the 0 expected for a name has to be written by the reader and must not be
    // a node that was merely left untouched.
    node.handle = 77;
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(node.handle, c.handle);
    EXPECT_EQ(filer.HandleGroupName(), c.text);
    // Without a repair the list must be empty, not hold DIMSTYLE with a count of 0.
    const FcSkippedRecords repaired =
        c.repaired == 0 ? FcSkippedRecords() : FcSkippedRecords({{"DIMSTYLE", c.repaired}});
    EXPECT_EQ(filer.GetRepairedByKind(), repaired);
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(filer.HandleGroupName(), "");
  }
}

// A handle at or past the largest a file may bring would leave the seed
// no room: it reads as no handle, counted as a repair of its record, so
// that the record takes a new one. Digits past 64 bits stay there rather
// than wrap round to a small handle another record may have.
TEST(FilerReadValues, HandlesPastTheFileRangeReadAsNoHandle) {
  // The first two rows sit on either side of the limit: FFFFFFFEFFFFFFFF is kept, and one more,
  // FFFFFFFF00000000, reads as 0. The 17-digit value would wrap to 0x30 if its top digit were
  // lost, while leading zeros add nothing and leave a valid 0x30. The last row shows that a
  // pointer to another record follows the same rule as a record's own handle.
  const struct {
    const char* group;
    std::uint64_t handle;
    int repaired;
  } cases[] = {
      {" 5\r\nFFFFFFFEFFFFFFFF\r\n", 0xFFFFFFFEFFFFFFFFULL, 0},
      {" 5\r\nFFFFFFFF00000000\r\n", 0, 1},
      {" 5\r\nFFFFFFFFFFFFFFFF\r\n", 0, 1},
      {" 5\r\n10000000000000030\r\n", 0, 1},
      {" 5\r\n0000000000000000030\r\n", 0x30, 0},
      {" 330\r\nFFFFFFFFFFFFFFFF\r\n", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    FcFiler filer;
    // The leading group 0 gives the repair a record to be counted under, here LINE.
    AttachBytes(filer, std::string(" 0\r\nLINE\r\n") + c.group, FcFileKind::kAsciiDxf);
    FcResBuf node;
    ASSERT_TRUE(filer.ReadGroup(node));
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(node.handle, c.handle);
    const FcSkippedRecords repaired = c.repaired == 0 ? FcSkippedRecords() : FcSkippedRecords({{"LINE", c.repaired}});
    EXPECT_EQ(filer.GetRepairedByKind(), repaired);
  }
}

// An elevation or a thickness (38, 39) is a real as in binary files, one
// that cannot be read reads as 0 without stopping the record.
TEST(FilerReadValues, KeepTheRulesOfEachClass) {
  FcFiler filer;
  AttachBytes(filer,
              " 5\r\nZZ\r\n 39\r\n7\r\n 38\r\nhigh\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n3.0 \r\n 1\r\n  lead\r\n"
              " 310\r\nAB01\r\n",
              FcFileKind::kAsciiDxf);
  FcResBuf node;
  // Both members start with values that appear nowhere in the input, so untouched and overwritten
  // can be told apart.
  node.handle = 77;
  node.realValue = 9.0;
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(Text(node), "ZZ");
  // Group 5 with text that is no hex keeps the text and leaves the handle alone, unlike the
  // pointer groups above, which set it to 0.
  EXPECT_EQ(node.handle, 77u);
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.realValue, 7.0);
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.type, 38);
  // The unreadable "high" has to replace the 7.0 that the group before left in the same node.
  EXPECT_EQ(node.realValue, 0.0);
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.z, 3.0);
  ASSERT_TRUE(filer.ReadGroup(node));
  // Leading blanks belong to a text, whereas around numbers and codes they are ignored.
  EXPECT_EQ(Text(node), "  lead");
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(Text(node), "AB01");
}

TEST(FilerReadValues, IntegerGroupTakesAWholeReal) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // A real is taken where it has no fraction and fits 32 bits, so "1e2" gives 100. The range is
  // uneven: -2147483648.0 is the smallest value and passes, while 2147483648.0 is one past the
  // largest and is refused.
  const Case cases[] = {
      {"1.0", true, 1},           {" -2.0", true, -2},    {"1e2", true, 100},
      {"-2147483648.0", true, std::numeric_limits<std::int32_t>::min()},
      {"1.5", false, 0},          {"abc", false, 0},      {"1.0x", false, 0},
      {"2147483648.0", false, 0}, {"1e10", false, 0},     {"inf", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FcFiler filer;
    AttachBytes(filer, std::string(" 71\r\n") + c.text + "\r\n", FcFileKind::kAsciiDxf);
    FcResBuf node;
    // ASSERT, so that a wrongly refused group is not followed by a comparison of a value that was
    // never read.
    ASSERT_EQ(filer.ReadGroup(node), c.ok);
    if (c.ok) {
      EXPECT_EQ(node.intValue, c.value);
    }
  }
}

TEST(FilerReadValues, BinaryChunkAngleAndStringBreaks) {
  FcFiler filer;
  // The strings are given with their lengths because they contain the closing NUL. The chunk
  // begins with its length byte, 3, followed by the bytes 01 AB FF.
  AttachBytes(filer,
              Code(310) + "\x03\x01\xAB\xFF" + Code(50) + Double(90.0) + Code(1) + std::string("a\nb^Mc\0", 7) +
                  Code(1) + std::string("^Mx^\0", 5) + Code(1071) + "\xFF\xFF\xFF\xFF" + Code(290) + "\xFF" + Code(70) +
                  "\xFF\xFF",
              FcFileKind::kBinaryDxf);
  FcResBuf node;
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(Text(node), "01ABFF");
  ASSERT_TRUE(filer.ReadGroup(node));
  // The degrees in the file become radians in the binary form as well: 90 gives half of pi.
  EXPECT_DOUBLE_EQ(node.realValue, kPi / 2);
  ASSERT_TRUE(filer.ReadGroup(node));
  // A raw line feed becomes "^J", while a stored "^M" becomes a real carriage return, so the two
  // breaks end up in different forms in memory.
  EXPECT_EQ(Text(node), "a^Jb\rc");
  ASSERT_TRUE(filer.ReadGroup(node));
  // The caret at the very end has no character after it to make a pair with, so it stays text.
  EXPECT_EQ(Text(node), "\rx^");
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.intValue, -1);
  ASSERT_TRUE(filer.ReadGroup(node));
  // One-byte integers are unsigned: FF reads as 255, while all ones in the two and four-byte
  // groups read as -1.
  EXPECT_EQ(node.intValue, 255);
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.intValue, -1);
}

// --- Text groups longer than the file form allows.

// Shows how much the filer keeps of the last text it read beside the node.
class ScratchProbeFiler : public FcFiler {
 public:
  // The capacity and not the size, since a buffer that once grew to megabytes keeps that memory
  // even after it is cut short.
  std::size_t ScratchBytes() const { return textBuffer_.capacity(); }
};

// One overlong text for a given group code and how much of it must remain.
struct LongTextCase {
  const char* name;
  FcFileKind kind;
  int code;
  char fill;  // '\n' for a binary text of line breaks, read as "^J"
  // Counted in the text as the node holds it, so a line break counts as the two bytes of "^J".
  std::size_t kept;
};

// The limit goes with the group code: names (2 and 8), the primary text (1) and the other strings
// have limits of their own, equal in both forms. Chunks and the text of handle groups follow the
// general string limit.
const LongTextCase kLongTextCases[] = {
    {"AsciiName", FcFileKind::kAsciiDxf, 2, 'n', kDxfMaxNameBytes},
    {"AsciiString", FcFileKind::kAsciiDxf, 3, 's', kDxfMaxStringBytes},
    {"AsciiPrimaryText", FcFileKind::kAsciiDxf, 1, 't', kDxfMaxPrimaryTextBytes},
    {"AsciiHandleText", FcFileKind::kAsciiDxf, 5, 'A', kDxfMaxStringBytes},
    {"AsciiChunk", FcFileKind::kAsciiDxf, 310, 'F', kDxfMaxStringBytes},
    {"BinaryLayerName", FcFileKind::kBinaryDxf, 8, 'n', kDxfMaxNameBytes},
    {"BinaryString", FcFileKind::kBinaryDxf, 1000, 's', kDxfMaxStringBytes},
    {"BinaryPrimaryText", FcFileKind::kBinaryDxf, 1, 't', kDxfMaxPrimaryTextBytes},
    {"BinaryHandleText", FcFileKind::kBinaryDxf, 5, 'A', kDxfMaxStringBytes},
    // An odd limit: the last "^J" that fits ends one byte short of it.
    {"BinaryLineBreaks", FcFileKind::kBinaryDxf, 3, '\n', kDxfMaxStringBytes - 1},
};

class FilerLongText : public testing::TestWithParam<LongTextCase> {};

// A multi-megabyte value keeps its first part, no more than the group
// allows, in the node and in the filer's scratch; the group counts as
// repaired under its record, and the next group is read from its place.
TEST_P(FilerLongText, KeepsTheFirstPartAndNoMore) {
  const LongTextCase& c = GetParam();
  // 4 MiB of one character. The reader has to run through all of it to find the end of the value,
  // but may keep only the front part.
  const std::string value(4 << 20, c.fill);
  const bool ascii = c.kind == FcFileKind::kAsciiDxf;
  // The group 0 in front gives the repair its record, and the 70 behind shows whether the reader
  // resumes exactly after the dropped rest.
  const std::string bytes = ascii ? "  0\r\nTEXT\r\n" + std::to_string(c.code) + "\r\n" + value + "\r\n 70\r\n7\r\n"
                                  : Code(0) + std::string("TEXT\0", 5) + Code(c.code) + value + std::string(1, '\0') +
                                        Code(70) + std::string("\x07\0", 2);
  ScratchProbeFiler filer;
  AttachBytes(filer, bytes, c.kind);
  FcResBuf node;
  ASSERT_TRUE(filer.ReadGroup(node));
  ASSERT_TRUE(filer.ReadGroup(node));
  ASSERT_EQ(node.type, c.code);
  const std::string kept = Text(node);
  EXPECT_EQ(kept.size(), c.kept);
  // For line breaks the expected text is built from whole pairs. A pair is never cut in half, so
  // with an odd limit the text ends one byte early.
  const std::string expected = c.fill == '\n' ? [&] {
    std::string breaks;
    while (breaks.size() < c.kept) breaks += "^J";
    return breaks;
  }()
                                                : std::string(c.kept, c.fill);
  EXPECT_EQ(kept, expected);
  // Leaves room for a buffer that grows in steps beyond what it holds, but ties it to the largest
  // limit and not to the size of the input.
  EXPECT_LE(filer.ScratchBytes(), 2 * kDxfMaxPrimaryTextBytes);
  EXPECT_EQ(filer.GetRepairedByKind(), (FcSkippedRecords{{"TEXT", 1}}));
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(node.type, 70);
  EXPECT_EQ(node.intValue, 7);
}

INSTANTIATE_TEST_SUITE_P(Groups, FilerLongText, testing::ValuesIn(kLongTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts up to the limit are kept whole and are no repair.
TEST(FilerLongText, TextsAtTheLimitAreKeptWhole) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    // Three texts, each exactly as long as its own group code allows; one byte more would be cut
    // and counted as a repair.
    const std::string primary(kDxfMaxPrimaryTextBytes, 'p');
    const std::string name(kDxfMaxNameBytes, 'n');
    const std::string other(kDxfMaxStringBytes, 's');
    const std::string bytes =
        kind == FcFileKind::kAsciiDxf
            ? " 1\r\n" + primary + "\r\n 2\r\n" + name + "\r\n 3\r\n" + other + "\r\n"
            : Code(1) + primary + std::string(1, '\0') + Code(2) + name + std::string(1, '\0') + Code(3) + other +
                  std::string(1, '\0');
    FcFiler filer;
    AttachBytes(filer, bytes, kind);
    FcResBuf node;
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(Text(node), primary);
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(Text(node), name);
    ASSERT_TRUE(filer.ReadGroup(node));
    EXPECT_EQ(Text(node), other);
    EXPECT_TRUE(filer.GetRepairedByKind().empty());
  }
}

// --- Disk files: detection, sentinel, failures.

struct FileKindCase {
  // The first bytes of a file, and the kind and read position expected once it is open.
  const char* name;
  std::string head;
  FcFileKind kind;
  std::int64_t position;
};

// Uses kSentinel, which stands earlier in the same file and is therefore initialised first. The
// wrong-end case is longer than the sentinel and differs from it only in the last of the 22 bytes,
// so a comparison that stops at the 0x1A would take it for binary.
const FileKindCase kKindCases[] = {
    {"Dwg", "AC1015 and more bytes", FcFileKind::kDwg, 0},
    {"Binary", kSentinel + Code(0), FcFileKind::kBinaryDxf, 22},
    {"SentinelWrongEnd", kSentinel.substr(0, 20) + "\x1A\x01" + "xx", FcFileKind::kAsciiDxf, 0},
    {"Short", "AutoCAD Binary", FcFileKind::kAsciiDxf, 0},
    {"Ascii", "  0\r\nSECTION\r\n", FcFileKind::kAsciiDxf, 0},
};

class FilerKind : public testing::TestWithParam<FileKindCase> {};

TEST_P(FilerKind, IsDetectedFromTheFirstBytes) {
  TempDir dir;
  FcFiler filer;
  // The kind passed in is ASCII each time, so the DWG and binary results must come from the bytes
  // themselves.
  ASSERT_TRUE(filer.Open(dir.Write("drawing.dxf", GetParam().head), kFcOpenRead, FcFileKind::kAsciiDxf));
  EXPECT_EQ(filer.GetKind(), GetParam().kind);
  // A binary file is left behind its sentinel, ready for the first group; the other kinds start at
  // 0 because their first bytes are content.
  EXPECT_EQ(filer.GetFile()->GetPosition(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Heads, FilerKind, testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilerDisk, WritesAndReadsBackABinaryFile) {
  TempDir dir;
  const std::string path = dir.path() + "out.dxf";
  {
    FcFiler filer;
    ASSERT_TRUE(filer.Open(path, kFcOpenCreate | kFcOpenWrite, FcFileKind::kBinaryDxf));
    filer.WriteString(0, "EOF");
    // Close reports whether the data reached the disk, so it is called and checked here instead of
    // being left to the destructor.
    EXPECT_TRUE(filer.Close());
  }
  FcFiler filer;
  // Opened under a wrong kind on purpose. That it is recognised as binary also shows that creating
  // the file wrote the sentinel, since the test itself wrote only one group.
  ASSERT_TRUE(filer.Open(path, kFcOpenRead, FcFileKind::kDwg));
  EXPECT_EQ(filer.GetKind(), FcFileKind::kBinaryDxf);
  EXPECT_EQ(filer.GetFileName(), "out.dxf");
  EXPECT_EQ(filer.GetFilePath(), path);
  FcResBuf node;
  ASSERT_TRUE(filer.ReadGroup(node));
  EXPECT_EQ(Text(node), "EOF");
  // The file was opened for reading, so writing throws instead of returning a failure.
  EXPECT_THROW(filer.WriteString(0, "EOF"), FcFileException);
}

TEST(FilerDisk, ReportsFilesThatCannotBeOpenedOrWritten) {
  TempDir dir;
  FcFiler filer;
  EXPECT_FALSE(filer.Open(dir.path() + "missing.dxf", kFcOpenRead, FcFileKind::kAsciiDxf));
  // A failed open leaves the filer without a file, which is also why the WriteInt below throws.
  EXPECT_EQ(filer.GetFile(), nullptr);
  EXPECT_FALSE(filer.Open(dir.path() + "no/such/dir.dxf", kFcOpenCreate | kFcOpenWrite, FcFileKind::kAsciiDxf));
  // The path here is the directory itself, which exists but must be refused as a file.
  EXPECT_FALSE(filer.Open(dir.path(), kFcOpenRead, FcFileKind::kAsciiDxf));
  EXPECT_THROW(filer.WriteInt(70, 1), FcFileException);

  // This device opens normally and then fails each write with "no space left".
  ASSERT_TRUE(filer.Open("/dev/full", kFcOpenCreate | kFcOpenWrite, FcFileKind::kAsciiDxf));
  // So short a text stays in memory and raises nothing here; the failure comes out when Close
  // writes it.
  filer.WriteString(0, "EOF");
  EXPECT_FALSE(filer.Close());
}

// The groups of a minimal drawing, read back by an independent DXF reader.
TEST(FilerDisk, IndependentReaderReadsBothForms) {
  TempDir dir;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    const std::string path = dir.path() + (kind == FcFileKind::kAsciiDxf ? "ascii.dxf" : "binary.dxf");
    FcFiler filer;
    ASSERT_TRUE(filer.Open(path, kFcOpenCreate | kFcOpenWrite, kind));
    filer.WriteString(0, "SECTION");
    filer.WriteString(2, "HEADER");
    filer.WriteString(9, "$ACADVER");
    filer.WriteString(1, "AC1015");
    filer.WriteString(0, "ENDSEC");
    filer.WriteString(0, "SECTION");
    filer.WriteString(2, "ENTITIES");
    filer.WriteString(0, "LINE");
    filer.WriteHandle(5, 0x2A);
    filer.WriteString(8, "Walls");
    filer.WriteInt(62, 3);
    // Start point, then end point, each as x, y, z. The values 1e-20 and 1e17 take the exponent
    // form in ASCII.
    const double coordinates[] = {0.1, -1234.125, 1e-20, 3.0, 1e17, 0.0};
    for (int i = 0; i < 6; ++i) {
      // The index runs through both points: i / 3 picks the point and i % 3 the axis, giving codes
      // 10, 20, 30, 11, 21, 31. For i = 4 that is 10 + 1 + 10 = 21 with the value 1e17, the y of
      // the end point.
      filer.WriteReal(static_cast<std::int16_t>(10 + i / 3 + 10 * (i % 3)), coordinates[i / 3 * 3 + i % 3]);
    }
    filer.WriteString(0, "ENDSEC");
    filer.WriteString(0, "EOF");
    // The file must be closed before another process reads it, since its last bytes may still be
    // in memory.
    ASSERT_TRUE(filer.Close());

    // Prints type, handle, layer, colour and both points of the first entity on one line. Error
    // output is dropped, so what arrives through the pipe is that line or nothing.
    const std::string command =
        "/usr/bin/python3 -c \"import ezdxf, sys; e = ezdxf.readfile(sys.argv[1]).modelspace()[0]; "
        "print(e.dxftype(), e.dxf.handle, e.dxf.layer, e.dxf.color, tuple(e.dxf.start), tuple(e.dxf.end))\" " +
        path + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // A failing exit code together with no output is taken to mean that the reader is not
    // installed. The skip leaves the whole test, so the second form is not tried either.
    if (pclose(pipe) != 0 && output.empty()) GTEST_SKIP() << "python3 with ezdxf is not available";
    // Both forms keep every bit, the tiny and the huge value too.
    EXPECT_EQ(output, "LINE 2A Walls 3 (0.1, -1234.125, 1e-20) (3.0, 1e+17, 0.0)\n");
  }
}

// --- Progress.

class ProgressRecorder : public FrameLink {
 public:
  void CommandHistoryLine(const std::string&) override {}
  void PromptText(const std::string&) override {}
  void ProgressStart(const std::string&) override {}
  // Keeps the percentages in the order of the calls; the other notifications are of no interest
  // here and do nothing.
  void ProgressPosition(int percent, bool) override { percents.push_back(percent); }
  void ProgressEnd() override {}
  std::vector<int> percents;
};

class FilerProgress : public testing::Test {
 protected:
  void SetUp() override { SetFrameLink(&recorder_); }
  // The link is a bare pointer to a member of this fixture, so it must be cleared before the
  // fixture is destroyed, or later tests would report into a dead object.
  void TearDown() override { SetFrameLink(nullptr); }
  ProgressRecorder recorder_;
};

TEST_F(FilerProgress, ReadingReportsEachStepAndTheEnd) {
  // 250 groups of 30 bytes: a step is 100 bytes, so every fourth group
  // (120 bytes on) reports, and the last group reports 100.
  std::string bytes;
  // Each group is 4 bytes of code line, 24 of text and 2 of line break.
  for (int i = 0; i < 250; ++i) bytes += " 1\r\n" + std::string(24, 'x') + "\r\n";
  ASSERT_EQ(bytes.size(), 7500u);
  FcFiler filer;
  AttachBytes(filer, bytes, FcFileKind::kAsciiDxf);
  FcResBuf node;
  for (int i = 0; i < 250; ++i) {
    ASSERT_TRUE(filer.ReadGroup(node));
    filer.UnreadGroup();  // stepping back neither reports nor loses progress
    ASSERT_TRUE(filer.ReadGroup(node));
  }
  EXPECT_FALSE(filer.ReadGroup(node));
  // Every report starts a new step from where it was made: 90 bytes are too few, 120 are enough,
  // then 240 and so on. That makes 62 reports up to byte 7440 and one more at the end.
  ASSERT_EQ(recorder_.percents.size(), 63u);
  EXPECT_EQ(recorder_.percents.front(), 1);  // 120 of 7500 bytes
  EXPECT_EQ(recorder_.percents[61], 99);     // 7440 bytes
  EXPECT_EQ(recorder_.percents.back(), 100);
}

TEST_F(FilerProgress, WritingReportsEachStepAndTheTotal) {
  FcFiler filer;
  filer.SetProgressTotal(150);  // a step of 2 units
  for (int i = 0; i < 150; ++i) filer.StepProgress(1);
  // With a step of 2 units a report comes once more than that has passed, on every third unit: 150
  // / 3 = 50 reports, the first at 3 of 150, which is 2 percent.
  ASSERT_EQ(recorder_.percents.size(), 50u);
  EXPECT_EQ(recorder_.percents.front(), 2);
  EXPECT_EQ(recorder_.percents.back(), 100);
  // Without a total there is nothing to take a percentage of, so the step is passed over and the
  // count stays at 50.
  FcFiler empty;
  empty.StepProgress(1);
  EXPECT_EQ(recorder_.percents.size(), 50u);
}

}  // namespace
