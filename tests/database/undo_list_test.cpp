#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "database/object_factory.h"
#include "files/object_registrations.h"
#include "database/retired_records.h"
#include "database/undo_item_holds.h"
#include "database/undo_list.h"
#include "platform/program_settings.h"
#include "platform/recording_frame_link.h"

namespace {

// Writes what it is asked to do into a shared log, and "~name" when it is
// deleted.
class LoggingItem : public FcUndoItem {
 public:
  LoggingItem(std::vector<std::string>& log, std::string_view name) : log_(log) { SetName(name); }
  ~LoggingItem() override { log_.push_back("~" + GetName()); }
  bool Undo(FcGraph&) override {
    log_.push_back("U" + GetName());
    return true;
  }
  bool Redo(FcGraph&) override {
    log_.push_back("R" + GetName());
    return true;
  }

 private:
  std::vector<std::string>& log_;
};

class UndoListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
  void SetUp() override {
    SetFrameLink(&frame_);
    list_.SetOwner(&graph_);
  }
  void TearDown() override {
    list_.Clear();
    SetFrameLink(nullptr);
  }

  FcUndoItem* Add(std::string_view name) {
    auto* item = new LoggingItem(log_, name);
    list_.Add(item);
    return item;
  }

  RecordingFrameLink frame_;
  FcGraph graph_;
  std::vector<std::string> log_;
  FcUndoList list_;
};

using Lines = std::vector<std::string>;

TEST_F(UndoListTest, StepsWalkTheChainAndReportByName) {
  EXPECT_FALSE(list_.UndoStep());
  FcUndoItem* a = Add("A");
  EXPECT_FALSE(list_.RedoStep());
  FcUndoItem* b = Add("B");
  EXPECT_TRUE(list_.UndoStep());
  EXPECT_EQ(list_.GetCurrent(), a);
  EXPECT_TRUE(list_.UndoStep());
  EXPECT_EQ(list_.GetCurrent(), nullptr);
  EXPECT_FALSE(list_.UndoStep());
  EXPECT_TRUE(list_.RedoStep());
  EXPECT_TRUE(list_.RedoStep());
  EXPECT_EQ(list_.GetCurrent(), b);
  EXPECT_FALSE(list_.RedoStep());
  EXPECT_EQ(log_, (Lines{"UB", "UA", "RA", "RB"}));
  EXPECT_EQ(frame_.HistoryLines(),
            (Lines{"There isn't any undo data!", "There isn't any redo data!", "Undo : B", "Undo : A",
                   "There isn't any undo data!", "Redo : A", "Redo : B", "There isn't any redo data!"}));
}

// A step taken after the drawing was saved leaves it differing from its
// file: it counts as a change, and arms the safety copy; a step that finds
// nothing to take changes nothing.
TEST_F(UndoListTest, StepsMarkTheDrawingChangedAsAnEditDoes) {
  const int minutes = GetProgramSettings().save_time;
  GetProgramSettings().save_time = 10;
  Add("A");
  FcSystemVar& vars = graph_.GetSysVars();
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    vars.Modified = 0;
    vars.AutosaveState = 0;
    EXPECT_TRUE(redo ? list_.RedoStep() : list_.UndoStep());
    EXPECT_EQ(vars.Modified, 1);
    EXPECT_EQ(vars.AutosaveState, 1);
    vars.Modified = 0;
    EXPECT_FALSE(redo ? list_.RedoStep() : list_.UndoStep());
    EXPECT_EQ(vars.Modified, 0);
  }
  GetProgramSettings().save_time = minutes;
}

TEST_F(UndoListTest, ItemWithoutNameRunsSilently) {
  Add("");
  list_.UndoStep();
  list_.RedoStep();
  EXPECT_EQ(log_, (Lines{"U", "R"}));
  EXPECT_TRUE(frame_.HistoryLines().empty());
}

TEST_F(UndoListTest, AddDropsTheRedoTail) {
  FcUndoItem* a = Add("A");
  Add("B");
  Add("C");
  list_.UndoStep();
  list_.UndoStep();
  log_.clear();
  FcUndoItem* d = Add("D");
  EXPECT_EQ(log_, (Lines{"~B", "~C"}));
  EXPECT_EQ(list_.GetFirst(), a);
  EXPECT_EQ(a->GetNext(), d);
  EXPECT_EQ(d->GetPrevious(), a);
  EXPECT_FALSE(list_.RedoStep());

  // With everything undone the whole list goes.
  list_.UndoStep();
  list_.UndoStep();
  log_.clear();
  FcUndoItem* e = Add("E");
  EXPECT_EQ(log_, (Lines{"~A", "~D"}));
  EXPECT_EQ(list_.GetFirst(), e);
  EXPECT_EQ(list_.GetCurrent(), e);
  EXPECT_EQ(e->GetPrevious(), nullptr);
}

TEST_F(UndoListTest, GroupIsOneStep) {
  Add("before");
  list_.UndoStep();
  list_.BeginGroup("Block");
  Add("A");
  Add("B");
  Add("C");
  // Items of an open group leave the list and its redo tail alone.
  EXPECT_EQ(list_.GetCurrent(), nullptr);
  EXPECT_TRUE(list_.IsGrouping());
  log_.clear();
  FcGroupUndo* group = list_.EndGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(log_, (Lines{"~before"}));
  EXPECT_FALSE(list_.IsGrouping());
  EXPECT_EQ(list_.GetCurrent(), group);
  EXPECT_EQ(list_.GetFirst(), group);

  log_.clear();
  frame_.Clear();
  list_.UndoStep();
  list_.RedoStep();
  EXPECT_EQ(log_, (Lines{"UC", "UB", "UA", "RA", "RB", "RC"}));
  EXPECT_EQ(frame_.HistoryLines(), (Lines{"Undo : Block", "Redo : Block"}));

  log_.clear();
  list_.Clear();
  EXPECT_EQ(log_, (Lines{"~C", "~B", "~A"}));
}

TEST_F(UndoListTest, GroupEdgeCases) {
  EXPECT_EQ(list_.EndGroup(), nullptr);
  EXPECT_EQ(list_.GetFirst(), nullptr);

  list_.BeginGroup("first");
  Add("lost");
  log_.clear();
  list_.BeginGroup("Empty");
  EXPECT_EQ(log_, (Lines{"~lost"}));
  FcGroupUndo* empty = list_.EndGroup();
  EXPECT_EQ(list_.GetCurrent(), empty);
  EXPECT_TRUE(list_.UndoStep());
  EXPECT_TRUE(list_.RedoStep());

  FcGroupUndo built;
  built.AddChild(nullptr);
  EXPECT_EQ(built.GetNewestChild(), nullptr);
}

TEST_F(UndoListTest, DiscardLastForgetsWithoutUndoing) {
  Add("A");
  list_.DiscardLast();
  EXPECT_EQ(log_, (Lines{"~A"}));
  EXPECT_EQ(list_.GetFirst(), nullptr);
  EXPECT_EQ(list_.GetCurrent(), nullptr);

  FcUndoItem* b = Add("B");
  Add("C");
  Add("D");
  list_.UndoStep();
  log_.clear();
  list_.DiscardLast();
  EXPECT_EQ(log_, (Lines{"~D", "~C"}));
  EXPECT_EQ(list_.GetCurrent(), b);
  EXPECT_EQ(b->GetNext(), nullptr);
  list_.DiscardLast();
  list_.DiscardLast();
  EXPECT_EQ(list_.GetFirst(), nullptr);
}

// What a whole-drawing undo retired is freed with the last item that may
// reach it: one recorded, or run, before it. That item may be forgotten,
// dropped with the redo tail by a new step, or cleared with the list;
// while it is a child of a group still open, it keeps it.
TEST_F(UndoListTest, ForgettingTheLastItemFreesTheRetiredRecords) {
  auto retire = [this] {
    FcRetireReplacedContents retiring(graph_);
    FcEmptyingContents emptying(graph_);
    ASSERT_NE(RetiredRecordsSink(), nullptr);
    RetiredRecordsSink()->Keep(std::make_unique<FcBlock>());
  };
  Add("A");
  Add("B");
  retire();
  list_.DiscardLast();
  EXPECT_EQ(RetiredRecordCount(graph_), 1u);
  list_.DiscardLast();
  ASSERT_EQ(list_.GetFirst(), nullptr);
  EXPECT_EQ(RetiredRecordCount(graph_), 0u);

  Add("C");
  retire();
  list_.UndoStep();
  retire();
  EXPECT_EQ(RetiredRecordCount(graph_), 2u);
  Add("D");
  EXPECT_EQ(RetiredRecordCount(graph_), 0u);

  list_.BeginGroup("Open");
  Add("E");
  retire();
  list_.DiscardLast();
  ASSERT_EQ(list_.GetFirst(), nullptr);
  EXPECT_EQ(RetiredRecordCount(graph_), 1u);
  list_.EndGroup();
  list_.Clear();
  EXPECT_EQ(RetiredRecordCount(graph_), 0u);
}

// Reads, when it runs, the block it was made with, as the copies an entity
// step keeps read the records they were taken with.
class BlockReadingItem : public FcUndoItem {
 public:
  explicit BlockReadingItem(const FcBlock& block) : block_(block) {}
  bool Undo(FcGraph&) override {
    seen = block_.GetHandle();
    return true;
  }
  FcHandle seen = 0;

 private:
  const FcBlock& block_;
};

// A whole-drawing undo run while a group is open retires records that the
// group's older children may point into: closed on a list with no current
// item, whose steps it drops, the group keeps them for as long as it
// lives. A group that began after them cannot reach them and frees them.
TEST_F(UndoListTest, AGroupKeepsWhatWasRetiredWhileItWasOpen) {
  const auto retire = [this](std::unique_ptr<FcBlock> block) {
    FcRetireReplacedContents retiring(graph_);
    FcEmptyingContents emptying(graph_);
    RetiredRecordsSink()->Keep(std::move(block));
  };
  Add("A");
  list_.UndoStep();
  list_.BeginGroup("Group");
  auto block = std::make_unique<FcBlock>();
  block->SetHandle(0x2A);
  auto* reader = new BlockReadingItem(*block);
  list_.Add(reader);
  retire(std::move(block));
  list_.EndGroup();
  EXPECT_EQ(log_, (Lines{"UA", "~A"}));
  EXPECT_EQ(RetiredRecordCount(graph_), 1u);
  ASSERT_TRUE(list_.UndoStep());
  EXPECT_EQ(reader->seen, 0x2Au);

  list_.BeginGroup("Later");
  list_.Add(new LoggingItem(log_, "B"));
  list_.EndGroup();
  EXPECT_EQ(RetiredRecordCount(graph_), 0u);
}

// Reads the whole drawing again at each run, as a snapshot step does: the
// drawing's records are retired and new ones take their place.
class RereadingItem : public FcUndoItem {
 public:
  explicit RereadingItem(std::unique_ptr<FcBlock>& present) : present_(present) {}
  bool Undo(FcGraph& graph) override {
    FcRetireReplacedContents retiring(graph);
    FcEmptyingContents emptying(graph);
    const FcHandle next = present_->GetHandle() + 1;
    RetiredRecordsSink()->Keep(std::move(present_));
    present_ = std::make_unique<FcBlock>();
    present_->SetHandle(next);
    return true;
  }
  void HoldPresentRecords(const FcGraph&) override {}

 private:
  std::unique_ptr<FcBlock>& present_;
};

// Each run reads the copy its run before took and takes a new one of the
// record the drawing holds now, as a table step does.
class ExchangingItem : public FcExchangeUndoItem {
 public:
  explicit ExchangingItem(const std::unique_ptr<FcBlock>& present) : present_(present), copy_(present.get()) {}
  bool Undo(FcGraph&) override {
    seen.push_back(copy_->GetHandle());
    copy_ = present_.get();
    return true;
  }
  std::vector<FcHandle> seen;

 private:
  const std::unique_ptr<FcBlock>& present_;
  const FcBlock* copy_;
};

// Inside a group, a child that keeps copies holds what they point into
// until its own next run, whatever the children run before it retire:
// Redo takes its copies before the whole-drawing child runs, and the next
// Undo runs that child first.
TEST_F(UndoListTest, AChildOfAGroupHoldsWhatItsLastRunCopied) {
  auto present = std::make_unique<FcBlock>();
  present->SetHandle(0x10);
  list_.BeginGroup("Group");
  auto* exchanging = new ExchangingItem(present);
  list_.Add(exchanging);
  list_.Add(new RereadingItem(present));
  list_.EndGroup();
  ASSERT_TRUE(list_.UndoStep());
  ASSERT_TRUE(list_.RedoStep());
  ASSERT_TRUE(list_.UndoStep());
  EXPECT_EQ(exchanging->seen, (std::vector<FcHandle>{0x10, 0x11, 0x11}));
  list_.Clear();
  EXPECT_EQ(RetiredRecordCount(graph_), 0u);
}

// A step that keeps copies, undone and redone across a whole-drawing step,
// holds only the records its copies now point into: once its run has
// taken them anew, what the copies it gave back came from is freed.
TEST_F(UndoListTest, AStepAcrossAWholeDrawingStepHoldsOnlyWhatItsCopiesReach) {
  auto present = std::make_unique<FcBlock>();
  present->SetHandle(0x10);
  auto* exchanging = new ExchangingItem(present);
  list_.Add(exchanging);
  list_.Add(new RereadingItem(present));
  ASSERT_TRUE(list_.UndoStep());
  EXPECT_EQ(RetiredRecordCount(graph_), 1u);
  ASSERT_TRUE(list_.UndoStep());
  EXPECT_EQ(RetiredRecordCount(graph_), 0u);
  ASSERT_TRUE(list_.RedoStep());
  ASSERT_TRUE(list_.RedoStep());
  EXPECT_EQ(RetiredRecordCount(graph_), 1u);
  EXPECT_EQ(exchanging->seen, (std::vector<FcHandle>{0x10, 0x11}));
}

TEST_F(UndoListTest, AddUndoItemMarksTheDrawingAndArmsAutosave) {
  const int savedInterval = GetProgramSettings().save_time;
  struct Case {
    int interval;
    short stateBefore;
    short stateAfter;
  };
  for (const Case& c : {Case{60, 0, 1}, Case{0, 0, 0}, Case{60, 2, 2}}) {
    FcGraph graph;
    GetProgramSettings().save_time = c.interval;
    graph.GetSysVars().Modified = 0;
    graph.GetSysVars().AutosaveState = c.stateBefore;
    EXPECT_EQ(AddUndoItem(graph, nullptr), 0);
    EXPECT_EQ(graph.GetSysVars().Modified, 0);
    EXPECT_EQ(graph.GetSysVars().AutosaveState, c.stateBefore);

    auto* item = new LoggingItem(log_, "A");
    EXPECT_EQ(AddUndoItem(graph, item), 1);
    EXPECT_EQ(graph.GetUndoList().GetCurrent(), item);
    EXPECT_EQ(graph.GetSysVars().Modified, 1);
    EXPECT_EQ(graph.GetSysVars().AutosaveState, c.stateAfter);
  }
  GetProgramSettings().save_time = savedInterval;

  // Add alone leaves the flag to its caller.
  graph_.GetSysVars().Modified = 0;
  Add("B");
  EXPECT_EQ(graph_.GetSysVars().Modified, 0);
}

}  // namespace
