#pragma once

#include <cstdint>
#include <memory>

#include "display/display_primitives.h"

// Thin straight segments that follow one another, each end the next one's
// start, with their part tags counting up from the primitive's (a
// polyline's vertices): drawn, printed and picked segment by segment as a
// line of its own each would be, with the same device calls, at a fraction
// of the bytes and allocations of as many lines. Like a line it keeps no
// device coordinates, only which segments lay in the last view.
class FcDsSegments : public FcDsEntity {
 public:
  // Whether a segment lay in the view is a bit of a word.
  static constexpr int kMaxSegments = 32;

  // count points, 3 to kMaxSegments + 1: segment i runs from point i to
  // point i + 1 and is tagged partTag + i.
  FcDsSegments(FcHandle entityHandle, int partTag, const FcPoint2d* points, int count);

  void Transform(const FcMatrix2d& matrix) override;
  void Draw(FcDisplaySurface& surface) override;
  void PrepareDeviceCache(const FcDisplaySurface& surface) override;
  void DrawRotated(FcDisplaySurface& surface) override;
  void GetExtents(FcPoint2d& min, FcPoint2d& max) override;
  bool CrossesWindow(const FcPoint2d& min, const FcPoint2d& max) override;
  // Each segment is a part.
  int GetPartCount() const override { return static_cast<int>(count_) - 1; }
  bool PartCrossesWindow(int part, const FcPoint2d& min, const FcPoint2d& max) override;

  int GetPointCount() const { return static_cast<int>(count_); }
  const FcPoint2d& GetPoint(int index) const { return points_[static_cast<std::size_t>(index)]; }

 private:
  // The segment's box meets the view's window and its visible piece in
  // device units; false when none is.
  bool SegmentInView(const FcDisplaySurface& surface, std::uint32_t segment, FcDevicePoint& a,
                     FcDevicePoint& b) const;
  bool ClipSegment(const FcDisplaySurface& surface, std::uint32_t segment, FcDevicePoint& a, FcDevicePoint& b) const;
  // Whether the segment crosses the box, as a line's CrossesWindow answers.
  bool SegmentCrosses(std::uint32_t segment, const FcPoint2d& min, const FcPoint2d& max) const;

  std::unique_ptr<FcPoint2d[]> points_;
  std::uint32_t count_;
  // Bit i: segment i lay in the last view.
  std::uint32_t inView_ = 0;
};
