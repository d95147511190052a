#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/hex_bytes.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// One item of every kind the block keeps, as a chain.
FcResBuf* EveryKind() {
  FcResBuf* chain =
      BuildResBufList(1000, "text", 1002, "{", 1003, "LAYER1", 1004, "00FF10", 1005, std::uint64_t{0x1A2B}, 1010, 1.5,
                      -2.25, 1041, 0.125, 1070, -7, 1071, -100000, 1002, "}", 0);
  for (FcResBuf* item = chain; item != nullptr; item = item->next) {
    if (item->type == 1010) item->z = 9.0;
  }
  return chain;
}

std::vector<std::string> Describe(const FcResBuf* chain) {
  std::vector<std::string> items;
  for (; chain != nullptr; chain = chain->next) {
    items.push_back(std::to_string(chain->type) + ":" + (chain->text ? chain->text : "") + ":" +
                    std::to_string(chain->handle) + ":" + std::to_string(chain->x) + "," +
                    std::to_string(chain->y) + "," + std::to_string(chain->z) + ":" +
                    std::to_string(chain->realValue) + ":" + std::to_string(chain->intValue));
  }
  return items;
}

class ExtendedDataTest : public testing::Test {
 protected:
  // The list's groups and a group 0 after them, the filer back at the start.
  void WriteForReading(FcFiler& filer, FcFileKind kind, const FcExtendDataList& list) {
    StartMemory(filer, kind, &graph);
    list.WriteDxf(filer);
    filer.WriteString(0, "NEXT");
    filer.Seek(0, FcSeekOrigin::kBegin);
  }

  FcGraph graph;
  FcAppID* app = graph.AddAppId("KOVRA_TEST");
};

// A point once lost its z, so a direction along z came back as no
// direction at all.
TEST_F(ExtendedDataTest, DxfRoundTripKeepsEveryItem) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcExtendDataList list;
    list.GetForApp(app)->SetChain(EveryKind());
    FcFiler filer;
    WriteForReading(filer, kind, list);

    FcExtendData read;
    ASSERT_TRUE(read.ReadDxf(filer));
    EXPECT_EQ(read.application, app);
    FcResBuf* expected = EveryKind();
    EXPECT_EQ(Describe(read.head), Describe(expected));
    FreeResBufList(expected);
    FcResBuf next;
    ASSERT_TRUE(filer.ReadGroup(next));
    EXPECT_EQ(next.type, 0);
  }
}

TEST_F(ExtendedDataTest, DxfBlocksAreSplitAtEach1001AndEndAtForeignGroups) {
  const FcHandle seed = graph.GetHandleSeed();
  FcFiler filer;
  StartReading(filer,
               Groups({{1001, "kovra_test"},
                       {1070, "1"},
                       {999, "note"},
                       {1001, "KOVRA_TEST"},
                       {1070, "2"},
                       {1004, "00FF"},
                       {1060, "3"},
                       {1001, "NEWAPP"},
                       {1000, "x"},
                       {0, "ENDSEC"}}),
               FcFileKind::kAsciiDxf, &graph);
  FcExtendData first;
  ASSERT_TRUE(first.ReadDxf(filer));
  FcExtendData second;
  ASSERT_TRUE(second.ReadDxf(filer));
  EXPECT_EQ(first.application, app);
  EXPECT_EQ(second.application, app);
  EXPECT_EQ(Describe(first.head).size(), 1u);
  ASSERT_EQ(Describe(second.head).size(), 2u);
  EXPECT_STREQ(second.head->next->text, "00FF");

  // A group of no extended-data kind ended the block: it belongs to no
  // block.
  FcResBuf group;
  ASSERT_TRUE(filer.ReadGroup(group));
  EXPECT_EQ(group.type, 1060);

  FcExtendData third;
  ASSERT_TRUE(third.ReadDxf(filer));
  ASSERT_NE(third.application, nullptr);
  EXPECT_EQ(third.application->GetName(), "NEWAPP");
  // Numbered once the whole file is read, when the table of applications
  // has not brought its handle meanwhile.
  EXPECT_EQ(third.application->GetHandle(), 0u);
  EXPECT_EQ(graph.GetHandleSeed(), seed);

  FcExtendData broken;
  EXPECT_FALSE(broken.ReadDxf(filer));
}

// Binary DXF and DWG give a chunk's length in one byte: a longer chunk of
// an ASCII file was cut to it when saved.
TEST_F(ExtendedDataTest, DxfChunkLongerThanALengthByteComesBackWholeFromEveryDxfForm) {
  std::string bytes(300, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const std::string hex = HexText(bytes.data(), bytes.size());
  FcFiler file;
  StartReading(file, Groups({{1001, "KOVRA_TEST"}, {1004, hex}, {1000, "after"}, {0, "ENDSEC"}}), FcFileKind::kAsciiDxf,
               &graph);
  FcExtendDataList list;
  ASSERT_TRUE(list.AddNew()->ReadDxf(file));
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcFiler filer;
    WriteForReading(filer, kind, list);
    FcExtendData read;
    ASSERT_TRUE(read.ReadDxf(filer));
    std::string chunks;
    const FcResBuf* item = read.head;
    for (; item != nullptr && item->type == 1004; item = item->next) chunks += item->text;
    EXPECT_EQ(chunks, hex);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->text, "after");
  }
}

TEST_F(ExtendedDataTest, ListLookupsAndRemoval) {
  FcAppID* other = graph.AddAppId("OTHER");
  FcExtendDataList list;
  FcExtendData* first = list.GetForApp(app);
  EXPECT_EQ(list.GetForApp(app), first);
  EXPECT_EQ(list.GetForApp(nullptr), nullptr);
  auto second = std::make_unique<FcExtendData>();
  second->application = app;
  list.Add(std::move(second));
  list.GetForApp(other);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.FindByAppName("kovra_TEST"), first);
  EXPECT_EQ(list.FindByAppHandle(other->GetHandle())->application, other);
  list.RemoveApp(app->GetHandle());
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetAt(0)->application, app);
  EXPECT_EQ(list.FindByAppName("nothing"), nullptr);
}

// Writes extended data as an object record holds it, and gives the filer
// back positioned for reading it.
class DwgRecordFixture : public ExtendedDataTest {
 protected:
  void StartRecord() {
    // A fresh stream each time: a stream left in the middle of a byte by a
    // read would shift what is written next.
    stream = std::make_unique<FcFilerDwg>();
    StartMemory(filer(), FcFileKind::kDwg, &graph);
    filer().WriteRawByte(0);
  }
  FcFilerDwg& filer() { return *stream; }
  void EndRecord() {
    while (filer().GetBitsWritten() % 8 != 0) filer().WriteBit(0);
    end = filer().GetFile()->GetPosition();
    filer().WriteRawShort(0);  // stands for the CRC that follows a record
    filer().Seek(1, FcSeekOrigin::kBegin);
  }
  void WriteRecord(const FcExtendDataList& list) {
    StartRecord();
    list.WriteDwg(filer());
    EndRecord();
  }
  std::unique_ptr<FcFilerDwg> stream;
  std::int64_t end = 0;
};

TEST_F(DwgRecordFixture, DwgRoundTripKeepsEveryItem) {
  FcExtendDataList list;
  list.GetForApp(app)->SetChain(EveryKind());
  // A 1003 item read from DWG holds a handle.
  for (FcResBuf* item = list.GetAt(0)->head; item != nullptr; item = item->next) {
    if (item->type == 1003) {
      item->SetString("");
      item->handle = 0x0102030405060708;
    }
  }
  list.GetForApp(graph.AddAppId("EMPTY"));
  WriteRecord(list);

  FcExtendData read;
  EXPECT_EQ(read.ReadDwg(filer(), end), FcXdataResult::kBlock);
  EXPECT_EQ(read.application, app);
  EXPECT_EQ(Describe(read.head), Describe(list.GetAt(0)->head));
  // The empty block wrote nothing: the section ends here.
  FcExtendData last;
  EXPECT_EQ(last.ReadDwg(filer(), end), FcXdataResult::kEnd);
}

// The packed form names a layer by handle: a layer of the drawing comes
// back by its name (in the drawing's spelling), one the drawing lacks
// comes back without a name.
TEST_F(DwgRecordFixture, DwgLayerNamesGoByHandleAndComeBackAsNames) {
  FcLayer* walls = graph.GetLayerList().AddNew();
  graph.TakeHandle(*walls);
  walls->SetName("Walls");
  const struct {
    const char* written;
    const char* read;
  } cases[] = {{"Walls", "Walls"}, {"WALLS", "Walls"}, {"Missing", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    FcExtendDataList list;
    list.GetForApp(app)->SetChain(BuildResBufList(1003, c.written, 0));
    WriteRecord(list);
    FcExtendData read;
    ASSERT_EQ(read.ReadDwg(filer(), end), FcXdataResult::kBlock);
    ASSERT_NE(read.head, nullptr);
    EXPECT_STREQ(read.head->text != nullptr ? read.head->text : "", c.read);
  }
}

TEST_F(DwgRecordFixture, DwgTextLongerThanALengthByteIsCut) {
  FcExtendDataList list;
  const std::string longText(300, 'k');
  list.GetForApp(app)->SetChain(BuildResBufList(1000, longText.c_str(), 0));
  WriteRecord(list);
  FcExtendData read;
  ASSERT_EQ(read.ReadDwg(filer(), end), FcXdataResult::kBlock);
  EXPECT_EQ(std::string(read.head->text), longText.substr(0, 255));
}

// The size of a block is a 16-bit count: data past it once wrote a
// negative size, and the drawing could not be opened again.
TEST_F(DwgRecordFixture, DwgDataTooLongForOneBlockComesBackWholeInBlocksOfTheApplication) {
  const std::string text(200, 'k');
  FcResBuf* chain = nullptr;
  FcResBuf** tail = &chain;
  for (int i = 0; i < 200; ++i) {
    *tail = BuildResBufList(1070, i, 1000, text.c_str(), 0);
    tail = &(*tail)->next->next;
  }
  FcExtendDataList list;
  list.GetForApp(app)->SetChain(chain);
  WriteRecord(list);

  std::vector<std::string> read;
  int blocks = 0;
  for (;;) {
    FcExtendData block;
    const FcXdataResult result = block.ReadDwg(filer(), end);
    if (result == FcXdataResult::kEnd) break;
    ASSERT_EQ(result, FcXdataResult::kBlock);
    EXPECT_EQ(block.application, app);
    const std::vector<std::string> items = Describe(block.head);
    read.insert(read.end(), items.begin(), items.end());
    ++blocks;
  }
  EXPECT_GT(blocks, 1);
  EXPECT_EQ(read, Describe(list.GetAt(0)->head));
}

// Hand-built sections: BS size, H application, then the packed bytes.
TEST_F(DwgRecordFixture, MalformedDwgBlocksAreRefused) {
  struct Case {
    const char* name;
    std::int16_t size;
    FcHandle application;
    std::vector<std::uint8_t> bytes;
    FcXdataResult result;
  };
  const Case cases[] = {
      {"unknown application", 1, 0x7FFF, {70, 1, 0}, FcXdataResult::kNoApplication},
      {"item overruns the size", 2, 0, {70, 1, 0}, FcXdataResult::kSizeError},
      {"size past the record", 40, 0, {70, 1, 0}, FcXdataResult::kSizeError},
      {"application code inside", 1, 0, {1}, FcXdataResult::kCodeError},
      {"code outside the series", 1, 0, {200}, FcXdataResult::kUnknownCode},
      {"chunk kept to its length", 4, 0, {4, 2, 0xAB, 0xCD}, FcXdataResult::kBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRecord();
    filer().WriteBitShort(c.size);
    filer().WriteHandleRef(5, 0, c.application != 0 ? c.application : app->GetHandle());
    for (const std::uint8_t byte : c.bytes) filer().WriteRawByte(byte);
    filer().WriteBitShort(0);
    EndRecord();
    FcExtendData read;
    EXPECT_EQ(read.ReadDwg(filer(), end), c.result);
  }
}

// A writer may give a block's application by a handle relative to the
// record's own, as it gives the record's other handles: each offset counts
// from the record's handle, and the block is the application's.
TEST_F(DwgRecordFixture, ApplicationHandlesRelativeToTheRecordFindTheApplication) {
  const FcHandle own = app->GetHandle();
  ASSERT_GT(own, 2u);
  const struct {
    const char* name;
    FcHandle record;
  } cases[] = {
      {"one before the record", own + 1},
      {"one after the record", own - 1},
      {"further before the record", own + 0x40},
      {"further after the record", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRecord();
    filer().WriteBitShort(3);
    filer().WriteHandleRef(6, c.record, own);
    for (const std::uint8_t byte : {70, 7, 0}) filer().WriteRawByte(byte);
    filer().WriteBitShort(0);
    EndRecord();
    FcExtendData read;
    ASSERT_EQ(read.ReadDwg(filer(), end, c.record), FcXdataResult::kBlock);
    EXPECT_EQ(read.application, app);
    ASSERT_NE(read.head, nullptr);
    EXPECT_EQ(read.head->intValue, 7);
  }
}

// Handles are packed most significant byte first, as other programs'
// files hold them (a dimension style naming linetype 15h, a dimension
// naming its text style): read, the handle is the file's; written, the
// bytes are the file's.
TEST_F(DwgRecordFixture, DwgHandlesArePackedMostSignificantByteFirst) {
  FcLayer* walls = graph.GetLayerList().AddNew();
  walls->SetHandle(0x765);
  walls->SetName("Walls");
  const struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    FcHandle handle;
    const char* text;
  } cases[] = {
      {"database handle", {5, 0, 0, 0, 0, 0, 0, 0, 0x15}, 0x15, ""},
      {"two-byte handle", {5, 0, 0, 0, 0, 0, 0, 0x07, 0x65}, 0x765, ""},
      {"layer by handle", {3, 0, 0, 0, 0, 0, 0, 0x07, 0x65}, 0x765, "Walls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRecord();
    filer().WriteBitShort(static_cast<std::int16_t>(c.bytes.size()));
    filer().WriteHandleRef(5, 0, app->GetHandle());
    for (const std::uint8_t byte : c.bytes) filer().WriteRawByte(byte);
    filer().WriteBitShort(0);
    EndRecord();
    const std::vector<char> fileBytes(filer().GetFile()->Data(), filer().GetFile()->Data() + end);
    FcExtendData read;
    ASSERT_EQ(read.ReadDwg(filer(), end), FcXdataResult::kBlock);
    ASSERT_NE(read.head, nullptr);
    EXPECT_EQ(read.head->handle, c.handle);
    EXPECT_STREQ(read.head->text != nullptr ? read.head->text : "", c.text);

    FcExtendDataList list;
    FcResBuf* item = NewResBuf(1000 + c.bytes[0]);
    item->handle = c.handle;
    item->SetString(c.text);
    list.GetForApp(app)->SetChain(item);
    WriteRecord(list);
    EXPECT_EQ(std::vector<char>(filer().GetFile()->Data(), filer().GetFile()->Data() + end), fileBytes);
  }
}

// Positions, displacements, directions, distances and scale factors follow
// the object's geometry; every other item stays as it was.
TEST_F(ExtendedDataTest, ItemsThatFollowTheGeometryAreTransformedWithIt) {
  // Mirrored about the y axis, doubled, then moved by (10, 20).
  FcMatrix2d matrix;
  FlipXMatrix(matrix);
  FcMatrix2d scale;
  ScaleMatrix(2, 2, scale);
  MultiplyMatrix(matrix, scale);
  FcMatrix2d move;
  TranslationMatrix(10, 20, move);
  MultiplyMatrix(matrix, move);
  struct Case {
    int code;
    double x, y, z, real;
    double xAfter, yAfter, zAfter, realAfter;
  };
  const Case cases[] = {
      {1010, 1, 2, 3, 0, 1, 2, 3, 0},          {1011, 1, 2, 3, 0, 8, 24, 3, 0},    {1012, 1, 2, 3, 0, -2, 4, 3, 0},
      {1013, 0.6, 0, 0.8, 0, -0.6, 0, 0.8, 0}, {1040, 0, 0, 0, 1.5, 0, 0, 0, 1.5}, {1041, 0, 0, 0, 1.5, 0, 0, 0, 3},
      {1042, 0, 0, 0, 0.5, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    FcResBuf* item = NewResBuf(c.code);
    item->x = c.x;
    item->y = c.y;
    item->z = c.z;
    item->realValue = c.real;
    FcExtendDataList list;
    list.GetForApp(app)->SetChain(item);
    list.Transform(matrix);
    EXPECT_DOUBLE_EQ(item->x, c.xAfter);
    EXPECT_DOUBLE_EQ(item->y, c.yAfter);
    EXPECT_DOUBLE_EQ(item->z, c.zAfter);
    EXPECT_DOUBLE_EQ(item->realValue, c.realAfter);
  }
}

TEST_F(ExtendedDataTest, CopyToAnotherDrawingRegistersTheApplication) {
  FcExtendDataList list;
  list.GetForApp(app)->SetChain(BuildResBufList(1000, "a", 0));
  list.AddNew();
  FcGraph target;
  const FcHandle seed = target.GetHandleSeed();
  FcExtendDataList copy;
  EXPECT_EQ(copy.CopyFromOtherGraph(list, target), 2);
  FcAppID* registered = target.GetAppIdList().FindByName("KOVRA_TEST");
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered->GetHandle(), seed);
  EXPECT_EQ(copy.GetAt(0)->application, registered);
  EXPECT_STREQ(copy.GetAt(0)->head->text, "a");
  EXPECT_EQ(copy.GetAt(1)->application, nullptr);

  FcExtendDataList same;
  EXPECT_EQ(same.Copy(list), 2);
  EXPECT_EQ(same.GetAt(0)->application, app);
  EXPECT_NE(same.GetAt(0)->head, list.GetAt(0)->head);
}

}  // namespace
