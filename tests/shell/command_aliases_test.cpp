/*
 * Follows text on its way to the command queue. An alias file is loaded into a table, a typed name
 * is looked up there and its expansion goes to the front of the queue, and a macro is cut into
 * pieces that go to the front too. Tables and queues are local to each test; the alias file on
 * disk is removed after it.
 */
#include "shell/command_aliases.h"
#include "tests/support/command_queue_pieces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class AliasFileTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  std::string Write(const std::string& contents) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its path is handed out. Binary mode keeps the line ends as the test spells them.
    std::ofstream(path_, std::ios::binary) << contents;
    return path_.string();
  }

  // The test's name is part of the file name, so two tests of this fixture running side by side do
  // not write the same file.
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("cmdalias_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
};

TEST_F(AliasFileTest, ReadsAliasLinesAndSkipsTheRest) {
  AliasTable table;
  // Blanks at the ends of a line are dropped, but those around the equals sign stay: "ZZ = Zoom"
  // gives "ZZ " and " Zoom". Only the first equals sign cuts, so "Q=a=b" expands to "a=b". A line
  // with no name before the sign is skipped.
  LoadAliasFile(table, Write("; comment\r\n"
                             "  L=Line  \r\n"
                             "\r\n"
                             "   \t \n"
                             "=Zoom\n"
                             "NoEqualsSign\n"
                             "   ; indented comment\n"
                             "ZE=Zoom E\n"
                             "ZZ = Zoom\n"
                             "Q=a=b"));
  std::vector<std::pair<std::string, std::string>> got;
  for (const AliasEntry& entry : table.entries) got.emplace_back(entry.alias, entry.expansion);
  std::vector<std::pair<std::string, std::string>> want = {
      {"L", "Line"}, {"ZE", "Zoom E"}, {"ZZ ", " Zoom"}, {"Q", "a=b"}};
  EXPECT_EQ(got, want);
}

// Some editors put a mark before UTF-8 text; it is no part of a name.
TEST_F(AliasFileTest, TheMarkBeforeUtf8IsNoPartOfTheFirstLine) {
  for (const char* text : {"\xEF\xBB\xBFL=Line\nC=Circle\n", "\xEF\xBB\xBF\r\nL=Line\nC=Circle\n"}) {
    AliasTable table;
    LoadAliasFile(table, Write(text));
    ASSERT_EQ(table.entries.size(), 2u) << text;
    EXPECT_EQ(table.entries[0].alias, "L");
    EXPECT_EQ(table.entries[1].alias, "C");
  }
}

TEST_F(AliasFileTest, MissingFileEmptiesTheTable) {
  AliasTable table;
  // The expansion comes first and the name second. This row shows that a load empties the table
  // even when the file cannot be opened.
  AddAlias(table, "Line", "L");
  LoadAliasFile(table, (std::filesystem::temp_directory_path() / "no_such_dir_xyz" / "CmdAlias.txt").string());
  EXPECT_TRUE(table.entries.empty());
}

TEST_F(AliasFileTest, LongTextsAreCut) {
  AliasTable table;
  // Name and expansion are cut separately, and the row is kept rather than refused.
  LoadAliasFile(table, Write(std::string(600, 'A') + "=" + std::string(700, 'b') + "\n"));
  ASSERT_EQ(table.entries.size(), 1u);
  EXPECT_EQ(table.entries[0].alias.size(), kMaxAliasText);
  EXPECT_EQ(table.entries[0].expansion.size(), kMaxAliasText);
}

struct ExpandCase {
  const char* typed;
  Pieces queueBefore;
  bool multiple;
  Pieces queueAfter;
};

TEST(ExpandAliasTest, RewritesNamesIntoQueuedPieces) {
  AliasTable table;
  AddAlias(table, "Line", "L");
  AddAlias(table, "Zoom E", "ZE");
  AddAlias(table, "Xyz", "Line");
  AddAlias(table, "", "EMPTY");
  AddAlias(table, "Circle", "l");  // a later entry of the same name is never reached
  AddAlias(table, "_Zoom", "Z");
  AddAlias(table, "_Zoom _E", "ZE2");
  // The result is true when the expansion is not exactly one piece: two for "ze", none for
  // "empty". Expansion happens once, so "l" stops at "Line" although "Line" is itself an alias for
  // "Xyz". A typed "_" skips the table and is dropped, which is how "_Line" still reaches the real
  // name.
  const ExpandCase cases[] = {
      {"l", {}, false, {"Line"}},
      {"L", {"next"}, false, {"Line", "next"}},
      {"ze", {"next"}, true, {"Zoom", "E", "next"}},
      {"_L", {}, false, {"L"}},
      {"_Line", {}, false, {"Line"}},
      {"Line", {}, false, {"Xyz"}},
      {"Arc", {}, false, {"Arc"}},
      {"empty", {"next"}, true, {"next"}},
      {"\"a b\"", {}, false, {"a b"}},
      // The name an alias gives with "_" is the command as it stands; the
      // first of several pieces keeps it for its restart.
      {"z", {"next"}, false, {"Zoom", "next"}},
      {"ze2", {}, true, {"_Zoom", "_E"}},
  };
  for (const ExpandCase& c : cases) {
    CommandQueue queue(c.queueBefore.begin(), c.queueBefore.end());
    EXPECT_EQ(ExpandAlias(c.typed, table, queue), c.multiple) << c.typed;
    EXPECT_EQ(QueueContents(queue), c.queueAfter) << c.typed;
  }
}

struct MacroCase {
  const char* macro;
  Pieces queueBefore;
  Pieces queueAfter;
};

TEST(SplitMacroTest, CutsPiecesAndHandlesCancelMarks) {
  // A cancel mark empties what was queued and is stored as "^C" even when typed in lower case;
  // without one the new pieces go ahead of the old. A backslash is special only before a quote,
  // and an empty quoted piece is dropped.
  const MacroCase cases[] = {
      {"^C^C_Line 0,0 10,10", {"old"}, {"^C", "^C", "_Line", "0,0", "10,10"}},
      {"^c_Erase", {"old"}, {"^C", "_Erase"}},
      {"Line 0,0", {"old"}, {"Line", "0,0", "old"}},
      {"  Line    0,0  ", {}, {"Line", "0,0"}},
      {"Text \"a b\" c", {}, {"Text", "a b", "c"}},
      {"say \\\"x\\\"", {}, {"say", "\"x\""}},
      {"a\\b \\", {}, {"a\\b", "\\"}},
      {"\"\" x", {}, {"x"}},
      {"^", {"old"}, {"^", "old"}},
      {"^C", {"old"}, {"^C"}},
      {"", {"old"}, {"old"}},
  };
  for (const MacroCase& c : cases) {
    CommandQueue queue(c.queueBefore.begin(), c.queueBefore.end());
    SplitMacro(c.macro, queue);
    EXPECT_EQ(QueueContents(queue), c.queueAfter) << c.macro;
  }
}

}  // namespace
