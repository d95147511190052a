#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/code_pages.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "entities/text/attribute.h"
#include "entities/curves/circle.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "files/graph_insert.h"
#include "fonts/truetype_outline.h"
#include "tests/support/annotation_entities.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/python_runs.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Drawings whose text is in a code page of their own: Central European,
// Cyrillic, Western, Greek and the double-byte Japanese page, written by an
// independent library. Saving them as DXF or DWG and reading them back must
// leave every text, name and the code page as the library read them first.

namespace {

// The library's view of the file: code page, names and texts; empty when
// the library is missing. The letters are the same with each escape read
// as the letter it stands for.
std::string LibraryStrings(const std::string& path, const char* what = "strings") {
  const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' " + what + " '" + path + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  return read.output;
}

// The drawing saved in the kind, opened again and saved as ASCII DXF for
// the library to read: the path of that file, named after the name given.
std::string SavedForTheLibrary(FcGraph& graph, const std::string& folder, FcFileKind kind, const std::string& name) {
  const std::string saved = folder + name + (kind == FcFileKind::kDwg ? ".saved.dwg" : ".saved.dxf");
  std::string failure;
  EXPECT_EQ(SaveDrawing(graph, saved, kind, false, false, &failure), FcSaveResult::kDone) << failure;
  FcGraph reopened;
  EXPECT_EQ(OpenDrawing(reopened, saved, false, nullptr, nullptr), FcOpenResult::kDone);
  const std::string ascii = folder + name + ".ascii.dxf";
  EXPECT_EQ(SaveDrawing(reopened, ascii, FcFileKind::kAsciiDxf, false, false, &failure), FcSaveResult::kDone)
      << failure;
  return ascii;
}

std::string SavedAndReadBack(FcGraph& graph, const std::string& folder, FcFileKind kind,
                             const char* what = "strings") {
  return LibraryStrings(SavedForTheLibrary(graph, folder, kind, "read_back"), what);
}

// The library's readings of the files, all in one run of it: each reading
// as LibraryStrings gives it.
std::vector<std::string> LibraryReadings(const std::vector<PythonRun>& runs) {
  std::vector<std::string> readings;
  for (const CommandResult& read : RunPythonEach(runs)) {
    EXPECT_EQ(read.status, 0) << read.output;
    readings.push_back(read.output);
  }
  return readings;
}

std::string KindName(FcFileKind kind) { return std::to_string(static_cast<int>(kind)); }

// Whether the library wrote the drawings of the kind into the folder.
bool LibraryWrote(const char* kind, const TempDir& folder) {
  return RunCommand("/usr/bin/python3 '" + LibraryScript() + "' " + kind + " '" + folder.path() + "'").status == 0;
}

TEST(TextCodePageFilesTest, TextsNamesAndCodePageSurviveEachKindOfSave) {
  const TempDir folder;
  if (!LibraryWrote("code_pages", folder)) GTEST_SKIP() << "the DXF library is missing";
  const struct {
    const char* page;
    int codePage;
  } pages[] = {{"1250", 1250}, {"1251", 1251}, {"1252", 1252}, {"1253", 1253},
               {"932", 932},   {"936", 936},   {"949", 949},   {"950", 950}};
  // The files are all written first and read by the library at once; each
  // reading is compared with its source's under its page and kind.
  std::vector<PythonRun> runs;
  std::vector<ComparedReading> compared;
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    const std::string source = folder.path() + "cp" + page.page + ".dxf";
    const std::size_t expected = runs.size();
    runs.push_back(LibraryRun("strings", source));
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, source, false, nullptr, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(graph.GetSysVars().dwgcodepage, page.codePage);
    for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
      const std::string name = std::string("cp") + page.page + "_kind" + KindName(kind);
      compared.push_back({std::string(page.page) + " kind " + KindName(kind), expected, runs.size()});
      runs.push_back(LibraryRun("strings", SavedForTheLibrary(graph, folder.path(), kind, name)));
    }
  }
  ExpectReadingsAlike(LibraryReadings(runs), compared);
}

// A drawing brought into a drawing of another code page, from each kind of
// file, keeps its letters: its texts and names are turned into the
// receiving drawing's page, a letter that page lacks becoming its escape.
// The block it became, written out on its own, reads as the drawing did.
TEST(TextCodePageFilesTest, ADrawingInsertedIntoAnotherCodePageKeepsItsLetters) {
  const TempDir folder;
  if (RunCommand("/usr/bin/python3 '" + LibraryScript() + "' code_pages '" + folder.path() + "'").status != 0) {
    GTEST_SKIP() << "the DXF library is missing";
  }
  // The blocks are all written first and read by the library at once.
  struct Compared {
    std::string trace;
    std::string page;
    int receiving;
    std::size_t expected;
    std::size_t alone;
  };
  std::vector<PythonRun> runs;
  std::vector<Compared> compared;
  for (const char* page : {"1251", "1252", "932"}) {
    const std::string source = folder.path() + "cp" + page + ".dxf";
    const std::size_t expected = runs.size();
    runs.push_back(LibraryRun("letters", source));
    FcGraph read;
    ASSERT_EQ(OpenDrawing(read, source, false, nullptr, nullptr), FcOpenResult::kDone);
    for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
      const std::string copy = folder.path() + "copy" + (kind == FcFileKind::kDwg ? ".dwg" : ".dxf");
      ASSERT_EQ(SaveDrawing(read, copy, kind, false, false), FcSaveResult::kDone);
      for (int receiving : {1250, 1251, 1252}) {
        const std::string trace = std::string(page) + " kind " + KindName(kind) + " into " + std::to_string(receiving);
        SCOPED_TRACE(trace);
        FcGraph graph;
        ASSERT_TRUE(graph.GetSysVars().SetCodePage(receiving));
        FcBlock* block = nullptr;
        ASSERT_EQ(InsertDrawingFile(graph, copy, block, nullptr), FcOpenResult::kDone);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(graph.GetSysVars().dwgcodepage, receiving);
        std::unique_ptr<FcGraph> alone = CreateFromBlock(graph, *block);
        ASSERT_NE(alone, nullptr);
        const std::string written =
            folder.path() + "alone_" + page + "_" + KindName(kind) + "_" + std::to_string(receiving) + ".dxf";
        ASSERT_EQ(SaveDrawing(*alone, written, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
        compared.push_back({trace, page, receiving, expected, runs.size()});
        runs.push_back(LibraryRun("letters", written));
      }
    }
  }
  const std::vector<std::string> readings = LibraryReadings(runs);
  for (const Compared& c : compared) {
    SCOPED_TRACE(c.trace);
    std::string strings = readings[c.alone];
    const std::string receivingName = "codepage ANSI_" + std::to_string(c.receiving);
    ASSERT_EQ(strings.rfind(receivingName, 0), 0u) << strings;
    strings.replace(0, receivingName.size(), "codepage ANSI_" + c.page);
    EXPECT_EQ(strings, readings[c.expected]);
  }
}

// The radius of the one circle a block holds; 0 for a missing block or
// other contents.
double OnlyCircleRadius(const FcGraph& graph, const std::string& blockName) {
  const FcBlock* block = graph.GetBlockList().FindByName(blockName);
  if (block == nullptr || block->GetEntities().GetCount() != 1) return 0;
  const auto* circle = dynamic_cast<const FcCircle*>(block->GetEntities().GetAt(0));
  return circle != nullptr ? circle->GetRadius() : 0;
}

// In Shift-JIS ア and ヂ share their first byte, and their second bytes
// read as "A" and "a": two layers and two blocks named with them are four
// names, which each kind of save keeps.
// Some writers put UTF-8 under a header naming another page: its letters
// are read as what they spell in UTF-8, and kept in the page named, as
// the same drawing written rightly in that page holds them. The current
// layer, named in the header, is the layer of that name.
TEST(TextCodePageFilesTest, UtfEightUnderAHeaderNamingAnotherPageReadsAsTheLettersItSpells) {
  const TempDir folder;
  if (!LibraryWrote("utf8_drawings", folder)) GTEST_SKIP() << "the DXF library is missing";
  for (const int page : {1252, 1251, 936}) {
    SCOPED_TRACE(page);
    const std::string expected = LibraryStrings(folder.path() + "right_" + std::to_string(page) + ".dxf", "letters");
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, folder.path() + "utf8_" + std::to_string(page) + ".dxf", false, nullptr, nullptr),
              FcOpenResult::kDone);
    EXPECT_EQ(graph.GetSysVars().dwgcodepage, page);
    ASSERT_NE(graph.GetCurrentLayer(), nullptr);
    EXPECT_EQ(graph.GetCurrentLayer()->GetName(), graph.GetSysVars().clayer.str());
    EXPECT_NE(graph.GetCurrentLayer()->GetName(), "0");
    for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
      SCOPED_TRACE(static_cast<int>(kind));
      EXPECT_EQ(SavedAndReadBack(graph, folder.path(), kind, "letters"), expected);
    }
  }
}

// Letters of a page can happen to spell UTF-8: "Ã©" in the Western page,
// "Р¡" in the Cyrillic one, a character of the Chinese page and two
// half-width ones of the Japanese page. A drawing holding only such letters
// reopens from each kind of file with its own letters, not those that
// UTF-8 makes of them; undo steps and the clipboard are ASCII files too.
TEST(TextCodePageFilesTest, LettersOfAPageThatSpellUtfEightReopenAsThemselves) {
  const struct {
    int page;
    const char* letters;
  } cases[] = {{1252, "Caf\xC3\xA9"}, {1251, "\xD0\xA1"}, {936, "\xC3\xA9"}, {932, "\xC3\xA9"}};
  const TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    FcGraph graph;
    ASSERT_TRUE(graph.GetSysVars().SetCodePage(c.page));
    const std::string layerName = std::string("L_") + c.letters;
    ASSERT_NE(graph.FindOrCreateLayer(layerName), nullptr);
    auto* text = new FcText;
    text->SetText(c.letters);
    graph.AddEntity(text, false);
    for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
      SCOPED_TRACE(static_cast<int>(kind));
      const std::string path = folder.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
      ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
      FcGraph reopened;
      ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr, nullptr), FcOpenResult::kDone);
      EXPECT_EQ(reopened.GetSysVars().dwgcodepage, c.page);
      EXPECT_NE(reopened.GetLayerList().FindByName(layerName), nullptr);
      const FcEntitySets& entities = reopened.GetBlockList().FindByName("*Model_Space")->GetEntities();
      ASSERT_EQ(entities.GetCount(), 1);
      const auto* read = dynamic_cast<const FcText*>(entities.GetAt(0));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->GetText(), c.letters);
    }
  }
}

TEST(TextCodePageFilesTest, NamesDifferingInTheCaseOfASecondByteStayApart) {
  const TempDir folder;
  if (!LibraryWrote("trail_byte_names", folder)) GTEST_SKIP() << "the DXF library is missing";
  const std::string source = folder.path() + "trail_bytes.dxf";
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, source, false, nullptr, nullptr), FcOpenResult::kDone);
  ASSERT_EQ(graph.GetSysVars().dwgcodepage, 932);
  EXPECT_EQ(OnlyCircleRadius(graph, "B_\x83\x41"), 1);
  EXPECT_EQ(OnlyCircleRadius(graph, "B_\x83\x61"), 2);
  const FcLayer* first = graph.GetLayerList().FindByName("L_\x83\x41");
  const FcLayer* second = graph.GetLayerList().FindByName("L_\x83\x61");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  const std::string expected = LibraryStrings(source);
  for (FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    EXPECT_EQ(SavedAndReadBack(graph, folder.path(), kind), expected);
  }
}

// A drawing of the Japanese page under its DOS-era name keeps that page,
// and saves it under the name that other programs read.
TEST(TextCodePageFilesTest, AnOlderNameOfTheJapanesePageIsThatPage) {
  const std::string path = CorpusDirectory() + "/dxf/ezdxf__small_r13.dxf";
  FcGraph graph;
  if (OpenDrawing(graph, path, false, nullptr, nullptr) != FcOpenResult::kDone) GTEST_SKIP() << "no corpus";
  EXPECT_EQ(graph.GetSysVars().dwgcodepage, 932);
  const TempDir folder;
  const std::string saved = folder.path() + "saved.dxf";
  ASSERT_EQ(SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_NE(LibraryStrings(saved).find("codepage ANSI_932\n"), std::string::npos);
}

// A TrueType text hands FreeType the letters it shows: the drawing's own
// letters through its code page, and a letter the page lacks, kept as its
// \U+ escape, as that letter, not as the page's byte or double-byte
// character of the same number.
TEST(TextCodePageFilesTest, TrueTypeTextsHandFreeTypeTheirEscapedLetters) {
  const TempDir folder;
  if (!LibraryWrote("truetype_texts", folder)) GTEST_SKIP() << "the DXF library is missing";
  const struct {
    const char* encoding;
    std::u32string letters;
  } drawings[] = {{"cp1251", U"é Жü€中"}, {"cp1252", U"é Ж"}, {"gbk", U"é中한"}};
  for (const auto& drawing : drawings) {
    SCOPED_TRACE(drawing.encoding);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, folder.path() + drawing.encoding + ".dxf", false, nullptr, nullptr),
              FcOpenResult::kDone);
    const int codePage = graph.GetSysVars().dwgcodepage;
    FcText* text = nullptr;
    for (FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities())
      if (auto* found = dynamic_cast<FcText*>(entity)) text = found;
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->GetStyle()->IsTrueType());
    std::vector<std::uint32_t> codes;
    const int count = text->GetStyle()->DecodeText(text->GetText(), codePage, false, codes);
    std::u32string handed;
    for (int i = 0; i < count; ++i)
      handed += TrueTypeCharacter(static_cast<int>(codes[i]), CodePageToCharset(codePage));
    EXPECT_EQ(handed, drawing.letters);
  }
}

// A text longer than its field in a Japanese drawing, from a file of
// another program, is cut before a character that would not fit whole:
// half a character's lead byte would swallow the letter after it wherever
// the text goes next.
TEST(TextCodePageFilesTest, OverlongTextsAreCutBetweenDoubleByteCharacters) {
  FcGraph graph;
  graph.GetSysVars().SetCodePage(932);
  auto* text = new FcText;
  text->SetText("@TEXT@");
  graph.AddEntity(text, false);
  auto* definition = new FcAttributeDef;
  definition->SetTag("@TAG@");
  definition->SetPrompt("@PROMPT@");
  graph.AddEntity(definition, false);
  AddAlignedDimension(graph, {0, 0}, {10, 0}, {0, 5})->SetTextOverride("@OVERRIDE@");
  // Each field keeps this many bytes: one short of it in single bytes, then
  // a double-byte character that ends past it.
  const struct {
    const char* mark;
    std::size_t keeps;
  } fields[] = {{"@TEXT@", 4095}, {"@TAG@", 511}, {"@PROMPT@", 512}, {"@OVERRIDE@", 1023}};
  const auto overlong = [](std::size_t keeps) { return std::string(keeps - 1, 'A') + "\x82\xA0" "BB"; };
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(kind == FcFileKind::kAsciiDxf ? "ASCII" : "binary");
    const std::vector<char> written = DxfBytesOf(graph, kind);
    std::string bytes(written.begin(), written.end());
    for (const auto& field : fields) {
      const std::size_t at = bytes.find(field.mark);
      ASSERT_NE(at, std::string::npos) << field.mark;
      bytes.replace(at, std::string(field.mark).size(), overlong(field.keeps));
    }
    FcGraph read;
    ASSERT_EQ(OpenDrawingFromMemory(read, std::vector<char>(bytes.begin(), bytes.end()), nullptr), FcOpenResult::kDone);
    std::vector<std::string> kept;
    for (FcEntity* entity : read.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
      if (auto* attribute = dynamic_cast<FcAttributeDef*>(entity)) {
        kept.push_back(attribute->GetTag());
        kept.push_back(attribute->GetPrompt());
      } else if (auto* line = dynamic_cast<FcText*>(entity)) {
        kept.push_back(line->GetText());
      } else if (auto* dimension = dynamic_cast<FcDimension*>(entity)) {
        kept.push_back(dimension->GetTextOverride());
      }
    }
    EXPECT_EQ(kept, (std::vector<std::string>{std::string(4094, 'A'), std::string(510, 'A'), std::string(511, 'A'),
                                              std::string(1022, 'A')}));
  }
}

}  // namespace
