#include "display/redraw_slices.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "display/display_outlines.h"
#include "display/display_surface.h"

FcRedrawSlices::FcRedrawSlices(FcDisplaySurface& surface, const Groups& groups, int sliceCount) {
  FcDisplayDevice* device = surface.GetDevice();
  if (sliceCount < 2 || device == nullptr || !device->DrawsInSlices() || surface.GetView() == nullptr) return;
  const bool convert = !surface.viewUnchanged;
  slices_.resize(static_cast<std::size_t>(sliceCount));
  for (std::size_t s = 0; s < slices_.size(); ++s) {
    Slice& slice = slices_[s];
    std::unique_ptr<FcDisplayDevice> sliceDevice = device->MakeSliceDevice();
    if (sliceDevice == nullptr) {
      slices_.clear();
      return;
    }
    slice.worker = surface.MakeRegenWorker();
    slice.worker->SetDevice(std::move(sliceDevice));
    // The slice converts each group before it draws it, as the conversion
    // on threads does, so that the caches it leaves serve the next redraw.
    slice.worker->viewUnchanged = true;
    slice.first = groups.size() * s / slices_.size();
    slice.last = groups.size() * (s + 1) / slices_.size();
  }
  // Each group belongs to one slice and draws only into its own primitives
  // and the slice's device, so the threads share nothing they write.
  std::atomic<std::size_t> next{0};
  const auto paintInTurn = [this, &groups, &next, convert] {
    const FcOutlineBoxScope outlineBoxes;
    for (std::size_t s = next.fetch_add(1); s < slices_.size(); s = next.fetch_add(1)) {
      Slice& slice = slices_[s];
      FcDisplaySurface& worker = *slice.worker;
      try {
        for (std::size_t i = slice.first; i < slice.last; ++i) {
          FcDsGroupEnts* group = groups[i].get();
          if (group == nullptr) continue;
          if (convert) group->PrepareDeviceCaches(worker);
          if (group->highlighted) {
            if (slice.highlighted++ == 0) slice.firstHighlighted = i;
            continue;
          }
          group->Draw(worker);
          ++slice.painted;
        }
      } catch (...) {
        slice.failed = true;
      }
      worker.GetDevice()->EndPaint();
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < slices_.size(); ++t) {
    try {
      threads.emplace_back(paintInTurn);
    } catch (const std::system_error&) {
      // No thread to be had: the others take its slice.
    }
  }
  paintInTurn();
  for (std::thread& thread : threads) thread.join();
  painted_ = true;
  for (const Slice& slice : slices_) {
    painted_ = painted_ && !slice.failed;
    if (slice.highlighted > 0 && highlighted_ == 0) firstHighlighted_ = slice.firstHighlighted;
    highlighted_ += slice.highlighted;
  }
}

FcRedrawSlices::~FcRedrawSlices() = default;

int FcRedrawSlices::LayOn(FcDisplayDevice& device) {
  int painted = 0;
  for (Slice& slice : slices_) {
    device.TakeSlice(*slice.worker->GetDevice());
    slice.worker.reset();
    painted += slice.painted;
  }
  return painted;
}
