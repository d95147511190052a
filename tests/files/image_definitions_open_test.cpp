#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "database/dictionary.h"
#include "database/graph.h"
#include "entities/blocks/image_read_memo.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "platform/folder_search_count.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_dir.h"

// A drawing may hold thousands of image definitions naming a few files:
// the open looks for each file and reads it once, whatever the number of
// definitions, and every definition still shows its picture.

namespace {

std::string Group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }

// A drawing whose image dictionary holds a definition for each path, in
// order.
std::string DrawingNaming(const std::vector<std::string>& paths) {
  std::string entries;
  std::string definitions;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string handle = std::to_string(200 + i);
    entries += Group(3, "PICTURE" + std::to_string(i)) + Group(350, handle);
    definitions += Group(0, "IMAGEDEF") + Group(5, handle) + Group(330, "C1") + Group(100, "AcDbRasterImageDef") +
                   Group(90, "0") + Group(1, paths[i]) + Group(10, "1.0") + Group(20, "1.0") + Group(11, "1.0") +
                   Group(21, "1.0") + Group(280, "1") + Group(281, "0");
  }
  const std::string objects = Group(0, "DICTIONARY") + Group(5, "C") + Group(100, "AcDbDictionary") +
                              Group(3, kImageDictionaryName) + Group(350, "C1") + Group(0, "DICTIONARY") +
                              Group(5, "C1") + Group(330, "C") + Group(100, "AcDbDictionary") + entries + definitions;
  return Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") +
         Group(9, "$HANDSEED") + Group(5, "FFFF") + Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES") +
         Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "OBJECTS") + objects + Group(0, "ENDSEC") +
         Group(0, "EOF");
}

std::vector<const FcRasterImageDef*> Definitions(const FcGraph& graph) {
  std::vector<const FcRasterImageDef*> definitions;
  const auto* images = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
  if (images == nullptr) return definitions;
  for (int i = 0; i < images->GetEntryCount(); ++i) {
    definitions.push_back(dynamic_cast<const FcRasterImageDef*>(images->GetEntry(i).object));
  }
  return definitions;
}

struct OpenWork {
  std::size_t picturesRead = 0;
  std::size_t foldersLookedIn = 0;
};

// Opens the drawing naming the paths from the folder and gives the work it
// did, each definition checked to hold the picture of its file.
OpenWork OpenNaming(const TempDir& folder, const std::vector<std::string>& paths, int count) {
  std::vector<std::string> named;
  for (int i = 0; i < count; ++i) named.push_back(paths[static_cast<std::size_t>(i) % paths.size()]);
  const std::string drawing = folder.path() + "pictures.dxf";
  std::ofstream(drawing, std::ios::binary) << DrawingNaming(named);
  const std::size_t readBefore = PictureFilesReadOnThisThread();
  const std::size_t foldersBefore = FoldersLookedInOnThisThread();
  FcGraph graph;
  EXPECT_EQ(OpenDrawing(graph, drawing, false, nullptr), FcOpenResult::kDone);
  const OpenWork work{PictureFilesReadOnThisThread() - readBefore, FoldersLookedInOnThisThread() - foldersBefore};
  const std::vector<const FcRasterImageDef*> definitions = Definitions(graph);
  EXPECT_EQ(definitions.size(), named.size());
  for (std::size_t i = 0; i < definitions.size() && i < named.size(); ++i) {
    SCOPED_TRACE(named[i]);
    if (definitions[i] == nullptr) {
      ADD_FAILURE() << "no definition";
      continue;
    }
    EXPECT_TRUE(definitions[i]->IsImageLoaded());
    // Each file is as wide as its name is long: a shared picture must be
    // that of the file the definition names.
    const std::string name = named[i].substr(named[i].find_last_of('/') + 1);
    EXPECT_EQ(definitions[i]->GetPicture().GetWidth(), static_cast<int>(name.size()));
  }
  return work;
}

TEST(ImageDefinitionsOpenTest, EachFileIsLookedForAndReadOnceHoweverManyDefinitionsNameIt) {
  TempDir folder;
  RecordingFrameLink link;
  SetFrameLink(&link);
  WriteBlankBmp(folder.path() + "a.bmp", 5, 3);
  WriteBlankBmp(folder.path() + "sub/bb.bmp", 6, 3);
  WriteBlankBmp(folder.path() + "Case.BMP", 8, 3);
  const struct {
    const char* what;
    std::vector<std::string> paths;
  } cases[] = {
      {"one file beside the drawing", {"a.bmp"}},
      {"a file in a folder below", {"sub/bb.bmp"}},
      {"a file named in another case, found by listing the folder", {"case.bmp"}},
      {"a file by its full path", {folder.path() + "a.bmp"}},
      {"three files", {"a.bmp", "sub/bb.bmp", "case.bmp"}},
  };
  // The first open of the process also looks for what every drawing needs
  // once (its support files); that is not the definitions' work.
  OpenNaming(folder, {"a.bmp"}, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int few = static_cast<int>(c.paths.size());
    const OpenWork once = OpenNaming(folder, c.paths, few);
    const OpenWork many = OpenNaming(folder, c.paths, few * 40);
    EXPECT_EQ(once.picturesRead, c.paths.size());
    EXPECT_EQ(many.picturesRead, c.paths.size());
    EXPECT_EQ(many.foldersLookedIn, once.foldersLookedIn);
  }
  SetFrameLink(nullptr);
}

}  // namespace
