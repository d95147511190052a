/*
 * Opens the DXF drawings the corpus manifest lists, each into a fresh graph, and holds the open
 * result against the role the manifest gives the file. A recording link stands in during the open,
 * so that the messages told to the user can be searched afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "platform/recording_frame_link.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/skipped_records_text.h"

namespace {

TEST(CorpusDxfTest, EveryFileOpensOrFailsAsItsRoleSays) {
  const std::string directory = CorpusDirectory();
  const std::vector<CorpusFile> files = CorpusFiles(directory, "dxf/");
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << directory;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    RecordingFrameLink link;
    SetFrameLink(&link);
    FcGraph graph;
    std::uint8_t skipped = 0;
    FcSkippedRecords byKind;
    const FcOpenResult result = OpenDrawing(graph, directory + "/" + file.name, false, &skipped, &byKind);
    // The link lives for one pass of the loop, so it is unset before it goes; its recorded lines
    // are still read below.
    SetFrameLink(nullptr);
    std::cout << file.name << "  result " << static_cast<int>(result) << "  entities " << EntitiesByKind(graph) << " skipped "
              << SkippedText(byKind) << "\n";
    const std::vector<std::string> lines = link.HistoryLines();
    // Only a history line equal to the whole message counts.
    const bool toldRelease = std::find(lines.begin(), lines.end(), kDxfOtherReleaseMessage) != lines.end();
    // The order matters: a release starting with "none" must be caught before the general
    // wrong-release case.
    if (file.role == "target") {
      EXPECT_EQ(result, FcOpenResult::kDone);
    } else if (file.role == "wrong-release" && file.release.rfind("none", 0) == 0) {
      // A file without a HEADER section names no release; it is read as it
      // is, without the check.
      EXPECT_EQ(result, FcOpenResult::kDone);
    } else if (file.role == "wrong-release") {
      EXPECT_EQ(result, FcOpenResult::kOtherRelease);
      EXPECT_TRUE(toldRelease);
    } else {
      // Any other role must fail, with whichever result.
      EXPECT_NE(result, FcOpenResult::kDone);
    }
  }
}

}  // namespace
