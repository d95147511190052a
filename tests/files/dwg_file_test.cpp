#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/crc16.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "database/fixed_text.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layout.h"
#include "database/linetype.h"
#include "database/symbol_list.h"
#include "database/text_style.h"
#include "database/ucs.h"
#include "database/view.h"
#include "entities/blocks/insert.h"
#include "entities/text/text.h"
#include "files/dwg_file.h"
#include "files/drawing_file.h"
#include "filers/dwg_sections.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dwg_in_memory.h"
#include "tests/support/temp_dir.h"

namespace {

FcDwgReadResult ReadFromMemory(const DwgBytes& bytes, FcGraph& graph) {
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(bytes), FcFileKind::kDwg);
  return ReadDwgFile(graph, filer);
}

std::string DxfOf(FcObject& object, FcGraph& graph) {
  FcFiler filer;
  filer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kAsciiDxf);
  filer.SetGraph(&graph);
  object.WriteDxf(filer);
  const DwgBytes bytes = filer.DetachFile()->TakeBytes();
  return std::string(bytes.begin(), bytes.end());
}

// Every table with its records and every entity of every block as DXF
// text, so that two drawings compare field by field, handles included.
std::vector<std::string> SavedTexts(FcGraph& graph) {
  std::vector<std::string> out;
  FcObject* tables[] = {&graph.GetLayerList(),    &graph.GetLinetypeList(), &graph.GetTextStyleList(),
                        &graph.GetDimStyleList(), &graph.GetUcsList(),      &graph.GetAppIdList()};
  for (FcObject* table : tables) out.push_back(DxfOf(*table, graph));
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    FcBlock* block = blocks.GetAt(i);
    out.push_back("block " + block->GetName() + " " + std::to_string(block->GetHandle()));
    for (FcEntity* entity : block->GetEntities()) out.push_back(DxfOf(*entity, graph));
  }
  return out;
}

// The contents of the drawing saved as ASCII DXF and opened again; none
// when either fails.
std::vector<std::string> ContentsSavedAsDxf(FcGraph& graph) {
  const TempDir dir;
  const std::string path = dir.path() + "saved.dxf";
  FcGraph reread;
  std::uint8_t skipped = 0;
  const bool done = SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false) == FcSaveResult::kDone &&
                    OpenDrawing(reread, path, false, &skipped) == FcOpenResult::kDone;
  EXPECT_TRUE(done);
  return done ? SavedTexts(reread) : std::vector<std::string>{};
}

TEST(DwgFileTest, DrawingsReadBackWithEveryRecordAndEntityEqual) {
  for (bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "with contents" : "new drawing");
    FcGraph original;
    if (filled) FillTestDrawing(original);
    const std::string expected = AsciiDxfWithoutSeed(original);
    const DwgBytes bytes = SaveDwgToMemory(original);

    FcGraph copy;
    std::uint8_t skipped = 1;
    ASSERT_EQ(OpenDrawingFromMemory(copy, bytes, &skipped), FcOpenResult::kDone);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(copy), expected), "");
    EXPECT_EQ(RecordCounts(copy), RecordCounts(original));
    EXPECT_EQ(copy.GetCurrentLayer()->GetName(), original.GetCurrentLayer()->GetName());
    EXPECT_EQ(copy.GetCurrentBlock(), copy.GetBlockList().GetAt(0));
    EXPECT_EQ(copy.GetCurrentEntitySet()->GetGrowthStep(), kFcModelSpaceGrowth);
    EXPECT_GE(copy.GetHandleSeed(), original.GetHandleSeed());
    // Every entity read stands once in its layer's member list.
    for (int i = 0; i < copy.GetLayerList().GetCount(); ++i) {
      const FcLayer* layer = copy.GetLayerList().GetAt(i);
      const FcLayer* before = original.GetLayerList().FindByName(layer->GetName());
      ASSERT_NE(before, nullptr) << layer->GetName();
      EXPECT_EQ(layer->GetEntityHandles().count, before->GetEntityHandles().count) << layer->GetName();
    }

    // What was read writes the same file again.
    EXPECT_EQ(SaveDwgToMemory(copy), bytes);
  }
}

std::uint32_t Long(const DwgBytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

DwgSectionLocator Locator(const DwgBytes& bytes, int index) {
  const std::size_t at = 0x19 + 9 * static_cast<std::size_t>(index);
  return {static_cast<std::uint8_t>(bytes[at]), static_cast<std::int32_t>(Long(bytes, at + 1)),
          static_cast<std::int32_t>(Long(bytes, at + 5))};
}

TEST(DwgFileTest, WrittenFileHasTheFixedLayout) {
  FcGraph graph;
  const DwgBytes bytes = SaveDwgToMemory(graph);
  EXPECT_EQ(std::string(bytes.data(), 6), "AC1015");
  EXPECT_EQ(bytes[0x0B], 6);
  EXPECT_EQ(bytes[0x0C], 1);
  EXPECT_EQ(bytes[0x11], 0x17);
  EXPECT_EQ(bytes[0x12], 6);
  EXPECT_EQ(Long(bytes, 0x0D), 0xDCu);
  EXPECT_EQ(Long(bytes, 0x15), 6u);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint16_t crc = Crc16Update(0, 0x4F, data) ^ 0x8461;
  EXPECT_EQ(data[0x4F] | (data[0x50] << 8), crc);

  EXPECT_EQ(Locator(bytes, 5).address, 0x61);
  EXPECT_EQ(Locator(bytes, 5).size, 123);
  EXPECT_EQ(Locator(bytes, 3).size, 53);
  EXPECT_EQ(Locator(bytes, 4).size, 4);
  EXPECT_EQ(Locator(bytes, 4).address + 4, static_cast<std::int32_t>(bytes.size()));
  // The map, ended by its empty section, runs up to the fixed section.
  const DwgSectionLocator map = Locator(bytes, 2);
  EXPECT_EQ(map.address + map.size, Locator(bytes, 3).address);
  EXPECT_EQ(Long(bytes, static_cast<std::size_t>(map.address + map.size - 4)) & 0xFFFF, 0x0200u);
  // Without a picture the preview section is 37 bytes.
  EXPECT_EQ(Locator(bytes, 0).address, 0xDC + 37);
  EXPECT_EQ(Long(bytes, 0xDC + 16), 5u);
}

TEST(DwgFileTest, ObjectMapEntriesAreDifferencesAndSectionsRestart) {
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
  FcDwgSections sections;
  filer.GetObjectMap().Insert(1, 100);
  filer.GetObjectMap().Insert(2, 200);
  filer.GetObjectMap().Insert(3, 150);
  WriteDwgObjectMap(filer, sections);
  const DwgBytes bytes = filer.DetachFile()->TakeBytes();
  const DwgBytes entries{0x01, static_cast<char>(0xE4), 0x00, 0x01, static_cast<char>(0xE4), 0x00, 0x01, 0x72};
  ASSERT_EQ(bytes.size(), 2 + entries.size() + 2 + 4u);
  EXPECT_EQ(DwgBytes(bytes.begin() + 2, bytes.begin() + 10), entries);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 10);

  // Enough entries for several sections read back in full: each section
  // starts again from handle 0 and offset 0.
  FcFilerDwg writer;
  writer.AttachFile(std::make_unique<FcFile>(DwgBytes(70000, 0)), FcFileKind::kDwg);
  writer.Seek(0, FcSeekOrigin::kEnd);
  for (FcHandle handle = 1; handle <= 3000; ++handle) {
    writer.GetObjectMap().Insert(handle * 3, static_cast<std::int64_t>(handle * 20 % 65000 + 1));
  }
  WriteDwgObjectMap(writer, sections);
  FcFilerDwg reader;
  reader.AttachFile(writer.DetachFile(), FcFileKind::kDwg);
  ASSERT_TRUE(ReadObjectMap(reader, sections));
  ASSERT_EQ(reader.GetObjectMap().Entries().size(), 3000u);
  EXPECT_EQ(reader.GetObjectMap().Find(2700), 900 * 20 + 1);
  EXPECT_EQ(reader.GetObjectMap().Find(9000), 3000 * 20 % 65000 + 1);
}

TEST(DwgFileTest, PreviewPictureReadsBackAsBmpFile) {
  std::vector<std::uint8_t> dib(40 + 1024 + 180 * 104, 0x33);
  const std::uint8_t header[16] = {40, 0, 0, 0, 180, 0, 0, 0, 104, 0, 0, 0, 1, 0, 8, 0};
  std::memcpy(dib.data(), header, sizeof header);
  std::memset(dib.data() + 16, 0, 24);
  FcGraph graph;
  const DwgBytes bytes = SaveDwgToMemory(graph, &dib);

  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(bytes), FcFileKind::kDwg);
  FcFile bmp;
  ASSERT_TRUE(ReadDwgPreviewImage(bmp, filer));
  const DwgBytes picture = bmp.TakeBytes();
  ASSERT_EQ(picture.size(), 14 + dib.size());
  EXPECT_EQ(picture[0], 'B');
  EXPECT_EQ(Long(picture, 2), 14 + dib.size());
  EXPECT_EQ(Long(picture, 10), 1078u);
  EXPECT_EQ(std::memcmp(picture.data() + 14, dib.data(), dib.size()), 0);

  // An entry of a code the reader does not use, here in the place of the
  // header entry before the picture's, is passed over whole.
  DwgBytes unknownEntry = bytes;
  unknownEntry[Long(bytes, 0x0D) + 16 + 4 + 1] = 7;
  FcFilerDwg afterUnknown;
  afterUnknown.AttachFile(std::make_unique<FcFile>(unknownEntry), FcFileKind::kDwg);
  FcFile sameBmp;
  ASSERT_TRUE(ReadDwgPreviewImage(sameBmp, afterUnknown));
  EXPECT_EQ(sameBmp.TakeBytes(), picture);

  FcGraph reread;
  EXPECT_EQ(ReadFromMemory(bytes, reread), FcDwgReadResult::kDone);
  FcFilerDwg withoutPreview;
  withoutPreview.AttachFile(std::make_unique<FcFile>(SaveDwgToMemory(reread)), FcFileKind::kDwg);
  EXPECT_FALSE(ReadDwgPreviewImage(bmp, withoutPreview));
}

// The seed a header gives may lie behind the file's handles; new objects
// must still get handles no object of the file has. A file whose largest
// handle leaves no room before the end of the handle range is refused.
TEST(DwgFileTest, HandlesThatLeaveTheSeedNoRoomFailTheRead) {
  struct Case {
    FcHandle handle;
    FcDwgReadResult result;
  };
  const Case cases[] = {{0x100000, FcDwgReadResult::kDone},
                        {0xFFFFFFFEFFFFFFFFULL, FcDwgReadResult::kDone},
                        {0xFFFFFFFFFFFFFFFEULL, FcDwgReadResult::kError},
                        {0xFFFFFFFFFFFFFFFFULL, FcDwgReadResult::kError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handle);
    FcGraph graph;
    AddTestLine(graph, {0, 0}, {1, 0})->SetHandle(c.handle);
    ASSERT_LT(graph.GetHandleSeed(), c.handle);
    FcGraph reread;
    ASSERT_EQ(ReadFromMemory(SaveDwgToMemory(graph), reread), c.result);
    if (c.result != FcDwgReadResult::kDone) continue;
    FcLine* line = AddTestLine(reread, {0, 0}, {1, 1});
    EXPECT_GT(line->GetHandle(), c.handle);
  }
}

// A space read from a damaged file can come without marker handles (its
// record claimed to be an external reference); the save must still write
// a file that opens, DWG and DXF alike.
TEST(DwgFileTest, BlockMarkersWithoutHandlesAreSavedUnderHandlesOfTheirOwn) {
  for (const FcFileKind kind : {FcFileKind::kDwg, FcFileKind::kAsciiDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    FcGraph graph;
    FillTestDrawing(graph);
    FcBlock* paperSpace = graph.GetBlockList().FindByName("*Paper_Space");
    ASSERT_NE(paperSpace, nullptr);
    paperSpace->GetBegin()->SetHandle(0);
    paperSpace->GetEnd()->SetHandle(0);
    const TempDir dir;
    const std::string path = dir.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    FcGraph reread;
    std::uint8_t skipped = 0;
    EXPECT_EQ(OpenDrawing(reread, path, false, &skipped), FcOpenResult::kDone);
    const FcBlock* read = reread.GetBlockList().FindByName("*Paper_Space");
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->GetBegin()->GetHandle(), 0u);
    EXPECT_NE(read->GetBegin()->GetHandle(), read->GetEnd()->GetHandle());
    EXPECT_EQ(reread.GetCurrentEntitySet()->GetCount(), graph.GetCurrentEntitySet()->GetCount());
  }
}

// A line whose record names the drawing's first entity as the next one, so
// that the chain read from the file comes back to where it started.
class LinkingBackLine : public FcLine {
 public:
  int WriteDwg(FcFilerDwg& filer, FcHandle previous, FcHandle, FcHandle extra1, FcHandle extra2,
               FcHandle extra3) override {
    return FcLine::WriteDwg(filer, previous, previous, extra1, extra2, extra3);
  }
};

// Rebuilds the object map of a valid file at its end after changing the
// file, which stands at its end then, and its map.
DwgBytes WithChangedFile(const DwgBytes& valid, const std::function<void(FcFilerDwg&)>& change) {
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(valid), FcFileKind::kDwg);
  FcDwgSections sections;
  EXPECT_EQ(ReadDwgVersion(filer, sections), FcDwgVersionResult::kRead);
  EXPECT_TRUE(ReadSectionLocators(filer, sections));
  EXPECT_TRUE(ReadObjectMap(filer, sections));
  filer.Seek(0, FcSeekOrigin::kEnd);
  change(filer);
  WriteDwgObjectMap(filer, sections);
  WriteDwgSectionLocators(filer, sections);
  return filer.DetachFile()->TakeBytes();
}

DwgBytes WithChangedMap(const DwgBytes& valid, const std::function<void(FcObjectMap&)>& change) {
  return WithChangedFile(valid, [&change](FcFilerDwg& filer) { change(filer.GetObjectMap()); });
}

// One record of a file read field by field, for tests that change fields
// the writers never write that way: the record's data bits (after its MS
// size), and where in them the next field starts.
class RecordFields : public FcFilerDwg {
 public:
  RecordFields(const DwgBytes& bytes, FcHandle handle) {
    AttachFile(std::make_unique<FcFile>(bytes), FcFileKind::kDwg);
    FcDwgSections sections;
    EXPECT_EQ(ReadDwgVersion(*this, sections), FcDwgVersionResult::kRead);
    EXPECT_TRUE(ReadSectionLocators(*this, sections));
    EXPECT_TRUE(ReadObjectMap(*this, sections));
    const std::int64_t offset = FindObjectOffset(handle);
    std::int32_t size = 0;
    EXPECT_EQ(Seek(offset, FcSeekOrigin::kBegin), offset);
    EXPECT_TRUE(ReadModularShort(size));
    start_ = GetFile()->GetPosition();
    for (std::int64_t i = 0; i < std::int64_t{size} * 8; ++i) {
      bits.push_back(
          ((static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(start_ + i / 8)]) >> (7 - i % 8)) & 1u) != 0);
    }
  }
  std::size_t NextBit() const {
    const std::int64_t byte = GetFile()->GetPosition() - (bitCount_ != 0 ? 1 : 0);
    return static_cast<std::size_t>((byte - start_) * 8 + bitCount_);
  }
  void MoveTo(std::size_t bit) {
    Seek(start_ + static_cast<std::int64_t>(bit / 8), FcSeekOrigin::kBegin);
    std::uint8_t ignored = 0;
    for (std::size_t i = 0; i < bit % 8; ++i) ReadBit(ignored);
  }

  std::vector<bool> bits;

 private:
  std::int64_t start_ = 0;
};

// The valid file with the record of the handle made of those data bits,
// written after the last section and found there through the map.
DwgBytes WithRecord(const DwgBytes& valid, FcHandle handle, const std::vector<bool>& bits) {
  return WithChangedFile(valid, [&](FcFilerDwg& filer) {
    std::vector<std::uint8_t> data((bits.size() + 7) / 8);
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (bits[i]) data[i / 8] = static_cast<std::uint8_t>(data[i / 8] | (0x80u >> (i % 8)));
    }
    const std::int64_t offset = filer.GetFile()->GetPosition();
    filer.WriteModularShort(static_cast<std::uint32_t>(data.size()));
    for (const std::uint8_t byte : data) filer.WriteRawByte(byte);
    filer.WriteRawShort(filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, offset, filer.GetFile()->GetPosition()));
    FcObjectMap& map = filer.GetObjectMap();
    const std::vector<FcObjectMapEntry> entries = map.Entries();
    map = FcObjectMap();
    for (const FcObjectMapEntry& entry : entries)
      map.Insert(entry.handle, entry.handle == handle ? offset : entry.offset);
  });
}

// The valid file with the record of the handle cut after half its bits.
DwgBytes WithRecordCutInHalf(const DwgBytes& valid, FcHandle handle) {
  RecordFields record(valid, handle);
  record.bits.resize(record.bits.size() / 2);
  return WithRecord(valid, handle, record.bits);
}

// Where the fields of a block record that a damaged file may change start:
// the name's dependent bit, and the first and last entity handles.
struct BlockRecordPlaces {
  std::size_t dependentBit = 0;
  std::size_t entityHandles = 0;
  std::size_t afterEntityHandles = 0;
};

BlockRecordPlaces PlacesOfBlockRecord(RecordFields& record) {
  BlockRecordPlaces places;
  std::int16_t type = 0;
  std::uint32_t dataBits = 0;
  FcHandle handle = 0;
  std::int32_t reactors = 0;
  std::string name;
  std::uint8_t bit = 0;
  std::int16_t xrefIndex = 0;
  EXPECT_TRUE(record.ReadBitShort(type) && record.ReadRawLong(dataBits) && record.ReadHandleRef(handle, 0) &&
              record.SkipExtendedData() && record.ReadBitLong(reactors) && record.ReadText(name) &&
              record.ReadBit(bit) && record.ReadBitShort(xrefIndex));
  places.dependentBit = record.NextBit();
  // The handles: owner, reactors, extension dictionary, null, begin marker.
  record.MoveTo(dataBits);
  for (std::int32_t i = 0; i < reactors + 4; ++i) EXPECT_TRUE(record.ReadHandleRef(handle, 0));
  places.entityHandles = record.NextBit();
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(record.ReadHandleRef(handle, 0));
  places.afterEntityHandles = record.NextBit();
  return places;
}

// The valid file with the object map lacking the records of the handles.
DwgBytes WithoutObjects(const DwgBytes& valid, const std::vector<FcHandle>& handles) {
  return WithChangedMap(valid, [&handles](FcObjectMap& map) {
    const std::vector<FcObjectMapEntry> entries = map.Entries();
    map = FcObjectMap();
    for (const FcObjectMapEntry& entry : entries) {
      if (std::find(handles.begin(), handles.end(), entry.handle) == handles.end())
        map.Insert(entry.handle, entry.offset);
    }
  });
}

// Model space never comes from another drawing: a record of it flagged as
// an external reference, or as dependent on one, is damaged. The drawing
// keeps the space and its entities, and tells of the repair; a record
// laid out as an external block's names no entities, and the space stays
// empty then.
TEST(DwgFileTest, AModelSpaceFlaggedAsExternalKeepsItsEntities) {
  FcGraph graph;
  FillTestDrawing(graph);
  const FcHandle modelSpace = graph.GetBlockList().GetAt(0)->GetHandle();
  const DwgBytes valid = SaveDwgToMemory(graph);
  RecordFields record(valid, modelSpace);
  const BlockRecordPlaces places = PlacesOfBlockRecord(record);
  // After the dependent bit: anonymous, has attributes, external, overlaid.
  const auto flipped = [&](std::size_t bit) {
    std::vector<bool> bits = record.bits;
    bits[bit] = !bits[bit];
    return bits;
  };
  std::vector<bool> withoutEntityHandles = flipped(places.dependentBit + 3);
  withoutEntityHandles.erase(withoutEntityHandles.begin() + static_cast<std::ptrdiff_t>(places.entityHandles),
                             withoutEntityHandles.begin() + static_cast<std::ptrdiff_t>(places.afterEntityHandles));

  struct Case {
    const char* name;
    std::vector<bool> bits;
    bool keepsEntities;
  };
  const Case cases[] = {
      {"dependent", flipped(places.dependentBit), true},
      {"external", flipped(places.dependentBit + 3), true},
      {"overlaid", flipped(places.dependentBit + 4), true},
      {"external without entity handles", withoutEntityHandles, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(WithRecord(valid, modelSpace, c.bits), target), FcDwgReadResult::kDone);
    EXPECT_EQ(target.GetRepairedValues(), (FcSkippedRecords{{"BLOCK_RECORD", 1}}));
    const FcBlock* read = target.GetBlockList().GetAt(0);
    EXPECT_EQ(read->GetName(), "*Model_Space");
    EXPECT_EQ(read->GetFlags(), 0);
    EXPECT_EQ(read->GetBegin()->GetHandle(), graph.GetBlockList().GetAt(0)->GetBegin()->GetHandle());
    EXPECT_EQ(read->GetEnd()->GetHandle(), graph.GetBlockList().GetAt(0)->GetEnd()->GetHandle());
    if (c.keepsEntities) {
      EXPECT_EQ(SavedTexts(target), SavedTexts(graph));
      EXPECT_EQ(SaveDwgToMemory(target), valid);
    } else {
      EXPECT_EQ(read->GetCount(), 0);
    }
  }
}

// Model and paper space are found by the handles the block table gives: a
// record of theirs under another name is damaged and takes the space's
// name again. A block record without a name is damaged too: DXF finds a
// block by its name, and the block takes a name of its own. Each repair is
// counted, and the drawing saves as DXF without losing a block.
TEST(DwgFileTest, SpacesAndBlocksOfDamagedNamesAreNamedAgain) {
  struct Case {
    const char* name;
    int block;
    const char* damaged;
    const char* repaired;
  };
  const Case cases[] = {
      {"model space", 0, "Sheet", "*Model_Space"},
      {"paper space", 1, "Sheet", "*Paper_Space"},
      {"paper space as model space", 1, "*Model_Space", "*Paper_Space"},
      {"a block without a name", 2, "", "Unnamed1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FillTestDrawing(graph);
    FcBlock* block = graph.GetBlockList().GetAt(c.block);
    ASSERT_NE(block, nullptr);
    block->SetName(c.damaged);
    const DwgBytes bytes = SaveDwgToMemory(graph);
    block->SetName(c.repaired);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(bytes, target), FcDwgReadResult::kDone);
    EXPECT_EQ(SavedTexts(target), SavedTexts(graph));
    EXPECT_EQ(target.GetRepairedValues(), (FcSkippedRecords{{"BLOCK_RECORD", 1}}));

    EXPECT_EQ(ContentsSavedAsDxf(target), SavedTexts(graph));
  }
}

TEST(DwgFileTest, DamagedFilesGiveAnErrorResult) {
  FcGraph graph;
  FillTestDrawing(graph);
  FcGraph looping;
  AddTestLine(looping, {0, 0}, {1, 0});
  looping.AddEntity(new LinkingBackLine, false);
  AddTestLine(looping, {2, 0}, {3, 0});
  const DwgBytes valid = SaveDwgToMemory(graph);
  FcDwgSections sections;
  const std::int64_t firstObject = [&] {
    FcFilerDwg filer;
    filer.AttachFile(std::make_unique<FcFile>(valid), FcFileKind::kDwg);
    ReadDwgVersion(filer, sections);
    ReadSectionLocators(filer, sections);
    ReadObjectMap(filer, sections);
    return filer.GetObjectMap().Entries().front().offset;
  }();
  const auto cutAt = [&](std::int64_t length) { return DwgBytes(valid.begin(), valid.begin() + length); };
  const DwgSectionLocator map = sections.locators[kDwgObjectMapRecord];

  struct Case {
    const char* name;
    std::function<DwgBytes()> make;
    FcDwgReadResult result;
  };
  const Case cases[] = {
      {"another release",
       [&] {
         DwgBytes b = valid;
         b[5] = '8';
         return b;
       },
       FcDwgReadResult::kOtherRelease},
      {"not a DWG file",
       [&] {
         DwgBytes b = valid;
         b[0] = 'X';
         return b;
       },
       FcDwgReadResult::kError},
      {"shorter than its release",
       [] {
         return DwgBytes{'A', 'C', '1'};
       },
       FcDwgReadResult::kError},
      {"wrong locator sentinel",
       [&] {
         DwgBytes b = valid;
         b[0x55] ^= 1;
         return b;
       },
       FcDwgReadResult::kError},
      {"bad locator CRC",
       [&] {
         DwgBytes b = valid;
         b[0x4F] ^= 1;
         return b;
       },
       FcDwgReadResult::kError},
      {"locator count 7",
       [&] {
         DwgBytes b = valid;
         b[0x15] = 7;
         return b;
       },
       FcDwgReadResult::kError},
      {"bad object CRC",
       [&] {
         DwgBytes b = valid;
         b[static_cast<std::size_t>(firstObject) + 4] ^= 0x10;
         return b;
       },
       FcDwgReadResult::kError},
      {"map offset past the end",
       [&] {
         return WithChangedMap(valid, [](FcObjectMap& map) {
           const FcObjectMapEntry last = map.Entries().back();
           map.Insert(last.handle + 1, 1 << 30);
         });
       },
       FcDwgReadResult::kError},
      {"truncated", [&] { return DwgBytes(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2)); },
       FcDwgReadResult::kError},
      // The sections after the object map go too: the second header, and
      // the measurement, which would open a metric drawing as English.
      {"cut after the object map", [&] { return cutAt(map.address + map.size); }, FcDwgReadResult::kError},
      {"cut in the last section", [&] { return cutAt(static_cast<std::int64_t>(valid.size()) - 1); },
       FcDwgReadResult::kError},
      {"looping entity chain", [&] { return SaveDwgToMemory(looping); }, FcDwgReadResult::kError},
      // Model space holds the drawing: it is never made again empty.
      {"model space's record cut short",
       [&] { return WithRecordCutInHalf(valid, graph.GetBlockList().GetAt(0)->GetHandle()); }, FcDwgReadResult::kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    EXPECT_EQ(ReadFromMemory(c.make(), target), c.result);
  }
}

FcInsert* AddTestInsert(FcGraph& graph, std::string_view block, FcPoint2d at) {
  auto* insert = new FcInsert;
  graph.AddEntity(insert, false);
  insert->SetBlockName(block);
  insert->SetInsertionPoint(at);
  return insert;
}

// The contents with the references that find no block left out: a DXF
// file has no way to write them.
std::vector<std::string> WithoutEmpty(std::vector<std::string> contents) {
  contents.erase(std::remove(contents.begin(), contents.end(), std::string()), contents.end());
  return contents;
}

// A block whose record the map lacks, or whose record, markers or entity
// chain fail to read, is passed over alone and counted: model space and
// the other blocks open whole, every reference to it finds no block, and
// nothing it held stays listed on a layer. Paper space failing so is made
// again empty under its handle, counted as repaired too, and every block
// stays. The drawing saves to files that open again with what it kept.
TEST(DwgFileTest, ABlockThatCannotBeReadIsPassedOverAlone) {
  FcGraph graph;
  DefineTestBlock(graph, "Window", [](FcGraph& block) { AddTestLine(block, {0, 0}, {1, 1}); });
  // Read before the damaged block, which a reference of its names.
  DefineTestBlock(graph, "Frame", [](FcGraph& block) {
    AddTestLine(block, {0, 0}, {0, 3});
    AddTestInsert(block, "Window", {0, 1});
  });
  FcBlock* door = DefineTestBlock(graph, "Door", [](FcGraph& block) {
    AddTestLine(block, {0, 0}, {1, 0});
    AddTestLine(block, {1, 0}, {1, 2});
  });
  AddTestInsert(graph, "Door", {5, 0});
  graph.SetCurrentBlock(graph.GetBlockList().FindByName("Frame"));
  graph.SetCurrentEntitySet(&graph.GetCurrentBlock()->GetEntities());
  AddTestInsert(graph, "Door", {0, 0});
  FcBlock* paperSpace = graph.GetBlockList().GetAt(1);
  graph.SetCurrentBlock(paperSpace);
  graph.SetCurrentEntitySet(&paperSpace->GetEntities());
  const FcHandle firstPaperLine = AddTestLine(graph, {0, 0}, {4, 0})->GetHandle();
  AddTestLine(graph, {4, 0}, {4, 3});
  graph.SetCurrentBlock(graph.GetBlockList().GetAt(0));
  graph.SetCurrentEntitySet(&graph.GetCurrentBlock()->GetEntities());
  AddTestLine(graph, {0, 0}, {2, 0});
  AddTestInsert(graph, "Frame", {9, 0});
  const DwgBytes valid = SaveDwgToMemory(graph);

  // What the drawing holds whole, and without the block, which is the last
  // one.
  FcGraph whole;
  ASSERT_EQ(ReadFromMemory(valid, whole), FcDwgReadResult::kDone);
  FcGraph withoutDoor;
  ASSERT_EQ(ReadFromMemory(valid, withoutDoor), FcDwgReadResult::kDone);
  withoutDoor.GetBlockList().FindByName("Door")->EmptyForRemoval();
  ASSERT_TRUE(withoutDoor.GetBlockList().RemoveByName("Door"));
  const FcHandle firstLine = door->GetEntities().GetAt(0)->GetHandle();

  struct Case {
    const char* name;
    DwgBytes bytes;
    FcGraph& expected;
    FcSkippedRecords skipped;
    FcSkippedRecords repaired;
  };
  // Paper space's lines are counted as it is read; a paper space that
  // fails is read no further.
  const FcSkippedRecords doorSkipped{{"BLOCK_RECORD", 1}, {"LINE IN PAPER SPACE", 2}};
  const FcSkippedRecords spaceRebuilt{{"BLOCK_RECORD", 1}};
  const Case cases[] = {
      {"its record the map lacks", WithoutObjects(valid, {door->GetHandle()}), withoutDoor, doorSkipped, {}},
      {"its record cut short", WithRecordCutInHalf(valid, door->GetHandle()), withoutDoor, doorSkipped, {}},
      {"its begin marker without a type",
       WithRecord(valid, door->GetBegin()->GetHandle(), {}),
       withoutDoor,
       doorSkipped,
       {}},
      {"its end marker without a type",
       WithRecord(valid, door->GetEnd()->GetHandle(), {}),
       withoutDoor,
       doorSkipped,
       {}},
      {"an entity of its chain without a type", WithRecord(valid, firstLine, {}), withoutDoor, doorSkipped, {}},
      {"paper space's record cut short", WithRecordCutInHalf(valid, paperSpace->GetHandle()), whole, spaceRebuilt,
       spaceRebuilt},
      {"paper space's begin marker empty", WithRecord(valid, paperSpace->GetBegin()->GetHandle(), {}), whole,
       spaceRebuilt, spaceRebuilt},
      {"paper space's first entity without a type", WithRecord(valid, firstPaperLine, {}), whole, spaceRebuilt,
       spaceRebuilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(c.bytes, target), FcDwgReadResult::kDone);
    EXPECT_EQ(target.GetSkippedRecords(), c.skipped);
    EXPECT_EQ(target.GetRepairedValues(), c.repaired);
    EXPECT_EQ(SavedTexts(target), SavedTexts(c.expected));
    // Opening ties a space made again to its layout.
    CompleteDefaultObjects(target);
    EXPECT_EQ(target.GetBlockList().GetAt(1)->GetLayoutHandle(), c.expected.GetBlockList().GetAt(1)->GetLayoutHandle());
    const FcBlock* readDoor = target.GetBlockList().FindByName("Door");
    for (const char* space : {"*Model_Space", "Frame"}) {
      const FcEntitySets& entities = target.GetBlockList().FindByName(space)->GetEntities();
      const auto* reference = dynamic_cast<const FcInsert*>(entities.GetAt(space[0] == '*' ? 0 : 2));
      ASSERT_NE(reference, nullptr) << space;
      EXPECT_EQ(reference->GetBlockRecordHandle(), door->GetHandle()) << space;
      EXPECT_EQ(reference->GetBlockRecord(), readDoor) << space;
    }
    EXPECT_EQ(target.GetLayerList().FindByName("0")->GetEntityHandles().count,
              c.expected.GetLayerList().FindByName("0")->GetEntityHandles().count);

    const DwgBytes bytes = SaveDwgToMemory(target);
    FcGraph saved;
    ASSERT_EQ(ReadFromMemory(bytes, saved), FcDwgReadResult::kDone);
    EXPECT_TRUE(saved.GetSkippedRecords().empty());
    EXPECT_EQ(SavedTexts(saved), SavedTexts(target));
    EXPECT_EQ(SaveDwgToMemory(saved), bytes);

    EXPECT_EQ(WithoutEmpty(ContentsSavedAsDxf(target)), WithoutEmpty(SavedTexts(target)));
  }
}

// A damaged file may name a space otherwise: the space keeps its own name,
// which a DXF save and every later open look for, and model space keeps
// its entities even under a paper space's name.
TEST(DwgFileTest, ASpaceNamedOtherwiseKeepsItsNameAndEntities) {
  struct Case {
    int space;
    const char* damagedName;
  };
  for (const Case& c : {Case{0, "*M@"}, Case{0, "*Paper_Space1"}, Case{1, "*Paper_Space0"}, Case{1, "Walls"}}) {
    SCOPED_TRACE(c.damagedName);
    FcGraph graph;
    AddTestLine(graph, {0, 0}, {2, 0});
    graph.GetBlockList().GetAt(c.space)->SetName(c.damagedName);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(SaveDwgToMemory(graph), target), FcDwgReadResult::kDone);
    const FcBlockList& blocks = target.GetBlockList();
    ASSERT_EQ(blocks.GetBlockCount(), 2);
    EXPECT_EQ(blocks.GetAt(0)->GetName(), "*Model_Space");
    EXPECT_EQ(blocks.GetAt(1)->GetName(), "*Paper_Space");
    EXPECT_EQ(target.GetCurrentEntitySet()->GetCount(), 1);
    EXPECT_EQ(target.GetRepairedValues(), (FcSkippedRecords{{"BLOCK_RECORD", 1}}));
  }
}

// A group dictionary that the file's map lacks is made again after the
// read, and counted as repaired for the user to be told.
TEST(DwgFileTest, AGroupDictionaryTheMapLacksIsMadeAgainAndCounted) {
  FcGraph graph;
  AddTestLine(graph, {0, 0}, {2, 0});
  const FcHandle groups = graph.GetNamedObjects().GetAt("ACAD_GROUP")->GetHandle();
  const DwgBytes bytes = WithoutObjects(SaveDwgToMemory(graph), {groups});
  FcGraph target;
  ASSERT_EQ(ReadFromMemory(bytes, target), FcDwgReadResult::kDone);
  EXPECT_EQ(target.GetRepairedValues(), (FcSkippedRecords{{"DICTIONARY", 1}}));
  EXPECT_EQ(target.GetCurrentEntitySet()->GetCount(), 1);
  CompleteDefaultObjects(target);
  EXPECT_NE(dynamic_cast<FcDictionary*>(target.GetNamedObjects().GetAt("ACAD_GROUP")), nullptr);
}

// The entries the dictionary of that name in the named objects holds, with
// their handles; empty when it is gone.
std::vector<std::pair<std::string, FcHandle>> NamedEntries(const FcGraph& graph, const char* name) {
  std::vector<std::pair<std::string, FcHandle>> entries;
  const auto* dictionary = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(name));
  if (dictionary == nullptr) return entries;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    const FcObject* object = dictionary->GetEntry(i).object;
    entries.emplace_back(dictionary->GetEntry(i).name, object != nullptr ? object->GetHandle() : 0);
  }
  return entries;
}

// One entry of a dictionary whose record the map lacks is passed over, one
// whose record is of a kind no entry holds is dropped as repaired; the
// entries beside it and every other dictionary stay. The drawing saves to
// a file that reads back whole.
TEST(DwgFileTest, ABadDictionaryEntryIsDroppedAloneAndCounted) {
  FcGraph graph;
  FillTestDrawing(graph);
  const DwgBytes valid = SaveDwgToMemory(graph);
  auto* styles = static_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"));
  const FcHandle doubleStyle = styles->GetAt("Double")->GetHandle();
  auto* layouts = static_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_LAYOUT"));
  const FcHandle paperLayout = layouts->GetAt("Layout1")->GetHandle();
  const FcHandle walls = graph.GetLayerList().FindByName("Walls")->GetHandle();
  const FcHandle line = graph.GetCurrentEntitySet()->GetAt(0)->GetHandle();
  // The map sends the entry's handle to the record of another object.
  const auto pointedAt = [&valid](FcHandle entry, FcHandle other) {
    return WithChangedMap(valid, [entry, other](FcObjectMap& map) {
      const std::vector<FcObjectMapEntry> entries = map.Entries();
      const std::int64_t otherOffset = map.Find(other);
      map = FcObjectMap();
      for (const FcObjectMapEntry& e : entries) map.Insert(e.handle, e.handle == entry ? otherOffset : e.offset);
    });
  };

  struct Case {
    const char* name;
    DwgBytes bytes;
    const char* dictionary;
    const char* dropped;
    FcSkippedRecords skipped;
    FcSkippedRecords repaired;
  };
  const FcSkippedRecords oneDictionary{{"DICTIONARY", 1}};
  const Case cases[] = {
      {"a multiline style the map lacks",
       WithoutObjects(valid, {doubleStyle}),
       "ACAD_MLINESTYLE",
       "Double",
       oneDictionary,
       {}},
      {"a layout the map lacks", WithoutObjects(valid, {paperLayout}), "ACAD_LAYOUT", "Layout1", oneDictionary, {}},
      {"a multiline style that is a layer's record",
       pointedAt(doubleStyle, walls),
       "ACAD_MLINESTYLE",
       "Double",
       {},
       oneDictionary},
      {"a layout that is a line's record", pointedAt(paperLayout, line), "ACAD_LAYOUT", "Layout1", {}, oneDictionary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(c.bytes, target), FcDwgReadResult::kDone);
    for (const char* name : {"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE", "ACAD_IMAGE_DICT"}) {
      SCOPED_TRACE(name);
      auto expected = NamedEntries(graph, name);
      if (std::string_view(name) == c.dictionary) {
        std::erase_if(expected, [&c](const auto& entry) { return entry.first == c.dropped; });
      }
      EXPECT_EQ(NamedEntries(target, name), expected);
    }
    EXPECT_EQ(target.GetSkippedRecords(), c.skipped);
    EXPECT_EQ(target.GetRepairedValues(), c.repaired);
    EXPECT_EQ(target.GetLayerList().GetCount(), graph.GetLayerList().GetCount());
    EXPECT_EQ(target.GetCurrentEntitySet()->GetCount(), graph.GetCurrentEntitySet()->GetCount());

    CompleteDefaultObjects(target);
    FcGraph saved;
    ASSERT_EQ(ReadFromMemory(SaveDwgToMemory(target), saved), FcDwgReadResult::kDone);
    EXPECT_TRUE(saved.GetSkippedRecords().empty());
    EXPECT_TRUE(saved.GetRepairedValues().empty());
    EXPECT_EQ(NamedEntries(saved, c.dictionary), NamedEntries(target, c.dictionary));
  }
}

// A record that a table lists and the object map lacks is passed over;
// the records every drawing holds are made again, as a DXF file without
// them gets them, and what stood on a layer or linetype gone is kept on
// the defaults. The drawing saves to a file that reads back whole.
TEST(DwgFileTest, TableRecordsTheMapLacksArePassedOverAndDefaultsMadeAgain) {
  FcGraph graph;
  FcLineType* dashed = graph.GetOrCreateLinetype("Dashed");
  dashed->SetPattern("A,.5,-.25");
  FcLayer* walls = graph.FindOrCreateLayer("Walls");
  walls->SetLinetypeHandle(dashed->GetHandle());
  AddTestLine(graph, {0, 0}, {2, 0});
  graph.SetCurrentLayer("Walls");
  AddTestLine(graph, {0, 1}, {2, 1});
  auto* text = new FcText;
  text->SetText("note");
  text->SetStyle(graph.GetTextStyleList().Find("standard"));
  graph.AddEntity(text, false);
  graph.SetCurrentLayer("0");
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  const DwgBytes valid = SaveDwgToMemory(graph);

  struct Case {
    const char* name;
    std::vector<FcHandle> missing;
    FcSkippedRecords skipped;
    FcSkippedRecords repaired;
    int entitiesKept = 3;
  };
  const FcBlockList& blocks = graph.GetBlockList();
  const Case cases[] = {
      // The spaces' block markers stand on layer 0 too.
      {"layer 0",
       {graph.GetLayerList().FindByName("0")->GetHandle()},
       {{"LAYER", 1}},
       {{"BLOCK", 2}, {"ENDBLK", 2}, {"LAYER", 1}, {"LINE", 1}}},
      {"Standard text style", {graph.GetTextStyleList().Find("standard")->GetHandle()}, {{"STYLE", 1}}, {{"STYLE", 1}}},
      {"ByLayer, ByBlock and Continuous",
       {linetypes.FindByName("ByLayer")->GetHandle(), linetypes.FindByName("ByBlock")->GetHandle(),
        linetypes.FindByName("Continuous")->GetHandle()},
       {{"LTYPE", 3}},
       {{"LTYPE", 3}}},
      {"a layer's linetype", {dashed->GetHandle()}, {{"LTYPE", 1}}, {{"LAYER", 1}}},
      {"a layer with entities", {walls->GetHandle()}, {{"LAYER", 1}}, {{"LINE", 1}, {"TEXT", 1}}},
      {"an application", {graph.GetAppIdList().GetAt(0)->GetHandle()}, {{"APPID", 1}}, {}},
      // The entities of a space are listed in its record alone.
      {"model space", {blocks.GetAt(0)->GetHandle()}, {{"BLOCK_RECORD", 1}}, {{"BLOCK_RECORD", 1}}, 0},
      {"paper space", {blocks.GetAt(1)->GetHandle()}, {{"BLOCK_RECORD", 1}}, {{"BLOCK_RECORD", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(WithoutObjects(valid, c.missing), target), FcDwgReadResult::kDone);
    EXPECT_EQ(target.GetSkippedRecords(), c.skipped);
    EXPECT_EQ(target.GetRepairedValues(), c.repaired);
    EXPECT_NE(target.GetLayerList().FindByName("0"), nullptr);
    EXPECT_NE(target.GetTextStyleList().Find("standard"), nullptr);
    for (const char* name : {"ByLayer", "ByBlock", "Continuous"}) {
      EXPECT_NE(target.GetLinetypeList().FindByName(name), nullptr) << name;
    }
    EXPECT_EQ(target.GetCurrentEntitySet()->GetCount(), c.entitiesKept);
    for (FcEntity* entity : *target.GetCurrentEntitySet()) EXPECT_NE(entity->GetLayer(), nullptr);

    CompleteDefaultObjects(target);
    const DwgBytes bytes = SaveDwgToMemory(target);
    FcGraph saved;
    ASSERT_EQ(ReadFromMemory(bytes, saved), FcDwgReadResult::kDone);
    EXPECT_TRUE(saved.GetSkippedRecords().empty());
    EXPECT_TRUE(saved.GetRepairedValues().empty());
    EXPECT_EQ(RecordCounts(saved), RecordCounts(target));
    EXPECT_EQ(SaveDwgToMemory(saved), bytes);
  }
}

// Every record of the tables and of the applications' table.
std::vector<FcObject*> TableRecords(FcGraph& graph) {
  std::vector<FcObject*> records;
  FcSymbolList* const lists[] = {&graph.GetLinetypeList(), &graph.GetLayerList(), &graph.GetTextStyleList(),
                                 &graph.GetViewList(),     &graph.GetUcsList(),   &graph.GetDimStyleList()};
  for (FcSymbolList* list : lists) {
    for (int i = 0; i < list->GetCount(); ++i) records.push_back(list->GetRecordAt(i));
  }
  const FcAppIDList& applications = graph.GetAppIdList();
  for (int i = 0; i < applications.GetCount(); ++i) records.push_back(applications.GetAt(i));
  return records;
}

// The text each record of the tables holds under the application, by
// handle; a record without it shows so.
std::map<FcHandle, std::string> RecordTexts(FcGraph& graph, std::string_view application) {
  std::map<FcHandle, std::string> texts;
  for (const FcObject* record : TableRecords(graph)) {
    const FcExtendData* block = record->GetXdata().FindByAppName(application);
    texts[record->GetHandle()] =
        block != nullptr && block->head != nullptr && block->head->text != nullptr ? block->head->text : "(none)";
  }
  return texts;
}

// A record of any table that does not read whole, or a block of extended
// data naming an application the file lacks, costs nothing beside it:
// every other record, and every other block of the record, keeps its
// extended data, and what is left out is counted as repaired, for the
// user to be told. So is a record without a name, which nothing can name:
// a converter's text styles come as five named ones, each with the face of
// its font, and seven with neither name nor anything else.
TEST(DwgFileTest, ATableRecordOrBlockThatDoesNotReadCostsNothingBesideIt) {
  FcGraph graph;
  FcAppID* keeper = graph.AddAppId("KEEPER");
  FcAppID* acad = graph.GetAppIdList().FindByName("ACAD");
  ASSERT_NE(acad, nullptr);
  FcAppID* spare = graph.AddAppId("SPARE");
  for (const char* name : {"ARIAL", "ISOCPEUR", "ISOCPEUR_ITALIC", "TIMES"}) graph.FindOrCreateTextStyle(name);
  graph.GetOrCreateLinetype("Dashed")->SetPattern("A,.5,-.25");
  graph.FindOrCreateLayer("Walls");
  graph.NewDimStyle("Plans");
  graph.TakeHandle(*graph.GetViewList().AddNamed("Front"));
  graph.MoveUcsOrigin(2, 3);
  if (FcUCS* ucs = graph.SaveNamedUcs("Turned")) graph.TakeHandle(*ucs);
  for (FcObject* record : TableRecords(graph)) {
    record->GetXdata().GetForApp(keeper)->SetChain(
        BuildResBufList(1000, (record->GetRecordName() + " " + std::to_string(record->GetHandle())).c_str(), 0));
  }
  FcTextStyleList& styles = graph.GetTextStyleList();
  for (int i = 0; i < styles.GetCount(); ++i) {
    styles.GetAt(i)->GetXdata().GetForApp(acad)->SetChain(BuildResBufList(1000, "Arial", 1071, 34, 0));
  }
  const std::map<FcHandle, std::string> written = RecordTexts(graph, "KEEPER");
  for (int i = 0; i < 7; ++i) graph.NewTextStyle()->SetName("");
  const DwgBytes valid = SaveDwgToMemory(graph);

  // One more block on a style, of an application the file has no record of.
  FcAppID stray;
  stray.SetHandle(graph.GetHandleSeed() + 100);
  FcTextStyle* times = styles.Find("TIMES");
  times->GetXdata().GetForApp(&stray)->SetChain(BuildResBufList(1070, 1, 0));
  const DwgBytes strayBlock = SaveDwgToMemory(graph);
  times->GetXdata().RemoveApp(stray.GetHandle());

  struct Case {
    const char* name;
    DwgBytes bytes;
    FcHandle leftOut;
    FcSkippedRecords repaired;
  };
  const auto cut = [&valid](const FcObject* record) { return WithRecordCutInHalf(valid, record->GetHandle()); };
  const FcObject* const cutRecords[] = {styles.Find("ISOCPEUR"),
                                        graph.GetLayerList().FindByName("Walls"),
                                        graph.GetLinetypeList().FindByName("Dashed"),
                                        graph.GetDimStyleList().Find("Plans"),
                                        graph.GetViewList().FindByName("Front"),
                                        graph.GetUcsList().FindByName("Turned"),
                                        spare};
  std::vector<Case> cases = {{"as written", valid, 0, {{"STYLE", 7}}},
                             {"a block of an application the file lacks", strayBlock, 0, {{"STYLE", 8}}}};
  for (const FcObject* record : cutRecords) {
    ASSERT_NE(record, nullptr);
    FcSkippedRecords repaired = {{"STYLE", 7}};
    ++repaired[record->GetRecordName()];
    cases.push_back({"a record cut in half", cut(record), record->GetHandle(), repaired});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.leftOut));
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(c.bytes, target), FcDwgReadResult::kDone);
    EXPECT_EQ(target.GetRepairedValues(), c.repaired);
    std::map<FcHandle, std::string> kept = written;
    kept.erase(c.leftOut);
    EXPECT_EQ(RecordTexts(target, "KEEPER"), kept);
    const FcTextStyleList& read = target.GetTextStyleList();
    EXPECT_EQ(read.GetCount(), c.leftOut == styles.Find("ISOCPEUR")->GetHandle() ? 4 : 5);
    for (int i = 0; i < read.GetCount(); ++i) {
      SCOPED_TRACE(read.GetAt(i)->GetName());
      const FcExtendData* face = read.GetAt(i)->GetXdata().FindByAppName("ACAD");
      ASSERT_TRUE(face != nullptr && face->head != nullptr && face->head->next != nullptr);
      EXPECT_STREQ(face->head->text, "Arial");
      EXPECT_EQ(face->head->next->type, 1071);
      EXPECT_EQ(face->head->next->intValue, 34);
    }
  }
}

// A map that lists a handle twice names two records for one object. The
// record that holds the handle is read, every other object stays, and the
// record passed over is counted.
TEST(DwgFileTest, AHandleTheMapListsTwiceKeepsEveryObject) {
  FcGraph graph;
  std::vector<FcHandle> lines;
  for (int i = 0; i < 4; ++i) lines.push_back(AddTestLine(graph, {0, i * 1.0}, {2, i * 1.0})->GetHandle());
  const FcHandle walls = graph.FindOrCreateLayer("Walls")->GetHandle();
  const DwgBytes valid = SaveDwgToMemory(graph);
  // The map lists the handle once more, later, at the record of the other.
  const auto listedAgain = [&valid](FcHandle handle, FcHandle other) {
    return WithChangedMap(valid, [handle, other](FcObjectMap& map) { map.Insert(handle, map.Find(other)); });
  };

  struct Case {
    const char* name;
    DwgBytes bytes;
    FcSkippedRecords repaired;
  };
  const Case cases[] = {
      {"a line listed again at the next line's record", listedAgain(lines[1], lines[2]), {{"LINE", 1}}},
      {"a line listed again at the previous line's record", listedAgain(lines[2], lines[1]), {{"LINE", 1}}},
      {"a line listed again at a layer's record", listedAgain(lines[0], walls), {{"LAYER", 1}}},
      {"a layer listed again at a line's record", listedAgain(walls, lines[3]), {{"LINE", 1}}},
      {"a line listed twice at its own record", listedAgain(lines[3], lines[3]), {{"LINE", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(c.bytes, target), FcDwgReadResult::kDone);
    EXPECT_EQ(SavedTexts(target), SavedTexts(graph));
    EXPECT_TRUE(target.GetSkippedRecords().empty());
    EXPECT_EQ(target.GetRepairedValues(), c.repaired);
  }
}

// A control object as a damaged file may give it: the records it lists
// (code 2) and the ones it names after them (code 3), such as the spaces of
// the block control.
class ListingControl : public FcObject {
 public:
  ListingControl(FcHandle handle, DwgObjectType type) {
    SetHandle(handle);
    SetDwgType(type);
  }
  void Write(FcFilerDwg& filer, const std::vector<FcHandle>& listed, const std::vector<FcHandle>& named) {
    WriteDwgControlStart(*this, filer, static_cast<int>(listed.size()));
    for (const FcHandle handle : listed) filer.WriteHandleRef(2, 0, handle);
    for (const FcHandle handle : named) filer.WriteHandleRef(3, 0, handle);
    EndDwgObject(filer);
  }
};

// The valid file with the control's record written again listing those.
DwgBytes WithControlListing(const DwgBytes& valid, const FcObject& control, const std::vector<FcHandle>& listed,
                            const std::vector<FcHandle>& named = {}) {
  return WithChangedFile(valid, [&](FcFilerDwg& filer) {
    FcObjectMap& map = filer.GetObjectMap();
    const std::vector<FcObjectMapEntry> entries = map.Entries();
    map = FcObjectMap();
    for (const FcObjectMapEntry& entry : entries) {
      if (entry.handle != control.GetHandle()) map.Insert(entry.handle, entry.offset);
    }
    ListingControl(control.GetHandle(), control.GetDwgType()).Write(filer, listed, named);
  });
}

// A line whose record names another entity as the next of its chain, so
// that a second chain runs on into the first.
class LinkingOnLine : public FcLine {
 public:
  int WriteDwg(FcFilerDwg& filer, FcHandle previous, FcHandle, FcHandle extra1, FcHandle extra2,
               FcHandle extra3) override {
    return FcLine::WriteDwg(filer, previous, linkedTo, extra1, extra2, extra3);
  }
  FcHandle linkedTo = 0;
};

// Every form the drawing saves to, and the DXF of its DWG save, opens again
// with the drawing's contents.
void ExpectEverySaveOpensTheSame(FcGraph& graph) {
  const TempDir dir;
  const std::vector<std::string> expected = SavedTexts(graph);
  for (const auto& [kind, name] : {std::pair{FcFileKind::kDwg, "saved.dwg"},
                                   std::pair{FcFileKind::kAsciiDxf, "saved.dxf"},
                                   std::pair{FcFileKind::kBinaryDxf, "binary.dxf"}}) {
    SCOPED_TRACE(name);
    const std::string path = dir.path() + name;
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    FcGraph again;
    std::uint8_t skipped = 0;
    ASSERT_EQ(OpenDrawing(again, path, false, &skipped), FcOpenResult::kDone);
    EXPECT_EQ(SavedTexts(again), expected);
    if (kind == FcFileKind::kDwg) {
      EXPECT_EQ(ContentsSavedAsDxf(again), expected);
    }
  }
}

// A damaged file may list one record twice: paper space among the blocks as
// well as in its own place (a public test file of another library does),
// a layer twice, or two blocks' chains one entity. Each record is read
// once, for the block or space that lists it first, the repair is told,
// and every save of the drawing opens again: two records of one handle
// made every DXF save of it a file that no reader takes.
TEST(DwgFileTest, ARecordListedTwiceIsReadOnceAndEverySaveOpensAgain) {
  FcGraph graph;
  FcLayer* walls = graph.FindOrCreateLayer("Walls");
  FcBlock* door = DefineTestBlock(graph, "Door", [](FcGraph& block) { AddTestLine(block, {0, 0}, {1, 0}); });
  AddTestLine(graph, {0, 0}, {2, 0});
  AddTestInsert(graph, "Door", {5, 0});
  const FcBlockList& blocks = graph.GetBlockList();
  const FcHandle modelSpace = blocks.GetAt(0)->GetHandle();
  const FcHandle paperSpace = blocks.GetAt(1)->GetHandle();
  const DwgBytes valid = SaveDwgToMemory(graph);
  FcGraph whole;
  ASSERT_EQ(ReadFromMemory(valid, whole), FcDwgReadResult::kDone);

  // The block's chain runs on into model space's last line.
  FcGraph linked;
  linked.FindOrCreateLayer("Walls");
  auto* linking = new LinkingOnLine;
  DefineTestBlock(linked, "Door", [linking](FcGraph& block) {
    block.AddEntity(linking, false);
    AddTestLine(block, {1, 0}, {1, 2});
  });
  AddTestInsert(linked, "Door", {5, 0});
  linking->linkedTo = AddTestLine(linked, {0, 0}, {2, 0})->GetHandle();

  struct Case {
    const char* name;
    DwgBytes bytes;
    FcSkippedRecords repaired;
    int modelSpaceEntities;
  };
  const Case cases[] = {
      {"paper space among the blocks",
       WithControlListing(valid, blocks, {door->GetHandle(), paperSpace}, {modelSpace, paperSpace}),
       {{"BLOCK_RECORD", 1}},
       2},
      {"model space among the blocks",
       WithControlListing(valid, blocks, {modelSpace, door->GetHandle()}, {modelSpace, paperSpace}),
       {{"BLOCK_RECORD", 1}},
       2},
      {"a layer twice",
       WithControlListing(valid, graph.GetLayerList(),
                          {graph.GetLayerList().FindByName("0")->GetHandle(), walls->GetHandle(), walls->GetHandle()}),
       {{"LAYER", 1}},
       2},
      {"an entity in two chains", SaveDwgToMemory(linked), {{"LINE", 1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph target;
    ASSERT_EQ(ReadFromMemory(c.bytes, target), FcDwgReadResult::kDone);
    EXPECT_EQ(target.GetRepairedValues(), c.repaired);
    EXPECT_EQ(target.GetBlockList().GetBlockCount(), whole.GetBlockList().GetBlockCount());
    EXPECT_EQ(target.GetLayerList().GetCount(), whole.GetLayerList().GetCount());
    EXPECT_EQ(target.GetCurrentEntitySet()->GetCount(), c.modelSpaceEntities);
    ExpectEverySaveOpensTheSame(target);
  }
}

// A DXF file keeps the first 511 bytes of a name. Table records and blocks
// of a DWG file whose names are longer and alike in those bytes are cut to
// them and named apart on reading, the renaming told: kept whole, their
// DXF save came back with equal names and was refused.
TEST(DwgFileTest, NamesLongerThanADxfFileKeepsAreCutAndNamedApart) {
  const std::string longName(600, 'n');
  FcGraph graph;
  for (const char* end : {"1", "2"}) {
    graph.FindOrCreateLayer(longName + end);
    graph.GetOrCreateLinetype(longName + end);
    graph.FindOrCreateTextStyle(longName + end);
    DefineTestBlock(graph, longName + end, [](FcGraph& block) { AddTestLine(block, {0, 0}, {1, 0}); });
  }
  FcGraph target;
  ASSERT_EQ(ReadFromMemory(SaveDwgToMemory(graph), target), FcDwgReadResult::kDone);
  const auto expectNamedApart = [&longName](std::vector<std::string> names) {
    std::vector<std::string> cut;
    for (std::string& name : names) {
      EXPECT_LE(name.size(), FcFixedText::kMaxLength);
      if (name.compare(0, 100, longName, 0, 100) == 0) cut.push_back(name);
    }
    EXPECT_EQ(cut.size(), 2u);
    std::sort(cut.begin(), cut.end());
    EXPECT_EQ(std::adjacent_find(cut.begin(), cut.end()), cut.end());
  };
  const auto namesOf = [](const auto& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.GetCount(); ++i) names.push_back(table.GetAt(i)->GetName());
    return names;
  };
  expectNamedApart(namesOf(target.GetLayerList()));
  expectNamedApart(namesOf(target.GetLinetypeList()));
  expectNamedApart(namesOf(target.GetTextStyleList()));
  std::vector<std::string> blockNames;
  for (int i = 0; i < target.GetBlockList().GetBlockCount(); ++i) {
    blockNames.push_back(target.GetBlockList().GetAt(i)->GetName());
  }
  expectNamedApart(blockNames);
  for (const char* kind : {"LAYER", "LTYPE", "STYLE"}) EXPECT_EQ(target.GetRepairedValues().count(kind), 1u) << kind;
  ExpectEverySaveOpensTheSame(target);
}

TEST(DwgFileTest, DefaultObjectsAreMadeOnceAndExtraPaperSpacesGo) {
  FcGraph graph;
  FcDictionary& named = graph.GetNamedObjects();
  named.Remove("ACAD_LAYOUT");
  named.Remove("ACAD_PLOTSTYLENAME");
  named.Remove("ACAD_MLINESTYLE");
  FcBlockList& blocks = graph.GetBlockList();
  blocks.GetAt(0)->SetLayoutHandle(0);
  blocks.GetAt(1)->SetLayoutHandle(0);
  blocks.AddNew()->SetName("*Paper_Space0");
  blocks.AddNew()->SetName("*PAPER_SPACE7");
  blocks.AddNew()->SetName("Kept");
  FcLayer* layer = graph.FindOrCreateLayer("Styled");
  layer->SetPlotStyle(12345);
  graph.FindOrCreateLayer("Plain")->SetPlotStyle(0);

  CompleteDefaultObjects(graph);
  const auto* layouts = dynamic_cast<FcDictionary*>(named.GetAt("ACAD_LAYOUT"));
  ASSERT_NE(layouts, nullptr);
  for (int i = 0; i < 2; ++i) {
    const auto* layout = dynamic_cast<FcLayout*>(layouts->FindByHandle(blocks.GetAt(i)->GetLayoutHandle()));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->blockRecord, blocks.GetAt(i)->GetHandle());
    EXPECT_EQ(layout->layoutName.str(), i == 0 ? "Model" : "Layout1");
  }
  EXPECT_EQ(blocks.GetBlockCount(), 3);
  EXPECT_EQ(blocks.GetAt(2)->GetName(), "Kept");
  EXPECT_EQ(dynamic_cast<FcDictionary*>(named.GetAt("ACAD_MLINESTYLE"))->GetEntryCount(), 1);
  const auto* plotStyles = dynamic_cast<FcDictionaryWidthDefault*>(named.GetAt("ACAD_PLOTSTYLENAME"));
  ASSERT_NE(plotStyles, nullptr);
  const FcHandle normal = plotStyles->GetEntry(0).object->GetHandle();
  EXPECT_EQ(graph.GetLayerList().FindByName("Plain")->GetPlotStyle(), normal);
  EXPECT_EQ(layer->GetPlotStyle(), 12345u);
  EXPECT_EQ(graph.GetClassList().GetCount(), 9);

  const FcHandle seed = graph.GetHandleSeed();
  const int entries = named.GetCount();
  CompleteDefaultObjects(graph);
  EXPECT_EQ(graph.GetHandleSeed(), seed);
  EXPECT_EQ(named.GetCount(), entries);
  EXPECT_EQ(graph.GetClassList().GetCount(), 9);
}

TEST(DwgFileTest, SavedFileReadsBackAndNamesTheDrawing) {
  const std::string folder = ::testing::TempDir() + "dwg_file_test";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/saved.dwg";
  FcGraph graph;
  FillTestDrawing(graph);
  graph.GetSysVars().Modified = 1;
  ASSERT_EQ(WriteDwg(graph, path, true, false), FcDwgWriteResult::kDone);
  EXPECT_EQ(graph.GetSysVars().Modified, 0);
  EXPECT_EQ(graph.GetSysVars().dwgname.str(), "saved.dwg");
  EXPECT_EQ(graph.GetSysVars().dwgtitled, 1);

  FcFilerDwg filer;
  ASSERT_TRUE(filer.Open(path, kFcOpenRead, FcFileKind::kDwg));
  FcGraph reread;
  EXPECT_EQ(ReadDwgFile(reread, filer), FcDwgReadResult::kDone);
  EXPECT_EQ(SavedTexts(reread), SavedTexts(graph));
  EXPECT_EQ(reread.GetSysVars().dwgname.str(), "saved.dwg");

  graph.GetSysVars().Modified = 1;
  EXPECT_EQ(WriteDwg(graph, folder + "/missing/other.dwg", false, false), FcDwgWriteResult::kCannotCreate);
  EXPECT_EQ(graph.GetSysVars().Modified, 1);
  EXPECT_EQ(graph.GetSysVars().dwgname.str(), "saved.dwg");
  std::filesystem::remove_all(folder);
}

// A save streams a large drawing through the disk in pieces, going back to
// patch the start when the rest is written: the file holds the bytes that
// writing the drawing in memory gives, to the last CRC.
// The object map takes its room once, from the drawing's object count: a
// map grown by doubling from 1024 entries would hold room for 4096 for the
// 2,800 or so objects here, and copy itself on the way.
TEST(DwgFileTest, ObjectMapTakesItsRoomOnceFromTheObjectCount) {
  FcGraph graph;
  FillTestDrawing(graph);
  FcBlock* modelSpace = graph.GetCurrentBlock();
  for (int b = 0; b < 400; ++b) {
    FcBlock* block = graph.GetBlockList().AddNew();
    block->SetName("B" + std::to_string(b));
    graph.SetCurrentBlock(block);
    graph.SetCurrentEntitySet(&block->GetEntities());
    AddTestLine(graph, {0.0, 0.0}, {1.0, b + 1.0});
  }
  graph.SetCurrentBlock(modelSpace);
  graph.SetCurrentEntitySet(&modelSpace->GetEntities());
  for (int i = 0; i < 800; ++i) AddTestLine(graph, {i * 1.0, 0.0}, {i * 1.0, 2.0});
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
  filer.SetGraph(&graph);
  WriteDwgFile(filer, graph, nullptr);
  const std::vector<FcObjectMapEntry>& entries = filer.GetObjectMap().Entries();
  ASSERT_GT(entries.size(), 2048u);
  ASSERT_LT(entries.size(), 3500u);
  EXPECT_GE(entries.capacity(), entries.size());
  EXPECT_LE(entries.capacity(), entries.size() + entries.size() / 8);
}

TEST(DwgFileTest, LargeSavedFileHoldsTheBytesWrittenInMemory) {
  const TempDir folder;
  const std::string path = folder.path() + "large.dwg";
  FcGraph graph;
  FillTestDrawing(graph);
  for (int i = 0; i < 30000; ++i) AddTestLine(graph, {i * 0.5, 0.0}, {i * 0.5, 1.0 + i % 7});
  ASSERT_EQ(WriteDwg(graph, path, false, false), FcDwgWriteResult::kDone);
  const DwgBytes inMemory = SaveDwgToMemory(graph);
  // Several times the window a save streams through, so that the window
  // slides again and again and the last writes patch bytes long gone.
  ASSERT_GT(inMemory.size(), std::size_t{1} << 20) << "too small to stream";
  std::ifstream in(path, std::ios::binary);
  const DwgBytes onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(onDisk.size(), inMemory.size());
  EXPECT_TRUE(onDisk == inMemory);
}

}  // namespace
