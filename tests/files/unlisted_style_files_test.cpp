#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/leader.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "tests/support/library_reading.h"
#include "tests/support/saved_forms_check.h"

// Texts and annotations that name styles their file's tables lack, as
// ezdxf writes them when told only a style's name: the drawing makes the
// records, and every saved form keeps the names.

namespace {

// The style each model space text and annotation names, in the words of
// the library script's "style_names".
std::string StyleNamesText(FcGraph& graph) {
  std::string text;
  FcBlock* model = graph.GetBlockList().FindByName("*Model_Space");
  if (model == nullptr) return text;
  for (FcEntity* entity : model->GetEntities()) {
    std::string name;
    if (auto* single = dynamic_cast<FcText*>(entity)) {
      name = single->GetStyle() != nullptr ? single->GetStyle()->GetName() : "-";
    } else if (auto* paragraph = dynamic_cast<FcMText*>(entity)) {
      name = paragraph->GetStyle() != nullptr ? paragraph->GetStyle()->GetName() : "-";
    } else if (auto* dimension = dynamic_cast<FcDimension*>(entity)) {
      name = dimension->ResolveDimStyle() != nullptr ? dimension->ResolveDimStyle()->GetName() : "-";
    } else if (auto* leader = dynamic_cast<FcLeader*>(entity)) {
      name = leader->ResolveDimStyle() != nullptr ? leader->ResolveDimStyle()->GetName() : "-";
    } else {
      continue;
    }
    text += entity->GetRecordName() + " " + name + "\n";
  }
  return text;
}

constexpr const char* kNamed =
    "TEXT Notes\n"
    "TEXT Unicode\n"
    "MTEXT Unicode\n"
    "ATTDEF Arial Unicode\n"
    "DIMENSION Mechanical\n"
    "LEADER Mechanical\n";

TEST(UnlistedStyleFilesTest, StylesNamedWithoutRecordsAreMadeAndEveryFormKeepsTheNames) {
  const std::vector<std::string> peers = PeerDrawings();
  if (peers.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, peers[1], false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(StyleNamesText(graph), kNamed);
  const FcSkippedRecords repaired = graph.GetRepairedValues();
  EXPECT_EQ(repaired.count("STYLE") != 0 ? repaired.at("STYLE") : 0, 2);
  EXPECT_EQ(repaired.count("DIMSTYLE") != 0 ? repaired.at("DIMSTYLE") : 0, 1);
  // Made from the standard style, not from the other style the file has.
  const FcTextStyle* standard = graph.GetTextStyleList().Find("Standard");
  const FcTextStyle* made = graph.GetTextStyleList().Find("Unicode");
  ASSERT_NE(standard, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetFontFile(), standard->GetFontFile());
  EXPECT_EQ(made->GetWidthFactor(), standard->GetWidthFactor());
  EXPECT_NE(made->GetHandle(), 0u);

  ExpectEverySavedFormReads(graph, true, StyleNamesText, "style_names", kNamed);
}

}  // namespace
