// Opens the input as a drawing file of whatever kind it holds and edits
// every model-space entity as the editing commands do: grips and stretch
// points moved on a copy, the outline a boundary search takes, the length
// and area that inquiries list, an explode into a scratch set; then moves,
// turns, mirrors and scales them all in place. The edited drawing, saved
// as DWG and as DXF, must open again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/matrix2d.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"

namespace {

// More entities than the edits need to reach every kind's code.
constexpr int kMostEntities = 2000;

void Discard(FcEntity* entity) {
  if (entity == nullptr) return;
  if (entity->GetLayer() != nullptr) entity->GetLayer()->RemoveEntityHandle(entity);
  delete entity;
}

void EditCopy(const FcEntity& entity) {
  std::unique_ptr<FcEntity> copy(entity.Clone());
  if (copy == nullptr) return;
  FcPoint2dArray points;
  copy->GetGripPoints(points);
  CIntArray indices;
  for (int i = 0; i < points.count; ++i) indices.Add(i);
  copy->MoveGripPoints(indices, {1.5, -2.0});
  FcPoint2dArray stretch;
  copy->GetStretchPoints(stretch);
  CIntArray stretched;
  for (int i = 0; i < stretch.count; i += 2) stretched.Add(i);
  copy->MoveStretchPoints(stretched, {-3.0, 0.25});
}

void Inquire(FcEntity& entity) {
  entity.GetLength();
  entity.GetArea();
  FcMatrix2d identity;
  GeomSegmentList segments;
  entity.GetBoundarySegments(identity, segments);
  FcEntitySets exploded(16);
  entity.Explode(exploded);
  while (exploded.GetCount() > 0) Discard(exploded.RemoveAt(exploded.GetCount() - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FcGraph graph;
  if (!OpenInput(graph, data, size)) return 0;
  FcBlock* model = graph.GetBlockList().FindByHandle(graph.GetBlockList().GetModelSpaceHandle());
  if (model == nullptr) return 0;
  FcEntitySets& entities = model->GetEntities();
  const int count = std::min(entities.GetCount(), kMostEntities);
  for (int i = 0; i < count; ++i) {
    FcEntity* entity = entities.GetAt(i);
    if (entity == nullptr) continue;
    EditCopy(*entity);
    Inquire(*entity);
  }
  FcMatrix2d edit;
  TranslationMatrix(10.0, -4.0, edit);
  FcMatrix2d step;
  RotationMatrix(1.0, 2.0, 0.7, step);
  MultiplyMatrix(edit, step);
  MirrorMatrix(0.0, 0.0, 1.0, 3.0, step);
  MultiplyMatrix(edit, step);
  ScaleAboutPointMatrix(5.0, 5.0, 2.5, step);
  MultiplyMatrix(edit, step);
  for (int i = 0; i < count; ++i) {
    if (FcEntity* entity = entities.GetAt(i)) entity->Transform(edit);
  }
  FcGraph dwg;
  SaveAndReopen(graph, FcFileKind::kDwg, ".dwg", dwg);
  FcGraph dxf;
  SaveAndReopen(graph, FcFileKind::kAsciiDxf, ".dxf", dxf);
  return 0;
}
