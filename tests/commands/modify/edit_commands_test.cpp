/*
 * Runs erase, move, copy, rotate, scale and mirror, and one stretch, from typed answers and
 * compares the drawing they leave with expected coordinates. A test draws lines with the Line
 * command, selects one by typing a point at it, then answers the prompts that follow. The outcome
 * is read back from the entities, the undo list, the prompts shown and the highlighted display
 * groups. Prompts pile up over a test, so a mark taken before a command separates its prompts from
 * the earlier ones. Entities and undo steps carry over between table rows too, so a loop either
 * erases everything at the end of a pass or proves that the pass changed nothing.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/system_var.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "display/display_group.h"
#include "display/display_surface.h"
#include "display/drag_selects.h"
#include "entities/shapes/line.h"
#include "tests/support/pending_band.h"
#include "tests/support/pickable_script.h"

namespace {

// A line's end points, rounded to 1e-6 so that a rotated or mirrored line
// compares as the text of its exact result.
std::string Segment(const FcLine& line) {
  const auto text = [](const FcPoint2d& p) {
    // Rounding removes the tiny errors that sines and cosines leave: an x of 10.000000000000002
    // after a quarter turn becomes 10.
    const auto round = [](double v) {
      const double r = std::round(v * 1e6) / 1e6;
      // A small negative such as -1e-17 rounds to -0.0, which %g prints as "-0". It compares equal
      // to 0.0, so this returns a plain zero and the text matches.
      return r == 0.0 ? 0.0 : r;
    };
    char buffer[64];
    // %g drops trailing zeros, so 10.0 prints as "10" and the expected strings stay short. It
    // keeps six significant digits, which limits the coordinates a test can tell apart.
    std::snprintf(buffer, sizeof buffer, "(%g,%g)", round(p.x), round(p.y));
    return std::string(buffer);
  };
  return text(line.GetStartPoint()) + "-" + text(line.GetEndPoint());
}

// Helpers shared by the tests below. They build on the script runner and entity lookups inherited
// from the base fixture and turn the drawing, prompts and undo records into values that EXPECT_EQ
// can compare and print.
class EditCommandTest : public PickableScriptTest {
 protected:
  // Lines A (10,10)-(40,10) and B (10,50)-(40,50), drawn by the Line
  // command so that each is its own undo step.
  void DrawTwoLines() {
    // The empty last answer is Enter, which ends the Line command after one segment.
    ASSERT_TRUE(RunScript(script_, "line", {"10,10", "40,10", ""}));
    ASSERT_TRUE(RunScript(script_, "line", {"10,50", "40,50", ""}));
  }

  // Every line of the current space, oldest first.
  std::vector<std::string> Segments() {
    std::vector<std::string> segments;
    for (const FcLine* line : EntitiesOf<FcLine>()) segments.push_back(Segment(*line));
    return segments;
  }

  // The leading :: is needed because this member hides the free function of the same name inside
  // the class.
  int HighlightedGroups() { return ::HighlightedGroups(script_); }

  // The prompts shown since the mark.
  std::vector<std::string> PromptsSince(std::size_t mark) {
    // Held in a local so that both iterators below belong to the same vector.
    const std::vector<std::string> prompts = script_.Frame().Prompts();
    // The mark is capped at the current size, so one beyond the end gives an empty list instead of
    // an iterator out of range.
    return {prompts.begin() + static_cast<std::ptrdiff_t>(std::min(mark, prompts.size())), prompts.end()};
  }
  // Take the mark before running the command; it is the number of prompts shown so far and so the
  // index of the next one.
  std::size_t PromptMark() { return script_.Frame().Prompts().size(); }
  // The prompts since the mark that follow the selection.
  std::vector<std::string> PromptsAfterSelection(std::size_t mark) {
    std::vector<std::string> prompts = PromptsSince(mark);
    // Searches from the back because the selection prompt comes again after a pick: with "Select
    // objects", "Select objects", "Base point" only "Base point" is kept.
    const auto last = std::find(prompts.rbegin(), prompts.rend(), "Select objects");
    // base() of a reverse iterator points one past the element found, so the erased range includes
    // that last selection prompt. Without a selection prompt the list stays whole.
    if (last != prompts.rend()) prompts.erase(prompts.begin(), last.base());
    return prompts;
  }

  // The actions of the newest undo item, in record order.
  std::vector<UndoAction> NewestActions() {
    // The undo list is read on the window thread, and plain action values are returned so that no
    // pointer into it leaves the call.
    return script_.OnWindowThread([this] {
      std::vector<UndoAction> actions;
      // The cast gives null when there is no current item or it is of another kind. The result is
      // then empty and the caller's comparison fails with a readable message.
      const auto* item = dynamic_cast<const FcEntSetsUndoItem*>(script_.Drawing().GetUndoList().GetCurrent());
      if (item != nullptr)
        for (const FcEntSetsUndoRecord& record : item->GetRecords()) actions.push_back(record.action);
      return actions;
    });
  }
};

TEST_F(EditCommandTest, EraseRemovesThePickedEntitiesAndUndoPutsThemBackUnderTheirHandles) {
  DrawTwoLines();
  // The oldest line is A, the one picked at (25,10), its midpoint. B lies 40 units away and must
  // survive.
  const FcHandle handle = EntitiesOf<FcLine>()[0]->GetHandle();
  const std::size_t mark = PromptMark();
  ASSERT_TRUE(RunScript(script_, "erase", {"25,10", ""}));
  EXPECT_EQ(PromptsSince(mark).front(), "Select objects");
  EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,50)-(40,50)"}));
  EXPECT_EQ(UndoNames().back(), "Erase");
  EXPECT_EQ(NewestActions(), (std::vector<UndoAction>{kUndoErased}));

  ASSERT_TRUE(script_.Run({"undo"}));
  const std::vector<const FcLine*> back = EntitiesOf<FcLine>();
  ASSERT_EQ(back.size(), 2u);
  // Either position is accepted: the test asks that the handle comes back, not that the line
  // regains its place in the order.
  EXPECT_TRUE(back[0]->GetHandle() == handle || back[1]->GetHandle() == handle);
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,50)-(40,50)"}));
}

// An edit that changes nothing, an Erase of nothing or a move, turn,
// scale or stretch by nothing, leaves no step and the drawing unmarked:
// Undo would name a change that never was, and closing would ask to save
// what is already saved. "Previous" after an Erase finds nothing to offer.
TEST_F(EditCommandTest, AnEditThatChangesNothingLeavesNoStepAndTheDrawingUnchanged) {
  DrawTwoLines();
  const std::vector<std::string> drawn = Segments();
  // Each row reaches a null change in its own way: an empty selection, equal points, a zero
  // displacement confirmed by Enter, a turn of 0, a factor of 1. The stretch corners (45,5) and
  // (35,15) enclose just the end (40,10) of line A, which then moves by nothing.
  const struct {
    const char* command;
    std::vector<std::string> answers;
  } cases[] = {
      {"erase", {""}},
      {"move", {"25,10", "", "5,5", "5,5"}},
      {"move", {"25,10", "", "0,0", ""}},
      {"rotate", {"25,10", "", "10,10", "0"}},
      {"scale", {"25,10", "", "10,10", "1"}},
      {"stretch", {"45,5", "35,15", "", "5,5", "5,5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared before every row, so a nonzero value afterwards can only come from the command under
    // test.
    script_.OnWindowThread([this] {
      script_.Drawing().GetSysVars().Modified = 0;
      return true;
    });
    ASSERT_TRUE(RunScript(script_, c.command, c.answers));
    // The two steps from DrawTwoLines must still be the whole list; one extra step would also
    // spoil the rows after it.
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line"}));
    EXPECT_EQ(script_.OnWindowThread([this] { return int(script_.Drawing().GetSysVars().Modified); }), 0);
    EXPECT_EQ(Segments(), drawn);
    EXPECT_EQ(HighlightedGroups(), 0);
  }

  ASSERT_TRUE(RunScript(script_, "erase", {"25,10", ""}));
  // With "p" finding nothing, Enter leaves an empty selection and Move ends without asking for a
  // base point, so no further answers are given.
  ASSERT_TRUE(RunScript(script_, "move", {"p", ""}));
  EXPECT_EQ(UndoNames().back(), "Erase") << "the previous selection held only the erased line";
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetPreviousSelection().GetCount(); }), 0);
}

TEST_F(EditCommandTest, MoveShiftsTheSelectionByTheTwoPointsOrByTheBasePointOnEnter) {
  struct Case {
    const char* name;
    std::vector<std::string> points;
    std::vector<std::string> expected;
  };
  // From (20,10) to (25,30) the shift is (5,20), taking (10,10)-(40,10) to (15,30)-(45,30). In the
  // second row the base point (10,5) is itself the shift.
  const std::vector<Case> cases = {
      {"two points", {"20,10", "25,30"}, {"(15,30)-(45,30)", "(10,50)-(40,50)"}},
      {"Enter takes the base point as the displacement", {"10,5", ""}, {"(20,15)-(50,15)", "(10,50)-(40,50)"}},
  };
  for (const Case& c : cases) {
    DrawTwoLines();
    const std::size_t mark = PromptMark();
    std::vector<std::string> answers = {"25,10", ""};
    answers.insert(answers.end(), c.points.begin(), c.points.end());
    ASSERT_TRUE(RunScript(script_, "move", answers)) << c.name;
    EXPECT_EQ(Segments(), c.expected) << c.name;
    EXPECT_EQ(PromptsAfterSelection(mark),
              (std::vector<std::string>{"Base point or displacement", "Second point of displacement"}))
        << c.name;
    EXPECT_EQ(UndoNames().back(), "Move") << c.name;
    // One record for the one moved line: the untouched line B must not be recorded.
    EXPECT_EQ(NewestActions(), (std::vector<UndoAction>{kUndoChanged})) << c.name;
    EXPECT_EQ(HighlightedGroups(), 0) << c.name;
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(40,10)", "(10,50)-(40,50)"})) << c.name;
    // Empties the drawing so the next pass again starts with two lines. The undo list keeps
    // growing, hence the checks on its last name only.
    ASSERT_TRUE(RunScript(script_, "erase", {"all", ""}));
  }
}

// Picked points are UCS points and move by their world difference; Enter
// takes the base point's UCS coordinates as a world offset.
TEST_F(EditCommandTest, MoveInARotatedUcs) {
  DrawTwoLines();
  // With these axes UCS (u,v) is world (-v,u), so the typed step from (0,0) to (5,0) moves the
  // line by world (0,5), from y = 10 to y = 15.
  script_.OnWindowThread([this] {
    // x axis along world +y.
    return script_.Drawing().GetSysVars().SetUcs({0, 0}, {0, 1}, {-1, 0});
  });
  // World (25,10) is UCS (10,-25).
  ASSERT_TRUE(RunScript(script_, "move", {"10,-25", "", "0,0", "5,0"}));
  EXPECT_EQ(Segments()[0], "(10,15)-(40,15)");
  // The same pick is now 5 units below the line and must still find it. Enter adds (3,4) unturned,
  // giving (13,19); turned into world axes it would be (-4,3) and give (6,18).
  ASSERT_TRUE(RunScript(script_, "move", {"10,-25", "", "3,4", ""}));
  EXPECT_EQ(Segments()[0], "(13,19)-(43,19)");
}

TEST_F(EditCommandTest, BaseOrSecondPointRefusesEnterOrEndsOnEsc) {
  DrawTwoLines();
  // The third empty answer is Enter at the base point, which is refused and asked again, so Esc is
  // needed to end the command. At the second point Enter would be accepted as a displacement, so
  // the next run uses Esc alone.
  ASSERT_TRUE(RunScript(script_, "move", {"25,10", "", "", kEsc}));
  EXPECT_TRUE(RefusedWith("Need point!", "Base point or displacement"));
  ASSERT_TRUE(RunScript(script_, "move", {"25,10", "", "0,0", kEsc}));
  EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(40,10)", "(10,50)-(40,50)"}));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line"}));
  EXPECT_EQ(HighlightedGroups(), 0);
}

TEST_F(EditCommandTest, CopyAddsMovedDuplicatesThatKeepTheirSourcesProperties) {
  DrawTwoLines();
  // The source gets its own layer, colour and linetype scale, while the current layer and colour
  // are set to different values. A copy drawn with the current settings would land on "Other" with
  // colour 5 and fail below.
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    auto* source = const_cast<FcLine*>(EntitiesIn<FcLine>(script_)[0]);
    source->SetLayer(graph.FindOrCreateLayer("Walls"));
    source->SetColor(3);
    source->SetLinetypeScale(2.5);
    graph.SetCurrentLayer(graph.FindOrCreateLayer("Other")->GetName());
    graph.GetSysVars().cecolor = 5;
    return true;
  });
  const std::size_t mark = PromptMark();
  ASSERT_TRUE(RunScript(script_, "copy", {"25,10", "", "0,0", "5,20"}));
  EXPECT_EQ(PromptsAfterSelection(mark),
            (std::vector<std::string>{"<Base point or displacement>/Multiple", "Second point of displacement"}));
  EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(40,10)", "(10,50)-(40,50)", "(15,30)-(45,30)"}));
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  EXPECT_NE(lines[2]->GetHandle(), lines[0]->GetHandle());
  EXPECT_EQ(lines[2]->GetLayer()->GetName(), "Walls");
  EXPECT_EQ(lines[2]->GetColor(), 3);
  EXPECT_EQ(lines[2]->GetLinetypeScale(), 2.5);
  EXPECT_EQ(UndoNames().back(), "Copy");
  // Only the new line is recorded; the source is not part of the step.
  EXPECT_EQ(NewestActions(), (std::vector<UndoAction>{kUndoCreated}));
  EXPECT_EQ(HighlightedGroups(), 0);

  ASSERT_TRUE(RunScript(script_, "copy", {"25,10", "", "10,5", ""}));
  EXPECT_EQ(Segments().back(), "(20,15)-(50,15)") << "Enter moves by the base point";
}

// Each placement is its own step; Enter ends the run and keeps them all.
TEST_F(EditCommandTest, CopyMultiplePlacesUntilEnterAndUndoesOnePlacementAtATime) {
  DrawTwoLines();
  const std::size_t mark = PromptMark();
  // Every placement is measured from the one base point (0,0), not from the placement before: y =
  // 10 becomes 110, 130 and 150.
  ASSERT_TRUE(RunScript(script_, "copy", {"25,10", "", "m", "0,0", "0,100", "0,120", "0,140", ""}));
  const std::vector<std::string> prompts = PromptsAfterSelection(mark);
  EXPECT_EQ(std::vector<std::string>(prompts.begin(), prompts.begin() + 3),
            (std::vector<std::string>{"<Base point or displacement>/Multiple", "Base point",
                                      "Second point of displacement"}));
  EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(40,10)", "(10,50)-(40,50)", "(10,110)-(40,110)",
                                                  "(10,130)-(40,130)", "(10,150)-(40,150)"}));
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line", "Copy", "Copy", "Copy"}));
  EXPECT_EQ(HighlightedGroups(), 0);
  // One undo takes back the copy at y = 150 and leaves the other two.
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Segments().size(), 4u);
  EXPECT_EQ(Segments().back(), "(10,130)-(40,130)");
}

// Both change the line (10,10)-(40,10) about the base point (10,10).
TEST_F(EditCommandTest, RotateAndScaleChangeAboutTheBasePointByAValueOrANewValueOverAReference) {
  struct Case {
    const char* command;
    std::vector<std::string> answers;
    std::string expected;
  };
  // A typed point stands for a value seen from the base point (10,10): (10,0) lies straight below,
  // a turn of -90 degrees, and (10,13) is 3 units away, a factor of 3. With a reference the turn
  // is new minus reference, 135 - 45 = 90, and the factor is new over reference, 2 / 4 = 0.5,
  // which shortens the length 30 to 15. Enter takes the offered reference, 0 or 1.
  const std::vector<Case> cases = {
      {"rotate", {"90"}, "(10,10)-(10,40)"},
      {"rotate", {"10,0"}, "(10,10)-(10,-20)"},
      {"rotate", {"r", "", "90"}, "(10,10)-(10,40)"},
      {"rotate", {"r", "45", "135"}, "(10,10)-(10,40)"},
      {"scale", {"2"}, "(10,10)-(70,10)"},
      {"scale", {"10,13"}, "(10,10)-(100,10)"},
      {"scale", {"r", "", "3"}, "(10,10)-(100,10)"},
      {"scale", {"r", "4", "2"}, "(10,10)-(25,10)"},
  };
  for (const Case& c : cases) {
    const std::string command = c.command;
    const std::string name = command + " " + testing::PrintToString(c.answers);
    const bool rotate = command == "rotate";
    ASSERT_TRUE(RunScript(script_, "line", {"10,10", "40,10", ""}));
    const std::size_t mark = PromptMark();
    std::vector<std::string> answers = {"25,10", "", "10,10"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    ASSERT_TRUE(RunScript(script_, command, answers)) << name;
    EXPECT_EQ(Segments(), std::vector<std::string>{c.expected}) << name;
    EXPECT_EQ(UndoNames().back(), rotate ? "Rotate" : "Scale") << name;
    EXPECT_EQ(NewestActions(), (std::vector<UndoAction>{kUndoChanged})) << name;
    std::vector<std::string> expected = {"Base point", rotate ? "<Rotation angle>/Reference" : "<Scale factor>/Reference"};
    // Three answers mean the reference path: "r", the reference and the new value, which adds two
    // prompts.
    if (c.answers.size() == 3) {
      if (rotate) {
        expected.insert(expected.end(), {"Reference angle<0>", "New angle"});
      } else {
        expected.insert(expected.end(), {"Reference length <1.0>", "New length"});
      }
    }
    EXPECT_EQ(PromptsAfterSelection(mark), expected) << name;
    ASSERT_TRUE(RunScript(script_, "erase", {"all", ""}));
  }
}

TEST_F(EditCommandTest, ScaleRefusesAFactorOrLengthOfZeroOrBelow) {
  ASSERT_TRUE(RunScript(script_, "line", {"10,10", "40,10", ""}));
  // Refused answers leave the same prompt waiting, so one script passes through all of them. At
  // the factor 0, -2 and Enter do not end the command and "r" is still taken; the reference
  // refuses 0 and -1 and accepts 2; the new length refuses 0 and accepts 4. The factor 4 / 2 = 2
  // stretches the length 30 to 60, ending at x = 70.
  ASSERT_TRUE(RunScript(script_, "scale", {"25,10", "", "10,10", "0", "-2", "", "r", "0", "-1", "2", "0", "4"}));
  EXPECT_TRUE(RefusedWith("Can't input zero!", "<Scale factor>/Reference"));
  EXPECT_TRUE(RefusedWith("Can't input negative number!", "<Scale factor>/Reference"));
  EXPECT_TRUE(RefusedWith("Can't input zero!", "Reference length <1.0>"));
  EXPECT_TRUE(RefusedWith("Can't input negative number!", "Reference length <1.0>"));
  EXPECT_TRUE(RefusedWith("Can't input zero!", "New length"));
  EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(70,10)"}));
}

TEST_F(EditCommandTest, MirrorAddsMirroredCopiesOrTurnsTheSourcesOver) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    std::vector<std::string> expected;
    UndoAction action;
  };
  // The points (0,0) and (0,10) give the y axis, so x changes sign. Two equal points at (0,20)
  // give the horizontal line y = 20, which sends y = 10 to 30. The action tells the two modes
  // apart: keeping the sources records a created entity, mirroring in place a changed one.
  const std::vector<Case> cases = {
      {"Enter keeps the sources", {"0,0", "0,10", ""}, {"(10,10)-(40,10)", "(-10,10)-(-40,10)"}, kUndoCreated},
      {"No keeps the sources", {"0,0", "0,10", "n"}, {"(10,10)-(40,10)", "(-10,10)-(-40,10)"}, kUndoCreated},
      {"Yes mirrors in place", {"0,0", "0,10", "Y"}, {"(-10,10)-(-40,10)"}, kUndoChanged},
      {"a line of equal points is horizontal", {"0,20", "0,20", "yes"}, {"(10,30)-(40,30)"}, kUndoChanged},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RunScript(script_, "line", {"10,10", "40,10", ""}));
    const std::size_t mark = PromptMark();
    std::vector<std::string> answers = {"25,10", ""};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    ASSERT_TRUE(RunScript(script_, "mirror", answers)) << c.name;
    EXPECT_EQ(Segments(), c.expected) << c.name;
    EXPECT_EQ(UndoNames().back(), "Mirror") << c.name;
    EXPECT_EQ(NewestActions(), std::vector<UndoAction>{c.action}) << c.name;
    EXPECT_EQ(HighlightedGroups(), 0) << c.name;
    EXPECT_EQ(PromptsAfterSelection(mark),
              (std::vector<std::string>{"Input 1st point of mirror line", "Input 2nd point of mirror line",
                                        "Delete resource objects?[Yes/No]<No>"}))
        << c.name;
    // A single undo must bring back the source line alone, whether the step added a copy or
    // changed the line itself.
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(Segments(), std::vector<std::string>{"(10,10)-(40,10)"}) << c.name;
    ASSERT_TRUE(RunScript(script_, "erase", {"all", ""}));
  }
}

// Esc at any prompt after the selection, or Enter where nothing is
// offered, ends the command with nothing changed, no step and nothing
// highlighted; an empty selection ends it at once.
TEST_F(EditCommandTest, GivingUpAfterTheSelectionChangesNothing) {
  // The first string of a run is the command and the rest are its answers. The copy run ending in
  // "m", "0,0" and Enter gives up before any placement, so it too must leave no step.
  const std::vector<std::vector<std::string>> runs = {
      {"move", "25,10", "", kEsc},
      {"move", "25,10", "", "0,0", kEsc},
      {"move", ""},
      {"copy", "25,10", "", kEsc},
      {"copy", "25,10", "", "0,0", kEsc},
      {"copy", "25,10", "", "m", kEsc},
      {"copy", "25,10", "", "m", "0,0", ""},
      {"rotate", "25,10", "", ""},
      {"rotate", "25,10", "", "0,0", kEsc},
      {"rotate", "25,10", "", "0,0", "r", kEsc},
      {"rotate", "25,10", "", "0,0", "r", "", kEsc},
      {"scale", "25,10", "", kEsc},
      {"scale", "25,10", "", "0,0", kEsc},
      {"scale", "25,10", "", "0,0", "r", kEsc},
      {"scale", "25,10", "", "0,0", "r", "", kEsc},
      {"mirror", "25,10", "", kEsc},
      {"mirror", "25,10", "", "0,0", kEsc},
      {"mirror", "25,10", "", "0,0", "0,10", kEsc},
      {"erase", kEsc},
  };
  // Drawn once for all runs: since no run may change anything, a leftover from one would also show
  // up in the next.
  DrawTwoLines();
  for (const std::vector<std::string>& run : runs) {
    const std::string name = testing::PrintToString(run);
    ASSERT_TRUE(RunScript(script_, run[0], {run.begin() + 1, run.end()})) << name;
    EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(40,10)", "(10,50)-(40,50)"})) << name;
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line"})) << name;
    EXPECT_EQ(HighlightedGroups(), 0) << name;
  }
}

// The prompt that asks for the change drags clones of the selection in the
// command's transform from the base point.
TEST_F(EditCommandTest, TheDefiningPromptPreviewsTheChangeOnClones) {
  struct Case {
    std::vector<std::string> typed;
    FcDragSelects::Transform transform;
    double referenceAngle;
    double referenceLength;
  };
  // The typed answers stop short of the defining value, so its prompt is still open when the band
  // is examined. Angle 0 and length 1 are expected unless a reference was typed: "30" degrees
  // arrives as kPi / 6 radians, "4" as a length of 4.
  const std::vector<Case> cases = {
      {{"move", "25,10", "", "10,10"}, FcDragSelects::kMove, 0.0, 1.0},
      {{"copy", "25,10", "", "10,10"}, FcDragSelects::kMove, 0.0, 1.0},
      {{"copy", "25,10", "", "m", "10,10"}, FcDragSelects::kMove, 0.0, 1.0},
      {{"rotate", "25,10", "", "10,10"}, FcDragSelects::kRotate, 0.0, 1.0},
      {{"rotate", "25,10", "", "10,10", "r", "30"}, FcDragSelects::kRotateByReference, kPi / 6.0, 1.0},
      {{"scale", "25,10", "", "10,10"}, FcDragSelects::kScale, 0.0, 1.0},
      {{"scale", "25,10", "", "10,10", "r", "4"}, FcDragSelects::kScaleByReference, 0.0, 4.0},
      {{"mirror", "25,10", "", "10,10"}, FcDragSelects::kMirror, 0.0, 1.0},
  };
  DrawTwoLines();
  for (const Case& c : cases) {
    const std::string name = testing::PrintToString(c.typed);
    LookAtPendingBand<FcDragSelects>(script_, c.typed, [&](const FcDragSelects* band) {
      // A failed ASSERT returns from this lambda alone, which keeps a null band from being
      // dereferenced below.
      ASSERT_NE(band, nullptr) << name;
      EXPECT_EQ(band->transform, c.transform) << name;
      EXPECT_EQ(band->basePoint, (FcPoint2d{10, 10})) << name;
      EXPECT_NEAR(band->referenceAngle, c.referenceAngle, 1e-12) << name;
      EXPECT_EQ(band->referenceLength, c.referenceLength) << name;
      ASSERT_EQ(band->GetClones().GetCount(), 1) << name;
      EXPECT_NE(band->GetClones().GetAt(0), EntitiesOf<FcLine>()[0]) << name << ": a clone, not the line";
    });
    // The source lines must be unchanged once the preview is over, since the drag works on clones.
    EXPECT_EQ(Segments(), (std::vector<std::string>{"(10,10)-(40,10)", "(10,50)-(40,50)"})) << name;
  }
}

}  // namespace
