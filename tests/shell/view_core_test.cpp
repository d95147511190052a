#include "shell/view_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "shell/command_aliases.h"
#include "shell/testing/scripted_view.h"
#include "tests/support/test_command.h"

namespace {

// Records every status and answer of a command that asks for integers until
// it is given something else.
struct IntegerLog {
  std::vector<int> statuses;
  std::vector<int> values;
};

int AskIntegersUntilOther(IntegerLog& log) {
  for (;;) {
    int value = 0;
    std::string text;
    const int status = GetInteger({}, value, text);
    log.statuses.push_back(status);
    if (status != FC_INPUT_OK) return kStatusDone;
    log.values.push_back(value);
  }
}

// A command that computes until released, then asks for integers until
// it is given something else.
struct HeldIntegerCommand {
  HeldIntegerCommand() {
    UseTestCommand([this] {
      inside.Set();
      release.Wait();
      return AskIntegersUntilOther(log);
    });
  }
  Event inside{Event::ResetMode::kManual};
  Event release{Event::ResetMode::kManual};
  IntegerLog log;
};

TEST(ViewCoreTest, AnAnswerThatComesBeforeTheThreadWaitsIsKept) {
  constexpr int kPrompts = 2000;
  IntegerLog log;
  UseTestCommand([&] {
    for (int i = 0; i < kPrompts; ++i) {
      int value = -1;
      std::string text;
      log.statuses.push_back(GetInteger({}, value, text));
      log.values.push_back(value);
    }
    return kStatusDone;
  });
  ScriptedView script;
  // The answer is typed by the window thread right after the prompt was
  // shown, racing the command thread on its way into the wait.
  int next = 0;
  script.Frame().SetOnShowRequest([&](const InputRequest&) {
    script.Window().Post([&] {
      for (char ch : std::to_string(next++)) script.View().OnChar(ch);
      script.View().OnChar('\r');
    });
  });
  script.Type("TestBody");
  ASSERT_TRUE(script.WaitUntilIdle());
  ASSERT_EQ(log.values.size(), static_cast<std::size_t>(kPrompts));
  for (int i = 0; i < kPrompts; ++i) {
    ASSERT_EQ(log.statuses[i], FC_INPUT_OK) << i;
    ASSERT_EQ(log.values[i], i) << i;
  }
}

// Two Enters typed at once answer two prompts in turn: the second waits
// while the command computes and answers the prompt that follows.
TEST(ViewCoreTest, ASecondEnterWaitsForTheNextPromptAndAnswersIt) {
  IntegerLog log;
  UseTestCommand([&] {
    int value = 0;
    std::string text;
    log.statuses.push_back(GetInteger({}, value, text));
    log.statuses.push_back(GetInteger({}, value, text));
    log.statuses.push_back(GetInteger({}, value, text));
    log.values.push_back(value);
    return kStatusDone;
  });
  ScriptedView script;
  script.Type("TestBody");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  script.Type("\r", '\r');
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  ASSERT_TRUE(script.IsWaitingForInput());
  script.Type("7");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(log.statuses, (std::vector<int>{FC_INPUT_NONE, FC_INPUT_NONE, FC_INPUT_OK}));
  EXPECT_EQ(log.values, std::vector<int>{7});
}

// What the user types while the command computes, before its prompt or
// between two, waits for the next prompt, and what is left when the
// command ends goes to the command line; none of it is lost. A second
// command is not handed over meanwhile.
TEST(ViewCoreTest, TypingWhileTheCommandComputesWaitsForItsPromptsAndHandOverIsRefused) {
  const struct {
    const char* name;
    std::string typed;
    std::vector<int> statuses;
    std::vector<int> values;
    std::string history;
  } cases[] = {
      {"answers", "5\r6\r\r", {FC_INPUT_OK, FC_INPUT_OK, FC_INPUT_NONE}, {5, 6}, ""},
      {"a part of an answer", "5", {FC_INPUT_OK, FC_INPUT_NONE}, {58}, ""},
      {"Esc", "\x1b", {FC_INPUT_CANCEL}, {}, ""},
      {"beyond the command", "7\r\rnosuchname\r", {FC_INPUT_OK, FC_INPUT_NONE}, {7},
       "Unknown command or system variable \"nosuchname\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeldIntegerCommand held;
    ScriptedView script;
    script.Type("TestBody");
    held.inside.Wait();
    script.Type(c.typed, '\0');
    EXPECT_EQ(script.OnWindowThread([&] {
      return script.View().GetWorkThread().PostCommand(WM_FC_RUN_COMMAND, "TestBody");
    }), 0);
    held.release.Set();
    ASSERT_TRUE(script.WaitForPromptOrIdle());
    // A part of an answer typed ahead is finished at the prompt.
    if (script.IsWaitingForInput()) {
      ASSERT_TRUE(script.Answer({"8", ""}));
    }
    ASSERT_TRUE(script.WaitUntilIdle());
    EXPECT_EQ(held.log.statuses, c.statuses);
    EXPECT_EQ(held.log.values, c.values);
    if (!c.history.empty()) {
      const std::vector<std::string> printed = script.Printed().HistoryLines();
      EXPECT_NE(std::find(printed.begin(), printed.end(), c.history), printed.end());
    }
  }
}

TEST(ViewCoreTest, EmptyEnterRepeatsTheLastCommandUnlessItWasUnknown) {
  int runs = 0;
  UseTestCommand([&] { return ++runs, kStatusDone; });
  ScriptedView script;
  ASSERT_TRUE(script.Run({"TestBody"}));
  ASSERT_TRUE(script.Run({""}));
  EXPECT_EQ(runs, 2);

  ASSERT_TRUE(script.Run({"NoSuchCommandOrVariable"}));
  EXPECT_EQ(script.Printed().HistoryLines().back(),
            "Unknown command or system variable \"NoSuchCommandOrVariable\".");
  const std::size_t printed = script.Printed().HistoryLines().size();
  ASSERT_TRUE(script.Run({""}));
  EXPECT_EQ(script.Printed().HistoryLines().size(), printed);
  EXPECT_EQ(runs, 2);
}

// The message names the command that was looked up, also when a macro's
// cancel pieces ended a command first.
TEST(ViewCoreTest, AnUnknownNameIsReportedByItsOwnName) {
  IntegerLog log;
  UseTestCommand([&] { return AskIntegersUntilOther(log); });
  ScriptedView script;
  script.Type("TestBody");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  script.RunMacro("^C^C_NoSuchCommandOrVariable");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(script.Printed().HistoryLines().back(), "Unknown command or system variable \"NoSuchCommandOrVariable\".");
}

// A macro chosen at a prompt ends the command waiting and starts its own,
// which Enter on nothing typed then repeats. It repeated the macro's
// cancel: "Command:^C" in the history, and nothing ran.
TEST(ViewCoreTest, CancelMacroAtAPromptEndsTheCommandAndStartsTheNext) {
  IntegerLog first;
  std::atomic<int> runs{0};
  UseTestCommand([&] {
    if (runs++ == 0) return AskIntegersUntilOther(first);
    return kStatusDone;
  });
  ScriptedView script;
  script.Type("TestBody");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  script.RunMacro("^C^C_TestBody");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(first.statuses, std::vector<int>{FC_INPUT_CANCEL});
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(script.Run({""}));
  EXPECT_EQ(runs, 3);
}

TEST(ViewCoreTest, CancelMacroWhileIdleCancelsTheTypedText) {
  int runs = 0;
  UseTestCommand([&] { return ++runs, kStatusDone; });
  ScriptedView script;
  script.Type("lin", '\0');
  script.RunMacro("^C^C_TestBody");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(runs, 1);
  const std::vector<std::string> history = script.Frame().History();
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[0], "Command:lin*Cancel*");
  EXPECT_EQ(history[1], "Command:_TestBody");

  script.RunMacro("^C^C");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(runs, 1);
}

TEST(ViewCoreTest, ExtraPiecesAndMacroAnswersReachThePrompts) {
  IntegerLog log;
  UseTestCommand([&] { return AskIntegersUntilOther(log); });
  ScriptedView script;
  script.RunMacro("TestBody 1", "3 x");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  // "x" is refused as an integer; the prompt waits for the user.
  ASSERT_TRUE(script.IsWaitingForInput());
  script.RunMacro("2");
  ASSERT_TRUE(script.Answer({""}));
  EXPECT_EQ(log.values, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(script.Printed().HistoryLines(), std::vector<std::string>{"Need integer number!"});
}

TEST(ViewCoreTest, ABackslashPausesTheMacroForTheUser) {
  IntegerLog log;
  UseTestCommand([&] { return AskIntegersUntilOther(log); });
  ScriptedView script;
  script.RunMacro("TestBody \\ 4");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  ASSERT_TRUE(script.IsWaitingForInput());
  script.Type("9");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  script.Type("");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(log.values, (std::vector<int>{9, 4}));
}

TEST(ViewCoreTest, RedrawRunsOnTheWindowThreadOnlyWhenIdle) {
  std::string answer;
  UseTestCommand([&] {
    GetString({}, answer);
    return kStatusDone;
  });
  ScriptedView script;
  script.Type("_redraw");
  EXPECT_EQ(script.Frame().Redraws(), 1);
  EXPECT_FALSE(script.OnWindowThread([&] { return script.View().CommandRuns(); }));
  ASSERT_TRUE(script.Run({"TestBody", "Redraw"}));
  EXPECT_EQ(answer, "Redraw");
  EXPECT_EQ(script.Frame().Redraws(), 1);
}

// A command marked to run inside another starts as itself when none runs,
// as the menu check and the program without a drawing take it.
TEST(ViewCoreTest, ATransparentMarkWhileIdleStartsTheCommandItself) {
  int runs = 0;
  UseTestCommand([&] { return ++runs, kStatusDone; });
  ScriptedView script;
  ASSERT_TRUE(script.Run({"'TestBody"}));
  script.RunMacro("^C^C'_TestBody");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(runs, 2);
  script.RunMacro("'_redraw");
  EXPECT_EQ(script.Frame().Redraws(), 1);
  EXPECT_TRUE(script.Printed().HistoryLines().empty());
}

TEST(ViewCoreTest, AliasExpansionQueuesTheAnswers) {
  IntegerLog log;
  UseTestCommand([&] { return AskIntegersUntilOther(log); });
  AliasTable saved = ProgramAliases();
  AddAlias(ProgramAliases(), "TestBody 6", "tb");
  AddAlias(ProgramAliases(), "loop x", "loop");
  {
    ScriptedView script;
    ASSERT_TRUE(script.Run({"TB", ""}));
    EXPECT_EQ(log.values, std::vector<int>{6});
    // An alias that expands into itself ends as a plain unknown name.
    ASSERT_TRUE(script.Run({"loop"}));
    const std::vector<std::string> printed = script.Printed().HistoryLines();
    EXPECT_NE(std::find(printed.begin(), printed.end(), "Unknown command or system variable \"loop\"."),
              printed.end());
  }
  ProgramAliases() = saved;
}

// A command that throws before it has used what it set up for its next
// prompt, or inside a selection, leaves none of it to the next command:
// the next prompt takes its macro's answers and knows only its own
// keywords.
TEST(ViewCoreTest, WhatAThrowingCommandLeftHalfDoneDoesNotReachTheNext) {
  const struct {
    const char* name;
    std::function<void()> leave;
  } cases[] = {
      {"keywords", [] { SetKeywords("Yes No", 0); }},
      {"selection", [] { CWorkThread::Current()->GetOwnerView()->SendInputRequest(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IntegerLog log;
    std::atomic<int> runs{0};
    UseTestCommand([&]() -> int {
      if (runs++ > 0) return AskIntegersUntilOther(log);
      c.leave();
      throw std::runtime_error("left half done");
    });
    ScriptedView script;
    ASSERT_TRUE(script.Run({"TestBody"}));
    script.RunMacro("TestBody Yes");
    ASSERT_TRUE(script.WaitForPromptOrIdle());
    ASSERT_TRUE(script.IsWaitingForInput());
    ASSERT_TRUE(script.Answer({"5", ""}));
    EXPECT_EQ(log.values, std::vector<int>{5});
    EXPECT_EQ(log.statuses, (std::vector<int>{FC_INPUT_OK, FC_INPUT_NONE}));
    EXPECT_EQ(script.Printed().HistoryLines(), (std::vector<std::string>{kUnknownErrorMessage, kNeedInteger}));
  }
}

// A menu command chosen while the selection box waits for its other corner
// ends the box: the command computes undisturbed, and keys typed meanwhile
// wait for the command's prompt, never reaching the box.
TEST(ViewCoreTest, ACommandStartedWhileTheSelectionBoxWaitsEndsTheBox) {
  HeldIntegerCommand held;
  ScriptedView script;
  ASSERT_TRUE(script.Click({5, 5}));
  ASSERT_EQ(script.Frame().Prompts().back(), "Input the other corner");
  script.RunMacro("TestBody");
  held.inside.Wait();
  EXPECT_FALSE(script.IsWaitingForInput());
  script.Type("7");
  held.release.Set();
  ASSERT_TRUE(script.Answer({"8", ""}));
  EXPECT_EQ(held.log.values, (std::vector<int>{7, 8}));
}

// A chain of aliases that loops ends once, with one message, and the
// pieces its expansions queued do not run; the macro's own later piece does.
TEST(ViewCoreTest, ALoopingAliasDropsWhatItsExpansionsQueued) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> aliases;  // expansion, alias
    const char* typed;
  };
  const Case cases[] = {
      {"expands into itself", {{"loop 1,1", "loop"}}, "loop"},
      {"two aliases expand into each other", {{"pong 1", "ping"}, {"ping 2", "pong"}}, "ping"},
  };
  int runs = 0;
  UseTestCommand([&] { return ++runs, kStatusDone; });
  const AliasTable saved = ProgramAliases();
  for (const Case& c : cases) {
    runs = 0;
    for (const auto& [expansion, alias] : c.aliases) AddAlias(ProgramAliases(), expansion, alias);
    ScriptedView script;
    script.RunMacro(std::string(c.typed) + " TestBody");
    ASSERT_TRUE(script.WaitUntilIdle()) << c.name;
    EXPECT_EQ(runs, 1) << c.name;
    const std::vector<std::string> printed = script.Printed().HistoryLines();
    const auto count = [&](std::string_view text) {
      return std::ranges::count_if(printed, [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    EXPECT_EQ(count("expands into itself."), 1) << c.name;
    EXPECT_EQ(count("Unknown command"), 1) << c.name;
    EXPECT_TRUE(script.OnWindowThread([&] { return script.View().GetCommandQueue().empty(); })) << c.name;
    ProgramAliases() = saved;
  }
}

TEST(ViewCoreTest, CloseStatusAsksTheFrameAndLeavesTheQueue) {
  int runs = 0;
  UseTestCommand([&] { return ++runs, kCloseDrawing; });
  ScriptedView script;
  script.RunMacro("TestBody TestBody");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(script.Frame().CloseRequests(), 1);
  EXPECT_EQ(script.OnWindowThread([&] { return script.View().GetCommandQueue().size(); }), 1u);
  script.OnWindowThread([&] {
    script.View().GetCommandQueue().clear();
    return 0;
  });
}

// Pasted text goes into the command line only up to its first line end,
// and while idle only up to its first blank, so that a command name waits
// for the user's Enter; a prompt that takes blanks gets them.
// A click answers only the prompts that take points, and only while nothing
// is typed there: it neither joins a half-typed answer nor becomes the text
// of a string or number prompt.
TEST(ViewCoreTest, AClickLeavesTypedAnswersAndTextPromptsAlone) {
  std::vector<int> statuses;
  FcPoint2d point;
  std::string string;
  int integer = 0;
  UseTestCommand([&] {
    const FcPoint2d base{1, 1};
    std::string text;
    statuses.push_back(GetPoint(&base, "Next point", point, text));
    statuses.push_back(GetString("Name", string));
    statuses.push_back(GetInteger("Count", integer, text));
    return kStatusDone;
  });
  ScriptedView script;
  script.Type("TestBody");
  ASSERT_TRUE(script.WaitForPromptOrIdle());
  script.Type("12", '\0');
  ASSERT_TRUE(script.Click({15.17, 194.65}));
  EXPECT_TRUE(script.IsWaitingForInput());
  EXPECT_EQ(script.Frame().TypedInput(), "12");
  script.Type(",5");
  for (const char* answer : {"abc", "7"}) {
    ASSERT_TRUE(script.WaitForPromptOrIdle() && script.IsWaitingForInput());
    ASSERT_TRUE(script.Click({15.17, 194.65}));
    EXPECT_TRUE(script.IsWaitingForInput()) << answer;
    EXPECT_FALSE(script.Frame().HasTypedInput()) << answer;
    script.Type(answer);
  }
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(statuses, (std::vector<int>{FC_INPUT_OK, FC_INPUT_OK, FC_INPUT_OK}));
  EXPECT_EQ(point.x, 12.0);
  EXPECT_EQ(point.y, 5.0);
  EXPECT_EQ(string, "abc");
  EXPECT_EQ(integer, 7);
}

TEST(ViewCoreTest, PastedTextStopsAtALineEndAndWhileIdleAtABlank) {
  std::vector<std::string> answers;
  UseTestCommand([&] {
    std::string text;
    GetString("Text", text);
    answers.push_back(text);
    return kStatusDone;
  });
  ScriptedView script;
  script.OnWindowThread([&] {
    script.View().PasteText("TestBody 10,20\r\nmore");
    return 0;
  });
  EXPECT_FALSE(script.OnWindowThread([&] { return script.View().CommandRuns(); }));
  script.Type("");
  ASSERT_TRUE(script.WaitForPromptOrIdle() && script.IsWaitingForInput());
  script.OnWindowThread([&] {
    script.View().PasteText("two words\nthree");
    return 0;
  });
  script.Type("");
  ASSERT_TRUE(script.WaitUntilIdle());
  EXPECT_EQ(answers, std::vector<std::string>{"two words"});
}

// The paste is offered only while the clipboard holds text, and takes it
// from there.
TEST(ViewCoreTest, ThePasteTakesTheClipboardsText) {
  struct AccessScope {
    ~AccessScope() { SetClipboardAccess({}); }
  } access;
  std::vector<std::string> formats;
  SetClipboardAccess({nullptr, [&](std::vector<std::string>& out) { return out = formats, true; },
                      [](const std::string& format, std::vector<char>& bytes) {
                        const std::string text = "Erase all";
                        bytes.assign(text.begin(), text.end());
                        return format == kTextClipboardFormat;
                      },
                      nullptr});
  ScriptedView script;
  EXPECT_FALSE(script.OnWindowThread([&] { return script.View().CanPasteText(); }));
  formats = {kDrawingClipboardFormat, kTextClipboardFormat};
  EXPECT_TRUE(script.OnWindowThread([&] { return script.View().CanPasteText(); }));
  script.OnWindowThread([&] {
    script.View().PasteClipboardText();
    return 0;
  });
  EXPECT_TRUE(script.Frame().HasTypedInput());
  script.Type("");
  ASSERT_TRUE(script.WaitUntilIdle());
  const std::vector<std::string> history = script.Frame().History();
  EXPECT_NE(std::find(history.begin(), history.end(), "Command:Erase"), history.end());
}

}  // namespace
