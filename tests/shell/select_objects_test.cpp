/*
 * Runs the object selection prompt in a scripted drawing and compares what it selects, prints and
 * leaves as the previous selection. A test registers a body for the command "TestBody", plays
 * clicks and typed words into it, and reads the results once the command has ended. Entities go by
 * letters, so an expected selection is a short string such as "AB". Drawing state is read or
 * changed on the window thread, while the selection functions run inside the command. The previous
 * selection outlives a run, so the order of the selections within a test matters. The last tests
 * use real commands on a block reference with an attribute, where the record names left in the
 * space show what was selected.
 */
#include "shell/select_objects.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/layer.h"
#include "shell/entity_select_filter.h"
#include "shell/input_request.h"
#include "tests/support/door_block.h"
#include "tests/support/input_states.h"
#include "tests/support/pickable_script.h"
#include "tests/support/selection_drawing.h"
#include "tests/support/test_command.h"

namespace {

// "TestBody" runs one SelectObjects; the outcome is read once it ended.
class SelectObjectsTest : public ::testing::Test {
 protected:
  struct Outcome {
    int status = 0;
    std::string selected;
  };

  SelectObjectsTest() {
    // A later UseTestCommand replaces this body, and Select then no longer fills outcome_. Tests
    // that install their own body therefore run "TestBody" directly and keep their results in
    // locals.
    UseTestCommand([this] {
      FcEntitySets objects(16);
      outcome_.status = SelectObjects({}, objects);
      outcome_.selected = drawing_.Letters(objects);
      return kStatusDone;
    });
  }
  // The condition editor is set through a free function and would outlast the test. One test's
  // editor refers to a local counter, so it must not stay installed once that test is over.
  ~SelectObjectsTest() override { SetSelectConditionEditor(nullptr); }

  // Runs one selection answered by the steps.
  Outcome Select(const std::vector<SelectionStep>& steps) {
    // Clears the result of the run before, so that a selection that never reaches its assignments,
    // for example because it throws, cannot pass for the earlier one.
    outcome_ = {};
    EXPECT_TRUE(PlaySteps(script_, "TestBody", steps));
    return outcome_;
  }
  std::string Previous() {
    return script_.OnWindowThread([this] { return drawing_.Letters(script_.Drawing().GetPreviousSelection()); });
  }
  std::vector<std::string> Printed() { return script_.Printed().HistoryLines(); }

  // script_ has to be declared before drawing_, which is built from it and is destroyed first.
  ScriptedView script_;
  SelectionDrawing drawing_{script_};
  Outcome outcome_;
};

TEST_F(SelectObjectsTest, PicksBoxesAndKeywordsBuildTheSelection) {
  struct Case {
    const char* what;
    std::vector<SelectionStep> steps;
    const char* selected;
  };
  // A lies at (25,10), B at (25,30), and C reaches past x = 70. The box from (0,-5) to (70,45)
  // thus holds A and B whole and only crosses C: "AB" one way, "ABC" the other. The same holds for
  // removing: from "ABCHP", the Shift box drawn left to right takes out A and B and leaves "CHP",
  // and the right to left box takes C too and leaves "HP".
  const Case cases[] = {
      {"box left to right: only what lies inside", {ClickAt(0, -5), ClickAt(70, 45)}, "AB"},
      {"box right to left: also what crosses", {ClickAt(70, 45), ClickAt(0, -5)}, "ABC"},
      {"Window whatever the direction", {Typed("w"), ClickAt(70, 45), ClickAt(0, -5)}, "AB"},
      {"Crossing whatever the direction", {Typed("c"), ClickAt(0, -5), ClickAt(70, 45)}, "ABC"},
      {"typed corners", {Typed("window"), Typed("70,45"), Typed("0,-5")}, "AB"},
      {"picks add, a Shift pick removes", {ClickAt(25, 10), ClickAt(25, 30), ClickAt(25, 10, kShift)}, "B"},
      {"a Shift pick on an unselected entity changes nothing", {ClickAt(25, 10), ClickAt(25, 30, kShift)}, "A"},
      {"Remove, then Add",
       {ClickAt(25, 10), ClickAt(25, 30), Typed("r"), ClickAt(25, 10), Typed("a"), ClickAt(75, 25)},
       "BC"},
      {"Shift at the box's second corner removes", {Typed("all"), ClickAt(0, -5), ClickAt(70, 45, kShift)}, "CHP"},
      {"a box while removing", {Typed("all"), Typed("r"), ClickAt(70, 45), ClickAt(0, -5)}, "HP"},
      {"ALL leaves the locked and the frozen layer out", {Typed("all")}, "ABCHP"},
      {"a box over the frozen layer finds nothing there", {Typed("c"), Typed("0,45"), Typed("50,55")}, ""},
      {"ALL while removing empties the selection", {Typed("all"), Typed("r"), Typed("all")}, ""},
      {"a box in empty space finds nothing", {ClickAt(150, 200), ClickAt(170, 230)}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SelectionStep> steps = c.steps;
    // The empty answer ends the selection; without it the command would still be asking for
    // objects.
    steps.push_back(Typed(""));
    const Outcome outcome = Select(steps);
    EXPECT_EQ(outcome.status, FC_INPUT_OK);
    EXPECT_EQ(outcome.selected, c.selected);
    // A finished selection becomes the previous one even when it is empty, so nothing of the
    // preceding case may show here.
    EXPECT_EQ(Previous(), c.selected);
  }
}

TEST_F(SelectObjectsTest, PromptsFollowTheModeAndTheBox) {
  // The click at (150,200) hits nothing and so becomes a box's first corner, which is why the
  // second prompt asks for the other one. Remove mode outlasts the box drawn in it: "Remove
  // objects" comes back after the corners, until "a" returns to adding.
  Select({ClickAt(150, 200), ClickAt(170, 230), Typed("r"), Typed("c"), ClickAt(0, -5), ClickAt(1, 1), Typed("a"),
          Typed("")});
  EXPECT_EQ(script_.Frame().Prompts(),
            (std::vector<std::string>{"Select objects", "Input the other corner", "Select objects", "Remove objects",
                                      "Input the first corner", "Input the other corner", "Remove objects",
                                      "Select objects"}));
}

TEST_F(SelectObjectsTest, LockedLayerObjectsAreLeftOutWithTheirCount) {
  // The last box, from (0,-5) to (50,80), spans the locked line as well as A and B, yet only A and
  // B are added. "p" finds nothing because the selection still being built is not the previous one
  // until it ends.
  const Outcome outcome = Select({ClickAt(25, 70), ClickAt(45, 75), ClickAt(0, -5), ClickAt(50, 80), Typed("last"),
                                  Typed("p"), Typed("")});
  EXPECT_EQ(outcome.selected, "AB");
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           "1 Object(s) are in the locked layer!",
                           "There is one object on locked layers.",
                           "2 Object(s) selected, 2 Object(s) added.",
                           "The last Object is in the locked layer! Can't be selected!",
                           "There isn't previous selects!",
                       }));
  // The pick on the locked line started a box instead.
  EXPECT_EQ(script_.Frame().Prompts().at(1), "Input the other corner");
}

TEST_F(SelectObjectsTest, NothingFoundOrAnUnknownWordSaysSoAndAsksAgain) {
  // Played by hand instead of through Select, since the prompt has to be checked after each answer
  // while the command is still running.
  script_.Type("TestBody");
  ASSERT_TRUE(script_.WaitForPromptOrIdle());
  for (const char* answer : {"xyz", "p", "zzz"}) {
    script_.Type(answer);
    ASSERT_TRUE(script_.WaitForPromptOrIdle());
    EXPECT_TRUE(script_.IsWaitingForInput()) << answer;
    EXPECT_EQ(script_.Frame().Prompts().back(), "Select objects") << answer;
  }
  // The two unknown words are answered differently: "xyz" gets the list of options, printed on two
  // lines, and the later "zzz" only the short message.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"Expects a point or", "Window/Last/Crossing/ALL/Add/Remove/Previous/CONdition",
                                                 "There isn't previous selects!", "Expects a point!"}));
  // The wrong answers have not ended the selection: a pick and an empty answer still complete it.
  ASSERT_TRUE(script_.Click({25, 10}));
  ASSERT_TRUE(script_.Answer({""}));
  EXPECT_EQ(outcome_.status, FC_INPUT_OK);
  EXPECT_EQ(outcome_.selected, "A");
}

TEST_F(SelectObjectsTest, PreviousCarriesOverEscKeepsItAndEnterAloneEmptiesIt) {
  ASSERT_EQ(Select({ClickAt(25, 10), ClickAt(25, 30), Typed("")}).selected, "AB");

  // Esc drops what "p" had just brought in, so the result is empty, but the previous selection is
  // only replaced by a selection that ends normally.
  const Outcome cancelled = Select({Typed("p"), Typed(kEsc)});
  EXPECT_EQ(cancelled.status, FC_INPUT_CANCEL);
  EXPECT_EQ(cancelled.selected, "");
  EXPECT_EQ(Previous(), "AB");

  script_.Printed().Clear();
  EXPECT_EQ(Select({Typed("p"), Typed("r"), ClickAt(25, 10), Typed("")}).selected, "B");
  EXPECT_EQ(Printed(), (std::vector<std::string>{"2 Object(s) selected, 2 Object(s) added.", "1 Object removed."}));
  EXPECT_EQ(Previous(), "B");

  // Enter with nothing selected counts as a normal end, not a cancel: the status is FC_INPUT_OK
  // and the empty result replaces "B".
  const Outcome nothing = Select({Typed("")});
  EXPECT_EQ(nothing.status, FC_INPUT_OK);
  EXPECT_EQ(nothing.selected, "");
  EXPECT_EQ(Previous(), "");
}

// Neither Last nor Previous reaches what a frozen layer hides: here the
// last entity, D, and F of the previous selection, with the prompt and
// with the one-letter options.
TEST_F(SelectObjectsTest, LastAndPreviousLeaveOutWhatAFrozenLayerHides) {
  // Fills the previous selection directly, because a prompted selection would not take F from its
  // frozen layer.
  const auto previousOfAAndF = [this] {
    return script_.OnWindowThread([this] {
      FcEntitySets& previous = script_.Drawing().GetPreviousSelection();
      previous.RemoveAll(false);
      previous.Add(drawing_['A']);
      previous.Add(drawing_['F']);
      return true;
    });
  };
  // D's layer is unlocked before it is frozen, so that D is turned away for being hidden. Were it
  // still locked, "last" could be refused for the lock and the test would show nothing about
  // freezing.
  script_.OnWindowThread([this] {
    FcLayer* hidden = script_.Drawing().GetLayerList().FindByName("Locked");
    hidden->SetLocked(false);
    hidden->SetFrozen(true);
    return true;
  });
  previousOfAAndF();
  const Outcome outcome = Select({Typed("last"), Typed("p"), Typed("")});
  EXPECT_EQ(outcome.selected, "A");
  EXPECT_EQ(Printed(),
            (std::vector<std::string>{"There isn't last Object!", "1 Object(s) selected, 1 Object(s) added."}));

  // The selection above ended with A alone and made that the previous one, so F has to be put back
  // before the one-letter options are tried.
  previousOfAAndF();
  std::vector<std::string> byOption;
  UseTestCommand([&] {
    for (const char* option : {"L", "P"}) {
      FcEntitySets objects(16);
      const int status = SelectObjectsByOption(option, {}, nullptr, objects);
      byOption.push_back(std::to_string(status) + " " + drawing_.Letters(objects));
    }
    return kStatusDone;
  });
  ASSERT_TRUE(script_.Run({"TestBody"}));
  // Each entry is the status, a space and the letters. The failed "L" therefore ends in the bare
  // space, and "P" gives A without F.
  EXPECT_EQ(byOption,
            (std::vector<std::string>{std::to_string(kFcSelectionFailed) + " ", std::to_string(FC_INPUT_OK) + " A"}));
}

TEST_F(SelectObjectsTest, AConfirmedConditionOfPolylinesTakesBothFormsForThisSelectionOnly) {
  for (const bool confirmed : {true, false}) {
    SCOPED_TRACE(confirmed);
    // The editor adds the type in both rounds; only its return value decides whether the condition
    // applies. With false the filter it has already changed is ignored, and ALL selects "ABCHP" as
    // usual.
    SetSelectConditionEditor([confirmed](FcEntSelectFilter& filter, FcGraph&) {
      filter.AddType("polyline");
      return confirmed;
    });
    script_.Printed().Clear();
    const Outcome outcome = Select({Typed("con"), Typed("all"), Typed("")});
    EXPECT_EQ(outcome.selected, confirmed ? "HP" : "ABCHP");
    if (confirmed) {
      // ALL meets six entities here: D is counted as locked, A, B and C as filtered, and H and P
      // are selected. F on the frozen layer appears in none of the counts.
      EXPECT_EQ(Printed(), (std::vector<std::string>{"1 Object(s) are in the locked layer!",
                                                     "3 Object(s) are filtered by selecting condition!",
                                                     "2 Object(s) selected."}));
    }
    // The condition belongs to the one selection, so the drawing must hold no filter afterwards,
    // confirmed or not.
    EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetSelectFilter(); }), nullptr);
  }
}

// A selection ended by an exception, with its condition in force, takes
// the condition with it: the drawing keeps no filter that is gone, which
// the window's own picks would consult.
TEST_F(SelectObjectsTest, ASelectionThatThrowsTakesItsConditionWithIt) {
  int edits = 0;
  SetSelectConditionEditor([&edits](FcEntSelectFilter& filter, FcGraph&) {
    // The first "con" finds edits at 0 and puts a condition in force; the second finds 1 and
    // throws while that condition still applies.
    if (edits++ > 0) throw std::runtime_error("condition");
    filter.AddType("polyline");
    return true;
  });
  Select({Typed("con"), Typed("con")});
  // Shows that the second edit was really reached. Otherwise the filter could be null simply
  // because the selection had ended normally.
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetSelectFilter(); }), nullptr);
}

TEST_F(SelectObjectsTest, APickFirstSelectionIsTakenAtOnceWithoutItsLockedEntities) {
  // The entities are put into the view's own selection before the command starts, and the run
  // below gives no answers: the selection has to finish without a prompt.
  script_.OnWindowThread([this] {
    script_.View().GetPickFirstSelection().Add(drawing_['A']);
    script_.View().GetPickFirstSelection().Add(drawing_['D']);
    return true;
  });
  ASSERT_TRUE(script_.Run({"TestBody"}));
  EXPECT_EQ(outcome_.status, FC_INPUT_OK);
  EXPECT_EQ(outcome_.selected, "A");
  EXPECT_EQ(Previous(), "A");
  // The first line counts D too, the second only what was taken: two selected, one added.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"2 Object(s) selected.", "1 Object(s) added."}));
}

TEST_F(SelectObjectsTest, OptionsSelectWithoutPrompting) {
  struct Call {
    const char* option;
    FcPoint2d first;
    std::optional<FcPoint2d> second;
    int status;
    const char* selected;
    const char* previous;
  };
  // The calls build on each other. "p" returns the B that the "x" before it left as previous, and
  // the failing calls after it must leave that B alone. "x" takes its pick from the second point,
  // "L" fails because the last entity, D, is locked, and the final "C" fails for want of a second
  // corner.
  const std::vector<Call> calls = {
      {"C", {0, -5}, FcPoint2d{70, 45}, FC_INPUT_OK, "ABC", "ABC"},
      {"w", {70, 45}, FcPoint2d{0, -5}, FC_INPUT_OK, "AB", "AB"},
      {"x", {}, FcPoint2d{25, 30}, FC_INPUT_OK, "B", "B"},
      {"p", {}, std::nullopt, FC_INPUT_OK, "B", "B"},
      {"L", {}, std::nullopt, kFcSelectionFailed, "", "B"},
      {"W", {0, 65}, FcPoint2d{50, 75}, kFcSelectionFailed, "", "B"},
      {"x", {}, FcPoint2d{25, 70}, kFcSelectionFailed, "", "B"},
      {"C", {}, std::nullopt, kFcSelectionFailed, "", "B"},
  };
  std::vector<int> statuses;
  std::vector<std::string> selected, previous;
  UseTestCommand([&] {
    FcGraph& graph = CWorkThread::Current()->GetGraph();
    for (const Call& call : calls) {
      FcEntitySets objects(16);
      // C is in the set beforehand to show that a call replaces the contents: it is gone from "AB"
      // and "B", and also after a call that fails.
      objects.Add(drawing_['C']);
      statuses.push_back(SelectObjectsByOption(call.option, call.first, call.second ? &*call.second : nullptr, objects));
      selected.push_back(drawing_.Letters(objects));
      previous.push_back(drawing_.Letters(graph.GetPreviousSelection()));
    }
    return kStatusDone;
  });
  ASSERT_TRUE(script_.Run({"TestBody"}));
  // Stops here if the command did not get through the table, since the loop below indexes the
  // results by call.
  ASSERT_EQ(statuses.size(), calls.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(statuses[i], calls[i].status);
    EXPECT_EQ(selected[i], calls[i].selected);
    EXPECT_EQ(previous[i], calls[i].previous);
  }
  // Only the box over the locked line has something to say.
  EXPECT_EQ(Printed(), (std::vector<std::string>{"There is one object on locked layers."}));
}

TEST_F(SelectObjectsTest, PickOneObjectGivesTheEntityUnderThePickOrNone) {
  struct Case {
    SelectionStep answer;
    int status;
    const char* entity;
    const char* text;
  };
  // A click that finds nothing, or only a locked entity, is still FC_INPUT_OK, so a caller has to
  // test the entity and not just the status. A keyword comes back in full, "u" as "Undo", and the
  // empty answer gives FC_INPUT_NONE although the command sets kInputRefuseEmpty.
  const Case cases[] = {
      {ClickAt(25, 12), FC_INPUT_OK, "A", ""},
      {ClickAt(150, 200), FC_INPUT_OK, "", ""},
      {ClickAt(25, 70), FC_INPUT_OK, "", ""},  // on the locked layer
      {Typed("u"), FC_INPUT_KEYWORD, "", "Undo"},
      {Typed(""), FC_INPUT_NONE, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    int status = 0;
    std::string text, entity;
    FcPoint2d point;
    // Registered anew for each case, because the body writes into locals that last only for that
    // case.
    UseTestCommand([&] {
      FcEntity* picked = nullptr;
      SetKeywords("Undo", kInputRefuseEmpty);
      status = PickOneObject("Pick", text, point, picked);
      if (picked != nullptr) entity = drawing_.Letters(std::vector<const FcEntity*>{picked});
      return kStatusDone;
    });
    ASSERT_TRUE(PlaySteps(script_, "TestBody", {c.answer}));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(entity, c.entity);
    EXPECT_EQ(text, c.text);
    // Only a click has a position to compare; for the typed answers the point is not looked at.
    if (c.answer.keyState >= 0) {
      EXPECT_EQ(point.x, c.answer.at.x);
    }
  }
}

TEST_F(SelectObjectsTest, PickObjectWithPointNamesThePrimitiveHit) {
  FcEntity* picked = nullptr;
  FcHandle primitive = 0;
  // Starts at -1 so that the 0 expected below must have been written by the pick. For a plain
  // entity such as A, the primitive hit is the entity itself, hence its own handle.
  int part = -1;
  UseTestCommand([&] {
    std::string text;
    FcPoint2d point;
    return PickObjectWithPoint({}, text, point, picked, primitive, part) == FC_INPUT_OK ? kStatusDone : 0;
  });
  ASSERT_TRUE(PlaySteps(script_, "TestBody", {ClickAt(25, 11)}));
  EXPECT_EQ(picked, drawing_['A']);
  EXPECT_EQ(primitive, drawing_['A']->GetHandle());
  EXPECT_EQ(part, 0);
}

// A door block reference with its attribute at (200, 100), its line up to
// (200, 140), and a line from (300, 100) to (340, 100), drawn last.
class SelectionOfAttributesTest : public PickableScriptTest {
 protected:
  SelectionOfAttributesTest() {
    // The contents are drawn near the origin, gathered into DOOR by the window from (-5,-5) to
    // (45,45) and inserted again at (200,100). Making the block takes the drawn originals out of
    // the space, so the tests start from INSERT, ATTRIB, SEQEND and LINE.
    DrawDoorBlockContents(script_);
    EXPECT_TRUE(script_.Run({"-block", "DOOR", "0,0", "w", "-5,-5", "45,45", ""}));
    EXPECT_TRUE(script_.Run({"-insert", "DOOR", "200,100", "", "", "", "B7"}));
    EXPECT_TRUE(script_.Run({"line", "300,100", "340,100", ""}));
  }

  // The record names of the current space, in order.
  std::string Space() {
    // Each name is followed by a space, the last one too, which is why the expected strings end in
    // one.
    return script_.OnWindowThread([this] {
      std::string names;
      for (const FcEntity* entity : *script_.Drawing().GetCurrentEntitySet())
        names += entity->GetRecordName() + std::string(" ");
      return names;
    });
  }
};

// A block reference taken out of the selection again takes its attribute
// and SEQEND along: Erase then leaves the reference whole.
TEST_F(SelectionOfAttributesTest, AReferenceTakenOutLeavesWithItsAttributes) {
  // Each way first selects the reference and the line, then takes the reference out: by a pick or
  // a crossing box in remove mode, or by a Shift pick. The point (200,120) lies on the reference's
  // line, halfway between (200,100) and (200,140).
  const std::vector<SelectionStep> ways[] = {
      {Typed("all"), Typed("r"), Typed("200,120")},
      {Typed("all"), Typed("r"), Typed("c"), Typed("190,90"), Typed("210,150")},
      {Typed("all"), ClickAt(200, 120, kShift)},
      {ClickAt(200, 120), ClickAt(320, 100), ClickAt(200, 120, kShift)},
  };
  for (const std::vector<SelectionStep>& way : ways) {
    SCOPED_TRACE(way.size());
    std::vector<SelectionStep> steps = way;
    steps.push_back(Typed(""));
    ASSERT_TRUE(PlaySteps(script_, "erase", steps));
    // Only LINE was left to erase. Had the attribute or SEQEND stayed selected, its name would be
    // missing here although INSERT remained.
    EXPECT_EQ(Space(), "INSERT ATTRIB SEQEND ");
    // Brings the line back for the next way, which needs the full drawing again.
    ASSERT_TRUE(script_.Run({"undo"}));
    ASSERT_EQ(Space(), "INSERT ATTRIB SEQEND LINE ");
  }
}

// A box counts the objects a condition or a locked layer turned away; a
// reference's attribute comes and goes with it and is no object of its own.
TEST_F(SelectionOfAttributesTest, ABoxCountsNoAttributeAsAnObjectTurnedAway) {
  SetSelectConditionEditor([](FcEntSelectFilter& filter, FcGraph&) {
    filter.AddType("INSERT");
    return true;
  });
  script_.Printed().Clear();
  ASSERT_TRUE(PlaySteps(script_, "erase", {Typed("con"), Typed("c"), Typed("190,90"), Typed("330,150"), Typed("")}));
  // This fixture has no destructor that clears the editor, so the test does it once the condition
  // has been used.
  SetSelectConditionEditor(nullptr);
  EXPECT_EQ(Space(), "LINE ");
  // Keeps only the lines containing the word, as the commands print others that do not matter
  // here.
  const auto linesWith = [this](const char* word) {
    std::vector<std::string> lines = script_.Printed().HistoryLines();
    std::erase_if(lines, [word](const std::string& line) { return line.find(word) == std::string::npos; });
    return lines;
  };
  // The crossing box meets the reference and the line. The line is the one object turned away;
  // counting the ATTRIB or SEQEND records, which are not of type INSERT either, would give more.
  EXPECT_EQ(linesWith("filtered"), std::vector<std::string>{"1 Object(s) are filtered by select condition!"});

  ASSERT_TRUE(script_.Run({"undo"}));
  script_.OnWindowThread([this] {
    // Locks the layer of each entity in the space, so the same box can take nothing and the erase
    // leaves the drawing as it was.
    for (FcEntity* entity : *script_.Drawing().GetCurrentEntitySet())
      if (FcLayer* layer = entity->GetLayer()) layer->SetLocked(true);
    return true;
  });
  script_.Printed().Clear();
  ASSERT_TRUE(PlaySteps(script_, "erase", {Typed("c"), Typed("190,90"), Typed("330,150"), Typed("")}));
  EXPECT_EQ(Space(), "INSERT ATTRIB SEQEND LINE ");
  // Four records are locked but two objects are reported, the reference and the line.
  EXPECT_EQ(linesWith("locked"), std::vector<std::string>{"There are 2 objects on locked layers."});
}

}  // namespace
