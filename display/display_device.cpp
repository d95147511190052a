/*
 * Copies drawing state between devices and supplies the fallback that expands one-point rings into
 * ordinary ones for PolyPolygon.
 */
#include "display/display_device.h"

#include <vector>

void FcDisplayDevice::CopyState(const FcDisplayDevice& other) {
  width = other.width;
  height = other.height;
  SetLineWidth(other.lineWidth);
  SetColor(other.color);
  colorMode = other.colorMode;
}

void FcDisplayDevice::SetPen(int) {}

void FcDisplayDevice::PolyPolygonOnPoints(const FcDevicePoint* points, const std::int32_t* ringCounts,
                                          const std::uint8_t* onPoint, int ringCount) {
  if (points == nullptr || ringCounts == nullptr || onPoint == nullptr || ringCount <= 0) return;
  thread_local std::vector<FcDevicePoint> repeated;
  repeated.clear();
  for (int r = 0; r < ringCount; ++r) {
    if (ringCounts[r] < 0) return;
    const auto count = static_cast<std::size_t>(ringCounts[r]);
    if (onPoint[r] != 0) {
      // Takes one input point whatever the count: counts 4 and 3 with the first ring flagged read
      // 1 + 3 points and pass on 7.
      repeated.insert(repeated.end(), count, *points++);
      continue;
    }
    repeated.insert(repeated.end(), points, points + count);
    points += count;
  }
  PolyPolygon(repeated.data(), ringCounts, ringCount);
}
