#include <gtest/gtest.h>

#include <string>

#include "database/dictionary.h"
#include "database/graph.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/bmp_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// A drawing keeps an image's path in its code page, a letter the page
// lacks as its escape, as other programs write and read it; the disk names
// the file in UTF-8. Read from such a file, saved and read again, the path
// must still lead to the picture.

namespace {

// The only image definition of the drawing.
const FcRasterImageDef* OnlyDefinition(const FcGraph& graph) {
  const auto* images = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
  if (images == nullptr || images->GetEntryCount() != 1) return nullptr;
  return dynamic_cast<const FcRasterImageDef*>(images->GetEntry(0).object);
}

TEST(ImagePathLettersTest, APathWrittenInTheFilesCodePageFindsThePictureAndIsSavedAsTheLibraryReadsIt) {
  const TempDir folder;
  const std::string picture = WriteBlankBmp(folder.path() + "Plan Ω é/é Ω.bmp", 4, 2);
  const std::string script = "/usr/bin/python3 '" + LibraryScript() + "' ";
  if (RunCommand(script + "write_image_paths '" + folder.path() + "' '" + picture + "'").status != 0) {
    GTEST_SKIP() << "the DXF library is missing";
  }
  RecordingFrameLink link;
  SetFrameLink(&link);
  const struct {
    const char* encoding;
    int codePage;
  } pages[] = {{"cp1252", 1252}, {"gbk", 936}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.encoding);
    const std::string source = folder.path() + "image_" + page.encoding + ".dxf";
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, source, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(graph.GetSysVars().dwgcodepage, page.codePage);
    const FcRasterImageDef* definition = OnlyDefinition(graph);
    ASSERT_NE(definition, nullptr);
    EXPECT_TRUE(definition->IsImageLoaded());
    EXPECT_EQ(definition->GetResolvedPath(), picture);
    for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
      const std::string saved = folder.path() + "saved" + (kind == FcFileKind::kDwg ? ".dwg" : ".dxf");
      SCOPED_TRACE(saved);
      ASSERT_EQ(SaveDrawing(graph, saved, kind, false, false), FcSaveResult::kDone);
      FcGraph reopened;
      ASSERT_EQ(OpenDrawing(reopened, saved, false, nullptr), FcOpenResult::kDone);
      const FcRasterImageDef* read = OnlyDefinition(reopened);
      ASSERT_NE(read, nullptr);
      EXPECT_TRUE(read->IsImageLoaded());
      EXPECT_EQ(read->GetResolvedPath(), picture);
      const std::string ascii = folder.path() + "ascii.dxf";
      ASSERT_EQ(SaveDrawing(reopened, ascii, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
      const CommandResult paths = RunCommand(script + "image_paths '" + ascii + "'");
      EXPECT_EQ(paths.output, "pic " + picture + "\n");
    }
  }
  for (const std::string& line : link.HistoryLines()) EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  SetFrameLink(nullptr);
}

}  // namespace
