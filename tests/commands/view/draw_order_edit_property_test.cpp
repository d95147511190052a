#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/handle.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/sort_ents_table.h"
#include "database/undo_list.h"
#include "entities/shapes/line.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/draw_order_pairs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/drawn_order.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/pickable_script.h"
#include "tests/support/property_seeds.h"

// Random edits of drawings whose draw-order table came from a file: one
// that pairs the entities with one another's handles, one that pairs only
// some of them (the rest drawing by their own handles among the pairs), or
// none at all. After every step the entities the step left alone draw in
// the order they drew before, the entity it moved or made stands where
// the command puts it, Undo gives back the order before the step, and the
// command's report tells what it did. Each entity is picked by a window
// round it alone.

namespace {

enum class TableKind { kAbsent, kShuffled, kPartial };

// Vertical lines in columns and rows of the pickable window, each copy in
// a free row of its column; texts along the top, which no window takes.
constexpr int kColumns = 7;
constexpr int kRows = 6;
constexpr double ColumnX(int column) { return 12.0 + 24.0 * column; }
constexpr double RowBottom(int row) { return 10.0 + 40.0 * row; }

std::string Point(double x, double y) { return std::to_string(x) + "," + std::to_string(y); }

class DrawOrderEditPropertyTest : public PickableScriptTest {
 protected:
  DrawOrderEditPropertyTest() { RegisterObjectFactories(); }

  // The drawing opened from a file holding the table of the kind.
  void OpenDrawingWithTable(TableKind kind, std::mt19937& random) {
    if (kind == TableKind::kAbsent) {
      OpenDrawingWithPairs(nullptr);
      return;
    }
    OpenDrawingWithPairs([&](const std::vector<FcHandle>& handles) { return PairsOfKind(kind, handles, random); });
  }

  // The drawing opened from a file whose table holds the pairs made of
  // the entities' handles, or none without pairsOf: lines in the columns
  // of the first row, a text after the lines of columns 1 and 4; the
  // entities' handles in that order.
  std::vector<FcHandle> OpenDrawingWithPairs(
      const std::function<std::vector<DrawOrderPair>(const std::vector<FcHandle>&)>& pairsOf) {
    FcGraph source;
    std::vector<FcHandle> handles;
    for (int column = 0; column < kColumns; ++column) {
      const FcHandle handle = AddTestLine(source, {ColumnX(column), RowBottom(0)}, {ColumnX(column), RowBottom(0) + 30})->GetHandle();
      places_[handle] = {column, 0};
      handles.push_back(handle);
      if (column % 3 != 1) continue;
      auto* text = new FcText;
      text->SetText("note");
      text->SetHeight(5);
      text->SetInsertionPoint({ColumnX(column), 280});
      source.AddEntity(text, false);
      handles.push_back(text->GetHandle());
    }
    if (pairsOf) source.AddToDrawOrder(handles.front(), true);
    std::string text = AsciiDxfOf(source);
    if (pairsOf) text = WithDrawOrderPairs(text, pairsOf(handles));
    EXPECT_TRUE(script_.OnWindowThread([&] {
      FcCurrentGraphScope current(script_.Drawing());
      std::uint8_t skipped = 0;
      if (OpenDrawingFromMemory(script_.Drawing(), std::vector<char>(text.begin(), text.end()), &skipped) !=
          FcOpenResult::kDone)
        return false;
      script_.Drawing().Regen();
      return true;
    }));
    // The file's view is not the pickable one.
    ShowPickableWindow(script_);
    return handles;
  }

  // Every entity paired with another's handle, or some entities only,
  // paired with handles of entities, one no object has, or 0.
  static std::vector<DrawOrderPair> PairsOfKind(TableKind kind, const std::vector<FcHandle>& handles,
                                                std::mt19937& random) {
    std::vector<FcHandle> sorts = handles;
    std::shuffle(sorts.begin(), sorts.end(), random);
    std::vector<DrawOrderPair> pairs;
    for (std::size_t i = 0; i < handles.size(); ++i) {
      if (kind == TableKind::kPartial && random() % 2 == 0) continue;
      pairs.emplace_back(handles[i], sorts[i]);
    }
    if (kind == TableKind::kPartial && pairs.size() >= 2) {
      pairs[0].second = 0xFFFF0;
      pairs[1].second = 0;
    }
    return pairs;
  }

  // The order a regeneration gives, which takes the file's view: the
  // pickable one is shown again after it.
  std::vector<FcHandle> Drawn() {
    const std::vector<FcHandle> drawn = script_.OnWindowThread([this] { return DrawnHandles(script_.Drawing()); });
    ShowPickableWindow(script_);
    return drawn;
  }

  // The view's list as the command left it, without a regeneration: the
  // entities still in the drawing, first drawn first.
  std::vector<FcHandle> Shown() {
    return script_.OnWindowThread([this] {
      std::vector<FcHandle> shown;
      FcGraph& drawing = script_.Drawing();
      FcDisplaySurface* surface = drawing.GetDisplaySurface();
      for (int i = 0; i < surface->GetGroupCount(); ++i) {
        const FcHandle handle = surface->GetGroup(i)->entityHandle;
        if (drawing.FindEntitiesByHandle({handle}).front() != nullptr) shown.push_back(handle);
      }
      return shown;
    });
  }

  // The texts of the current space in its order.
  std::vector<FcHandle> Texts() {
    std::vector<FcHandle> texts;
    for (const FcText* text : EntitiesOf<FcText>()) texts.push_back(text->GetHandle());
    return texts;
  }

  std::size_t UndoDepth() { return UndoNames().size(); }

  // The window answers that take the entity alone.
  std::vector<std::string> WindowRound(FcHandle handle) {
    const auto [column, row] = places_.at(handle);
    return {"w", Point(ColumnX(column) - 3, RowBottom(row) - 2), Point(ColumnX(column) + 3, RowBottom(row) + 32)};
  }

  // A line that a window can take, at random; 0 when none is left.
  FcHandle PickableLine(const std::vector<FcHandle>& drawn, std::mt19937& random) {
    std::vector<FcHandle> lines;
    for (const FcHandle handle : drawn) {
      if (places_.contains(handle)) lines.push_back(handle);
    }
    return lines.empty() ? 0 : lines[random() % lines.size()];
  }

  // A row of the line's column that no line takes, or -1.
  int FreeRow(int column) {
    std::vector<bool> taken(kRows, false);
    for (const auto& [handle, place] : places_) {
      if (place.first == column) taken[static_cast<std::size_t>(place.second)] = true;
    }
    for (int row = 0; row < kRows; ++row) {
      if (!taken[static_cast<std::size_t>(row)]) return row;
    }
    return -1;
  }

  std::vector<std::string> Run(std::vector<std::string> answers) {
    script_.Printed().Clear();
    const std::vector<std::string> rest(answers.begin() + 1, answers.end());
    EXPECT_TRUE(RunScript(script_, answers.front(), rest)) << Joined(answers);
    return Printed();
  }

  std::map<FcHandle, std::pair<int, int>> places_;
  FakeClipboard clipboard_;
};

std::vector<FcHandle> OrderWithout(std::vector<FcHandle> order, FcHandle handle) {
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  return order;
}

std::vector<FcHandle> OrderPlacing(std::vector<FcHandle> order, FcHandle handle, FcHandle next) {
  order = OrderWithout(order, handle);
  order.insert(next == 0 ? order.end() : std::find(order.begin(), order.end(), next), handle);
  return order;
}

FcHandle HandleAfter(const std::vector<FcHandle>& order, FcHandle handle) {
  const auto at = std::find(order.begin(), order.end(), handle);
  return at == order.end() || at + 1 == order.end() ? 0 : *(at + 1);
}

std::ptrdiff_t PlaceInOrder(const std::vector<FcHandle>& order, FcHandle handle) {
  return std::find(order.begin(), order.end(), handle) - order.begin();
}

// The entity the step made: the one handle drawn now and not before.
FcHandle MadeByStep(const std::vector<FcHandle>& before, const std::vector<FcHandle>& after) {
  FcHandle made = 0;
  for (const FcHandle handle : after) {
    if (std::find(before.begin(), before.end(), handle) == before.end()) {
      EXPECT_EQ(made, 0u) << "the step made more than one entity";
      made = handle;
    }
  }
  return made;
}

TEST_F(DrawOrderEditPropertyTest, EditsMoveOnlyWhatTheyTouchAndTellWhatTheyDid) {
  const TableKind kinds[] = {TableKind::kAbsent, TableKind::kShuffled, TableKind::kPartial};
  const char* const kindNames[] = {"no table", "shuffled pairs", "partial table"};
  // In 1055436 an Undo gives back a table in which a pair and an entity
  // left out tie: the view once kept them in the order the undone move
  // left, not the one a regeneration draws.
  for (const unsigned seed : PropertySeeds({3, 17, 1055436})) {
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
      SCOPED_TRACE(std::string(kindNames[k]) + ", seed " + std::to_string(seed));
      std::mt19937 random(seed * 31 + static_cast<unsigned>(k));
      places_.clear();
      OpenDrawingWithTable(kinds[k], random);
      if (HasFatalFailure()) return;
      // The order and the lines' places before each step still undoable.
      std::vector<std::pair<std::vector<FcHandle>, std::map<FcHandle, std::pair<int, int>>>> undone;
      for (int step = 0; step < 14; ++step) {
        const std::vector<FcHandle> before = Drawn();
        const auto placesBefore = places_;
        const std::size_t depth = UndoDepth();
        const FcHandle line = PickableLine(before, random);
        std::vector<FcHandle> expected;
        std::string done;
        const unsigned choice = line == 0 ? 7 : random() % 9;
        if (choice == 0) {
          done = "erase";
          std::vector<std::string> answers = {"erase"};
          for (const std::string& answer : WindowRound(line)) answers.push_back(answer);
          answers.push_back("");
          Run(answers);
          places_.erase(line);
          expected = OrderWithout(before, line);
        } else if (choice <= 4) {
          static const char* const kOptions[] = {"f", "b", "a", "u"};
          const std::string option = kOptions[choice - 1];
          const bool byReference = option == "a" || option == "u";
          const FcHandle reference = byReference ? PickableLine(before, random) : 0;
          if (byReference && (reference == 0 || reference == line)) continue;
          done = "draworder " + option;
          std::vector<std::string> answers = {"draworder"};
          for (const std::string& answer : WindowRound(line)) answers.push_back(answer);
          answers.insert(answers.end(), {"", option});
          if (reference != 0) {
            for (const std::string& answer : WindowRound(reference)) answers.push_back(answer);
            answers.push_back("");
          }
          Run(answers);
          if (option == "f") expected = OrderPlacing(before, line, 0);
          if (option == "b") {
            expected = {line};
            for (const FcHandle other : OrderWithout(before, line)) expected.push_back(other);
          }
          const bool below = PlaceInOrder(before, line) < PlaceInOrder(before, reference);
          if (option == "a") expected = below ? OrderPlacing(before, line, HandleAfter(before, reference)) : before;
          if (option == "u") expected = below ? before : OrderPlacing(before, line, reference);
        } else if (choice == 5) {
          done = "texttofront";
          const std::vector<std::string> printed = Run({"texttofront", ""});
          const std::vector<FcHandle> texts = Texts();
          expected = before;
          for (const FcHandle text : texts) expected = OrderPlacing(expected, text, 0);
          ASSERT_FALSE(printed.empty());
          EXPECT_EQ(printed.back(), texts.empty() ? "No objects found."
                                                  : std::to_string(texts.size()) +
                                                        " text object(s) and 0 dimension object(s) brought to front.");
        } else if (choice == 6) {
          const int column = places_.at(line).first;
          const int row = FreeRow(column);
          if (row < 0) continue;
          done = "copy";
          std::vector<std::string> answers = {"copy"};
          for (const std::string& answer : WindowRound(line)) answers.push_back(answer);
          const double rise = RowBottom(row) - RowBottom(places_.at(line).second);
          answers.insert(answers.end(), {"", "0,0", Point(0, rise)});
          Run(answers);
          const FcHandle made = MadeByStep(before, Drawn());
          places_[made] = {column, row};
          expected = before;
          expected.push_back(made);
        } else if (choice == 7) {
          if (undone.empty()) continue;
          done = "undo";
          Run({"undo"});
          expected = undone.back().first;
          places_ = undone.back().second;
          undone.pop_back();
        } else {
          done = "pasteclip";
          std::vector<std::string> answers = {"copyclip"};
          for (const std::string& answer : WindowRound(line)) answers.push_back(answer);
          answers.push_back("");
          Run(answers);
          ASSERT_EQ(UndoDepth(), depth) << "copyclip changed the drawing";
          Run({"pasteclip", Point(250 + 20 * (step % 5), 20 + 50 * (step % 4)), "", "", ""});
          expected = before;
          expected.push_back(MadeByStep(before, Drawn()));
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + done);
        const std::vector<FcHandle> shown = Shown();
        const std::vector<FcHandle> drawn = Drawn();
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(shown, expected) << "as the view shows it before a regeneration";
        if (done == "undo") continue;
        if (UndoDepth() > depth) undone.emplace_back(before, placesBefore);
      }
    }
  }
}

// Lines L0, L1 and L2 paired with the sort handles 1, 2 and FFFF0, the
// other lines and the texts T1 and T4 left out of the table, drawn by
// their own handles between L1 and L2. An edit of one of them leaves the
// others in their order, and one left out moves as one paired does.
TEST_F(DrawOrderEditPropertyTest, EntitiesInAndOutOfAFileTableKeepTheirOrderAndMove) {
  const std::vector<FcHandle> h = OpenDrawingWithPairs([](const std::vector<FcHandle>& handles) {
    return std::vector<DrawOrderPair>{{handles[0], 1}, {handles[1], 2}, {handles[3], 0xFFFF0}};
  });
  ASSERT_FALSE(HasFailure());
  // The entities by name, in the order they were added.
  const std::map<std::string, FcHandle> named = {{"L0", h[0]}, {"L1", h[1]}, {"T1", h[2]}, {"L2", h[3]},
                                                 {"L3", h[4]}, {"L4", h[5]}, {"T4", h[6]}, {"L5", h[7]},
                                                 {"L6", h[8]}};
  const auto order = [&named](const std::vector<std::string>& names) {
    std::vector<FcHandle> handles;
    for (const std::string& name : names) handles.push_back(named.at(name));
    return handles;
  };
  const auto window = [&](const std::string& name) { return WindowRound(named.at(name)); };
  const std::vector<FcHandle> start = order({"L0", "L1", "T1", "L3", "L4", "T4", "L5", "L6", "L2"});
  ASSERT_EQ(Drawn(), start);
  struct Step {
    const char* what;
    std::vector<std::string> answers;
    std::vector<std::string> drawn;
    std::string told;
  };
  const auto select = [&](const char* command, const std::string& name, std::vector<std::string> then) {
    std::vector<std::string> answers = {command};
    for (const std::string& answer : window(name)) answers.push_back(answer);
    answers.push_back("");
    answers.insert(answers.end(), then.begin(), then.end());
    return answers;
  };
  const Step steps[] = {
      {"erase a paired line", select("erase", "L0", {}), {"L1", "T1", "L3", "L4", "T4", "L5", "L6", "L2"}, ""},
      {"a paired line to the front", select("draworder", "L0", {"f"}),
       {"L1", "T1", "L3", "L4", "T4", "L5", "L6", "L2", "L0"}, ""},
      {"a line left out to the front", select("draworder", "L3", {"f"}),
       {"L0", "L1", "T1", "L4", "T4", "L5", "L6", "L2", "L3"}, ""},
      {"a line left out to the back", select("draworder", "L5", {"b"}),
       {"L5", "L0", "L1", "T1", "L3", "L4", "T4", "L6", "L2"}, ""},
      {"a line left out above a paired one", select("draworder", "L4", {"a", "w", window("L2")[1], window("L2")[2], ""}),
       {"L0", "L1", "T1", "L3", "T4", "L5", "L6", "L2", "L4"}, ""},
      {"a paired line under one left out", select("draworder", "L2", {"u", "w", window("L3")[1], window("L3")[2], ""}),
       {"L0", "L1", "T1", "L2", "L3", "L4", "T4", "L5", "L6"}, ""},
      {"texts left out to the front", {"texttofront", ""}, {"L0", "L1", "L3", "L4", "L5", "L6", "L2", "T1", "T4"},
       "2 text object(s) and 0 dimension object(s) brought to front."},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::vector<std::string> printed = Run(step.answers);
    EXPECT_EQ(Shown(), order(step.drawn)) << "as the view shows it before a regeneration";
    EXPECT_EQ(Drawn(), order(step.drawn));
    if (!step.told.empty()) {
      ASSERT_FALSE(printed.empty());
      EXPECT_EQ(printed.back(), step.told);
    }
    Run({"undo"});
    EXPECT_EQ(Drawn(), start) << "after Undo";
  }
}

}  // namespace
