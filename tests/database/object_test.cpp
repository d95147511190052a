/*
 * Covers what the base object adds to a record: handle, owner, extension dictionary and extended
 * data, in DXF and DWG, together with copying and the handle seed. A minimal subclass with no
 * fields of its own lets the common parts be written, read and compared alone. DXF reading starts
 * after group 0 and stops at the subclass marker, so tests that write and read back consume the
 * first group themselves and add a marker at the end. DWG reading instead looks a record up by the
 * handle already set on the object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "tests/support/object_test_support.h"

namespace {

// The smallest object with a record of its own: the common parts and
// nothing else.
class PlainObject : public FcObject {
 public:
  PlainObject() { SetRecordName("PLAIN"); SetDwgType(501); }

  int WriteDwg(FcFilerDwg& filer) override {
    BeginDwgObject(filer);
    // No data follows the common start, so the data part ends here. The size has to be taken
    // before EndDwgObject closes the record.
    filer.SetDataBitSize(filer.GetBitsWritten());
    EndDwgObject(filer);
    return kFcStatusOk;
  }
  int ReadDwg(FcFilerDwg& filer) override {
    // Carries the record's position from the start call to the end call; when the start fails, the
    // end call is skipped.
    FcDwgRecordPlace place;
    if (!ReadDwgObjectStart(filer, GetDwgType(), place)) return kFcStatusReadError;
    return ReadDwgObjectEnd(filer, place) ? kFcStatusOk : kFcStatusReadError;
  }
};

TEST(ObjectTest, WritesTheCommonGroups) {
  FcGraph graph;
  PlainObject owner;
  owner.SetHandle(0x1F);
  PlainObject object;
  object.SetHandle(0x2A);
  FcFiler alone;
  StartMemory(alone, FcFileKind::kAsciiDxf, &graph);
  object.WriteDxf(alone);
  // An object without an owner still writes group 330, with handle 0.
  EXPECT_EQ(Contents(alone), Groups({{0, "PLAIN"}, {5, "2A"}, {330, "0"}}));

  auto* dictionary = new FcDictionary();
  dictionary->SetHandle(0x30);
  // Attaching also makes the object the dictionary's owner, as checked below. The dictionary is
  // not deleted in this test once attached.
  object.SetExtDictionary(dictionary);
  object.SetOwner(&owner);
  EXPECT_EQ(dictionary->GetOwner(), &object);
  EXPECT_EQ(object.GetExtDictionaryHandle(), 0x30u);
  FcFiler full;
  StartMemory(full, FcFileKind::kAsciiDxf, &graph);
  object.WriteDxf(full);
  // The dictionary bracket comes between the handle and the owner, and handles are written as
  // upper-case hex without leading zeros.
  EXPECT_EQ(Contents(full), Groups({{0, "PLAIN"},
                                    {5, "2A"},
                                    {102, "{ACAD_XDICTIONARY"},
                                    {360, "30"},
                                    {102, "}"},
                                    {330, "1F"}}));
}

// The handle and xdictionary values are checked for failed reads too, so they state what the
// object holds at the point where reading stopped.
struct CommonReadCase {
  const char* name;
  std::vector<std::pair<int, std::string>> groups;
  int status;
  FcHandle handle;
  FcHandle xdictionary;
};

TEST(ObjectTest, ReadsTheCommonGroups) {
  // Group 360 counts as the extension dictionary only inside its own bracket, whose name matches
  // in either case; the same 77 in the reactors bracket is ignored. A marker that comes first
  // fails with handle 0, while input that breaks off after the handle keeps 2A.
  const CommonReadCase cases[] = {
      {"handle then marker", {{5, "2A"}, {330, "1"}, {100, "AcDbX"}}, kFcStatusOk, 0x2A, 0},
      {"handle of group 105", {{105, "2B"}, {100, "AcDbX"}}, kFcStatusOk, 0x2B, 0},
      {"dictionary bracket",
       {{5, "2A"}, {102, "{acad_xdictionary"}, {360, "77"}, {102, "}"}, {100, "AcDbX"}},
       kFcStatusOk, 0x2A, 0x77},
      {"other brackets passed over",
       {{5, "2A"}, {102, "{ACAD_REACTORS"}, {360, "77"}, {102, "}"}, {100, "AcDbX"}},
       kFcStatusOk, 0x2A, 0},
      {"marker before handle", {{100, "AcDbX"}, {5, "2A"}}, kFcStatusStructure, 0, 0},
      {"next record before marker", {{5, "2A"}, {0, "LINE"}}, kFcStatusNoSubclass, 0x2A, 0},
      {"end of input before marker", {{5, "2A"}}, kFcStatusReadError, 0x2A, 0},
  };
  for (const CommonReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcFiler filer;
    StartReading(filer, Groups(c.groups), FcFileKind::kAsciiDxf, &graph);
    PlainObject object;
    EXPECT_EQ(object.ReadDxf(filer), c.status);
    EXPECT_EQ(object.GetHandle(), c.handle);
    EXPECT_EQ(object.GetExtDictionaryHandle(), c.xdictionary);
    if (c.status != kFcStatusOk) continue;
    FcResBuf next;
    ASSERT_TRUE(filer.ReadGroup(next));
    // The marker must still be there for the next reader: a derived class needs it to recognise
    // its own part of the record.
    EXPECT_EQ(next.type, 100);
  }
}

TEST(ObjectTest, AHandleReadRaisesTheSeedPastIt) {
  FcGraph graph;
  const FcHandle seed = graph.GetHandleSeed();
  // The three rows lie below, at and past the seed. A handle already below it changes nothing; one
  // at or past it moves the seed to the handle plus one, so a new object cannot be given a handle
  // that was read from the file.
  const struct {
    FcHandle read;
    FcHandle seedAfter;
  } cases[] = {{seed - 1, seed}, {seed, seed + 1}, {seed + 0x100, seed + 0x101}};
  for (const auto& c : cases) {
    // GetHandleSeed returns a reference, and the graph is shared by the rows, so the seed is put
    // back before each one.
    graph.GetHandleSeed() = seed;
    // Sixteen hex digits and the closing null fit a 64-bit handle.
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(c.read));
    FcFiler filer;
    StartReading(filer, Groups({{5, hex}, {100, "AcDbX"}}), FcFileKind::kAsciiDxf, &graph);
    PlainObject object;
    ASSERT_EQ(object.ReadDxf(filer), kFcStatusOk);
    EXPECT_EQ(graph.GetHandleSeed(), c.seedAfter) << hex;
  }
  FcHandle top = 5;
  // Adding one to the largest handle would wrap to 0, so the seed has to stay where it is.
  RaiseHandleSeed(top, ~FcHandle{0});
  EXPECT_EQ(top, ~FcHandle{0});
  // At the end of the range the seed stops instead of coming round to 0
  // ("no handle") and the first handles of the drawing.
  EXPECT_EQ(TakeHandle(top), ~FcHandle{0});
  EXPECT_EQ(TakeHandle(top), ~FcHandle{0});
  EXPECT_EQ(top, ~FcHandle{0});
}

TEST(ObjectTest, CommonGroupsRoundTripInBothDxfForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    FcGraph graph;
    FcAppID* app = graph.AddAppId("ROUNDTRIP");
    PlainObject object;
    // Five above the seed, so the read below has to raise the seed to this handle plus one.
    object.SetHandle(graph.GetHandleSeed() + 5);
    object.SetExtDictionaryHandle(0x99);
    FcExtendData* block = object.GetXdata().GetForApp(app);
    // The list is given as pairs of type and value and ends with a type of 0; leaving out that 0
    // would make the variable arguments run on.
    block->SetChain(BuildResBufList(1000, "kept", 0));

    FcFiler filer;
    StartMemory(filer, kind, &graph);
    object.WriteDxf(filer);
    object.GetXdata().WriteDxf(filer);
    // PlainObject writes no marker of its own, and without one ReadDxf would reach the end of
    // input and fail.
    filer.WriteString(100, "AcDbX");
    filer.Seek(0, FcSeekOrigin::kBegin);

    FcResBuf group0;
    ASSERT_TRUE(filer.ReadGroup(group0));
    PlainObject read;
    ASSERT_EQ(read.ReadDxf(filer), kFcStatusOk);
    EXPECT_EQ(read.GetHandle(), object.GetHandle());
    EXPECT_EQ(graph.GetHandleSeed(), object.GetHandle() + 1);
    ASSERT_EQ(read.GetXdata().GetCount(), 1);
    // The application comes back as the same pointer because the name is resolved in the graph
    // that wrote it.
    EXPECT_EQ(read.GetXdata().GetAt(0)->application, app);
    EXPECT_STREQ(read.GetXdata().GetAt(0)->head->text, "kept");
  }
}

TEST(ObjectTest, CopyTakesTheRecordAndADeepCopyOfTheXdata) {
  FcGraph graph;
  FcAppID* app = graph.AddAppId("COPIED");
  PlainObject source;
  source.SetHandle(0x51);
  // Differs from the 501 set by the constructor, so the check on the target proves that the type
  // was copied.
  source.SetDwgType(77);
  source.GetXdata().GetForApp(app)->SetChain(BuildResBufList(1070, 5, 0));
  PlainObject target;
  // The result is 1 here, with one block of extended data, and 0 for a source without any.
  EXPECT_EQ(target.Copy(source), 1);
  EXPECT_EQ(target.GetHandle(), 0x51u);
  EXPECT_EQ(target.GetDwgType(), 77);
  ASSERT_EQ(target.GetXdata().GetCount(), 1);
  // Separate list heads show that the two objects do not share storage, so changing or freeing one
  // list leaves the other intact.
  EXPECT_NE(target.GetXdata().GetAt(0)->head, source.GetXdata().GetAt(0)->head);

  FcGraph other;
  PlainObject elsewhere;
  elsewhere.SetHandle(0x3);
  // The second argument is the graph that receives the copy. The target keeps its own handle,
  // since 0x51 belongs to the source's graph, and the application is looked up by name in the new
  // graph rather than pointing into the old one.
  EXPECT_EQ(elsewhere.CopyFromOtherGraph(source, other), 1);
  EXPECT_EQ(elsewhere.GetHandle(), 0x3u);
  ASSERT_NE(elsewhere.GetXdata().GetAt(0)->application, nullptr);
  EXPECT_EQ(elsewhere.GetXdata().GetAt(0)->application, other.GetAppIdList().FindByName("copied"));
}

// Objects without extended data keep none of its storage; a copy of one
// must still clear what the target had.
TEST(ObjectTest, CopyOfAnObjectWithoutXdataClearsTheTargets) {
  FcGraph graph;
  FcAppID* app = graph.AddAppId("OLD");
  const PlainObject bare;
  EXPECT_EQ(bare.GetXdata().GetCount(), 0);
  EXPECT_EQ(bare.GetExtDictionary(), nullptr);
  EXPECT_EQ(bare.GetExtDictionaryHandle(), 0u);
  for (const bool otherGraph : {false, true}) {
    SCOPED_TRACE(otherGraph);
    PlainObject target;
    target.GetXdata().GetForApp(app)->SetChain(BuildResBufList(1070, 5, 0));
    target.SetExtDictionaryHandle(0x44);
    EXPECT_EQ(otherGraph ? target.CopyFromOtherGraph(bare, graph) : target.Copy(bare), 0);
    EXPECT_EQ(target.GetXdata().GetCount(), 0);
    // Copying replaces extended data only; the target's link to its own extension dictionary
    // stays.
    EXPECT_EQ(target.GetExtDictionaryHandle(), 0x44u);
  }
}

TEST(ObjectTest, ResolveOwnerAttachesOnlyTheNamedDictionary) {
  PlainObject object;
  object.SetExtDictionaryHandle(0x40);
  // Has the right handle but is no dictionary, so the handle alone must not be enough.
  PlainObject impostor;
  impostor.SetHandle(0x40);
  EXPECT_FALSE(object.ResolveOwner(&impostor));
  EXPECT_FALSE(object.ResolveOwner(nullptr));

  auto* other = new FcDictionary();
  other->SetHandle(0x41);
  EXPECT_FALSE(object.ResolveOwner(other));
  // A refused dictionary still belongs to the caller and has to be freed here, unlike the accepted
  // one below.
  delete other;

  auto* dictionary = new FcDictionary();
  dictionary->SetHandle(0x40);
  EXPECT_TRUE(object.ResolveOwner(dictionary));
  EXPECT_EQ(object.GetExtDictionary(), dictionary);
  EXPECT_EQ(dictionary->GetOwner(), &object);
}

// A record whose xdata holds a binary chunk in one block and plain values
// in another: both come back, the chunk with its bytes.
TEST(ObjectTest, DwgXdataKeepsABlockWithABinaryChunk) {
  FcGraph graph;
  FcAppID* chunky = graph.AddAppId("CHUNKY");
  FcAppID* plain = graph.AddAppId("PLAIN");
  PlainObject object;
  object.SetHandle(0x60);
  // Mixes a binary chunk with an integer, so a wrong length for the chunk would also spoil the
  // value after it.
  object.GetXdata().GetForApp(chunky)->SetChain(BuildResBufList(1004, "AB", 1070, 1, 0));
  object.GetXdata().GetForApp(plain)->SetChain(BuildResBufList(1071, 123456, 0));

  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph);
  filer.WriteRawByte(0);  // a record at offset 0 cannot be found
  object.WriteDwg(filer);

  PlainObject read;
  read.SetHandle(0x60);
  ASSERT_EQ(read.ReadDwg(filer), kFcStatusOk);
  ASSERT_EQ(read.GetXdata().GetCount(), 2);
  EXPECT_EQ(read.GetXdata().GetAt(0)->application, chunky);
  EXPECT_STREQ(read.GetXdata().GetAt(0)->head->text, "AB");
  EXPECT_EQ(read.GetXdata().GetAt(0)->head->next->intValue, 1);
  EXPECT_EQ(read.GetXdata().GetAt(1)->application, plain);
  EXPECT_EQ(read.GetXdata().GetAt(1)->head->intValue, 123456);

  PlainObject stranger;
  // No record was written under this handle, so the lookup fails instead of returning the record
  // of 0x60.
  stranger.SetHandle(0x61);
  EXPECT_EQ(stranger.ReadDwg(filer), kFcStatusReadError);
}

}  // namespace
