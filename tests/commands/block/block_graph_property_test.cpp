#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "commands/modify/clipboard_drawing.h"
#include "database/block.h"
#include "files/drawing_file.h"
#include "tests/support/command_script.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/temp_dir.h"

namespace {

// The drawings made here name their blocks from a few names, so that what
// one step brings in is named by what another made.
constexpr int kBlockNames = 5;

std::string PoolName(int n) { return "B" + std::to_string(n); }

constexpr const char* kDuplicateName =
    "There aleady is the same block name in the drawing!\nPlease enter the new block name!";

std::string LeftOutMessage(int count, const std::string& block) {
  return std::to_string(count) + " block reference(s) of the drawing were left out: their blocks lead back to " +
         block + ", which would contain itself.";
}

// Some of the named blocks, listed in one random order, each holding a line
// and references to blocks that come later in another random order: the
// drawing holds no cycle, but its table lists holders before and after
// what they hold. Then a line and a few references in the current space.
void AddRandomBlocks(FcGraph& graph, std::mt19937& random) {
  std::vector<int> names(kBlockNames);
  for (int n = 0; n < kBlockNames; ++n) names[static_cast<std::size_t>(n)] = n;
  std::shuffle(names.begin(), names.end(), random);
  names.resize(2 + random() % (kBlockNames - 1));
  std::vector<FcBlock*> listed;
  for (const int name : names) {
    listed.push_back(DefineTestBlock(graph, PoolName(name), [](FcGraph& g) { AddTestLine(g, {0, 0}, {1, 1}); }));
  }
  std::vector<FcBlock*> ranked = listed;
  std::shuffle(ranked.begin(), ranked.end(), random);
  for (std::size_t a = 0; a < ranked.size(); ++a) {
    for (std::size_t b = a + 1; b < ranked.size(); ++b) {
      if (random() % 2 == 0) AddTestReference(graph, *ranked[a], *ranked[b]);
    }
  }
  AddTestLine(graph, {0, 0}, {2, 0});
  for (int r = 1 + static_cast<int>(random() % 2); r > 0; --r) {
    AddTestReference(graph, *graph.GetCurrentBlock(), *listed[random() % listed.size()]);
  }
}

// What is wrong with the drawing's blocks, empty for nothing: a block that
// reaches itself through what its entities draw, searched afresh from each
// block; and while the table keeps an order of its links, a block missing
// from it or a link that does not lead forward in it.
std::string BlockGraphFault(const FcGraph& graph) {
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* start = blocks.GetAt(i);
    std::vector<const FcBlock*> pending{start};
    std::unordered_set<const FcBlock*> seen;
    while (!pending.empty()) {
      const FcBlock* block = pending.back();
      pending.pop_back();
      for (const FcEntity* entity : block->GetEntities()) {
        const FcBlock* drawn = entity->GetReferencedBlock();
        if (drawn == start) return start->GetName() + " reaches itself";
        if (drawn != nullptr && seen.insert(drawn).second) pending.push_back(drawn);
      }
    }
  }
  if (!blocks.KeepsLinkOrder()) return {};
  std::unordered_map<const FcBlock*, std::size_t> rank;
  const std::vector<const FcBlock*> order = blocks.GetKeptLinkOrder();
  for (std::size_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* holder = blocks.GetAt(i);
    if (!rank.contains(holder)) return holder->GetName() + " has no place in the kept order";
    for (const FcEntity* entity : holder->GetEntities()) {
      const FcBlock* drawn = entity->GetReferencedBlock();
      if (drawn != nullptr && rank.at(drawn) <= rank.at(holder))
        return holder->GetName() + " -> " + drawn->GetName() + " leads back in the kept order";
    }
  }
  return {};
}

class BlockGraphPropertyTest : public CommandScriptTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void RunRandomStep(int step) {
    switch (random_() % 10) {
      case 0:
      case 1:
      case 2: return InsertRandomDrawing(step);
      case 3:
      case 4: return PasteRandomBlocks();
      case 5:
      case 6: return MakeBlock();
      case 7: return AddReference();
      case 8: return Expect(script_.Run({"undo"}), "undo");
      default: return Expect(script_.Run({"redo"}), "redo");
    }
  }

  // A drawing titled like one of the names (which redefines that block) or
  // after the step: what it leaves out of its block is told.
  void InsertRandomDrawing(int step) {
    FcGraph part;
    AddRandomBlocks(part, random_);
    const std::string title = random_() % 3 == 0 ? "PART" + std::to_string(step) : PoolName(random_() % kBlockNames);
    const std::string path = folder_.path() + title + ".dxf";
    ASSERT_EQ(SaveDrawing(part, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    const int brought = part.GetCurrentEntitySet()->GetCount();
    Expect(script_.Run({"-insert", path, Point(), "", "", ""}), "insert " + title);
    const int held = BlockCount(title);
    if (held < brought) ExpectSaid(LeftOutMessage(brought - held, title));
  }

  // Clipboard blocks named like the drawing's own leave those as they are.
  void PasteRandomBlocks() {
    FcGraph copied;
    FcBlock* selection = DefineTestBlock(copied, "COPIED", [this](FcGraph& graph) { AddRandomBlocks(graph, random_); });
    ASSERT_TRUE(CopyBlockToClipboard(copied, *selection));
    Expect(script_.Run({"pasteclip", Point(), "", "", ""}), "paste");
  }

  // Everything in model space into a block of one of the names: a name in
  // use is refused, and said so.
  void MakeBlock() {
    const std::string name = PoolName(random_() % kBlockNames);
    if (BlockCount(name) >= 0) {
      Expect(script_.Run({"-block", name, kEsc}), "block of the name in use " + name);
      ExpectSaid(kDuplicateName);
      return;
    }
    if (script_.OnWindowThread([this] { return script_.Drawing().GetCurrentEntitySet()->GetCount(); }) == 0) return;
    Expect(script_.Run({"-block", name, "0,0", "all", ""}), "block " + name);
  }

  void AddReference() {
    const std::string name = PoolName(random_() % kBlockNames);
    if (BlockCount(name) < 0) return;
    Expect(script_.Run({"-insert", name, Point(), "", "", ""}), "reference to " + name);
  }

  // The entities of the block of that name, -1 for no such block.
  int BlockCount(const std::string& name) {
    return script_.OnWindowThread([this, name] {
      const FcBlock* block = script_.Drawing().GetBlockList().FindByName(name);
      return block != nullptr ? block->GetEntities().GetCount() : -1;
    });
  }

  std::string Point() { return std::to_string(random_() % 50) + "," + std::to_string(random_() % 50); }

  void Expect(bool ran, const std::string& what) {
    EXPECT_TRUE(ran) << what;
    done_.push_back(what);
  }

  // In the history or a message box since the last step.
  void ExpectSaid(const std::string& message) {
    const std::vector<RecordingFrameLink::Call> calls = script_.Printed().Calls();
    const bool said = std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(callsSeen_), calls.end(),
                                  [&](const RecordingFrameLink::Call& call) { return call.text == message; });
    EXPECT_TRUE(said) << "not said: " << message << "\nafter: " << Done();
  }

  // Checks the drawing's blocks, then has the table build its order if it
  // keeps none, so that the next step meets one to keep up.
  void CheckBlocks() {
    const std::string fault = script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      std::string found = BlockGraphFault(graph);
      FcBlockList& blocks = graph.GetBlockList();
      if (!blocks.KeepsLinkOrder() && blocks.GetBlockCount() > 2) blocks.AcceptLink(*blocks.GetAt(0), *blocks.GetAt(2), true);
      return found;
    });
    EXPECT_EQ(fault, "") << "after: " << Done();
    callsSeen_ = script_.Printed().Calls().size();
  }

  std::string Done() const {
    std::string steps;
    for (const std::string& step : done_) steps += step + "; ";
    return steps;
  }

  std::mt19937 random_{GetParam()};
  TempDir folder_;
  FakeClipboard clipboard_;
  std::vector<std::string> done_;
  std::size_t callsSeen_ = 0;
};

// Random sequences of the steps that bring blocks and references in, each
// step on what the ones before left.
TEST_P(BlockGraphPropertyTest, EveryStepKeepsTheOrderOfLinksAndNoBlockReachesItself) {
  CheckBlocks();
  for (int step = 0; step < 14 && !HasFailure(); ++step) {
    RunRandomStep(step);
    CheckBlocks();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BlockGraphPropertyTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

}  // namespace
