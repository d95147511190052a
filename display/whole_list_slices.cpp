#include "display/whole_list_slices.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "display/display_surface.h"
#include "display/export_slices.h"
#include "display/thread_counts.h"
#include "display/threaded_drawing.h"
#include "platform/frame_link.h"

namespace {

// The threads take the set in runs of this many entities, in turn.
constexpr int kEntitiesPerRun = 2048;

bool OpensGroup(FcDisplaySurface& worker, FcEntity& entity) {
  DrawIntoPass(worker, entity);
  return worker.ReleaseGroups() > 0;
}

// Which entities of the set open a group: those that may change the
// drawing first, in set order, on the calling thread, then the others on
// several. False when one of them fails.
bool FindGroupOpeners(const FcDisplaySurface& surface, const FcEntitySets& entities, FcEntityTest drawn,
                      std::vector<std::uint8_t>& opens) {
  const int count = entities.GetCount();
  const HeldMessages held;
  std::vector<bool> onThreads;
  try {
    const std::unique_ptr<FcDisplaySurface> shared = surface.MakeRegenWorker();
    onThreads = EntitiesForThreads(surface.GetOwner(), entities, 0, count, drawn,
                                   [&shared, &opens](FcEntity& entity, int index) {
                                     opens[static_cast<std::size_t>(index)] = OpensGroup(*shared, entity);
                                   });
  } catch (...) {
    return false;
  }
  // Entities look their layers, styles and blocks up by name and handle:
  // the threads only read the tables' indexes.
  if (const FcGraph* graph = surface.GetOwner()) graph->BuildLookupIndexes();
  const int runs = (count + kEntitiesPerRun - 1) / kEntitiesPerRun;
  std::vector<std::unique_ptr<FcDisplaySurface>> workers(
      static_cast<std::size_t>(SliceThreadCount(surface.exportThreads, runs)));
  for (std::unique_ptr<FcDisplaySurface>& worker : workers) worker = surface.MakeRegenWorker();
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  const auto drawRuns = [&](FcDisplaySurface& worker) {
    const HeldMessages workerHeld;
    try {
      for (int first = next.fetch_add(kEntitiesPerRun); first < count; first = next.fetch_add(kEntitiesPerRun)) {
        for (int i = first; i < std::min(count, first + kEntitiesPerRun); ++i) {
          FcEntity* entity = entities.GetAt(i);
          if (onThreads[static_cast<std::size_t>(i)] && drawn(*entity)) opens[i] = OpensGroup(worker, *entity);
        }
      }
    } catch (...) {
      failed = true;
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t w = 1; w < workers.size(); ++w) {
    try {
      threads.emplace_back(drawRuns, std::ref(*workers[w]));
    } catch (const std::system_error&) {
      // No thread to be had: the others take its runs.
    }
  }
  drawRuns(*workers[0]);
  for (std::thread& thread : threads) thread.join();
  return !failed;
}

}  // namespace

std::vector<int> WholeListSliceStarts(const FcDisplaySurface& surface, const FcEntitySets& entities,
                                      FcEntityTest drawn) {
  std::vector<std::uint8_t> opens(static_cast<std::size_t>(entities.GetCount()), 0);
  if (!FindGroupOpeners(surface, entities, drawn, opens)) return {};
  const auto groups = static_cast<std::size_t>(std::count(opens.begin(), opens.end(), std::uint8_t{1}));
  const auto sliceCount = static_cast<std::size_t>(ExportSliceCount(static_cast<int>(groups)));
  if (sliceCount < 2) return {};
  std::vector<int> starts{0};
  std::size_t group = 0;
  for (std::size_t i = 0; i < opens.size() && starts.size() < sliceCount; ++i) {
    if (opens[i] == 0) continue;
    if (group == ExportSliceStart(groups, starts.size(), sliceCount)) starts.push_back(static_cast<int>(i));
    ++group;
  }
  return starts;
}
