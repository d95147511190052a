#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "database/record_name_index.h"

// Names are the same name without regard to case when their ASCII letters
// differ only in case; in a double-byte code page the second byte of a
// character is no letter, even where its value is one.

namespace {

struct NamePair {
  const char* a;
  const char* b;
  int codePage;
  bool same;
};

const NamePair kPairs[] = {
    {"Walls", "WALLS", 1252, true},
    {"Walls", "WALLS", 932, true},
    {"Walls", "Wall", 1252, false},
    // ア and ヂ in Shift-JIS: one lead byte, second bytes "A" and "a".
    {"\x83\x41", "\x83\x61", 932, false},
    // The same lead byte in the Chinese and Korean pages.
    {"\x83\x41", "\x83\x61", 936, false},
    {"\x83\x41", "\x83\x61", 949, false},
    {"\x83\x41", "\x83\x61", 950, false},
    // A single-byte page has no lead bytes: the bytes fold as they always did.
    {"\x83\x41", "\x83\x61", 1252, true},
    {"\x83\x41", "\x83\x61", 1251, true},
    // Letters after a double-byte character and before it fold.
    {"\x83\x61wall", "\x83\x61WALL", 932, true},
    {"b\x83\x61", "B\x83\x61", 932, true},
    // A second byte that could lead a character does not lead one.
    {"\x83\x83w", "\x83\x83W", 932, true},
    {"\x83\x83\x83\x61", "\x83\x83\x83\x41", 932, false},
    // Half-width katakana stand alone in the Japanese page and lead in the
    // Chinese one.
    {"\xB1w", "\xB1W", 932, true},
    {"\xB1w", "\xB1W", 936, false},
    // A name cut after a lead byte keeps the byte.
    {"w\x83", "W\x83", 932, true},
};

TEST(RecordNameIndexTest, NamesFoldOnlyTheLettersOfTheirCodePage) {
  for (const NamePair& pair : kPairs) {
    SCOPED_TRACE(std::string(pair.a) + " / " + pair.b + " in " + std::to_string(pair.codePage));
    EXPECT_EQ(FoldedName(pair.a, pair.codePage) == FoldedName(pair.b, pair.codePage), pair.same);
    const std::vector<std::string_view> names = {pair.a, pair.b};
    RecordNameIndex index;
    index.Build(2, pair.codePage, [&names](int i) { return names[static_cast<std::size_t>(i)]; });
    EXPECT_EQ(index.Find(pair.a), 0);
    EXPECT_EQ(index.Find(pair.b), pair.same ? 0 : 1);
  }
}

// Records appended and renamed into a built index are folded in its code
// page, and an index built for one page is not one for another.
TEST(RecordNameIndexTest, AnIndexKeepsTheCodePageItWasBuiltFor) {
  std::vector<std::string_view> names = {"\x83\x41"};
  RecordNameIndex index;
  index.Build(1, 932, [&names](int i) { return names[static_cast<std::size_t>(i)]; });
  EXPECT_TRUE(index.IsValid(932));
  EXPECT_FALSE(index.IsValid(1252));
  index.Appended(1, "\x83\x62");
  index.Renamed(1, "\x83\x61");
  EXPECT_EQ(index.Find("\x83\x41"), 0);
  EXPECT_EQ(index.Find("\x83\x61"), 1);
  EXPECT_EQ(index.Find("\x83\x62"), -1);
}

}  // namespace

// A record leaving with the last taking its place keeps the index exact,
// as a build after the move finds the names; with two records of one name
// it cannot tell whether the name stays, and drops the index.
TEST(RecordNameIndexTest, ARecordTakenOutLeavesTheIndexAsABuildWouldMakeIt) {
  struct TakeOutCase {
    const char* what;
    std::vector<std::string> names;
    int position;
    bool stays;
  };
  const TakeOutCase cases[] = {
      {"one in the middle", {"A", "B", "C", "D"}, 1, true},
      {"the first", {"A", "B", "C", "D"}, 0, true},
      {"the last", {"A", "B", "C", "D"}, 3, true},
      {"the only one", {"A"}, 0, true},
      {"one of twins", {"A", "b", "B", "C"}, 1, false},
  };
  for (const TakeOutCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names = c.names;
    const auto nameAt = [&names](int i) -> std::string_view { return names[static_cast<std::size_t>(i)]; };
    RecordNameIndex index;
    index.Build(static_cast<int>(names.size()), 1252, nameAt);
    const std::string taken = names[static_cast<std::size_t>(c.position)];
    names[static_cast<std::size_t>(c.position)] = names.back();
    names.pop_back();
    const auto position = static_cast<std::size_t>(c.position);
    index.TookOut(c.position, taken, position < names.size() ? names[position] : "", names.empty() ? "" : names.back());
    EXPECT_EQ(index.IsValid(1252), c.stays);
    if (!c.stays) continue;
    RecordNameIndex built;
    built.Build(static_cast<int>(names.size()), 1252, nameAt);
    for (const std::string& name : c.names) EXPECT_EQ(index.Find(name), built.Find(name)) << name;
    // The record last now is renamed in place, as the last one always is.
    if (names.empty()) continue;
    index.Renamed(static_cast<int>(names.size()) - 1, "Z");
    EXPECT_EQ(index.Find(names.back()), -1);
    EXPECT_EQ(index.Find("Z"), static_cast<int>(names.size()) - 1);
  }
}
