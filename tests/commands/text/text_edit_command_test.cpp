/*
 * Runs the text commands through scripted input and checks what they leave in the drawing: ddedit
 * with its dialogs, scaletext, frametext, and the conversion of line breaks between stored and
 * shown text. A test queues dialog answers, runs a command with its prompt replies, then compares
 * entities, prompts and undo step names. Answers must be queued before the command that opens the
 * dialog. Picks depend on the present size of the text, so a test that changes a height has to
 * move its next pick. Code that touches the drawing directly goes through OnWindowThread.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "commands/dialogs/att_edt_dlg.h"
#include "commands/dialogs/input_text_dlg.h"
#include "commands/dialogs/mtext_dlg.h"
#include "commands/text/text_box.h"
#include "commands/text/text_commands.h"
#include "database/layer.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/text/mtext.h"
#include "entities/polylines/polyline.h"
#include "entities/text/text.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/pickable_script.h"

namespace {

// Texts 10 high in the program's txt font, whose "H" has a stroke up its
// left side: a pick a little right of the insertion point finds it.
class TextEditTest : public PickableScriptTest {
 protected:
  // Holds the queued answers: a lambda gets the dialog as the command filled it, may change its
  // fields, and returns the button that closes it. Tests that use this member compare Unexpected()
  // with 0 at the end.
  ScriptedDialogs dialogs_;

  // OK in the multiline text dialog with the lines as given.
  void AnswerMText(const std::string& lines) {
    // The lines are captured by value because the answer runs later, inside the command, when the
    // caller's string may be gone.
    dialogs_.Answer<CMTextDlg>([lines](CMTextDlg& dialog) {
      dialog.m_strText = lines;
      return CModalDialog::kOk;
    });
  }

  // The replies are the insertion point, a height of 10, a rotation of 0, the text, and an empty
  // line that ends the command. A failed ASSERT here returns from this helper only, so the calling
  // test still goes on.
  void WriteText(const std::string& at, const std::string& text) {
    ASSERT_TRUE(RunScript(script_, "dtext", {at, "10", "0", text, ""}));
  }

  // Gives nullptr both when there is no such entity and when there are several, so a test that
  // expects exactly one can assert on the result. The const_cast lets tests call the non-const
  // methods on what EntitiesOf returns.
  template <typename Entity>
  Entity* Only() {
    const std::vector<const Entity*> found = EntitiesOf<Entity>();
    return found.size() == 1 ? const_cast<Entity*>(found[0]) : nullptr;
  }

  // Whether the prompt was shown, after the first `from` prompts.
  bool Prompted(const std::string& prompt, std::size_t from = 0) {
    // Clamping `from` to the number of prompts keeps the start iterator within the vector. Tests
    // pass the count taken before a command, so that an equal prompt from an earlier run cannot
    // satisfy the check.
    const std::vector<std::string> prompts = script_.Frame().Prompts();
    return std::find(prompts.begin() + static_cast<std::ptrdiff_t>(std::min(from, prompts.size())), prompts.end(),
                     prompt) != prompts.end();
  }

  // The multiline text's box corners as laid out now.
  std::array<FcPoint2d, 4> MTextBox(FcMText* text) {
    // OnWindowThread hands back the lambda's result, so the lambda has finished by then and
    // capturing locals by reference is fine.
    return script_.OnWindowThread([&] {
      std::array<FcPoint2d, 4> box{};
      TextBoxCorners(*text, box);
      return box;
    });
  }

  // The text's box corners as laid out now.
  std::array<FcPoint2d, 4> Box(FcText* text) {
    return script_.OnWindowThread([&] {
      // Layout needs a matrix to write to, but only the box is wanted here. GetBox must come after
      // Layout, or it would not reflect a height or string changed since the last layout.
      FcMatrix2d placement;
      text->Layout(placement, &script_.Drawing());
      return text->GetBox();
    });
  }
};

// Takes one text through cancel, a full change and erasure, checking the undo steps after the
// first two and running undo after the last. The later parts build on the text as the earlier ones
// left it.
TEST_F(TextEditTest, DDEditChangesATextInItsDialogAndEmptyingItErasesIt) {
  WriteText("100,100", "HELLO");
  ScriptedDialogs dialogs;
  // Cancel changes nothing and leaves no step.
  dialogs.Answer<CInputTextDlg>([](CInputTextDlg& dialog) {
    // The field is changed before cancelling, so the test would notice if the command copied it
    // back regardless of the button.
    dialog.m_strText = "GONE";
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  ASSERT_NE(Only<FcText>(), nullptr);
  EXPECT_EQ(Only<FcText>()->GetText(), "HELLO");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"DText"});

  CInputTextDlg shown;
  dialogs.Answer<CInputTextDlg>([&shown](CInputTextDlg& dialog) {
    // The copy is taken before the changes, so it holds what the command put into the dialog and
    // can be checked after the run.
    shown = dialog;
    dialog.m_strText = "HI THERE";
    dialog.m_dHeight = 5.0;
    dialog.m_dObliqueAngle = 15.0;
    dialog.m_nColor = 1;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  EXPECT_EQ(shown.m_strText, "HELLO");
  EXPECT_DOUBLE_EQ(shown.m_dHeight, 10.0);
  EXPECT_DOUBLE_EQ(shown.m_dWidthFactor, 1.0);
  EXPECT_EQ(shown.m_strLayer, "0");
  EXPECT_EQ(shown.m_nColor, 256);
  EXPECT_EQ(shown.m_pStyleList, &script_.Drawing().GetTextStyleList());
  FcText* text = Only<FcText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(shown.m_pTextStyle, text->GetStyle());
  EXPECT_EQ(text->GetText(), "HI THERE");
  EXPECT_DOUBLE_EQ(text->GetHeight(), 5.0);
  // The dialog works in degrees and the entity in radians: 15 degrees is pi / 12.
  EXPECT_NEAR(text->GetObliqueAngle(), kPi / 12.0, 1e-12);
  EXPECT_EQ(text->GetColor(), 1);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"DText", "EditText"}));

  dialogs.Answer<CInputTextDlg>([](CInputTextDlg& dialog) {
    dialog.m_strText.clear();
    return CModalDialog::kOk;
  });
  // The pick moves because the text is now 5 high and slanted by 15 degrees. At 2 above the
  // baseline the stroke of the "H" has leaned right by 2 * tan(15°), about 0.54, which puts it
  // near x = 100.5.
  ASSERT_TRUE(RunScript(script_, "ddedit", {"100.5,102"}));
  EXPECT_TRUE(EntitiesOf<FcText>().empty());
  // One undo takes back the erasure alone, so the text returns as last edited and not as "HELLO".
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_NE(Only<FcText>(), nullptr);
  EXPECT_EQ(Only<FcText>()->GetText(), "HI THERE");
  EXPECT_EQ(dialogs.Unexpected(), 0);
}

// A height of 0 takes the style's fixed height, or TEXTSIZE without one.
// The dialogs show text as UTF-8 while the drawing keeps its code page: a
// Cyrillic drawing's letters come into the dialog readable and go back as
// they were, and a letter the code page lacks is kept as its escape.
TEST_F(TextEditTest, DDEditKeepsTheDrawingsCodePage) {
  WriteText("100,100", "HELLO");
  AnswerMText("HELLO");
  ASSERT_TRUE(RunScript(script_, "mtext", {"100,200", "h", "10", "300,100"}));
  // The bytes are set straight on the entities, past the dialogs and their conversion, so the
  // drawing surely holds code page 1251 text before ddedit reads it.
  script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().dwgcodepage = 1251;
    Only<FcText>()->SetText("\xCF\xF0\xE8");
    Only<FcMText>()->SetContents("\xCF\xF0\xE8\\P\xEC\xE8\xF0");
    return 0;
  });
  std::string shownText;
  dialogs_.Answer<CInputTextDlg>([&shownText](CInputTextDlg& dialog) {
    shownText = dialog.m_strText;
    // Neither added letter exists in code page 1251, so they are stored as \U+00E9 and \U+4E2D,
    // while the three Cyrillic letters go back to one byte each.
    dialog.m_strText += " é中";
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  EXPECT_EQ(shownText, "При");
  EXPECT_EQ(Only<FcText>()->GetText(), "\xCF\xF0\xE8 \\U+00E9\\U+4E2D");

  std::string shownContents;
  dialogs_.Answer<CMTextDlg>([&shownContents](CMTextDlg& dialog) {
    shownContents = dialog.m_strText;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,195"}));
  EXPECT_EQ(shownContents, "При\r\nмир");
  // The dialog was closed with OK and no change, so this checks the whole round trip: bytes to
  // UTF-8 and back, and \P to a line break and back.
  EXPECT_EQ(Only<FcMText>()->GetContents(), "\xCF\xF0\xE8\\P\xEC\xE8\xF0");
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// A letter the drawing's page lacks, kept as its escape, shows in the edit
// dialogs as the letter it stands for, not as the escape's digits, and an
// edit that leaves it keeps the escape.
TEST_F(TextEditTest, EscapedLettersShowAsLettersInTheEditDialogs) {
  WriteText("100,100", "HELLO");
  AnswerMText("HELLO");
  ASSERT_TRUE(RunScript(script_, "mtext", {"100,200", "h", "10", "300,100"}));
  const std::string text = "H \\U+0416\\U+2205 20 \\U+0041";
  const std::string contents = "H \\U+03A9\\P\\U+00B1\\U+2264";
  script_.OnWindowThread([&] {
    Only<FcText>()->SetText(text);
    Only<FcMText>()->SetContents(contents);
    return 0;
  });
  std::string shownText;
  dialogs_.Answer<CInputTextDlg>([&shownText](CInputTextDlg& dialog) {
    shownText = dialog.m_strText;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  // The escape of the plain "A" is shown as it is stored. Turned into a letter, it would come back
  // as a bare "A" and the next check, that the text is unchanged, would fail.
  EXPECT_EQ(shownText, "H Ж∅ 20 \\U+0041");
  EXPECT_EQ(Only<FcText>()->GetText(), text);

  std::string shownContents;
  dialogs_.Answer<CMTextDlg>([&shownContents](CMTextDlg& dialog) {
    shownContents = dialog.m_strText;
    dialog.m_strText += "≥";
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,195"}));
  EXPECT_EQ(shownContents, "H Ω\r\n±≤");
  // The plus-minus sign comes back as the single byte 0xB1, since the drawing's page has it. The
  // omega and the less-or-equal sign return to their escapes, and the sign added in the dialog
  // gets one of its own.
  EXPECT_EQ(Only<FcMText>()->GetContents(), "H \\U+03A9\\P\xB1\\U+2264\\U+2265");
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// In a Japanese drawing the second byte of a letter may be a backslash:
// the letter before a "P" or before a paragraph code reaches the editor
// as that letter, and the text comes back byte for byte.
TEST_F(TextEditTest, DDEditKeepsDoubleByteLettersThatEndInABackslash) {
  AnswerMText("HELLO");
  ASSERT_TRUE(RunScript(script_, "mtext", {"100,200", "h", "10", "300,100"}));
  // The letter is 0x95 0x5C; after the paragraph it stands before an
  // escaped backslash.
  const std::string contents = "HELLO \x95\\Part\\P\x95\\\\\\P";
  // The text was made with plain letters first; the page and the raw bytes are then set together,
  // so the bytes do not pass through a dialog on their way in.
  script_.OnWindowThread([&] {
    script_.Drawing().GetSysVars().dwgcodepage = 932;
    Only<FcMText>()->SetContents(contents);
    return 0;
  });
  std::string shown;
  dialogs_.Answer<CMTextDlg>([&shown](CMTextDlg& dialog) {
    shown = dialog.m_strText;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,195"}));
  // Read byte by byte, 0x5C followed by "P" in the first word would look like a paragraph code.
  // Taken as a pair, 0x95 0x5C is one letter and "Part" stays whole; only the later \P breaks the
  // line. After the second letter the two remaining backslashes are an escaped backslash, so the
  // last "P" is no code either.
  EXPECT_EQ(shown, "HELLO 表Part\r\n表\\\\P");
  EXPECT_EQ(Only<FcMText>()->GetContents(), contents);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// Sets TEXTSIZE to 3 and gives one style a fixed height of 7, so the height that results tells
// which source was used.
TEST_F(TextEditTest, HeightZeroFallsBackOnTheStyleOrTextsize) {
  WriteText("100,100", "HELLO");
  FcTextStyle* fixed = script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().textsize = 3.0;
    FcTextStyle* style = script_.Drawing().FindOrCreateTextStyle("Fixed");
    style->SetFixedHeight(7.0);
    return style;
  });
  ScriptedDialogs dialogs;
  dialogs.Answer<CInputTextDlg>([](CInputTextDlg& dialog) {
    dialog.m_dHeight = 0.0;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  EXPECT_DOUBLE_EQ(Only<FcText>()->GetHeight(), 3.0);
  // The single-line dialog takes its style as a pointer, whereas the multiline dialog further down
  // takes it by name.
  dialogs.Answer<CInputTextDlg>([fixed](CInputTextDlg& dialog) {
    dialog.m_pTextStyle = fixed;
    dialog.m_dHeight = 0.0;
    return CModalDialog::kOk;
  });
  // The text is now 3 high, so the pick drops to 1.5 above the baseline, half its height.
  ASSERT_TRUE(RunScript(script_, "ddedit", {"100.5,101.5"}));
  EXPECT_EQ(Only<FcText>()->GetStyleName(), "Fixed");
  EXPECT_DOUBLE_EQ(Only<FcText>()->GetHeight(), 7.0);

  // A multiline text 0 high would show nothing: made or edited with a
  // height of 0 it takes the same heights.
  dialogs.Answer<CMTextDlg>([](CMTextDlg& dialog) {
    dialog.m_strText = "HELLO";
    dialog.m_dHeight = 0.0;
    return CModalDialog::kOk;
  });
  // No height is given among the replies, so the 0 set in the dialog is what the command has to
  // replace.
  ASSERT_TRUE(RunScript(script_, "mtext", {"100,200", "300,100"}));
  ASSERT_NE(Only<FcMText>(), nullptr);
  EXPECT_DOUBLE_EQ(Only<FcMText>()->GetHeight(), 3.0);
  dialogs.Answer<CMTextDlg>([](CMTextDlg& dialog) {
    dialog.m_strStyle = "Fixed";
    dialog.m_dHeight = 0.0;
    return CModalDialog::kOk;
  });
  // The first line now runs from y = 200 down to 197, so the pick has to lie close under the top.
  ASSERT_TRUE(RunScript(script_, "ddedit", {"100.3,199"}));
  EXPECT_EQ(Only<FcMText>()->GetStyle()->GetName(), "Fixed");
  EXPECT_DOUBLE_EQ(Only<FcMText>()->GetHeight(), 7.0);
}

// Edits one attribute definition repeatedly, with the dialog's own OK check deciding whether the
// values are accepted.
TEST_F(TextEditTest, DDEditAttributeDefinitionDropsVerifyOfAConstant) {
  script_.OnWindowThread([this] {
    auto* definition = new FcAttributeDef;
    definition->SetTag("HTAG");
    definition->SetPrompt("Which?");
    definition->SetText("dflt");
    definition->SetHeight(10.0);
    definition->SetInsertionPoint({100, 100});
    script_.Drawing().AddEntity(definition, true);
    return 0;
  });
  // Queues an answer that fills in the switches and height, then calls the dialog's OnOK. If that
  // refuses, the answer checks the message and cancels, as a user would have to. The capture is by
  // value because the lambda runs after this helper has returned.
  const auto answer = [this](int constant, int verify, int preset, double height) {
    dialogs_.Answer<CAttEdtDlg>([=](CAttEdtDlg& dialog) {
      dialog.m_bConstant = constant;
      dialog.m_bVerify = verify;
      dialog.m_bPreset = preset;
      dialog.m_dHeight = height;
      // Tag and value change only along with Constant. The new tag still begins with "H", as the
      // old one does.
      if (constant != 0) {
        dialog.m_strTag = "HNEW";
        dialog.m_strValue = "value";
      }
      std::string message;
      const bool closes = dialog.OnOK(dialog.m_pStyle, message);
      if (!closes) {
        EXPECT_EQ(message, "The height and width factor must be greater than 0.0!");
      }
      return closes ? CModalDialog::kOk : CModalDialog::kCancel;
    });
  };
  // Constant and Verify are both switched on, yet only the constant flag is expected afterwards: a
  // fixed value leaves nothing to verify.
  answer(1, 1, 0, 10.0);
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  FcAttributeDef* definition = Only<FcAttributeDef>();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->GetFlags(), kAttributeConstant);
  EXPECT_EQ(definition->GetTag(), "HNEW");
  EXPECT_EQ(definition->GetText(), "value");
  EXPECT_EQ(definition->GetPrompt(), "Which?");
  // The definition was added directly and not by a command, so the edit is the only named step.
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"EditText"});

  // Without Constant the switches add up; a height of 0 is the drawing's
  // text size, and a negative one is refused.
  answer(0, 1, 1, 0.0);
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  EXPECT_EQ(definition->GetFlags(), kAttributeVerify | kAttributePreset);
  EXPECT_DOUBLE_EQ(definition->GetHeight(), script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().textsize; }));
  answer(1, 0, 0, -1.0);
  const std::size_t steps = UndoNames().size();
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,105"}));
  EXPECT_EQ(UndoNames().size(), steps);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// The dimension's override uses the same \P codes as multiline text, and the dialog has to show
// and store them the same way.
TEST_F(TextEditTest, DDEditDimensionTextShowsAndStoresLines) {
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"20,20", "220,20", "120,60", ""}));
  FcDimension* dimension = Only<FcDimension>();
  ASSERT_NE(dimension, nullptr);
  script_.OnWindowThread([dimension] {
    dimension->SetTextOverride("ONE\\PTWO");
    return 0;
  });
  CMTextDlg shown;
  dialogs_.Answer<CMTextDlg>([&shown](CMTextDlg& dialog) {
    shown = dialog;
    dialog.m_strText = "first\r\nsecond";
    return CModalDialog::kOk;
  });
  // The dimension line runs at y = 60 from x = 20 to 220, so this pick is on the line near its
  // left end, away from the middle.
  ASSERT_TRUE(RunScript(script_, "ddedit", {"40,60"}));
  EXPECT_EQ(shown.m_strText, "ONE\r\nTWO");
  // The same dialog class serves dimensions and multiline text; this flag is 0 for a dimension and
  // 1 for a multiline text, as DDEditMultilineText checks.
  EXPECT_EQ(shown.m_bProperties, 0);
  EXPECT_EQ(dimension->GetTextOverride(), "first\\Psecond");
  EXPECT_EQ(UndoNames().back(), "EditText");
  ASSERT_TRUE(script_.Run({"undo"}));
  // The dimension is looked up afresh after the undo, so the check does not rely on the earlier
  // pointer still being the one in the drawing.
  EXPECT_EQ(Only<FcDimension>()->GetTextOverride(), "ONE\\PTWO");
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

TEST_F(TextEditTest, DDEditMultilineText) {
  // The layer has to exist before the dialog answer names it.
  script_.OnWindowThread([this] {
    script_.Drawing().FindOrCreateLayer("Walls");
    return 0;
  });
  AnswerMText("HELLO\r\nWORLD");
  ASSERT_TRUE(RunScript(script_, "mtext", {"100,200", "h", "10", "300,100"}));
  FcMText* text = Only<FcMText>();
  ASSERT_NE(text, nullptr);
  // Cancel changes nothing and leaves no step.
  dialogs_.Answer<CMTextDlg>([](CMTextDlg& dialog) {
    dialog.m_strText = "GONE";
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,195"}));
  EXPECT_EQ(text->GetContents(), "HELLO\\PWORLD");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"MText"});

  CMTextDlg shown;
  dialogs_.Answer<CMTextDlg>([&shown](CMTextDlg& dialog) {
    shown = dialog;
    // A bare \n and a \r\n are mixed on purpose: each must become a single \P, giving three lines.
    dialog.m_strText = "H1\nH2\r\nH3";
    // A negative height is stored without its sign, so -4 gives 4. The attribute dialog, by
    // contrast, refuses one.
    dialog.m_dHeight = -4.0;
    dialog.m_strLayer = "Walls";
    dialog.m_nColor = 2;
    // A style the drawing lacks leaves the text its own.
    dialog.m_strStyle = "Gone";
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(RunScript(script_, "ddedit", {"101,195"}));
  EXPECT_EQ(shown.m_strText, "HELLO\r\nWORLD");
  EXPECT_EQ(shown.m_bProperties, 1);
  EXPECT_EQ(shown.m_strStyle, "standard");
  EXPECT_DOUBLE_EQ(shown.m_dHeight, 10.0);
  EXPECT_EQ(shown.m_strLayer, "0");
  EXPECT_EQ(text->GetContents(), "H1\\PH2\\PH3");
  EXPECT_DOUBLE_EQ(text->GetHeight(), 4.0);
  EXPECT_EQ(text->GetLayer()->GetName(), "Walls");
  EXPECT_EQ(text->GetColor(), 2);
  EXPECT_EQ(text->GetStyle()->GetName(), "standard");

  AnswerMText("");
  // The text is 4 high by now and its first line reaches from y = 200 to 196, hence the pick
  // nearer the top.
  ASSERT_TRUE(RunScript(script_, "ddedit", {"100.5,199"}));
  EXPECT_TRUE(EntitiesOf<FcMText>().empty());
  // The cancelled edit adds no step; the change and the erasure add one each.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"MText", "EditText", "EditText"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_NE(Only<FcMText>(), nullptr);
  EXPECT_EQ(Only<FcMText>()->GetContents(), "H1\\PH2\\PH3");
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// Checks the two conversions directly, without a drawing or a dialog.
TEST(TextLineBreaksTest, ShownAndStored) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // These pairs must convert both ways without loss. In the third, the two backslashes are one
  // escaped backslash, so the "P" after them is a plain letter and no line break appears.
  const Case both[] = {
      {"a\\Pb", "a\r\nb"},
      {"\\P", "\r\n"},
      {"a\\\\Pb", "a\\\\Pb"},
      {"plain", "plain"},
  };
  for (const Case& c : both) {
    EXPECT_EQ(ShownLineBreaks(c.stored), c.shown) << c.stored;
    EXPECT_EQ(StoredLineBreaks(c.shown), c.stored) << c.stored;
  }
  // This goes one way only: \n, \r and \r\n each become one \P, and would be shown again as \r\n.
  // Two \r\n in a row give two \P, which keeps the empty line.
  EXPECT_EQ(StoredLineBreaks("a\nb\rc\r\n\r\nd"), "a\\Pb\\Pc\\P\\Pd");
}

TEST_F(TextEditTest, ScaleTextRemembersItsOptionAndHeight) {
  WriteText("100,100", "HELLO");
  FcText* text = Only<FcText>();
  const std::array<FcPoint2d, 4> before = Box(text);
  // Corners 0 and 2 of the box are opposite each other, so their mean is the middle, the point
  // "mc" must hold still.
  const FcPoint2d middle{(before[0].x + before[2].x) / 2.0, (before[0].y + before[2].y) / 2.0};
  // The empty reply ends the selection, "mc" picks the base point and "5" is a new height, so the
  // text shrinks from 10 to 5.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"all", "", "mc", "5"}));
  EXPECT_TRUE(Prompted("[Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <Existing>"));
  EXPECT_TRUE(Prompted("Specify new height or [Match object/Scale factor] <2.0000>"));
  EXPECT_DOUBLE_EQ(text->GetHeight(), 5.0);
  const std::array<FcPoint2d, 4> after = Box(text);
  ExpectPointNear({(after[0].x + after[2].x) / 2.0, (after[0].y + after[2].y) / 2.0}, middle, 1e-9);
  EXPECT_EQ(UndoNames().back(), "ScaleText");

  const std::size_t seen = script_.Frame().Prompts().size();
  // The two last empty replies accept the offered defaults, now MC and 5 from the run before. The
  // text is already 5 high and stays so.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"all", "", "", ""}));
  EXPECT_TRUE(Prompted("[Existing/Left/Center/Middle/Right/TL/TC/TR/ML/MC/MR/BL/BC/BR] <MC>", seen));
  EXPECT_TRUE(Prompted("Specify new height or [Match object/Scale factor] <5.0000>", seen));
  EXPECT_DOUBLE_EQ(text->GetHeight(), 5.0);
}

// Scale factor 2 about the bottom left corner: each text, single-line or
// multiline, twice as high, its corner where it was; a reference of 2 to
// 6 is a factor of 3.
TEST_F(TextEditTest, ScaleTextByFactorAboutACorner) {
  WriteText("100,100", "HELLO");
  WriteText("100,200", "HI");
  const std::vector<const FcText*> texts = EntitiesOf<FcText>();
  ASSERT_EQ(texts.size(), 2u);
  std::vector<std::array<FcPoint2d, 4>> before;
  for (const FcText* text : texts) before.push_back(Box(const_cast<FcText*>(text)));
  AnswerMText("HI");
  // With middle centre justification the insertion point is not the corner being scaled about. The
  // command must move it to keep that corner in place, which a text attached at the corner would
  // not show.
  ASSERT_TRUE(RunScript(script_, "mtext", {"150,280", "h", "10", "j", "mc", "250,250"}));
  FcMText* paragraph = Only<FcMText>();
  const std::array<FcPoint2d, 4> paragraphBefore = MTextBox(paragraph);
  ASSERT_TRUE(RunScript(script_, "scaletext", {"all", "", "bl", "s", "2"}));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_DOUBLE_EQ(texts[i]->GetHeight(), 20.0);
    ExpectPointNear(Box(const_cast<FcText*>(texts[i]))[0], before[i][0], 1e-9);
  }
  EXPECT_DOUBLE_EQ(paragraph->GetHeight(), 20.0);
  ExpectPointNear(MTextBox(paragraph)[0], paragraphBefore[0], 1e-9);
  // Existing scales a multiline text about its insertion point.
  const FcPoint2d insertion = paragraph->GetInsertionPoint();
  // "l" selects the last entity made, the paragraph, so it goes from 20 to 5 while the two texts
  // stay at 20.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"l", "", "existing", "5"}));
  EXPECT_DOUBLE_EQ(paragraph->GetHeight(), 5.0);
  ExpectPointNear(paragraph->GetInsertionPoint(), insertion, 1e-9);
  // The reference gives 6 / 2 = 3: the texts go from 20 to 60 and the paragraph from 5 to 15.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"all", "", "", "s", "r", "2", "6"}));
  for (const FcText* text : texts) EXPECT_DOUBLE_EQ(text->GetHeight(), 60.0);
  EXPECT_DOUBLE_EQ(paragraph->GetHeight(), 15.0);
  // The factor of a reference is not offered next time.
  const std::size_t seen = script_.Frame().Prompts().size();
  // The empty reply after "s" takes the default of 2, the factor typed earlier, and the texts go
  // from 60 to 120.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"all", "", "", "s", ""}));
  EXPECT_TRUE(Prompted("Specify scale factor or [Reference] <2.0000>", seen));
  for (const FcText* text : texts) EXPECT_DOUBLE_EQ(text->GetHeight(), 120.0);
}

TEST_F(TextEditTest, ScaleTextMatchesAPickedTextsHeight) {
  WriteText("100,100", "HELLO");
  ASSERT_TRUE(RunScript(script_, "dtext", {"100,200", "4", "0", "HI", ""}));
  // The line is there to be picked by mistake when the command asks for a text to match.
  ASSERT_TRUE(RunScript(script_, "line", {"300,10", "300,290", ""}));
  // After "m" the first pick hits the line, which prints the message and asks again; the second
  // finds the text 4 high, whose height the selected one takes.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"101,105", "", "", "m", "300,100", "100.5,201"}));
  EXPECT_EQ(LastPrinted(), "Please select text object!");
  for (const FcText* text : EntitiesOf<FcText>()) EXPECT_DOUBLE_EQ(text->GetHeight(), 4.0);
  // Matched heights are not remembered.
  const std::size_t seen = script_.Frame().Prompts().size();
  // Escape leaves the command at the height prompt, after its default has been shown and before
  // anything is scaled.
  ASSERT_TRUE(RunScript(script_, "scaletext", {"101,105", "", "", kEsc}));
  EXPECT_TRUE(Prompted("Specify new height or [Match object/Scale factor] <2.0000>", seen));
}

// A multiline text may be 0 high: a new height cannot be a ratio of that,
// so the text keeps its place and takes the height.
TEST_F(TextEditTest, ScaleTextGivesAZeroHighTextItsHeight) {
  // The text is built directly because the mtext command would replace a height of 0, as
  // HeightZeroFallsBackOnTheStyleOrTextsize shows.
  script_.OnWindowThread([this] {
    auto* text = new FcMText;
    text->SetContents("HI");
    text->SetHeight(0.0);
    text->SetInsertionPoint({100, 100});
    script_.Drawing().AddEntity(text, true);
    return 0;
  });
  ASSERT_TRUE(RunScript(script_, "scaletext", {"all", "", "mc", "5"}));
  const FcMText* text = Only<FcMText>();
  ASSERT_NE(text, nullptr);
  EXPECT_DOUBLE_EQ(text->GetHeight(), 5.0);
  ExpectPointNear(text->GetInsertionPoint(), {100, 100}, 1e-9);
}

// Both commands must stop once the selection turns out to hold no text, and leave no undo step
// behind.
TEST_F(TextEditTest, CommandsOnLinesOnlySayThereIsNoText) {
  ASSERT_TRUE(RunScript(script_, "line", {"10,10", "50,10", ""}));
  for (const char* command : {"scaletext", "frametext"}) {
    // Names the command in a failure message, since both run through the same checks.
    SCOPED_TRACE(command);
    ASSERT_TRUE(RunScript(script_, command, {"all", ""}));
    EXPECT_EQ(LastPrinted(), "There is not any text object in the select!");
  }
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line"});
}

// The selection holds a text, a multiline text and a line; only the first two get a frame.
TEST_F(TextEditTest, FrameTextDrawsWideClosedFramesOnTheCurrentLayer) {
  WriteText("100,100", "HELLO");
  AnswerMText("HI");
  ASSERT_TRUE(RunScript(script_, "mtext", {"100,250", "h", "10", "300,150"}));
  ASSERT_TRUE(RunScript(script_, "line", {"10,10", "50,10", ""}));
  script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().plinewid = 0.5;
    return 0;
  });
  // The box is measured before the command runs, to be compared with the frame's corners later.
  const std::array<FcPoint2d, 4> box = Box(Only<FcText>());
  ASSERT_TRUE(RunScript(script_, "frametext", {"all", ""}));
  const std::vector<const FcPolyline*> frames = EntitiesOf<FcPolyline>();
  ASSERT_EQ(frames.size(), 2u);
  for (const FcPolyline* frame : frames) {
    EXPECT_TRUE(frame->IsClosed());
    ASSERT_EQ(frame->GetVertexCount(), 4);
    for (const PolylineVertex& vertex : frame->GetVertices()) {
      EXPECT_EQ(vertex.startWidth, 0.5);
      EXPECT_EQ(vertex.endWidth, 0.5);
    }
    // The current layer is not changed in this test, so the text's own layer is the current one
    // and serves for the comparison.
    EXPECT_EQ(frame->GetLayer(), Only<FcText>()->GetLayer());
  }
  // Last selected first: the multiline text's frame, then the text's.
  for (int i = 0; i < 4; ++i) {
    // The frame's vertices must follow the order of the box corners too, since they are compared
    // index by index.
    const PolylineVertex* corner = frames[1]->GetVertex(i);
    ExpectPointNear({corner->x, corner->y}, box[i], 1e-9);
  }
  EXPECT_EQ(UndoNames().back(), "TextFrame");
  // Both frames belong to one step, so a single undo removes them together.
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcPolyline>().empty());
}

}  // namespace
