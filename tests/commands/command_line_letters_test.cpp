#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/dialogs/question_dlg.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "files/drawing_file.h"
#include "platform/code_page_conversion.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Drawings whose names and texts are in a code page of their own, written
// by an independent library. The command line reads UTF-8: what the
// commands print and prompt with must read in the drawing's letters, while
// a name typed back or a default taken with Enter still finds the bytes
// the drawing keeps. The drawing's file name is UTF-8 already and must
// not be turned a second time.

namespace {

using Lines = std::vector<std::string>;

struct NamedDrawing {
  int page;
  const char* word;  // as the user reads it
};

// The words and file name the library writes each drawing with.
// The Western page lacks two of its word's letters, which it keeps as
// escapes that must read as the letters.
constexpr NamedDrawing kDrawings[] = {{1251, "Стена"}, {932, "表図面"}, {1252, "éΩł"}};
constexpr const char* kFileName = "Чертёж";

// Every character well formed, none of them the replacement mark that
// a stray code-page byte becomes on the screen.
bool ReadsAsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    if (text.substr(i, length) == "\xEF\xBF\xBD") return false;
    i += length;
  }
  return true;
}

bool AnyHolds(const Lines& lines, const std::string& wanted) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
}

// "{}" stands for the drawing's word.
std::string WithWord(std::string_view pattern, std::string_view word) {
  std::string text(pattern);
  for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + word.size()))
    text.replace(at, 2, word);
  return text;
}

// A command with its typed answers, and pieces of what it must print and
// prompt with.
struct CommandRun {
  Lines typed;
  Lines printed;
  Lines prompts;
};

const CommandRun kRuns[] = {
    {{"list", "all", ""},
     {"Layer: L_{}", "Linetype: T_{}", "Style = S_{}", "Text\tX_{}", "Text\tW_{}", "default\tE_{}", "prompt\tQ_{}",
      "tag\tG_{}", "Block name: B_{}", "default text N_{}", "dimension style: M_{}"},
     {}},
    {{"ai_molc", kEsc}, {"Current layer : L_{}"}, {}},
    {{"clayer", ""}, {}, {"New value for CLAYER <\"L_{}\">"}},
    {{"celtype", ""}, {}, {"New value for CELTYPE <\"T_{}\">"}},
    {{"-linetype", "Set", "?", kEsc}, {" T_{}\t\tD_{}"}, {"Input current linetype name[?/BYLayer/BYBlock]<T_{}>"}},
    {{"dtext", "Style", "?", "Z_{}", "", kEsc},
     {"Current text style S_{}, text height", "  Style name : \"S_{}\"", "Can't find the style Z_{}"},
     {"Input style name or ?<S_{}>"}},
    {{"-dimstyle", "?", "Current", "Z_{}", "Current", "", kEsc},
     {"Current Dimension Style : M_{}", "  M_{}", "Dimension style Z_{} not found."},
     {"Dimension style to make current <M_{}>"}},
    {{"-dimstyle", "Modify", "", "dimpost", "", "", kEsc}, {}, {"New value for DIMPOST<<> K_{}>"}},
    {{"dimlinear", "0,0", "3,0", "Text", "Y_{}", "Text", "", "0,5"}, {}, {"Dimension text <Y_{}>"}},
    {{"ucs", "Restore", "?"}, {"U_{}"}, {}},
    {{"setvar", "textstyle"}, {"Value of TEXTSTYLE is S_{}.(Readonly)"}, {}},
    {{"setvar", "dwgname"}, {std::string("Value of DWGNAME is ") + kFileName + "_"}, {}},
    {{"setvar", "?", "", "", "", "", ""},
     {"clayer\tL_{}", "celtype\tT_{}", "textstyle\tS_{}", "dimstyle\tM_{}", std::string("dwgname\t") + kFileName + "_"},
     {}},
};

class CommandLineLettersTest : public CommandScriptTest, public ::testing::WithParamInterface<NamedDrawing> {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    written_ =
        RunCommand("/usr/bin/python3 '" + LibraryScript() + "' named_drawings '" + folder_->path() + "'").status == 0;
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    if (!written_) GTEST_SKIP() << "the DXF library is missing";
    const std::string path = folder_->path() + kFileName + "_" + std::to_string(GetParam().page) + ".dxf";
    const FcOpenResult opened =
        script_.OnWindowThread([&] { return OpenDrawing(script_.Drawing(), path, false, nullptr); });
    ASSERT_EQ(opened, FcOpenResult::kDone) << path;
    ASSERT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().dwgcodepage; }), GetParam().page);
  }

  // The name as shown, as the program stores it when typed, and as the
  // library wrote it, whose escapes have digits in lower case.
  std::string Shown(std::string_view prefix) const { return std::string(prefix) + GetParam().word; }
  std::string Stored(std::string_view prefix) const { return Utf8ToCodePage(Shown(prefix), GetParam().page); }
  std::string Kept(std::string_view prefix) const {
    std::string kept = Stored(prefix);
    for (std::size_t at = kept.find("\\U+"); at != std::string::npos; at = kept.find("\\U+", at + 1))
      for (std::size_t k = at + 3; k < at + 7; ++k) kept[k] = static_cast<char>(std::tolower(kept[k]));
    return kept;
  }

  static std::unique_ptr<TempDir> folder_;
  static bool written_;
};

std::unique_ptr<TempDir> CommandLineLettersTest::folder_;
bool CommandLineLettersTest::written_ = false;

TEST_P(CommandLineLettersTest, PrintedNamesAndTextsAndPromptDefaultsReadInTheDrawingsLetters) {
  const std::string word = GetParam().word;
  for (const CommandRun& run : kRuns) {
    script_.Printed().Clear();
    const std::size_t promptsBefore = script_.Frame().Prompts().size();
    Lines typed;
    for (const std::string& line : run.typed) typed.push_back(WithWord(line, word));
    ASSERT_TRUE(RunScript(script_, typed[0], Lines(typed.begin() + 1, typed.end()))) << typed[0];
    const Lines printed = Printed();
    const Lines allPrompts = script_.Frame().Prompts();
    const Lines prompts(allPrompts.begin() + static_cast<std::ptrdiff_t>(promptsBefore), allPrompts.end());
    for (const std::string& piece : run.printed)
      EXPECT_TRUE(AnyHolds(printed, WithWord(piece, word)))
          << typed[0] << " printed no " << WithWord(piece, word) << " in\n"
          << ::testing::PrintToString(printed);
    for (const std::string& piece : run.prompts)
      EXPECT_TRUE(AnyHolds(prompts, WithWord(piece, word))) << typed[0] << " prompted no " << WithWord(piece, word);
    for (const Lines* lines : {&printed, &prompts})
      for (const std::string& line : *lines) EXPECT_TRUE(ReadsAsUtf8(line)) << typed[0] << ": " << line;
  }
}

// A block typed as it was listed, offered as the default or named by a
// menu finds the drawing's block; an attribute's shown default taken with
// Enter keeps the drawing's bytes, as do the shown defaults of a new
// style's name, of its text suffix and of a dimension's own text.
TEST_P(CommandLineLettersTest, NamesTypedBackAndDefaultsTakenWithEnterFindTheDrawingsBytes) {
  ASSERT_TRUE(script_.Run({"-insert", "?", Shown("B_"), "20,20", "", "", "", ""}));
  const Lines listed = Printed();
  EXPECT_TRUE(AnyHolds(listed, "  " + Shown("B_")));
  EXPECT_TRUE(AnyHolds(script_.Frame().Prompts(), Shown("P_") + "<" + Shown("V_") + ">"));
  ASSERT_TRUE(script_.Run({"-insert", "", "30,30", "", "", "", ""}));
  EXPECT_TRUE(AnyHolds(script_.Frame().Prompts(), "Block name or ? <" + Shown("B_") + ">"));
  // A menu's macro names the block in UTF-8 as the user's typing does.
  script_.RunMacro("-insert", Shown("B_"));
  ASSERT_TRUE(script_.Answer({"40,40", "", "", "", ""}));
  // A drawing file named on the command line is found on the disk, and its
  // attribute definition asks in the drawing's letters.
  const std::string file = std::string(kFileName) + "_" + std::to_string(GetParam().page);
  // The library's drawing holds records the program passes over.
  ScriptedDialogs dialogs;
  dialogs.Answer<CQuestionDlg>([](CQuestionDlg&) { return CQuestionDlg::kYes; });
  ASSERT_TRUE(script_.Run({"-insert", folder_->path() + file + ".dxf", "50,50", "", "", "", ""}));
  EXPECT_TRUE(AnyHolds(script_.Frame().Prompts(), Shown("Q_") + "<" + Shown("E_") + ">"));
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  const std::vector<const FcAttribute*> attributes = EntitiesOf<FcAttribute>();
  const Lines made = script_.OnWindowThread([&] {
    Lines names;
    for (const FcInsert* insert : inserts) names.push_back(insert->GetBlockName());
    for (const FcAttribute* attribute : attributes) names.push_back(attribute->GetText());
    return names;
  });
  const std::string fileBlock = Utf8ToCodePage(file, GetParam().page);
  EXPECT_EQ(made, (Lines{Kept("B_"), Kept("B_"), Kept("B_"), Kept("B_"), fileBlock, Kept("A_"), Kept("V_"), Kept("V_"),
                         Kept("V_"), Kept("E_")}));

  ASSERT_TRUE(RunScript(script_, "-dimstyle", {"New", "", "", "dimpost", "", "", kEsc}));
  EXPECT_TRUE(AnyHolds(script_.Frame().Prompts(), "New dimension style name <Copy " + Shown("M_") + ">"));
  const std::string suffix = script_.OnWindowThread([this] {
    const FcDimStyle* copy = script_.Drawing().GetDimStyleList().Find("Copy " + Stored("M_"));
    return copy != nullptr ? copy->dimpost.str() : std::string("no copy");
  });
  EXPECT_EQ(suffix, Kept("<> K_"));

  ASSERT_TRUE(script_.Run({"dimlinear", "0,0", "3,0", "Text", Shown("Y_"), "Text", "", "0,5"}));
  const std::vector<const FcDimension*> dimensions = EntitiesOf<FcDimension>();
  ASSERT_FALSE(dimensions.empty());
  EXPECT_EQ(script_.OnWindowThread([&] { return dimensions.back()->GetTextOverride(); }), Stored("Y_"));

  ASSERT_TRUE(script_.Run({"clayer", "0"}));
  ASSERT_TRUE(script_.Run({"clayer", Shown("L_")}));
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetCurrentLayer()->GetName(); }), Kept("L_"));
}

INSTANTIATE_TEST_SUITE_P(CodePages, CommandLineLettersTest, ::testing::ValuesIn(kDrawings),
                         [](const ::testing::TestParamInfo<NamedDrawing>& info) {
                           return "Page" + std::to_string(info.param.page);
                         });

}  // namespace
