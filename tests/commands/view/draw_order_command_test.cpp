#include <string>
#include <vector>

#include "database/block.h"
#include "database/dictionary.h"
#include "database/sort_ents_table.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/heap_bytes.h"
#include "tests/support/pickable_script.h"

namespace {

class TextToFrontCommandTest : public PickableScriptTest {
 protected:
  // Adds the entities in turn; their handles ascend in that order.
  template <typename... Entities>
  std::vector<FcHandle> Add(Entities*... entities) {
    return script_.OnWindowThread([&] {
      std::vector<FcHandle> handles;
      for (FcEntity* entity : {static_cast<FcEntity*>(entities)...}) {
        script_.Drawing().AddEntity(entity, true);
        handles.push_back(entity->GetHandle());
      }
      return handles;
    });
  }

  // The current space's draw order, first drawn first; empty without a table.
  std::vector<FcHandle> DrawOrder() {
    return script_.OnWindowThread([this] {
      std::vector<FcHandle> order;
      const FcSortEntsTable* table = script_.Drawing().GetCurrentBlock()->GetSortEntsTable();
      if (table == nullptr) return order;
      for (int i = 0; i < table->GetEntryCount(); ++i) order.push_back(table->GetEntityHandle(i));
      return order;
    });
  }

  bool HasTable() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetCurrentBlock()->GetSortEntsTable() != nullptr; });
  }
};

TEST_F(TextToFrontCommandTest, NothingToBringStillRecordsTheUndoItem) {
  ASSERT_TRUE(script_.Run({"texttofront", ""}));
  EXPECT_EQ(LastPrinted(), "No objects found.");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"DrawOrder"});
  EXPECT_EQ(script_.Frame().Prompts().back(), "Bring to front [Text/Dimensions/Both] <Both>");
}

TEST_F(TextToFrontCommandTest, EnterBringsTextsAndDimensionsToTheFrontInEntityOrder) {
  const std::vector<FcHandle> h = Add(new FcText, new FcDimAligned, new FcLine, new FcMText, new FcLine);
  ASSERT_FALSE(HasTable());
  ASSERT_TRUE(script_.Run({"texttofront", ""}));
  EXPECT_EQ(LastPrinted(), "2 text object(s) and 1 dimension object(s) brought to front.");
  EXPECT_EQ(DrawOrder(), (std::vector<FcHandle>{h[2], h[4], h[0], h[1], h[3]}));

  // The first change made the table; undoing it takes the table away again.
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_FALSE(HasTable());
}

TEST_F(TextToFrontCommandTest, OneKindLeavesTheOtherInPlace) {
  const std::vector<FcHandle> h = Add(new FcDimAligned, new FcText, new FcLine);
  ASSERT_TRUE(script_.Run({"texttofront", "d"}));
  EXPECT_EQ(LastPrinted(), "0 text object(s) and 1 dimension object(s) brought to front.");
  EXPECT_EQ(DrawOrder(), (std::vector<FcHandle>{h[1], h[2], h[0]}));
  ASSERT_TRUE(script_.Run({"texttofront", "t"}));
  EXPECT_EQ(LastPrinted(), "1 text object(s) and 0 dimension object(s) brought to front.");
  EXPECT_EQ(DrawOrder(), (std::vector<FcHandle>{h[2], h[0], h[1]}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(DrawOrder(), (std::vector<FcHandle>{h[1], h[2], h[0]}));
}

// Four vertical lines at x = 10, 30, 50 and 70, picked by a point on each.
class DrawOrderCommandTest : public TextToFrontCommandTest {
 protected:
  DrawOrderCommandTest() {
    lines_ = Add(Vertical(10), Vertical(30), Vertical(50), Vertical(70));
  }

  static FcLine* Vertical(double x) {
    auto* line = new FcLine;
    line->SetStartPoint({x, 10});
    line->SetEndPoint({x, 50});
    return line;
  }

  std::vector<FcHandle> Order(std::initializer_list<int> lines) {
    std::vector<FcHandle> handles;
    for (int i : lines) handles.push_back(lines_[static_cast<std::size_t>(i)]);
    return handles;
  }

  // What a step keeps is what its item frees as the list forgets it; the
  // view's and the selection's look-ups, built and dropped as they are
  // needed, stay out of the count. 0 when a step fails.
  static constexpr int kSteps = 16;
  std::size_t HeldPerStep(const std::vector<std::vector<std::string>>& steps) {
    for (int i = 0; i < kSteps; ++i) {
      const std::vector<std::string>& step = steps[static_cast<std::size_t>(i) % steps.size()];
      if (!RunScript(script_, step.front(), {step.begin() + 1, step.end()})) return 0;
    }
    return script_.OnWindowThread([this] {
      FcUndoList& list = script_.Drawing().GetUndoList();
      const std::size_t held = HeapBytesInUse();
      for (int i = 0; i < kSteps; ++i) list.DiscardLast();
      return (held - HeapBytesInUse()) / kSteps;
    });
  }

  // More lines, up to count entities, off the view, so that a point picks
  // one of the four.
  void GrowTo(int count) {
    script_.OnWindowThread([this, count] {
      FcGraph& graph = script_.Drawing();
      for (int i = graph.GetCurrentEntitySet()->GetCount(); i < count; ++i) {
        auto* line = new FcLine;
        line->SetStartPoint({5000.0 + i % 100, 5000.0 + i / 100});
        line->SetEndPoint({5000.5 + i % 100, 5000.5 + i / 100});
        graph.AddEntity(line, false);
      }
      return 0;
    });
  }

  std::vector<FcHandle> lines_;
};

TEST_F(DrawOrderCommandTest, EnterSendsTheSelectionToTheBack) {
  ASSERT_TRUE(script_.Run({"draworder", "50,30", "", ""}));
  EXPECT_EQ(DrawOrder(), Order({2, 0, 1, 3}));
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"DrawOrder"});
  EXPECT_EQ(script_.Frame().Prompts().back(),
            "Enter object ordering option [Above objects/Under objects/Front/Back] <Back>");
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_FALSE(HasTable());
}

TEST_F(DrawOrderCommandTest, FrontPutsTheLastSelectedOnTop) {
  ASSERT_TRUE(script_.Run({"draworder", "10,30", "30,30", "", "f"}));
  EXPECT_EQ(DrawOrder(), Order({2, 3, 0, 1}));
}

TEST_F(DrawOrderCommandTest, AboveAndUnderMoveOnlyWhatIsOnTheWrongSideOfTheReference) {
  // The upper reference is line 2; line 3 lies above it already.
  ASSERT_TRUE(script_.Run({"draworder", "10,30", "70,30", "", "a", "30,30", "50,30", ""}));
  EXPECT_EQ(DrawOrder(), Order({1, 2, 0, 3}));
  EXPECT_EQ(script_.Frame().Prompts().back(), "Select reference objects");
  // The lower reference is now line 1; line 2 lies above it and moves
  // under it, line 1 itself stays.
  ASSERT_TRUE(script_.Run({"draworder", "50,30", "", "u", "30,30", "70,30", ""}));
  EXPECT_EQ(DrawOrder(), Order({2, 1, 0, 3}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(DrawOrder(), Order({1, 2, 0, 3}));
}

// The first DrawOrder gives model space an extension dictionary to hold
// the table; Undo takes both away, so that the drawing saves as it did
// before the command, and Redo brings both back under their handles.
TEST_F(DrawOrderCommandTest, UndoingTheFirstOrderLeavesNoExtensionDictionary) {
  const auto extension = [this] {
    return script_.OnWindowThread([this] {
      const FcDictionary* dictionary = script_.Drawing().GetCurrentBlock()->GetExtDictionary();
      return dictionary != nullptr ? dictionary->GetHandle() : FcHandle{0};
    });
  };
  const auto dxf = [this] { return script_.OnWindowThread([this] { return AsciiDxfWithoutSeed(script_.Drawing()); }); };
  const std::string before = dxf();
  ASSERT_EQ(extension(), 0u);
  ASSERT_TRUE(script_.Run({"draworder", "50,30", "", ""}));
  const FcHandle made = extension();
  ASSERT_NE(made, 0u);

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(extension(), 0u);
  EXPECT_EQ(FirstDifference(dxf(), before), "");

  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(extension(), made);
  EXPECT_EQ(DrawOrder(), Order({2, 0, 1, 3}));
}

// A step keeps for Undo what it moved, whatever the drawing holds besides:
// about what a LINE step keeps, on a thousand lines as on ten thousand.
// A step that adds or erases a line where the space has a table keeps what
// it changed in the table, not the table: about what the LINE step keeps
// without one, and the same on either drawing.
TEST_F(DrawOrderCommandTest, EachStepHoldsWhatItMovedWhateverTheDrawingsSize) {
  ASSERT_TRUE(CountingHeap());
  GrowTo(1000);
  const std::size_t lineStep = HeldPerStep({{"line", "100,100", "120,110", ""}});
  // The first step makes the table; the others only move.
  ASSERT_TRUE(script_.Run({"draworder", "50,30", "", "f"}));
  std::vector<std::size_t> entitySteps;
  for (const int lines : {1000, 10000}) {
    SCOPED_TRACE(std::to_string(lines) + " lines");
    GrowTo(lines);
    const std::size_t orderStep = HeldPerStep({{"draworder", "50,30", "", "b"}, {"draworder", "50,30", "", "f"}});
    ASSERT_GT(orderStep, 0u);
    EXPECT_LE(orderStep, lineStep) << "a LINE step holds " << lineStep;
    entitySteps.push_back(HeldPerStep({{"line", "15,45", "25,45", ""}, {"erase", "20,45", ""}}));
    ASSERT_GT(entitySteps.back(), 0u);
    EXPECT_LE(entitySteps.back(), 2 * lineStep) << "a LINE step without a table holds " << lineStep;
  }
  EXPECT_EQ(entitySteps.back(), entitySteps.front());
}

TEST_F(DrawOrderCommandTest, AnEmptyOrCancelledSelectionChangesNothing) {
  ASSERT_TRUE(script_.Run({"draworder", ""}));
  ASSERT_TRUE(script_.Run({"draworder", "10,30", "", "a", ""}));
  ASSERT_TRUE(script_.Run({"draworder", "10,30", "", kEsc}));
  EXPECT_FALSE(HasTable());
  EXPECT_TRUE(UndoNames().empty());
}

}  // namespace
