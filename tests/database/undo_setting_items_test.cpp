/*
 * Checks that undo items for drawing settings trade places with the graph: Undo puts the saved
 * values into the graph and keeps the ones it replaced, so that Redo can put those back. The tests
 * fill an item from the graph or by hand, change the graph as a command would, then run Undo and
 * usually Redo and read the graph again. A captured item must be filled before the change, since
 * it holds what the graph has at that moment.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object_factory.h"
#include "files/object_registrations.h"
#include "database/sort_ents_table.h"
#include "database/undo_setting_items.h"
#include "entities/shapes/line.h"

namespace {

class UndoSettingItemsTest : public testing::Test {
 protected:
  // Runs once before the suite's first test; it takes no graph, so the registration serves every
  // test while each one gets a graph_ of its own.
  static void SetUpTestSuite() { RegisterObjectFactories(); }
  FcGraph graph_;
};

TEST_F(UndoSettingItemsTest, SystemVariablesExchange) {
  // An item without variables has nothing to exchange and tells so by returning false.
  FcSysVarUndoItem empty;
  EXPECT_FALSE(empty.Undo(graph_));

  FcSysVarUndoItem item;
  // An unknown name adds nothing, so the count stays 0 and no empty slot is left to exchange.
  item.AddVariable(graph_, "NoSuchVariable");
  EXPECT_EQ(item.GetCount(), 0);
  item.AddVariable(graph_, "TEXTSTYLE");
  item.AddVariable(graph_, "PDMODE");
  ASSERT_EQ(item.GetCount(), 2);
  // Kept in a string of its own, because the variable is overwritten on the next line.
  const std::string style = graph_.GetSysVars().textstyle.str();
  graph_.GetSysVars().textstyle = "other";
  graph_.GetSysVars().pdmode = 3;

  EXPECT_TRUE(item.Undo(graph_));
  EXPECT_EQ(graph_.GetSysVars().textstyle, style);
  EXPECT_EQ(graph_.GetSysVars().pdmode, 0);
  EXPECT_TRUE(item.Redo(graph_));
  EXPECT_EQ(graph_.GetSysVars().textstyle, "other");
  EXPECT_EQ(graph_.GetSysVars().pdmode, 3);
}

TEST_F(UndoSettingItemsTest, UnitsOutOfRangeStayButTheOthersExchange) {
  FcSystemVar& vars = graph_.GetSysVars();
  vars.lunits = 2;
  vars.aunits = 1;
  FcUnitsUndoItem item;
  // In order: lunits 4, luprec 3, aunits 7, auprec 2, angdir 5, angbase -1.0. The 7 is refused and
  // aunits keeps its 1, the 5 comes out as 1, and the negative angle gets a full turn added, about
  // 5.283.
  item.Values() = FcUnitsValues{4, 3, 7, 2, 5, -1.0};
  item.Undo(graph_);
  EXPECT_EQ(vars.lunits, 4);
  EXPECT_EQ(vars.luprec, 3);
  EXPECT_EQ(vars.aunits, 1);
  EXPECT_EQ(vars.auprec, 2);
  EXPECT_EQ(vars.angdir, 1);
  EXPECT_NEAR(vars.angbase, 2 * 3.141592653589793 - 1.0, 1e-12);
  // The item now holds what the graph had before, ready for a Redo.
  EXPECT_EQ(item.Values().lunits, 2);
  EXPECT_EQ(item.Values().aunits, 1);
}

TEST_F(UndoSettingItemsTest, UcsComesBackAndThePushedEntryGoes) {
  FcUCSUndoItem item;
  // Captured before the push, with no previous UCS in the list; so Undo has to drop the pushed
  // entry as well as restore origin and direction.
  item.Capture(graph_);
  graph_.PushPreviousUcs();
  // The move and the quarter turn take the origin to (5, 0) and the x direction from (1, 0) to (0,
  // 1), the values expected after Redo.
  graph_.MoveUcsOrigin(5, 0);
  graph_.RotateUcs(3.141592653589793 / 2);
  FcUCSList& previous = graph_.GetPreviousUcsList();
  ASSERT_EQ(previous.GetCount(), 1);

  item.Undo(graph_);
  EXPECT_EQ(previous.GetCount(), 0);
  EXPECT_EQ(graph_.GetSysVars().ucsorg.x, 0.0);
  EXPECT_NEAR(graph_.GetSysVars().ucsxdir.x, 1.0, 1e-12);

  item.Redo(graph_);
  EXPECT_EQ(previous.GetCount(), 1);
  EXPECT_EQ(graph_.GetSysVars().ucsorg.x, 5.0);
  EXPECT_NEAR(graph_.GetSysVars().ucsxdir.y, 1.0, 1e-12);
}

TEST_F(UndoSettingItemsTest, DrawingPropertiesAndPointStyle) {
  FcDrawPropUndoItm props;
  props.Capture(graph_);
  graph_.FindOrCreateLayer("Walls");
  graph_.SetCurrentLayer("Walls");
  graph_.GetSysVars().cecolor = 1;
  props.Undo(graph_);
  EXPECT_EQ(graph_.GetCurrentLayer()->GetName(), "0");
  EXPECT_EQ(graph_.GetSysVars().cecolor, 256);
  props.Redo(graph_);
  EXPECT_EQ(graph_.GetCurrentLayer()->GetName(), "Walls");
  EXPECT_EQ(graph_.GetSysVars().cecolor, 1);

  FcPTypeUndoItem points;
  // Set by hand instead of captured: Undo installs these two values and itself picks up the 34 and
  // 2.0 set below for Redo.
  points.SetValues(0, 0.0);
  graph_.GetSysVars().pdmode = 34;
  graph_.GetSysVars().pdsize = 2.0;
  points.Undo(graph_);
  EXPECT_EQ(graph_.GetSysVars().pdmode, 0);
  EXPECT_EQ(graph_.GetSysVars().pdsize, 0.0);
  points.Redo(graph_);
  EXPECT_EQ(graph_.GetSysVars().pdmode, 34);
}

TEST_F(UndoSettingItemsTest, DrawOrderExchange) {
  auto* first = new FcLine;
  auto* second = new FcLine;
  graph_.AddEntity(first, false);
  graph_.AddEntity(second, false);
  graph_.AddToDrawOrder(first->GetHandle(), true);
  graph_.AddToDrawOrder(second->GetHandle(), true);
  FcBlock* space = graph_.GetCurrentBlock();
  // What the table owns stays with it whichever order is installed.
  auto* owned = new FcDictionary;
  graph_.TakeHandle(*owned);
  space->GetSortEntsTable()->SetExtDictionary(owned);
  const FcHandle ownedHandle = owned->GetHandle();
  // Asks the space for its table on every call and compares handles, so the check also holds if
  // Undo or Redo installs another table object.
  const auto ownsItsDictionary = [space, ownedHandle] {
    const FcDictionary* dictionary = space->GetSortEntsTable()->GetExtDictionary();
    return dictionary != nullptr && dictionary->GetHandle() == ownedHandle &&
           dictionary->GetOwner() == space->GetSortEntsTable();
  };

  FcDrawOrderUndoItem item;
  item.Capture(graph_);
  FcDrawOrderShift shift;
  // Turns the order first, second into second, first. The shift receives the move and is handed to
  // the item, which was captured before it.
  space->GetSortEntsTable()->MoveEntityBefore(second->GetHandle(), 0, &shift);
  item.NoteShift(shift);
  ASSERT_EQ(space->GetSortEntsTable()->GetEntityHandle(0), second->GetHandle());

  item.Undo(graph_);
  EXPECT_EQ(space->GetSortEntsTable()->GetEntityHandle(0), first->GetHandle());
  EXPECT_TRUE(ownsItsDictionary());
  item.Redo(graph_);
  EXPECT_EQ(space->GetSortEntsTable()->GetEntityHandle(0), second->GetHandle());
  EXPECT_TRUE(ownsItsDictionary());
}

// Without a table before the command, undo takes the table away, and with
// it the extension dictionary the table was given, but not one the space
// had already; redo brings the table back.
TEST_F(UndoSettingItemsTest, DrawOrderUndoTakesAwayOnlyWhatTheTableBrought) {
  for (const bool hadExtension : {false, true}) {
    SCOPED_TRACE(hadExtension ? "space had an extension dictionary" : "space had none");
    FcGraph plain;
    FcBlock* space = plain.GetCurrentBlock();
    if (hadExtension) {
      auto* dictionary = new FcDictionary;
      plain.TakeHandle(*dictionary);
      space->SetExtDictionary(dictionary);
    }
    // Null in the round without a dictionary.
    const FcDictionary* before = space->GetExtDictionary();
    FcDrawOrderUndoItem none;
    none.Capture(plain);
    auto* line = new FcLine;
    plain.AddEntity(line, false);
    // Makes the table, and an extension dictionary too if the space had none, so both can be
    // dereferenced below.
    plain.AddToDrawOrder(line->GetHandle(), true);
    const FcHandle tableHandle = space->GetSortEntsTable()->GetHandle();
    const FcHandle dictionaryHandle = space->GetExtDictionary()->GetHandle();

    none.Undo(plain);
    EXPECT_EQ(space->GetSortEntsTable(), nullptr);
    EXPECT_EQ(space->GetExtDictionary(), before);
    // The stored handle has to go back to 0 along with the pointer, or it would name a dictionary
    // that is gone.
    EXPECT_EQ(space->GetExtDictionaryHandle(), before != nullptr ? dictionaryHandle : 0);

    none.Redo(plain);
    ASSERT_NE(space->GetSortEntsTable(), nullptr);
    EXPECT_EQ(space->GetSortEntsTable()->GetHandle(), tableHandle);
    EXPECT_EQ(space->GetSortEntsTable()->GetEntityHandle(0), line->GetHandle());
    EXPECT_EQ(space->GetExtDictionary()->GetHandle(), dictionaryHandle);
    EXPECT_EQ(space->GetExtDictionaryHandle(), dictionaryHandle);
  }
}

}  // namespace
