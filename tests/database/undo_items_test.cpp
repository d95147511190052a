/*
 * Runs the undo items directly against a small drawing in memory, without the undo list that
 * normally calls them, and checks what Undo and Redo leave behind. An entity step records an erase
 * or a change before it happens, but a creation after the entity has joined the drawing. A
 * snapshot step writes the whole drawing to a file with Backup and reads it back on Undo, which
 * replaces the table records. Entities and records can therefore come back as other objects, so
 * the tests keep handles and look things up again after a step. Where several items are involved
 * they are undone newest first, as each expects the drawing state it left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/graph_references.h"
#include "database/object_factory.h"
#include "database/retired_records.h"
#include "files/object_registrations.h"
#include "database/sort_ents_table.h"
#include "database/undo_block_item.h"
#include "database/undo_items.h"
#include "database/undo_made_block.h"
#include "files/drawing_file.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/dim_style.h"
#include "database/text_style.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/leader.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/blocks/raster_image.h"
#include "entities/text/text.h"
#include "tests/support/drawing_file_support.h"
#include "platform/program_settings.h"
#include "platform/recording_frame_link.h"

namespace {

class UndoItemsTest : public testing::Test {
 protected:
  // Registration takes no graph, so once for the suite serves the graph_ that each test gets anew.
  static void SetUpTestSuite() { RegisterObjectFactories(); }

  // The handle is read from the line only after AddEntity. The graph holds the line from here on;
  // a test that takes it out with RemoveEntity gets the pointer back and must delete it or give it
  // to a block.
  FcLine* AddLine(const FcPoint2d& start, const FcPoint2d& end) {
    auto* line = new FcLine;
    line->SetStartPoint(start);
    line->SetEndPoint(end);
    graph_.AddEntity(line, false);
    return line;
  }
  // Searches the current space only, so a line that has moved into a block is not found. An entity
  // of another type under the handle also gives null.
  FcLine* Find(FcHandle handle) const {
    return dynamic_cast<FcLine*>(graph_.GetCurrentEntitySet()->FindByHandle(handle));
  }
  // How often the layer lists the handle.
  static int Membership(const FcLayer* layer, FcHandle handle) {
    // An entity without a layer counts as listed nowhere, so callers can pass GetLayer()
    // unchecked.
    if (layer == nullptr) return 0;
    const CDataArray<FcHandle>& handles = layer->GetEntityHandles();
    // Counts instead of stopping at the first match, so a handle that was put back twice shows up
    // as 2.
    return static_cast<int>(std::count(handles.items, handles.items + handles.count, handle));
  }
  static bool IsMember(const FcLayer* layer, FcHandle handle) { return Membership(layer, handle) > 0; }

  // Exact comparison is enough: the points are small whole numbers, which a double holds exactly,
  // and undo copies them without arithmetic.
  static bool At(const FcPoint2d& point, double x, double y) { return point.x == x && point.y == y; }

  FcGraph graph_;
};

// After Undo the pointer "line" must not be used again; the line that Redo brings back is found by
// its handle and checked for geometry, layer, block and a single entry in the layer's list.
TEST_F(UndoItemsTest, CreatedLineIsTakenOutAndPutBackWithItsHandle) {
  FcLine* line = AddLine({1, 2}, {3, 4});
  const FcHandle handle = line->GetHandle();
  // Fetched while the line is in the drawing, since the layer's list must be checked after the
  // line has gone.
  FcLayer* layer = graph_.GetCurrentLayer();
  FcEntSetsUndoItem item;
  item.Record(kUndoCreated, line);

  item.Undo(graph_);
  EXPECT_EQ(Find(handle), nullptr);
  EXPECT_FALSE(IsMember(layer, handle));

  item.Redo(graph_);
  FcLine* back = Find(handle);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(At(back->GetEndPoint(), 3, 4));
  EXPECT_EQ(back->GetLayer(), layer);
  EXPECT_EQ(back->GetBlock(), graph_.GetCurrentBlock());
  EXPECT_EQ(Membership(layer, handle), 1);
}

// A step that makes a line and then changes it: Undo takes the line out,
// where it left it changed back, and Redo puts it back as the step left it.
TEST_F(UndoItemsTest, ALineMadeAndChangedInOneStepGoesAndComesBackChanged) {
  FcLine* line = AddLine({1, 2}, {3, 4});
  const FcHandle handle = line->GetHandle();
  FcEntSetsUndoItem item;
  item.Record(kUndoCreated, line);
  // The same line is recorded twice in one step. The later kUndoChanged must not replace
  // kUndoCreated, or Undo would only change the line back and leave it in the drawing.
  item.Record(kUndoChanged, line);
  // Comes after both Record calls, so Redo can give (5, 6) only if the item takes the line's state
  // when Undo removes it.
  line->SetEndPoint({5, 6});

  item.Undo(graph_);
  EXPECT_EQ(Find(handle), nullptr);

  item.Redo(graph_);
  FcLine* back = Find(handle);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(At(back->GetEndPoint(), 5, 6));
}

TEST_F(UndoItemsTest, ErasedLineComesBackAndGoesAgain) {
  FcLine* line = AddLine({0, 0}, {5, 0});
  const FcHandle handle = line->GetHandle();
  FcEntSetsUndoItem item;
  // Must come before the removal: the copy is made from the live line, and after the delete below
  // that copy is all that is left of it.
  item.Record(kUndoErased, line);
  delete graph_.RemoveEntity(line);

  item.Undo(graph_);
  FcLine* back = Find(handle);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(At(back->GetEndPoint(), 5, 0));
  EXPECT_TRUE(IsMember(back->GetLayer(), handle));

  item.Redo(graph_);
  EXPECT_EQ(Find(handle), nullptr);
  // The count also catches a line left in the space under some other handle, which the search by
  // handle would miss.
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 0);
}

// The handles of a heavy polyline's VERTEX records, fit vertices
// included, and of its SEQEND, in file order.
std::vector<FcHandle> RecordHandles(const FcEntity& entity) {
  std::vector<FcHandle> handles;
  if (const auto* flat = dynamic_cast<const FcPolyline*>(&entity)) {
    for (const PolylineVertex& v : flat->GetVertices()) handles.push_back(v.handle);
    for (const PolylineVertex& v : flat->GetFitVertices()) handles.push_back(v.handle);
    handles.push_back(flat->GetSeqendHandle());
  }
  if (const auto* solid = dynamic_cast<const FcPolyline3d*>(&entity)) {
    for (const Polyline3dVertex& v : solid->GetVertices()) handles.push_back(v.handle);
    handles.push_back(solid->GetSeqendHandle());
  }
  // An entity that is neither kind of polyline gives an empty list.
  return handles;
}

// The vertices and the SEQEND are records of the drawing, which files and
// other records name by handle: a polyline that Undo or Redo puts back or
// changes back keeps theirs, as it keeps its own.
TEST_F(UndoItemsTest, HeavyPolylinesKeepTheHandlesOfTheirVertexRecords) {
  FcCurrentGraphScope current(graph_);
  const struct {
    const char* kind;
    std::function<FcEntity*()> make;
  } kinds[] = {
      {"3D polyline",
       [] {
         auto* polyline = new FcPolyline3d;
         // Gives the vertices (0, 0, 0), (4, 4, 4) and (9, 9, 9), so this kind has four records:
         // three vertices and the SEQEND.
         for (const double x : {0.0, 4.0, 9.0}) polyline->AppendVertex({x, x, x});
         return polyline;
       }},
      {"curve-fitted polyline",
       [] {
         auto* polyline = new FcPolyline;
         for (const double x : {0.0, 4.0, 9.0}) polyline->AppendVertex({x, 2 * x}, 0, 0, 0);
         // Adds the fit vertices, whose handles RecordHandles lists between the drawn vertices and
         // the SEQEND.
         polyline->CurveFit();
         return polyline;
       }},
  };
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    FcEntity* polyline = make();
    graph_.AddEntity(polyline, false);
    const FcHandle handle = polyline->GetHandle();
    const std::vector<FcHandle> records = RecordHandles(*polyline);
    // Three vertices and a SEQEND make at least four handles; fewer would mean that some records
    // were not collected.
    ASSERT_GT(records.size(), 3U);
    // Without this, records that never got a handle would all be 0, and the comparisons below
    // would pass without proving anything.
    ASSERT_EQ(std::count(records.begin(), records.end(), FcHandle{0}), 0);
    // Looks the polyline up at each use, because the pointer from make() is dead after the erase
    // and each return may bring another object.
    const auto back = [&] { return graph_.GetCurrentEntitySet()->FindByHandle(handle); };

    FcEntSetsUndoItem erase;
    erase.Record(kUndoErased, polyline);
    delete graph_.RemoveEntity(polyline);
    erase.Undo(graph_);
    ASSERT_NE(back(), nullptr);
    EXPECT_EQ(RecordHandles(*back()), records);

    FcEntSetsUndoItem move;
    move.Record(kUndoChanged, back());
    FcMatrix2d shift;
    shift.c = 5;
    back()->Transform(shift);
    // Read after the transform and not assumed equal to the first list: Redo has to bring back
    // whatever handles the change left.
    const std::vector<FcHandle> moved = RecordHandles(*back());
    move.Undo(graph_);
    EXPECT_EQ(RecordHandles(*back()), records);
    move.Redo(graph_);
    EXPECT_EQ(RecordHandles(*back()), moved);
    // Changes the polyline back before the older erase step runs again, so that erase.Redo meets
    // the state erase.Undo left.
    move.Undo(graph_);

    // A second round shows that the copy still holds the right handles after it has been used
    // once.
    erase.Redo(graph_);
    erase.Undo(graph_);
    ASSERT_NE(back(), nullptr);
    EXPECT_EQ(RecordHandles(*back()), records);
  }
}

// An entity put back from a copy taken with the records the drawing still
// holds leaves that copy as it is, whether an Undo brings back an erased
// entity or a Redo a created one: only a copy of records a whole-drawing
// step has since replaced is taken again.
TEST_F(UndoItemsTest, AnEntityPutBackKeepsItsCopyWhileTheDrawingKeepsItsRecords) {
  FcLine* erased = AddLine({0, 0}, {5, 0});
  FcLine* made = AddLine({1, 1}, {2, 2});
  FcEntSetsUndoItem erase;
  erase.Record(kUndoErased, erased);
  delete graph_.RemoveEntity(erased);
  FcEntSetsUndoItem create;
  create.Record(kUndoCreated, made);
  // Takes the created line out first, so that the Redo below has something to put back. The
  // address of its copy is read only after this, when the item has to rely on that copy.
  ASSERT_TRUE(create.Undo(graph_));
  // The addresses serve only to tell whether the item kept the same copy object; the records go on
  // owning the copies.
  const FcEntity* erasedCopy = erase.GetRecords().front().copy.get();
  const FcEntity* madeCopy = create.GetRecords().front().copy.get();

  ASSERT_TRUE(erase.Undo(graph_));
  ASSERT_TRUE(create.Redo(graph_));
  EXPECT_EQ(erase.GetRecords().front().copy.get(), erasedCopy);
  EXPECT_EQ(create.GetRecords().front().copy.get(), madeCopy);
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 2);
}

// Undo puts the recorded data back, redo the changed data, layer included.
TEST_F(UndoItemsTest, ChangedLineExchangesWithTheCopy) {
  FcLine* line = AddLine({0, 0}, {1, 1});
  const FcHandle handle = line->GetHandle();
  FcLayer* before = graph_.GetCurrentLayer();
  // Made before the step is recorded, so the new layer itself is not part of what Undo has to take
  // back.
  FcLayer* after = graph_.FindOrCreateLayer("Walls");
  ASSERT_NE(after, nullptr);

  FcEntSetsUndoItem item;
  item.Record(kUndoChanged, line);
  line->SetStartPoint({7, 7});
  line->SetLayer(after);

  item.Undo(graph_);
  // A change is undone in place: the same object stays in the drawing and only its data is
  // exchanged with the copy. That is why this test may go on using "line" where the erase tests
  // may not.
  EXPECT_EQ(Find(handle), line);
  EXPECT_TRUE(At(line->GetStartPoint(), 0, 0));
  EXPECT_EQ(line->GetLayer(), before);
  // The layer pointer and the layers' handle lists are separate data. Undo has to move the handle
  // from one list to the other as well, or the line would point at one layer and be listed on the
  // other.
  EXPECT_TRUE(IsMember(before, handle));
  EXPECT_FALSE(IsMember(after, handle));

  item.Redo(graph_);
  EXPECT_TRUE(At(line->GetStartPoint(), 7, 7));
  EXPECT_EQ(line->GetLayer(), after);
  EXPECT_TRUE(IsMember(after, handle));
  EXPECT_FALSE(IsMember(before, handle));
}

// An item keeps one record for an entity: a later Record can change the action but not the copy.
// Here the line ends at (1, 0), is stretched to (9, 0) and then erased in the same step, so Undo
// must bring back (1, 0), the state before the step, and not (9, 0).
TEST_F(UndoItemsTest, SecondRecordingKeepsTheFirstCopy) {
  FcLine* line = AddLine({0, 0}, {1, 0});
  const FcHandle handle = line->GetHandle();
  FcEntSetsUndoItem item;
  item.Record(kUndoChanged, line);
  line->SetEndPoint({9, 0});
  item.Record(kUndoErased, line);
  delete graph_.RemoveEntity(line);

  ASSERT_EQ(item.GetRecords().size(), 1u);
  // The action has to become the erase, since with kUndoChanged Undo would look for a line that is
  // no longer there.
  EXPECT_EQ(item.GetRecords().front().action, kUndoErased);
  item.Undo(graph_);
  ASSERT_NE(Find(handle), nullptr);
  EXPECT_TRUE(At(Find(handle)->GetEndPoint(), 1, 0));

  // Forget works by handle, so it drops the record although the line now in the drawing is not the
  // object that was recorded.
  item.Forget(handle);
  EXPECT_FALSE(item.HasRecords());
  // A null entity is ignored and leaves no record.
  item.Record(kUndoChanged, nullptr);
  EXPECT_FALSE(item.HasRecords());
}

// The line is removed without telling the item, whose record still says kUndoChanged. Undo finds
// nothing under the handle, adds nothing, and still reports success: a missing entity is not a
// failed step.
TEST_F(UndoItemsTest, RecordOfAMissingEntityDoesNothing) {
  FcLine* line = AddLine({0, 0}, {1, 0});
  FcEntSetsUndoItem item;
  item.Record(kUndoChanged, line);
  delete graph_.RemoveEntity(line);
  EXPECT_TRUE(item.Undo(graph_));
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 0);
}

// Erases the middle one of three lines, because only there can a wrong place be seen: a line
// simply appended on its return would give a, c, b instead of a, b, c.
TEST_F(UndoItemsTest, EntitiesKeepTheirDrawOrderPlace) {
  FcLine* a = AddLine({0, 0}, {1, 0});
  FcLine* b = AddLine({0, 1}, {1, 1});
  FcLine* c = AddLine({0, 2}, {1, 2});
  for (FcLine* line : {a, b, c}) graph_.AddToDrawOrder(line->GetHandle(), true);
  const FcBlock* space = graph_.GetCurrentBlock();
  // Reads the table afresh at each call. It does not check for a missing table, so it may be
  // called only once the lines have been added to the draw order.
  const auto order = [&] {
    std::vector<FcHandle> handles;
    const FcSortEntsTable* table = space->GetSortEntsTable();
    for (int i = 0; i < table->GetEntryCount(); ++i) handles.push_back(table->GetEntityHandle(i));
    return handles;
  };
  const std::vector<FcHandle> all = {a->GetHandle(), b->GetHandle(), c->GetHandle()};
  const std::vector<FcHandle> withoutB = {a->GetHandle(), c->GetHandle()};

  FcEntSetsUndoItem erase;
  erase.Record(kUndoErased, b);
  // The order is saved together with the record, while b still has its place; after the removal
  // the table no longer tells that b stood between a and c.
  ASSERT_NE(erase.GetSavedDrawOrder(), nullptr);
  delete graph_.RemoveEntity(b);
  ASSERT_EQ(order(), withoutB);
  erase.Undo(graph_);
  EXPECT_EQ(order(), all);
  erase.Redo(graph_);
  EXPECT_EQ(order(), withoutB);

  // With the table already in use, AddLine alone enters the new line at its end, as the check
  // against withD confirms before Undo runs.
  FcLine* d = AddLine({0, 3}, {1, 3});
  FcEntSetsUndoItem create;
  create.Record(kUndoCreated, d);
  const std::vector<FcHandle> withD = {a->GetHandle(), c->GetHandle(), d->GetHandle()};
  ASSERT_EQ(order(), withD);
  create.Undo(graph_);
  EXPECT_EQ(order(), withoutB);
  create.Redo(graph_);
  EXPECT_EQ(order(), withD);
}

// Follows the order a block command needs: RecordEntities while the entities are still in the
// space, then the move into the block, then Capture once the block is complete. Undo needs the
// first part to refill the space, Redo the second to build the block again.
TEST_F(UndoItemsTest, BlockMadeFromEntitiesIsUndoneAndMadeAgain) {
  FcLine* a = AddLine({0, 0}, {1, 0});
  FcLine* b = AddLine({0, 1}, {1, 1});
  const FcHandle handles[] = {a->GetHandle(), b->GetHandle()};
  FcEntitySets selection(16);
  selection.Add(a);
  selection.Add(b);
  FcBlockUndoItm item;
  item.RecordEntities(selection);
  FcBlock* block = graph_.GetBlockList().AddNew();
  block->SetName("Door");
  block->SetBasePoint({2, 3});
  for (FcEntity* entity : {static_cast<FcEntity*>(a), static_cast<FcEntity*>(b)}) {
    // The removed entity is not deleted here, since SetBlock hands it on to the new block.
    graph_.RemoveEntity(entity);
    entity->SetBlock(block);
  }
  // Called after the name, the base point and the entities are set, because Redo restores the
  // block as it is at this moment.
  item.Capture(*block);
  const FcHandle blockHandle = block->GetHandle();

  item.Undo(graph_);
  EXPECT_EQ(graph_.GetBlockList().FindByName("Door"), nullptr);
  for (FcHandle handle : handles) EXPECT_NE(Find(handle), nullptr);

  item.Redo(graph_);
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 0);
  FcBlock* again = graph_.GetBlockList().FindByName("Door");
  ASSERT_NE(again, nullptr);
  // The block must return under its old handle, by which other records of the drawing name it.
  EXPECT_EQ(again->GetHandle(), blockHandle);
  EXPECT_TRUE(At(again->GetBasePoint(), 2, 3));
  // The entities keep their handles too, but are now found in the block, while the current space
  // is empty.
  for (FcHandle handle : handles) EXPECT_NE(again->GetEntities().FindByHandle(handle), nullptr);
}

// Making the item creates its file and destroying it deletes the file; the inner braces end the
// item's life so that both can be checked. Undo in between must leave the file in place.
TEST_F(UndoItemsTest, SnapshotFileLivesAsLongAsTheItem) {
  RecordingFrameLink frame;
  // The link keeps a pointer to the local frame, so it has to be reset before the frame goes out
  // of scope.
  SetFrameLink(&frame);
  std::string path;
  {
    FcCombGraphUndoItem item;
    path = item.GetFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // rfind with position 0 can match only at the very start, so a result of 0 means that the file
    // name begins with this prefix.
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("kovra_undo", 0), 0u);

    FcSystemVar& vars = graph_.GetSysVars();
    // Set before Backup so that a reload could disturb them: reading the snapshot must not leave
    // the drawing with the temporary file's name, untitled, or marked as unchanged.
    vars.SetDwgName("plan.dwg");
    vars.dwgtitled = 1;
    vars.Modified = 1;
    item.Backup(graph_);
    item.Undo(graph_);
    EXPECT_EQ(vars.dwgname, "plan.dwg");
    EXPECT_EQ(vars.dwgtitled, 1);
    EXPECT_EQ(vars.Modified, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(frame.HistoryLines().front(), "Backup current graph for undo");
  SetFrameLink(nullptr);
}

// Makes one change of each sort after the backup: a line is stretched, one is erased and one is
// added. Undo must take back all three at once and Redo must bring all three back, with the
// handles unchanged both ways.
TEST_F(UndoItemsTest, SnapshotUndoRestoresTheDrawingAndRedoReappliesTheChange) {
  RecordingFrameLink frame;
  SetFrameLink(&frame);
  // Only the handles are kept, because Undo reads the drawing anew and pointers to its old lines
  // are then useless.
  const FcHandle moved = AddLine({0, 0}, {1, 1})->GetHandle();
  const FcHandle erased = AddLine({2, 0}, {3, 1})->GetHandle();
  graph_.SetFileKind(FcFileKind::kDwg);
  FcCombGraphUndoItem item;
  ASSERT_TRUE(item.Backup(graph_));

  Find(moved)->SetEndPoint({5, 5});
  delete graph_.RemoveEntity(Find(erased));
  const FcHandle added = AddLine({8, 8}, {9, 9})->GetHandle();

  ASSERT_TRUE(item.Undo(graph_));
  ASSERT_NE(Find(moved), nullptr);
  EXPECT_TRUE(At(Find(moved)->GetEndPoint(), 1, 1));
  ASSERT_NE(Find(erased), nullptr);
  EXPECT_TRUE(At(Find(erased)->GetStartPoint(), 2, 0));
  EXPECT_EQ(Find(added), nullptr);
  // The stretched and the once erased line are there and the added one is not. After Redo the
  // count is 2 again, but with the added line in place of the erased one.
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 2);
  // The kind belongs to the user's drawing, so reading the snapshot file must not change it.
  EXPECT_EQ(graph_.GetFileKind(), FcFileKind::kDwg);

  ASSERT_TRUE(item.Redo(graph_));
  ASSERT_NE(Find(moved), nullptr);
  EXPECT_TRUE(At(Find(moved)->GetEndPoint(), 5, 5));
  EXPECT_EQ(Find(erased), nullptr);
  ASSERT_NE(Find(added), nullptr);
  EXPECT_TRUE(At(Find(added)->GetEndPoint(), 9, 9));
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 2);
  SetFrameLink(nullptr);
}

// A snapshot that no longer reads is read straight over the drawing, which
// it empties: the undo is not done and the drawing comes back as it was,
// from the snapshot the item saved just before.
TEST_F(UndoItemsTest, SnapshotThatDoesNotReadLeavesTheDrawingAsItWas) {
  RecordingFrameLink frame;
  SetFrameLink(&frame);
  const FcHandle line = AddLine({0, 0}, {1, 1})->GetHandle();
  FcCombGraphUndoItem item;
  ASSERT_TRUE(item.Backup(graph_));
  Find(line)->SetEndPoint({5, 5});
  AddLine({8, 8}, {9, 9});
  // Replaces the whole snapshot with a DWG version mark followed by text that is no drawing. The
  // stream is a temporary, so it is closed and its bytes are written by the end of the statement,
  // before Undo reads the file.
  std::ofstream(item.GetFileName(), std::ios::binary | std::ios::trunc) << "AC1015\x01\x02 not a drawing";

  EXPECT_FALSE(item.Undo(graph_));
  ASSERT_NE(Find(line), nullptr);
  EXPECT_TRUE(At(Find(line)->GetEndPoint(), 5, 5));
  // Two lines show the state just before the failed Undo; the snapshot had held only one.
  EXPECT_EQ(graph_.GetCurrentEntitySet()->GetCount(), 2);
  SetFrameLink(nullptr);
}

// The snapshot holds what the drawing kept of its file; what the file held
// beyond that stays known through an undo, so a save after it still keeps
// the anonymous blocks that the passed-over records may use.
TEST_F(UndoItemsTest, SnapshotUndoKeepsWhatTheFileHeldBeyondTheDrawing) {
  RecordingFrameLink frame;
  SetFrameLink(&frame);
  const FcSkippedRecords skipped = {{"MLINE", 2}};
  const FcSkippedRecords repaired = {{"LINE", 1}};
  graph_.SetSkippedRecords(skipped);
  graph_.SetRepairedValues(repaired);
  // The name is copied into a string, since the block it comes from may be replaced by the undo.
  const std::string anonymous = graph_.GetBlockList().AddAnonymousBlock()->GetName();
  FcCombGraphUndoItem item;
  ASSERT_TRUE(item.Backup(graph_));
  AddLine({0, 0}, {1, 1});

  ASSERT_TRUE(item.Undo(graph_));
  EXPECT_EQ(graph_.GetSkippedRecords(), skipped);
  EXPECT_EQ(graph_.GetRepairedValues(), repaired);
  // The marks have to be set before the purge, which goes by them. Nothing shown refers to the
  // anonymous block, so it survives only because the skipped records are still known.
  MarkReferences(graph_, nullptr);
  PurgeAnonymousBlocks(graph_);
  EXPECT_NE(graph_.GetBlockList().FindByName(anonymous), nullptr);
  SetFrameLink(nullptr);
}

// A whole-drawing undo reloads every table, so the records that a
// recorded copy points at are gone by the time an earlier item puts the
// copy back: an entity that came back, or took the copy's data, must use
// the records of the reloaded drawing with the handles it had.
TEST_F(UndoItemsTest, EntitiesBackFromAnEarlierItemUseTheTablesOfTheReloadedDrawing) {
  RecordingFrameLink frame;
  SetFrameLink(&frame);
  FcCurrentGraphScope current(graph_);
  graph_.SetFileKind(FcFileKind::kDwg);
  FcTextStyle* tall = graph_.GetTextStyleList().CreateStyle();
  tall->SetName("Tall");
  tall->SetFixedHeight(7.5);
  // The record needs its handle before the backup, as the handle is what finds the same style
  // again in the reloaded table.
  graph_.TakeHandle(*tall);
  FcDimStyle* architectural = graph_.GetDimStyleList().AddNew();
  architectural->SetName("Arch");
  graph_.TakeHandle(*architectural);
  FcBlock* door = graph_.GetBlockList().AddNew();
  door->SetName("Door");
  FcRasterImageDef* swatch = AddTestImageDef(graph_);
  ASSERT_NE(swatch, nullptr);

  // The entities cover each kind of link under test: a text style from two classes, a dimension
  // style, a block and an image definition.
  auto* text = new FcText;
  text->SetText("erased");
  text->SetStyle(tall);
  auto* changed = new FcText;
  changed->SetText("before");
  changed->SetStyle(tall);
  auto* paragraph = new FcMText;
  paragraph->SetContents("erased");
  paragraph->SetStyle(tall);
  auto* leader = new FcLeader;
  leader->AppendVertex({0, 0});
  leader->AppendVertex({5, 5});
  leader->SetDimStyle(architectural);
  auto* reference = new FcInsert;
  reference->SetBlockRecord(door);
  auto* image = new FcRasterImage;
  image->SetImageDef(swatch);
  image->SetVectors({1, 0}, {0, 1});
  FcEntity* erased[] = {text, paragraph, leader, reference, image};
  for (FcEntity* entity : erased) graph_.AddEntity(entity, false);
  // Kept out of the erased array because it stays in the drawing and is only changed, so its data
  // returns by exchange and not by putting an entity back.
  graph_.AddEntity(changed, false);
  const FcHandle handles[] = {text->GetHandle(), paragraph->GetHandle(), leader->GetHandle(),
                              reference->GetHandle(), image->GetHandle()};
  const FcHandle changedHandle = changed->GetHandle();
  const FcHandle tallHandle = tall->GetHandle();
  const FcHandle archHandle = architectural->GetHandle();
  const FcHandle doorHandle = door->GetHandle();
  const FcHandle swatchHandle = swatch->GetHandle();

  FcEntSetsUndoItem erase;
  // All the copies are taken before the first entity is removed, and the whole lot forms one step.
  for (FcEntity* entity : erased) erase.Record(kUndoErased, entity);
  erase.Record(kUndoChanged, changed);
  for (FcEntity* entity : erased) delete graph_.RemoveEntity(entity);
  changed->SetText("after");

  FcCombGraphUndoItem snapshot;
  ASSERT_TRUE(snapshot.Backup(graph_));
  AddLine({8, 8}, {9, 9});
  // The snapshot was taken after the erase step, so it is undone first. It brings back a drawing
  // without the erased entities but with new table records, which is what the older step then has
  // to cope with.
  ASSERT_TRUE(snapshot.Undo(graph_));
  ASSERT_TRUE(erase.Undo(graph_));
  // Each copy now holds the reloaded records, not the replaced ones.
  for (const FcEntSetsUndoRecord& record : erase.GetRecords())
    EXPECT_EQ(record.copyRecords, PresentRecordsHold(graph_));

  FcEntitySets& space = *graph_.GetCurrentEntitySet();
  const FcTextStyle* reloadedTall = graph_.GetTextStyleList().FindByHandle(tallHandle);
  ASSERT_NE(reloadedTall, nullptr);
  // The indexes follow the order of the handles array: text, paragraph, leader, reference, image.
  auto* backText = dynamic_cast<FcText*>(space.FindByHandle(handles[0]));
  auto* backParagraph = dynamic_cast<FcMText*>(space.FindByHandle(handles[1]));
  auto* backLeader = dynamic_cast<FcLeader*>(space.FindByHandle(handles[2]));
  auto* backReference = dynamic_cast<FcInsert*>(space.FindByHandle(handles[3]));
  auto* backImage = dynamic_cast<FcRasterImage*>(space.FindByHandle(handles[4]));
  auto* backChanged = dynamic_cast<FcText*>(space.FindByHandle(changedHandle));
  ASSERT_TRUE(backText && backParagraph && backLeader && backReference && backImage && backChanged);
  EXPECT_EQ(backText->GetStyle(), reloadedTall);
  EXPECT_EQ(backParagraph->GetStyle(), reloadedTall);
  EXPECT_EQ(backChanged->GetStyle(), reloadedTall);
  EXPECT_EQ(backChanged->GetText(), "before");
  EXPECT_EQ(backLeader->ResolveDimStyle(), graph_.GetDimStyleList().FindByHandle(archHandle));
  EXPECT_EQ(backReference->GetBlockRecord(), graph_.GetBlockList().FindByHandle(doorHandle));
  EXPECT_EQ(backImage->FindImageDef(&graph_), FindImageDef(graph_, swatchHandle));
  // The comparison above would also hold if both sides were null, so the definition must be shown
  // to exist.
  EXPECT_NE(backImage->FindImageDef(&graph_), nullptr);
  SetFrameLink(nullptr);
}

// A block that an undo record keeps out of the drawing comes back after a
// whole-drawing undo has reloaded every table: its entities and markers
// must sit on the reloaded layers and be listed there, not on the records
// the reload replaced.
TEST_F(UndoItemsTest, BlockKeptAcrossAWholeDrawingUndoComesBackOnTheReloadedLayers) {
  RecordingFrameLink frame;
  SetFrameLink(&frame);
  FcCurrentGraphScope current(graph_);
  FcLayer* walls = graph_.FindOrCreateLayer("Walls");
  FcBlock* block = graph_.GetBlockList().AddAnonymousBlock();
  auto* line = new FcLine;
  line->SetEndPoint({4, 0});
  ASSERT_TRUE(block->AddEntity(line));
  // This line joins the block directly and not through the graph, so it is given its handle here,
  // ahead of SetLayer, since layers list their entities by handle.
  graph_.TakeHandle(*line);
  line->SetLayer(walls);
  const FcHandle blockHandle = block->GetHandle();
  const FcHandle lineHandle = line->GetHandle();
  const FcHandle wallsHandle = walls->GetHandle();

  FcUndoMadeBlock made(blockHandle);
  // Exchange works both ways: the first call takes the block out of the drawing into the item, and
  // the call after the reload puts it back.
  made.Exchange(graph_);
  ASSERT_EQ(graph_.GetBlockList().FindByHandle(blockHandle), nullptr);
  FcCombGraphUndoItem snapshot;
  ASSERT_TRUE(snapshot.Backup(graph_));
  AddLine({8, 8}, {9, 9});
  ASSERT_TRUE(snapshot.Undo(graph_));
  made.Exchange(graph_);

  const FcBlock* back = graph_.GetBlockList().FindByHandle(blockHandle);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetEntities().GetCount(), 1);
  const FcLayer* reloaded = graph_.GetLayerList().FindByHandle(wallsHandle);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(back->GetEntities().GetAt(0)->GetLayer(), reloaded);
  // Exactly one entry: the reloaded layer must list the line, and must not list it twice.
  EXPECT_EQ(Membership(reloaded, lineHandle), 1);
  for (const FcEntity* marker : {static_cast<const FcEntity*>(back->GetBegin()), static_cast<const FcEntity*>(back->GetEnd())}) {
    ASSERT_NE(marker, nullptr);
    // Looks up the marker's layer by that layer's own handle. A replaced layer has the same handle
    // but is another object, so only the comparison of addresses tells them apart.
    EXPECT_EQ(graph_.GetLayerList().FindByHandle(marker->GetLayer()->GetHandle()), marker->GetLayer());
  }
  SetFrameLink(nullptr);
}

// An erased entity with extended data comes back after a whole-drawing
// undo: its data must name the reloaded drawing's registered application,
// so that the drawing saves and opens again with the data.
TEST_F(UndoItemsTest, ExtendedDataBackFromAnEarlierItemNamesTheReloadedApplication) {
  RecordingFrameLink frame;
  SetFrameLink(&frame);
  FcCurrentGraphScope current(graph_);
  FcAppID* survey = graph_.AddAppId("SURVEY");
  FcLine* line = AddLine({0, 0}, {3, 4});
  // The list is made of pairs of group code and value, a string under 1000 and an integer under
  // 1070, and the closing 0 ends it.
  line->GetXdata().GetForApp(survey)->SetChain(BuildResBufList(1000, "kerb", 1070, 7, 0));
  const FcHandle lineHandle = line->GetHandle();
  const FcHandle surveyHandle = survey->GetHandle();

  FcEntSetsUndoItem erase;
  erase.Record(kUndoErased, line);
  delete graph_.RemoveEntity(line);
  FcCombGraphUndoItem snapshot;
  ASSERT_TRUE(snapshot.Backup(graph_));
  AddLine({8, 8}, {9, 9});
  ASSERT_TRUE(snapshot.Undo(graph_));
  ASSERT_TRUE(erase.Undo(graph_));

  const FcLine* back = Find(lineHandle);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetXdata().GetCount(), 1);
  // Compares addresses, since an application record from before the reload would carry the same
  // name and handle.
  EXPECT_EQ(back->GetXdata().GetAt(0)->application, graph_.GetAppIdList().FindRecordByHandle(surveyHandle));
  FcGraph reopened;
  std::uint8_t skipped = 0;
  const std::vector<char> saved = DxfBytesOf(graph_, FcFileKind::kAsciiDxf);
  // Saving and opening in a second graph shows that the data also reaches the file under a
  // registered name, which the check in memory cannot show.
  ASSERT_EQ(OpenDrawingFromMemory(reopened, saved, &skipped), FcOpenResult::kDone);
  const FcEntity* read = reopened.GetCurrentEntitySet()->FindByHandle(lineHandle);
  ASSERT_NE(read, nullptr);
  const FcExtendData* data = read->GetXdata().FindByAppName("SURVEY");
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->head, nullptr);
  EXPECT_STREQ(data->head->text, "kerb");
  SetFrameLink(nullptr);
}

// Without a usable temporary folder the file goes to the program
// directory, under the first "temp<N>.sv$" that nothing takes yet.
TEST_F(UndoItemsTest, SnapshotFallsBackToTheProgramDirectory) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kovra_undo_fallback_test";
  std::filesystem::remove_all(folder);
  // Takes the first name with a folder, and also creates the parent. The second name is taken by a
  // plain file, so the search must pass over both kinds.
  std::filesystem::create_directories(folder / "temp0.sv$");
  std::FILE* taken = std::fopen((folder / "temp1.sv$").c_str(), "w");
  ASSERT_NE(taken, nullptr);
  std::fclose(taken);

  const char* oldTmp = std::getenv("TMPDIR");
  // Copied at once, because the text that getenv points at may not survive the setenv below.
  const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
  const std::string savedProgram = GetProgramSettings().program_directory;
  // This folder is never created, so no file can be made in it and the fallback has to be used.
  setenv("TMPDIR", (folder / "missing").c_str(), 1);
  GetProgramSettings().program_directory = folder.string() + "/";
  const std::string path = CreateUndoSnapshotFile();
  // An unset variable and an empty one both give an empty savedTmp, so the pointer decides which
  // to restore; it is only compared with null here, not read.
  if (oldTmp != nullptr) {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  GetProgramSettings().program_directory = savedProgram;

  // temp0.sv$ is a folder and temp1.sv$ a file, so the first free number is 2.
  EXPECT_EQ(path, (folder / "temp2.sv$").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  std::filesystem::remove_all(folder);
}

}  // namespace
