#include "display/straight_export.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "display/display_surface.h"
#include "platform/frame_link.h"

namespace {

// The groups of one block reference in the shared worker: they end at
// groupEnd and start where the reference before ended.
struct ReferenceGroups {
  int entity = 0;
  int groupEnd = 0;
};

// The block references of the whole set, drawn before the slices start.
struct SharedReferences {
  std::unique_ptr<FcDisplaySurface> surface;
  // In set order.
  std::vector<ReferenceGroups> marks;
};

struct StraightSlice {
  std::unique_ptr<FcDisplaySurface> worker;
  int first = 0;
  int last = 0;
  // What the slice's entities printed, held until every thread is done.
  std::vector<std::string> messages;
  std::exception_ptr error;
};

void DrawReferences(SharedReferences& shared, const FcEntitySets& entities, FcEntityTest drawn) {
  FcDisplaySurface& surface = *shared.surface;
  for (int i = 0; i < entities.GetCount(); ++i) {
    FcEntity* entity = entities.GetAt(i);
    if (entity == nullptr || entity->DrawsOnlyItself() || !drawn(*entity)) continue;
    const int before = surface.GetGroupCount();
    DrawIntoPass(surface, *entity);
    const int after = surface.GetGroupCount();
    if (after > before) shared.marks.push_back({i, after});
  }
}

void DrawSlice(StraightSlice& slice, const FcEntitySets& entities, FcEntityTest drawn, SharedReferences& shared) {
  HeldMessages held;
  FcDisplaySurface& worker = *slice.worker;
  try {
    auto mark = std::lower_bound(shared.marks.begin(), shared.marks.end(), slice.first,
                                 [](const ReferenceGroups& groups, int entity) { return groups.entity < entity; });
    for (int i = slice.first; i < slice.last; ++i) {
      if (mark != shared.marks.end() && mark->entity == i) {
        const int groupStart = mark == shared.marks.begin() ? 0 : (mark - 1)->groupEnd;
        worker.DrawAndReleaseGroupsOf(*shared.surface, groupStart, mark->groupEnd);
        ++mark;
        continue;
      }
      FcEntity* entity = entities.GetAt(i);
      if (entity == nullptr || !entity->DrawsOnlyItself() || !drawn(*entity)) continue;
      DrawIntoPass(worker, *entity);
      worker.DrawAndReleaseGroups();
    }
  } catch (...) {
    slice.error = std::current_exception();
  }
  worker.GetDevice()->EndPaint();
  slice.messages = held.Take();
}

int ThreadCount(int requested, int slices) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(requested > 0 ? requested : cores, 1, slices);
}

}  // namespace

bool ExportEntitiesStraight(FcDisplaySurface& surface, const std::string& fileName, const FcEntitySets& entities,
                            int sliceEntities, FcEntityTest drawn, const std::function<void(int done)>& progress) {
  FcDisplayDevice* device = surface.GetDevice();
  if (device == nullptr || !device->DrawsInSlices() || sliceEntities < 1) return false;
  SharedReferences shared{surface.MakeRegenWorker(), {}};
  DrawReferences(shared, entities, drawn);
  // Texts look their styles up by name and handle: the indexes are built
  // here so that the threads only read them.
  if (const FcGraph* graph = surface.GetOwner()) graph->GetTextStyleList().BuildIndexes();

  device->BeginPaint({nullptr, fileName}, 0);
  const int count = entities.GetCount();
  std::vector<StraightSlice> slices(static_cast<std::size_t>((count + sliceEntities - 1) / sliceEntities));
  for (std::size_t s = 0; s < slices.size(); ++s) {
    StraightSlice& slice = slices[s];
    slice.first = static_cast<int>(s) * sliceEntities;
    slice.last = std::min(count, slice.first + sliceEntities);
    slice.worker = surface.MakeRegenWorker();
    slice.worker->SetDevice(device->MakeSliceDevice());
  }
  std::atomic<std::size_t> next{0};
  std::atomic<int> done{0};
  const auto drawInTurn = [&](bool reports) {
    for (std::size_t s = next.fetch_add(1); s < slices.size(); s = next.fetch_add(1)) {
      DrawSlice(slices[s], entities, drawn, shared);
      const int total = done.fetch_add(slices[s].last - slices[s].first) + slices[s].last - slices[s].first;
      if (reports && progress) progress(total);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < ThreadCount(surface.exportThreads, static_cast<int>(slices.size())); ++t) {
    try {
      threads.emplace_back(drawInTurn, false);
    } catch (const std::system_error&) {
      // No thread to be had: this one takes its slices.
    }
  }
  drawInTurn(true);
  for (std::thread& thread : threads) thread.join();
  for (const StraightSlice& slice : slices) {
    for (const std::string& message : slice.messages) PrintMessage(message);
  }
  for (const StraightSlice& slice : slices) {
    if (slice.error) std::rethrow_exception(slice.error);
  }
  for (StraightSlice& slice : slices) {
    device->TakeSlice(*slice.worker->GetDevice());
    slice.worker.reset();
  }
  device->EndPaint();
  return true;
}
