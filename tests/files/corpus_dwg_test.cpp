#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/graph.h"
#include "database/lineweight_index.h"
#include "database/text_style.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "files/dwg_file.h"
#include "filers/filer_dwg.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawing_file_support.h"

namespace {

// What was read writes a file that reads again.
FcDwgReadResult ReadAgainAfterWriting(FcGraph& graph) {
  FcFilerDwg writer;
  writer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
  writer.SetGraph(&graph);
  WriteDwgFile(writer, graph, nullptr);
  FcFilerDwg reader;
  reader.AttachFile(writer.DetachFile(), FcFileKind::kDwg);
  reader.Seek(0, FcSeekOrigin::kBegin);
  FcGraph again;
  return ReadDwgFile(again, reader);
}

const char* MessageFor(FcDwgReadResult result) {
  if (result == FcDwgReadResult::kOtherRelease) return kDwgOtherReleaseMessage;
  return result == FcDwgReadResult::kDone ? "" : kDwgReadErrorMessage;
}

TEST(CorpusDwgTest, EveryFileGivesTheResultOfItsRole) {
  const std::string directory = CorpusDirectory();
  const std::vector<CorpusFile> files = CorpusFiles(directory, "dwg/");
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << directory;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    FcGraph graph;
    FcFilerDwg filer;
    ASSERT_TRUE(filer.Open(directory + "/" + file.name, kFcOpenRead, FcFileKind::kDwg));
    const FcDwgReadResult result = ReadDwgFile(graph, filer);
    if (result == FcDwgReadResult::kDone) CompleteDefaultObjects(graph);
    std::cout << file.name << "  result " << static_cast<int>(result) << " " << MessageFor(result) << "  entities "
              << EntitiesByKind(graph) << " skipped records " << (filer.HasSkippedRecords() ? "yes" : "no")
              << " repairs " << filer.GetRepairedByKind().size() << "\n";
    if (file.role == "target") {
      EXPECT_EQ(result, FcDwgReadResult::kDone);
      // No real file names one object from two owners, nor a dictionary it
      // lacks: a reader that claims too eagerly would drop kept objects.
      EXPECT_EQ(filer.GetRepairedByKind(), FcSkippedRecords{});
      if (result == FcDwgReadResult::kDone) {
        EXPECT_EQ(ReadAgainAfterWriting(graph), FcDwgReadResult::kDone);
      }
    } else if (file.role == "wrong-release") {
      EXPECT_EQ(result, FcDwgReadResult::kOtherRelease);
      EXPECT_STREQ(MessageFor(result), "Drawing file created by incompatible version!");
    } else if (file.role == "target-malformed") {
      EXPECT_NE(result, FcDwgReadResult::kDone);
    }
  }
}

// Each image of model space with the file of its definition and its
// place, in the order of the drawing.
std::string ImagesWithDefinitions(const FcGraph& graph) {
  std::string text;
  for (const FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    const auto* image = dynamic_cast<const FcRasterImage*>(entity);
    if (image == nullptr) continue;
    const FcRasterImageDef* definition = image->GetImageDef();
    text += (definition != nullptr ? definition->GetFilePath() : std::string("no definition")) + " at " +
            std::to_string(image->GetInsertionPoint().x) + "," + std::to_string(image->GetInsertionPoint().y) +
            (image->GetReactor() != nullptr ? "" : " without reactor") + "; ";
  }
  return text;
}

// Release 14 keeps its images, their definitions and the dictionaries
// that hold those under the custom classes of its class list, as release
// 2000 does; the drawing opens with what its DXF twin gives.
TEST(CorpusDwgTest, Release14ImagesOpenWithTheirDefinitionsAsFromTheDxfTwin) {
  const std::string directory = CorpusDirectory();
  FcGraph fromDwg;
  FcGraph fromDxf;
  FcSkippedRecords skipped;
  std::uint8_t anySkipped = 0;
  if (OpenDrawing(fromDxf, directory + "/dxf/libredwg__r14_Leader.dxf", false, nullptr) != FcOpenResult::kDone) {
    GTEST_SKIP() << "no corpus in " << directory;
  }
  ASSERT_EQ(OpenDrawing(fromDwg, directory + "/dwg/libredwg__r14_Leader.dwg", false, &anySkipped, &skipped),
            FcOpenResult::kDone);
  EXPECT_EQ(EntitiesByKind(fromDwg), "IMAGE:5 LEADER:1 LINE:4 LWPOLYLINE:1 MTEXT:1 ");
  EXPECT_EQ(EntitiesByKind(fromDwg), EntitiesByKind(fromDxf));
  EXPECT_EQ(skipped.count("IMAGE"), 0u);
  const std::string images = ImagesWithDefinitions(fromDwg);
  EXPECT_EQ(images, ImagesWithDefinitions(fromDxf));
  EXPECT_EQ(images.find("no definition"), std::string::npos) << images;
  EXPECT_EQ(images.find("without reactor"), std::string::npos) << images;
  const auto definitions = [](const FcGraph& graph) {
    const auto* dictionary = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
    return dictionary != nullptr ? dictionary->GetEntryCount() : -1;
  };
  EXPECT_GT(definitions(fromDwg), 0);
  EXPECT_EQ(definitions(fromDwg), definitions(fromDxf));
}

// The drawing keeps no paper space; what a file holds there is counted as
// passed over, so that the user is told, and not dropped without a word.
// The DXF twin tells its kinds the user as the DWG does, a kind the program
// does not read too.
TEST(CorpusDwgTest, PaperSpaceEntitiesAreCountedAsPassedOver) {
  const std::string directory = CorpusDirectory();
  for (const char* file : {"/dwg/libredwg__example_2000.dwg", "/dxf/libredwg__example_2000.dxf"}) {
    SCOPED_TRACE(file);
    FcGraph graph;
    FcSkippedRecords skipped;
    std::uint8_t anySkipped = 0;
    if (OpenDrawing(graph, directory + file, false, &anySkipped, &skipped) != FcOpenResult::kDone) {
      GTEST_SKIP() << "no corpus in " << directory;
    }
    EXPECT_EQ(skipped["VIEWPORT IN PAPER SPACE"], 2);
    EXPECT_EQ(skipped.count("VIEWPORT"), 0u);
    EXPECT_EQ(anySkipped, 1);
  }
}

// Whether a drawing's units are metric is kept beside the header variables,
// in a section of its own; the DWG twins of real DXF files give the same
// setting, English and metric alike.
TEST(CorpusDwgTest, MeasurementComesFromItsOwnSectionAsInTheDxfTwin) {
  std::set<short> seen;
  const bool corpus = CheckCorpusTwins(
      {"libredwg__2000_Leader", "libredwg__2000_PolyLine2D", "libredwg__r14_Leader", "libredwg__example_r14"},
      [&](const FcGraph& fromDxf, const FcGraph& fromDwg) {
        EXPECT_EQ(fromDwg.GetSysVars().measurement, fromDxf.GetSysVars().measurement);
        seen.insert(fromDxf.GetSysVars().measurement);
      });
  if (!corpus) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
  EXPECT_EQ(seen, (std::set<short>{0, 1}));
}

// Model space's entities, each as its record name and lineweight, sorted.
std::vector<std::string> ModelSpaceLineweights(const FcGraph& graph) {
  std::vector<std::string> lineweights;
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr) return lineweights;
  for (const FcEntity* entity : modelSpace->GetEntities()) {
    lineweights.push_back(entity->GetRecordName() + " " + std::to_string(entity->GetLineweight()));
  }
  std::sort(lineweights.begin(), lineweights.end());
  return lineweights;
}

// A release 2000 record gives its entity's lineweight as the DXF twin
// does; releases 13 and 14 have none, so their entities are by layer.
TEST(CorpusDwgTest, EntitiesHaveTheLineweightsOfTheDxfTwinOrByLayerBeforeRelease2000) {
  const struct Case {
    const char* name;
    bool release2000;
  } cases[] = {
      {"libredwg__2000_Leader", true},  {"libredwg__2000_entities-2d", true}, {"libredwg__example_r13", false},
      {"libredwg__example_r14", false}, {"libredwg__r14_Leader", false},
  };
  int weighted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph fromDxf;
    FcGraph fromDwg;
    const CorpusTwinsOpen opened = OpenCorpusTwins(c.name, fromDxf, fromDwg);
    if (opened == CorpusTwinsOpen::kNoCorpus) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
    ASSERT_EQ(opened, CorpusTwinsOpen::kOpened);
    const std::vector<std::string> lineweights = ModelSpaceLineweights(fromDwg);
    ASSERT_FALSE(lineweights.empty());
    if (c.release2000) {
      EXPECT_EQ(lineweights, ModelSpaceLineweights(fromDxf));
    }
    for (const FcEntity* entity : fromDwg.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
      if (!c.release2000) {
        EXPECT_EQ(entity->GetLineweight(), kLineweightByLayer) << entity->GetRecordName();
      }
      weighted += entity->GetLineweight() != kLineweightByLayer ? 1 : 0;
    }
  }
  EXPECT_GT(weighted, 0) << "no twin has an entity of its own lineweight";
}

// Each text style with its font and what its flags say, in table order.
std::string TextStyles(const FcGraph& graph) {
  std::string text;
  const FcTextStyleList& styles = graph.GetTextStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    const FcTextStyle* style = styles.GetAt(i);
    text += "'" + style->GetName() + "' " + style->GetFontFile() + (style->IsShapeFile() ? " shapes" : "") +
            (style->IsVertical() ? " vertical" : "") + "; ";
  }
  return text;
}

// A DWG record says first whether its style is a shape file, then whether
// it is vertical: the unnamed shape files that complex linetypes and
// shapes draw from are kept as from the DXF twin.
TEST(CorpusDwgTest, TextStylesAndShapeFilesAreThoseOfTheDxfTwin) {
  const bool corpus =
      CheckCorpusTwins({"libredwg__2000_Leader", "libredwg__2000_PolyLine2D", "libredwg__2000_entities-2d"},
                       [&](const FcGraph& fromDxf, const FcGraph& fromDwg) {
                         EXPECT_NE(TextStyles(fromDxf).find(" shapes"), std::string::npos);
                         EXPECT_EQ(TextStyles(fromDwg), TextStyles(fromDxf));
                       });
  if (!corpus) GTEST_SKIP() << "no corpus in " << CorpusDirectory();
}

// Every file the program reads, saved as DWG and read back, gives the
// drawing it gave: every table record and every entity of every block
// with the same fields, as their DXF text shows them.
TEST(CorpusDwgTest, SavedAsDwgEveryRecordAndEntityReadsBackEqual) {
  const std::string directory = CorpusDirectory();
  const std::vector<CorpusFile> files = CorpusFiles(directory, "dwg/");
  if (files.empty()) GTEST_SKIP() << "no corpus manifest in " << directory;
  for (const CorpusFile& file : files) {
    if (file.role != "target") continue;
    SCOPED_TRACE(file.name);
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, directory + "/" + file.name, false, nullptr), FcOpenResult::kDone);
    const std::string expected = AsciiDxfWithoutSeed(graph);
    FcFilerDwg writer;
    writer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
    writer.SetGraph(&graph);
    ASSERT_EQ(WriteDwgFile(writer, graph, nullptr), FcDwgWriteResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawingFromMemory(again, writer.DetachFile()->TakeBytes(), nullptr), FcOpenResult::kDone);
    EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(again), expected), "");
  }
}

}  // namespace
