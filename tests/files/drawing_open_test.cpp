#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/crc16.h"
#include "database/dictionary.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "filers/dwg_sections.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/bmp_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

// A new drawing is read into directly; a file that fails must still leave
// it a new drawing, and one that reads must fill it.
TEST(DrawingOpenTest, NewDrawingStaysNewWhenTheFileFails) {
  struct Case {
    const char* name;
    const char* contents;
  };
  const Case cases[] = {
      // Cut inside its header, before anything of the drawing was written.
      {"cut.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSBASE\n 10\n0.0\n 20\n0."},
      {"noise.dwg", "AC1015\x01\x02 not a drawing"},
  };
  TempDir dir;
  FcGraph reference;
  const std::string fresh = AsciiDxfOf(reference);
  FcGraph graph;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir.path() + c.name, std::ios::binary) << c.contents;
    EXPECT_NE(OpenDrawing(graph, dir.path() + c.name, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(FirstDifference(AsciiDxfOf(graph), fresh), "");
    EXPECT_EQ(graph.GetFileKind(), reference.GetFileKind());
  }

  FcGraph source;
  FillTestDrawing(source);
  ASSERT_EQ(SaveDrawing(source, dir.path() + "good.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  ASSERT_EQ(OpenDrawing(graph, dir.path() + "good.dxf", false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(graph), AsciiDxfWithoutSeed(source)), "");
}

// A drawing changed without an undo step or an entity is no new drawing,
// whether the change took a handle or not, nor is a drawing read from a
// file: a file that fails leaves each as it was.
TEST(DrawingOpenTest, TouchedDrawingKeepsItsChangeWhenTheFileFails) {
  TempDir dir;
  std::ofstream(dir.path() + "cut.dxf", std::ios::binary)
      << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSBASE\n 10\n0.0\n 20\n0.";
  FcGraph source;
  source.FindOrCreateLayer("Doors");
  ASSERT_EQ(SaveDrawing(source, dir.path() + "tables.dxf", FcFileKind::kAsciiDxf, false, false),
            FcSaveResult::kDone);
  const struct {
    const char* name;
    std::function<void(FcGraph&)> change;
  } cases[] = {
      {"a layer made", [](FcGraph& graph) { graph.FindOrCreateLayer("Walls"); }},
      {"layer 0 coloured", [](FcGraph& graph) { graph.GetLayerList().GetAt(0)->SetColor(3); }},
      {"read from a file",
       [&](FcGraph& graph) {
         ASSERT_EQ(OpenDrawing(graph, dir.path() + "tables.dxf", false, nullptr), FcOpenResult::kDone);
       }},
  };
  FcGraph reference;
  const std::string fresh = AsciiDxfOf(reference);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    c.change(graph);
    const std::string before = AsciiDxfOf(graph);
    ASSERT_NE(before, fresh);
    EXPECT_NE(OpenDrawing(graph, dir.path() + "cut.dxf", false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(FirstDifference(AsciiDxfOf(graph), before), "");
  }
}

// The offset of the object's record in the DWG file's bytes.
std::int64_t ObjectOffset(const std::string& bytes, FcHandle handle) {
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(std::vector<char>(bytes.begin(), bytes.end())), FcFileKind::kDwg);
  FcDwgSections sections;
  if (ReadDwgVersion(filer, sections) != FcDwgVersionResult::kRead || !ReadSectionLocators(filer, sections) ||
      !ReadObjectMap(filer, sections)) {
    return -1;
  }
  return filer.FindObjectOffset(handle);
}

// A refused file is named with what was wrong with it: cut short, written
// by a release that is not read (and which are), or damaged, with where
// reading stopped: the line, record and section of a DXF file, the object
// of a DWG file.
TEST(DrawingOpenTest, RefusedFileIsNamedWithWhatWasWrong) {
  TempDir dir;
  FcGraph source;
  FillTestDrawing(source);
  ASSERT_EQ(SaveDrawing(source, dir.path() + "good.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  ASSERT_EQ(SaveDrawing(source, dir.path() + "good.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  ASSERT_EQ(SaveDrawing(source, dir.path() + "good.bin.dxf", FcFileKind::kBinaryDxf, false, false),
            FcSaveResult::kDone);
  const std::string dwg = ReadWholeFile(dir.path() + "good.dwg");
  const std::string dxf = ReadWholeFile(dir.path() + "good.dxf");
  // A linetype's group whose code is no number: neither the record nor
  // the rest of the table can be told apart from it.
  std::string badLength = dxf;
  const std::size_t codeBefore = badLength.find("\n 40\r\n", badLength.find("AcDbLinetypeTableRecord"));
  ASSERT_NE(codeBefore, std::string::npos);
  badLength.replace(codeBefore + 1, 3, " 4x");
  const std::string_view before(badLength.data(), codeBefore);
  const long lengthLine = static_cast<long>(std::count(before.begin(), before.end(), '\n')) + 2;
  // Model space's record with a type no block record has, just after its
  // two-byte size, under a CRC that matches: the record reads, but as no
  // block.
  const FcHandle modelSpace = source.GetBlockList().FindByName("*Model_Space")->GetHandle();
  std::string badSpace = dwg;
  const auto record = static_cast<std::size_t>(ObjectOffset(dwg, modelSpace));
  ASSERT_GT(record, 0u);
  const unsigned sizeLow = static_cast<unsigned char>(dwg[record]);
  const unsigned sizeHigh = static_cast<unsigned char>(dwg[record + 1]);
  const std::size_t recordEnd = record + 2 + ((sizeLow | (sizeHigh << 8)) & 0x7FFF);
  badSpace[record + 2] = static_cast<char>(0xFF);
  badSpace[record + 3] = static_cast<char>(0xFF);
  const std::uint16_t crc = Crc16Update(FcFilerDwg::kObjectCrcSeed, recordEnd - record,
                                        reinterpret_cast<const std::uint8_t*>(badSpace.data() + record));
  badSpace[recordEnd] = static_cast<char>(crc & 0xFF);
  badSpace[recordEnd + 1] = static_cast<char>(crc >> 8);
  char spaceHandle[24];
  std::snprintf(spaceHandle, sizeof spaceHandle, "%llX", static_cast<unsigned long long>(modelSpace));
  const std::string binary = ReadWholeFile(dir.path() + "good.bin.dxf");
  std::string dwg2004 = dwg;
  dwg2004.replace(0, 6, "AC1018");
  std::string dxfR12 = dxf;
  dxfR12.replace(dxfR12.find("AC1015"), 6, "AC1009");
  std::string binaryR12 = binary;
  binaryR12.replace(binaryR12.find("AC1015"), 6, "AC1009");
  const std::string later = "it was written by release 2004 (AC1018); releases R13, R14 and 2000 open";
  // The DXF reader's own history line says which releases it reads.
  const std::string earlier = "it was written by release R11 or R12 (AC1009)";
  const std::string cutShort = "the file ends early: it was cut short";
  const std::string noSections = "it holds no drawing: it has no sections";
  const std::string table8 = "  5\n8\n100\nAcDbSymbolTable\n 70\n0\n  0\nENDTAB\n";
  const std::string sharedHandle = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nVPORT\n" + table8 +
                                   "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n8\n100\nAcDbEntity\n"
                                   "  8\n0\n100\nAcDbLine\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
  const struct {
    const char* name;
    std::string contents;
    std::string why;
  } cases[] = {
      {"cut.dwg", dwg.substr(0, dwg.size() / 2), cutShort},
      {"header.dwg", dwg.substr(0, 30), cutShort},
      {"end.dwg", dwg.substr(0, dwg.size() - 1), cutShort},
      // Cut inside the header, before anything of the drawing was written.
      {"cut.dxf", dxf.substr(0, dxf.find("$EXTMIN")), cutShort},
      {"cut.bin.dxf", binary.substr(0, binary.find("$EXTMIN")), cutShort},
      {"later.dwg", dwg2004, later},
      {"earlier.dxf", dxfR12, earlier},
      {"earlier.bin.dxf", binaryR12, earlier},
      {"linetype.dxf", badLength,
       "a section of it is damaged: reading stopped at line " + std::to_string(lengthLine) +
           ", record LTYPE of section TABLES"},
      {"space.dwg", badSpace, std::string("the file is damaged: reading stopped at object ") + spaceHandle},
      // The two records may stand anywhere: the file's end is no place to
      // name.
      {"shared.dxf", sharedHandle, "two of its records have one handle"},
      // Nothing in them is damaged: they hold no drawing.
      {"eof.dxf", "  0\nEOF\n", noSections},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + c.name;
    std::ofstream(path, std::ios::binary) << c.contents;
    FcGraph graph;
    std::string failure;
    RecordingFrameLink link;
    SetFrameLink(&link);
    EXPECT_NE(OpenDrawing(graph, path, false, nullptr, nullptr, &failure), FcOpenResult::kDone);
    SetFrameLink(nullptr);
    EXPECT_EQ(failure, "Cannot open " + path + ": " + c.why + ".");
    // What opens is said once, by the reader or in the failure line.
    std::vector<std::string> lines = link.HistoryLines();
    lines.push_back(failure);
    EXPECT_LE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("R13") != std::string::npos; }),
              1);
  }
}


// A file far larger than the bytes the reader keeps behind it, whose
// entities start with a long record of an unknown kind (counting that
// record reads the section again from its start), opens from disk as it
// opens from memory; so it does into a drawing with contents, which reads
// the file twice.
TEST(DrawingOpenTest, LargeFileOpensFromDiskAsFromMemory) {
  FcGraph source;
  FillTestDrawing(source);
  std::string text = AsciiDxfOf(source);
  const std::string section = "ENTITIES\r\n";
  const std::size_t at = text.find(section);
  ASSERT_NE(at, std::string::npos);
  const std::string padding(std::size_t{20} << 20, 'x');
  text.insert(at + section.size(), "  0\r\nWIDGET\r\n  1\r\n" + padding + "\r\n");

  FcGraph fromMemory;
  FcSkippedRecords memorySkipped;
  ASSERT_EQ(OpenDrawingFromMemory(fromMemory, std::vector<char>(text.begin(), text.end()), nullptr, &memorySkipped),
            FcOpenResult::kDone);
  TempDir dir;
  std::ofstream(dir.path() + "large.dxf", std::ios::binary) << text;
  FcGraph fromDisk;
  FcSkippedRecords diskSkipped;
  ASSERT_EQ(OpenDrawing(fromDisk, dir.path() + "large.dxf", false, nullptr, &diskSkipped), FcOpenResult::kDone);
  EXPECT_EQ(diskSkipped, memorySkipped);
  EXPECT_EQ(diskSkipped["WIDGET"], 1);
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(fromDisk), AsciiDxfWithoutSeed(fromMemory)), "");
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(fromDisk), AsciiDxfWithoutSeed(source)), "");

  ASSERT_EQ(OpenDrawing(fromDisk, dir.path() + "large.dxf", false, nullptr, &diskSkipped), FcOpenResult::kDone);
  EXPECT_EQ(diskSkipped, memorySkipped);
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(fromDisk), AsciiDxfWithoutSeed(fromMemory)), "");
}

// Images come from a file knowing their definitions by handle only, and the
// linetype table is read anew: opening binds both, for a new drawing (read
// into at once) and for one with contents (read through a scratch copy).
TEST(DrawingOpenTest, OpeningBindsImagesAndTheLinetypeMarkers) {
  TempDir dir;
  FcGraph source;
  FcRasterImage* image = AddImageOf(source, dir.path() + "picture.bmp", "picture");
  const FcRasterImageDef* definition = image->GetImageDef();
  image->SetPixelSize(6, 5);

  const std::pair<const char*, FcFileKind> files[] = {{"image.dxf", FcFileKind::kAsciiDxf},
                                                      {"image.dwg", FcFileKind::kDwg}};
  for (const auto& [name, kind] : files) {
    const std::string path = dir.path() + name;
    ASSERT_EQ(SaveDrawing(source, path, kind, false, false), FcSaveResult::kDone) << name;
    for (const bool fresh : {true, false}) {
      SCOPED_TRACE(std::string(name) + (fresh ? " into a new drawing" : " into a filled drawing"));
      FcGraph graph;
      if (!fresh) FillTestDrawing(graph);
      ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);

      const FcLinetypeList& linetypes = graph.GetLinetypeList();
      EXPECT_NE(graph.GetByLayerLinetype(), nullptr);
      EXPECT_EQ(graph.GetByLayerLinetype(), linetypes.FindByName("ByLayer"));
      EXPECT_NE(graph.GetByBlockLinetype(), nullptr);
      EXPECT_EQ(graph.GetByBlockLinetype(), linetypes.FindByName("ByBlock"));

      FcRasterImageDef* readDefinition = FindImageDef(graph, definition->GetHandle());
      ASSERT_NE(readDefinition, nullptr);
      auto* readImage = dynamic_cast<FcRasterImage*>(graph.GetCurrentEntitySet()->FindByHandle(image->GetHandle()));
      ASSERT_NE(readImage, nullptr);
      EXPECT_EQ(readImage->GetImageDef(), readDefinition);
      ASSERT_NE(readImage->GetReactor(), nullptr);
      EXPECT_EQ(readImage->GetReactor()->GetOwner(), readImage);
      ASSERT_EQ(readDefinition->GetReactors().GetCount(), 1);
      EXPECT_EQ(readDefinition->GetReactors().GetAt(0), readImage->GetReactor());
    }
  }
}

// A relative image path is the drawing's: the file is found from the
// folder of the drawing being opened, also when the drawing it is read
// into had another folder, and whatever folder the program runs in.
TEST(DrawingOpenTest, ARelativeImagePathIsFoundFromTheOpenedDrawingsFolder) {
  TempDir dir;
  WriteBlankBmp(dir.path() + "img/site.bmp", 4, 2);
  FcGraph source;
  FcRasterImage* image = AddImageOf(source, "../img/site.bmp", "site");
  FcRasterImageDef* definition = image->GetImageDef();
  definition->SetLoaded(true);
  image->SetPixelSize(4, 2);

  const std::string maps = dir.MakeDirectory("maps/");
  const std::string elsewhere = dir.MakeDirectory("elsewhere/deep/");
  const std::pair<const char*, FcFileKind> files[] = {{"site.dxf", FcFileKind::kAsciiDxf},
                                                      {"site.dwg", FcFileKind::kDwg}};
  for (const auto& [name, kind] : files) {
    ASSERT_EQ(SaveDrawing(source, maps + name, kind, false, false), FcSaveResult::kDone) << name;
    for (const bool fresh : {true, false}) {
      SCOPED_TRACE(std::string(name) + (fresh ? " into a new drawing" : " into a drawing of another folder"));
      FcGraph graph;
      if (!fresh) {
        FillTestDrawing(graph);
        graph.GetSysVars().SetDwgPrefix(elsewhere);
        graph.GetSysVars().dwgtitled = 1;
      }
      RecordingFrameLink link;
      SetFrameLink(&link);
      const FcOpenResult result = OpenDrawing(graph, maps + name, false, nullptr);
      SetFrameLink(nullptr);
      ASSERT_EQ(result, FcOpenResult::kDone);
      const FcRasterImageDef* read = FindImageDef(graph, definition->GetHandle());
      ASSERT_NE(read, nullptr);
      EXPECT_TRUE(read->IsImageLoaded());
      EXPECT_TRUE(std::filesystem::equivalent(read->GetResolvedPath(), dir.path() + "img/site.bmp"));
      for (const std::string& line : link.HistoryLines()) EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
  }
}

}  // namespace
