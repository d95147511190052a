#include "display/straight_export.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/text_style.h"
#include "display/display_surface.h"
#include "display/large_heap_steps.h"
#include "display/self_contained_drawing.h"
#include "display/thread_counts.h"
#include "display/threaded_drawing.h"
#include "platform/frame_link.h"

namespace {

// The block references of this many slices are drawn together: they wait,
// drawn, for their slices, and at most two parts' wait at once.
constexpr int kSlicesPerPart = 8;

// The block references of a part of the set, drawn on the calling thread.
struct ReferencePart {
  std::unique_ptr<FcDisplaySurface> surface;
  // In set order.
  std::vector<GroupMark> marks;
  std::exception_ptr error;
  // Guarded by the export's mutex.
  bool drawn = false;
  int slicesLeft = 0;
};

struct StraightSlice {
  std::unique_ptr<FcDisplaySurface> worker;
  int first = 0;
  int last = 0;
  // What the slice's entities printed, held until every thread is done.
  std::vector<std::string> messages;
  std::exception_ptr error;
};

bool ReferencesAreSelfContained(const FcEntitySets& entities) {
  SelfContainedDrawing drawing;
  for (const FcEntity* entity : entities) {
    if (entity != nullptr && !drawing.Entity(*entity)) return false;
  }
  return true;
}

class StraightExport {
 public:
  StraightExport(FcDisplaySurface& surface, const FcEntitySets& entities, const std::vector<int>& sliceStarts,
                 FcStraightReferences references, FcEntityTest drawn, const std::function<void(int done)>& progress)
      : surface_(surface), entities_(entities), drawn_(drawn), progress_(progress),
        referencesInSlices_(references == FcStraightReferences::kInSlices) {
    slices_.resize(sliceStarts.size());
    parts_.resize((slices_.size() + kSlicesPerPart - 1) / kSlicesPerPart);
    for (std::size_t s = 0; s < slices_.size(); ++s) {
      StraightSlice& slice = slices_[s];
      slice.first = sliceStarts[s];
      slice.last = s + 1 < sliceStarts.size() ? sliceStarts[s + 1] : entities.GetCount();
      ++parts_[s / kSlicesPerPart].slicesLeft;
    }
    if (!referencesInSlices_) {
      // A part's references may draw while other threads draw the slices
      // before them only when their drawing changes nothing those read.
      lookahead_ = ReferencesAreSelfContained(entities) ? 1 : 0;
      return;
    }
    // The others draw in their slices one at a time.
    threaded_ = EntitiesForThreads(surface.GetOwner(), entities, 0, entities.GetCount(), drawn, [](FcEntity&, int) {});
    for (ReferencePart& part : parts_) part.drawn = true;
    nextPart_ = parts_.size();
  }

  // Draws every slice, the calling thread drawing the references too; the
  // first error once every thread is done.
  void Run() {
    FcDisplayDevice& device = *surface_.GetDevice();
    // The threads only read the tables' indexes.
    if (const FcGraph* graph = surface_.GetOwner(); graph != nullptr && referencesInSlices_) {
      graph->BuildLookupIndexes();
    }
    for (StraightSlice& slice : slices_) {
      slice.worker = surface_.MakeRegenWorker();
      slice.worker->SetDevice(device.MakeSliceDevice());
    }
    std::vector<std::thread> threads;
    for (int t = 1; t < SliceThreadCount(surface_.exportThreads, static_cast<int>(slices_.size())); ++t) {
      try {
        threads.emplace_back([this] { Work(false); });
      } catch (const std::system_error&) {
        // No thread to be had: the others take its slices.
      }
    }
    Work(true);
    for (std::thread& thread : threads) thread.join();
    // The slices' threads are done with what they freed; the document is
    // put together and written on this one.
    ReturnFreedHeap();
    for (const StraightSlice& slice : slices_) {
      for (const std::string& message : slice.messages) PrintMessage(message);
    }
    for (const ReferencePart& part : parts_) {
      if (part.error) std::rethrow_exception(part.error);
    }
    for (const StraightSlice& slice : slices_) {
      if (slice.error) std::rethrow_exception(slice.error);
    }
    for (StraightSlice& slice : slices_) {
      device.TakeSlice(*slice.worker->GetDevice());
      slice.worker.reset();
    }
  }

 private:
  // Takes the next thing to do until every slice is taken: the calling
  // thread draws each part's references as soon as the parts before allow,
  // and every thread the next slice whose references are drawn.
  void Work(bool drawsReferences) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      if (drawsReferences && nextPart_ < parts_.size() && nextPart_ <= firstUnfinishedPart_ + lookahead_) {
        const std::size_t p = nextPart_++;
        lock.unlock();
        DrawReferences(p);
        lock.lock();
        parts_[p].drawn = true;
        changed_.notify_all();
        continue;
      }
      if (nextSlice_ < slices_.size() && parts_[nextSlice_ / kSlicesPerPart].drawn) {
        const std::size_t s = nextSlice_++;
        lock.unlock();
        DrawSlice(s);
        lock.lock();
        Finished(s);
        changed_.notify_all();
        if (drawsReferences && progress_) {
          const int done = done_;
          lock.unlock();
          progress_(done);
          lock.lock();
        }
        continue;
      }
      if (nextSlice_ == slices_.size()) return;
      changed_.wait(lock);
    }
  }

  // Nothing leaves it: the other threads wait for the part, and a failure
  // is raised once they are done.
  void DrawReferences(std::size_t p) {
    ReferencePart& part = parts_[p];
    const int first = static_cast<int>(p) * kSlicesPerPart;
    const int last = static_cast<int>(std::min(slices_.size(), (p + 1) * kSlicesPerPart));
    try {
      part.surface = surface_.MakeRegenWorker();
      FcDisplaySurface& references = *part.surface;
      for (int i = slices_[first].first; i < slices_[last - 1].last; ++i) {
        FcEntity* entity = entities_.GetAt(i);
        if (entity == nullptr || entity->DrawsOnlyItself() || !drawn_(*entity)) continue;
        DrawIntoPassMarked(references, *entity, i, part.marks);
      }
      // Entities look their layers, styles and blocks up by name and
      // handle: the tables' indexes are built before the part's slices
      // draw, so that the threads only read them.
      if (const FcGraph* graph = surface_.GetOwner()) graph->BuildLookupIndexes();
    } catch (...) {
      part.error = std::current_exception();
      part.marks.clear();
    }
  }

  void DrawSlice(std::size_t s) {
    StraightSlice& slice = slices_[s];
    ReferencePart& part = parts_[s / kSlicesPerPart];
    HeldMessages held;
    FcDisplaySurface& worker = *slice.worker;
    try {
      auto mark = std::lower_bound(part.marks.begin(), part.marks.end(), slice.first,
                                   [](const GroupMark& groups, int entity) { return groups.entity < entity; });
      for (int i = slice.first; i < slice.last; ++i) {
        if (mark != part.marks.end() && mark->entity == i) {
          const int groupStart = mark == part.marks.begin() ? 0 : (mark - 1)->groupEnd;
          worker.DrawAndReleaseGroupsOf(*part.surface, groupStart, mark->groupEnd);
          ++mark;
          continue;
        }
        FcEntity* entity = entities_.GetAt(i);
        if (entity == nullptr || !drawn_(*entity)) continue;
        if (referencesInSlices_ ? threaded_[static_cast<std::size_t>(i)] : entity->DrawsOnlyItself()) {
          DrawIntoPass(worker, *entity);
        } else if (referencesInSlices_) {
          const std::lock_guard<std::mutex> lock(referencesMutex_);
          DrawIntoPass(worker, *entity);
        } else {
          continue;
        }
        worker.DrawAndReleaseGroups();
      }
    } catch (...) {
      slice.error = std::current_exception();
    }
    worker.GetDevice()->EndPaint();
    slice.messages = held.Take();
  }

  // Under the mutex: a part whose slices are all drawn frees its surface.
  void Finished(std::size_t s) {
    done_ += slices_[s].last - slices_[s].first;
    ReferencePart& part = parts_[s / kSlicesPerPart];
    if (--part.slicesLeft == 0) part.surface.reset();
    while (firstUnfinishedPart_ < parts_.size() && parts_[firstUnfinishedPart_].slicesLeft == 0) {
      ++firstUnfinishedPart_;
    }
  }

  FcDisplaySurface& surface_;
  const FcEntitySets& entities_;
  FcEntityTest drawn_;
  const std::function<void(int done)>& progress_;
  std::vector<StraightSlice> slices_;
  std::vector<ReferencePart> parts_;
  std::size_t lookahead_ = 0;
  // In slices, by entity: it may draw beside any other (ThreadedDrawing).
  std::vector<bool> threaded_;
  // References draw in their slices.
  bool referencesInSlices_;
  std::mutex referencesMutex_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t nextPart_ = 0;
  std::size_t nextSlice_ = 0;
  std::size_t firstUnfinishedPart_ = 0;
  int done_ = 0;
};

}  // namespace

std::vector<int> EvenSliceStarts(int count, int sliceEntities) {
  std::vector<int> starts;
  for (int first = 0; first < count; first += sliceEntities) starts.push_back(first);
  return starts;
}

bool ExportEntitiesStraight(FcDisplaySurface& surface, const std::string& fileName, const FcEntitySets& entities,
                            const std::vector<int>& sliceStarts, FcStraightReferences references, FcEntityTest drawn,
                            const std::function<void(int done)>& progress) {
  FcDisplayDevice* device = surface.GetDevice();
  if (device == nullptr || !device->DrawsInSlices() || sliceStarts.empty()) return false;
  StraightExport straight(surface, entities, sliceStarts, references, drawn, progress);
  surface.PaintExport(fileName, [&straight] { straight.Run(); });
  return true;
}
