#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/point2d.h"
#include "export/export_device.h"

// The point filter every vector export runs each run and ring through, on
// what the exports mostly see: fine arcs and glyph curves whose points lie
// far closer than the decimals can show, and polylines that turn at every
// point. Device units, with the tolerance of two decimals at 1000 device
// units to the output unit.

namespace {

constexpr double kTolerance = 5.0;

std::vector<FcDevicePoint> FineArc(int count) {
  std::vector<FcDevicePoint> points;
  for (int i = 0; i < count; ++i) {
    const double angle = 3.0 * i / count;
    points.push_back({static_cast<int>(std::lround(4000.0 * std::cos(angle))),
                      static_cast<int>(std::lround(4000.0 * std::sin(angle)))});
  }
  return points;
}

std::vector<FcDevicePoint> Zigzag(int count) {
  std::vector<FcDevicePoint> points;
  for (int i = 0; i < count; ++i) points.push_back({i * 200, (i % 2) * 300});
  return points;
}

// Glyphs of a small text on a small sheet: rings of a few dozen points, each
// within the tolerance of its first.
std::vector<FcDevicePoint> UnseenGlyphs(int count) {
  std::vector<FcDevicePoint> points;
  for (int i = 0; i < count; ++i) {
    const double angle = kTwoPi * (i % 48) / 48;
    points.push_back({(i / 48) * 40 + static_cast<int>(std::lround(2.0 * std::cos(angle))),
                      static_cast<int>(std::lround(2.0 * std::sin(angle)))});
  }
  return points;
}

void Filter(benchmark::State& state, const std::vector<FcDevicePoint>& points) {
  std::vector<FcPoint2d> kept;
  for (auto _ : state) {
    VisiblePoints(points.data(), static_cast<int>(points.size()), kTolerance, kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void VisiblePointsOfFineArcs(benchmark::State& state) { Filter(state, FineArc(4096)); }
void VisiblePointsOfZigzags(benchmark::State& state) { Filter(state, Zigzag(4096)); }
void VisiblePointsOfUnseenGlyphs(benchmark::State& state) { Filter(state, UnseenGlyphs(4096)); }

BENCHMARK(VisiblePointsOfFineArcs);
BENCHMARK(VisiblePointsOfZigzags);
BENCHMARK(VisiblePointsOfUnseenGlyphs);

}  // namespace
