#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "display/display_surface.h"
#include "display/export_slices.h"
#include "display/large_heap_steps.h"
#include "display/progress_steps.h"
#include "display/thread_counts.h"
#include "display/view_transform.h"
#include "platform/mailbox.h"

namespace {

// Exports of up to this many groups finish too fast to need progress.
constexpr int kExportProgressMinimum = 1000;
// The parts an export in parts regenerates ahead of the one being drawn
// into the device: two let a part slow to regenerate, or a calling thread
// the machine keeps waiting, go by without the device waiting for it.
constexpr int kPartsAhead = 2;

// A part regenerated for the device, the last of the pass or not.
struct DrawnPart {
  FcDisplaySurface* list = nullptr;
  bool last = false;
};

// A contiguous run of the list's slots drawn through a surface of its own,
// which shares the view and holds the slice's device.
struct ExportSlice {
  std::unique_ptr<FcDisplaySurface> surface;
  std::size_t first = 0;
  std::size_t last = 0;
  // Why a group failed to draw.
  std::exception_ptr error;
  int groupsDrawn = 0;
};

}  // namespace

void FcDisplaySurface::Export(const std::string& fileName, int slices, bool consume) {
  if (device_ == nullptr) return;
  const int count = LiveGroupCount();
  FcProgressSteps progress(OnWindowThread() && count > kExportProgressMinimum, "Exporting", count);
  PaintExport(fileName, [&] { ExportGroups(slices, progress, consume); });
  if (consume) RemoveAllGroups();
}

void FcDisplaySurface::ExportInParts(const std::string& fileName,
                                     const std::function<bool(FcDisplaySurface& into)>& drawPart) {
  if (device_ == nullptr) return;
  PaintExport(fileName, [&] { ExportParts(drawPart); });
  RemoveAllGroups();
}

void FcDisplaySurface::PaintExport(const std::string& fileName, const std::function<void()>& draw) {
  device_->BeginPaint({nullptr, fileName}, 0);
  try {
    draw();
  } catch (...) {
    RemoveAllGroups();
    device_->AbandonPaint();
    throw;
  }
  device_->EndPaint();
}

void FcDisplaySurface::ExportParts(const std::function<bool(FcDisplaySurface& into)>& drawPart) {
  // The parts' progress is the regeneration's.
  FcProgressSteps progress(false, "Exporting", 0);
  // The parts' groups are released as they are drawn: kept by the heaps,
  // not handed back to the system, their memory serves the parts that
  // follow without being faulted in afresh.
  const LargeHeapSteps heapSteps;
  RemoveAllGroups();
  // The calling thread regenerates the parts into lists of their own while
  // one thread draws them, in order, into the device: that thread, the
  // slower, finds the next part ready as long as the calling thread is
  // ahead, and no thread starts or ends for a part. A list goes back to
  // the calling thread, emptied, the moment the device thread takes its
  // groups.
  std::vector<std::unique_ptr<FcDisplaySurface>> lists;
  Mailbox<FcDisplaySurface*> emptied;
  Mailbox<DrawnPart> drawn;
  for (int i = 0; i < kPartsAhead; ++i) {
    lists.push_back(MakeRegenWorker());
    lists.back()->regenThreads = regenThreads;
    emptied.Post(lists.back().get());
  }
  std::exception_ptr exportError;
  std::atomic<bool> exportEnded{false};
  const auto exportParts = [&](bool waits) {
    try {
      while (std::optional<DrawnPart> part = waits ? drawn.Get() : drawn.TryGet()) {
        TakeGroupsOf(*part->list);
        emptied.Post(part->list);
        ExportGroups(0, progress, true);
        if (part->last) break;
      }
    } catch (...) {
      exportError = std::current_exception();
    }
    if (!exportError) return;
    // The calling thread stops at its next part, and waits for no list.
    exportEnded = true;
    emptied.Quit();
  };
  std::optional<std::thread> exporter;
  try {
    exporter.emplace(exportParts, true);
  } catch (const std::system_error&) {
    // No thread to be had: each part is drawn as soon as it is built.
  }
  const auto endExport = [&] {
    drawn.Quit();
    if (exporter) exporter->join();
  };
  try {
    while (!exportEnded) {
      std::optional<FcDisplaySurface*> list = emptied.Get();
      if (!list) break;
      (*list)->RemoveAllGroups();
      const bool more = drawPart(**list);
      drawn.Post({*list, !more});
      if (!exporter) exportParts(false);
      if (!more) break;
    }
  } catch (...) {
    endExport();
    throw;
  }
  endExport();
  if (exportError) std::rethrow_exception(exportError);
}

void FcDisplaySurface::DrawAndReleaseGroups() {
  for (const std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (group) group->Draw(*this);
  }
  ReleaseGroups();
}

int FcDisplaySurface::ReleaseGroups() {
  const int released = LiveGroupCount();
  groups_.clear();
  holes_ = 0;
  passStart_ = 0;
  currentGroup_ = -1;
  handleIndex_.Empty();
  sortKeys_.clear();
  return released;
}

void FcDisplaySurface::DrawAndReleaseGroupsOf(FcDisplaySurface& source, int first, int last) {
  for (int i = first; i < last; ++i) {
    std::unique_ptr<FcDsGroupEnts>& group = source.groups_[static_cast<std::size_t>(i)];
    if (!group) continue;
    group->Draw(*this);
    group.reset();
  }
}

void FcDisplaySurface::TakeGroupsOf(FcDisplaySurface& other) {
  std::swap(groups_, other.groups_);
  std::swap(holes_, other.holes_);
  std::swap(passStart_, other.passStart_);
  std::swap(handleIndex_, other.handleIndex_);
  std::swap(sortKeys_, other.sortKeys_);
  currentGroup_ = -1;
  other.currentGroup_ = -1;
}

void FcDisplaySurface::ExportGroups(int slices, FcProgressSteps& progress, bool consume) {
  if (slices <= 0) slices = ExportSliceCount(LiveGroupCount());
  if (slices >= 2 && ExportInSlices(slices, progress, consume)) return;
  ExportInOnePiece(progress, consume);
}

void FcDisplaySurface::ExportInOnePiece(FcProgressSteps& progress, bool consume) {
  int done = 0;
  for (std::unique_ptr<FcDsGroupEnts>& group : groups_) {
    if (!group) continue;
    group->Draw(*this);
    if (consume) group.reset();
    progress.Advance(++done);
  }
}

bool FcDisplaySurface::ExportInSlices(int sliceCount, FcProgressSteps& progress, bool consume) {
  std::vector<ExportSlice> slices(static_cast<std::size_t>(sliceCount));
  const std::size_t total = groups_.size();
  for (std::size_t i = 0; i < slices.size(); ++i) {
    std::unique_ptr<FcDisplayDevice> device = device_->MakeSliceDevice();
    if (device == nullptr) return false;
    ExportSlice& slice = slices[i];
    slice.surface = std::make_unique<FcDisplaySurface>(owner_);
    FcDisplaySurface& surface = *slice.surface;
    surface.SetDevice(std::move(device));
    surface.PushView();
    *surface.view_ = *view_;
    surface.view_->previous = nullptr;
    surface.viewUnchanged = viewUnchanged;
    surface.interactiveMode = interactiveMode;
    surface.offscreen = offscreen;
    surface.penWidths_ = penWidths_;
    slice.first = ExportSliceStart(total, i, slices.size());
    slice.last = ExportSliceStart(total, i + 1, slices.size());
  }
  // Every group belongs to one slice and draws only into its own
  // primitives and the slice's device, so the slices share nothing they
  // write; each thread takes the next slice not yet taken until none is
  // left, so that a thread the machine keeps waiting leaves its share to
  // the others. Once a slice has failed the export fails whatever the
  // others draw, so they stop at their next group; nothing leaves a thread,
  // which is joined on every path.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto drawInTurn = [this, consume, &slices, &next, &failed] {
    for (std::size_t s = next.fetch_add(1); s < slices.size(); s = next.fetch_add(1)) {
      ExportSlice& slice = slices[s];
      try {
        for (std::size_t i = slice.first; i < slice.last && !failed.load(std::memory_order_relaxed); ++i) {
          if (!groups_[i]) continue;
          groups_[i]->Draw(*slice.surface);
          if (consume) groups_[i].reset();
          ++slice.groupsDrawn;
        }
        slice.surface->GetDevice()->EndPaint();
      } catch (...) {
        slice.error = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < SliceThreadCount(exportThreads, sliceCount); ++t) {
    try {
      threads.emplace_back(drawInTurn);
    } catch (const std::system_error&) {
      // No thread to be had: this one takes its slices.
    }
  }
  drawInTurn();
  for (std::thread& thread : threads) thread.join();
  for (const ExportSlice& slice : slices) {
    if (slice.error) std::rethrow_exception(slice.error);
  }
  int done = 0;
  for (ExportSlice& slice : slices) {
    device_->TakeSlice(*slice.surface->GetDevice());
    slice.surface.reset();
    done += slice.groupsDrawn;
    progress.Advance(done);
  }
  return true;
}
