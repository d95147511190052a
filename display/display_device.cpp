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

void FcDisplayDevice::PolyPolygonOnPoints(const FcDevicePoint* ringPoints, const std::int32_t* ringCounts,
                                          int ringCount) {
  if (ringPoints == nullptr || ringCounts == nullptr || ringCount <= 0) return;
  thread_local std::vector<FcDevicePoint> points;
  points.clear();
  for (int r = 0; r < ringCount; ++r) {
    if (ringCounts[r] < 0) return;
    points.insert(points.end(), static_cast<std::size_t>(ringCounts[r]), ringPoints[r]);
  }
  PolyPolygon(points.data(), ringCounts, ringCount);
}
