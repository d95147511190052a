#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "display/display_group.h"

class FcDisplayDevice;
class FcDisplaySurface;

// The groups of a full redraw painted before the redraw's pass begins. The
// list is cut into contiguous slices, each painted on a thread of its own
// into a device of its own (MakeSliceDevice), so that the pass, which holds
// the device's lock and with it the window's paint handler, only lays the
// slices on in order. Highlighted groups are converted for the view but
// left for the pass to draw over everything else.
class FcRedrawSlices {
 public:
  using Groups = std::vector<std::unique_ptr<FcDsGroupEnts>>;

  // Nothing is painted for fewer than two slices, or when the surface's
  // device cannot draw in slices.
  FcRedrawSlices(FcDisplaySurface& surface, const Groups& groups, int sliceCount);
  FcRedrawSlices(const FcRedrawSlices&) = delete;
  FcRedrawSlices& operator=(const FcRedrawSlices&) = delete;
  ~FcRedrawSlices();

  // Every slice painted without a fault.
  bool Painted() const { return painted_; }
  // Lays the slices on the device of the open pass in list order; the
  // number of groups they painted.
  int LayOn(FcDisplayDevice& device);
  // The highlighted groups the slices left, and the first one's position.
  int HighlightedCount() const { return highlighted_; }
  std::size_t FirstHighlighted() const { return firstHighlighted_; }

 private:
  struct Slice {
    std::unique_ptr<FcDisplaySurface> worker;
    std::size_t first = 0;
    std::size_t last = 0;
    int painted = 0;
    int highlighted = 0;
    std::size_t firstHighlighted = 0;
    bool failed = false;
  };

  std::vector<Slice> slices_;
  bool painted_ = false;
  int highlighted_ = 0;
  std::size_t firstHighlighted_ = 0;
};
