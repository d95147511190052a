#pragma once

#include <cmath>
#include <span>
#include <vector>

// Simple loops cut out of a self-crossing outline: the points (or
// vertices) of all loops one after the other, and the size of each loop.
template <class T>
struct LoopList {
  std::vector<T> points;
  std::vector<int> sizes;
};

template <class T>
void AppendLoop(const std::vector<T>& loop, LoopList<T>& loops) {
  loops.points.insert(loops.points.end(), loop.begin(), loop.end());
  loops.sizes.push_back(static_cast<int>(loop.size()));
}

// Sum of area(loop) over the loops.
template <class T, class Area>
double SumOfLoopAreas(const LoopList<T>& loops, Area area) {
  double sum = 0.0;
  std::size_t offset = 0;
  for (int size : loops.sizes) {
    sum += area(std::span<const T>(loops.points).subspan(offset, size));
    offset += size;
  }
  return sum;
}

// Absolute shoelace area of a closed ring of anything with x and y.
template <class T>
double ShoelaceArea(std::span<const T> ring) {
  std::size_t n = ring.size();
  if (n < 3) return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const T& prev = ring[(i + n - 1) % n];
    const T& next = ring[(i + 1) % n];
    sum += ring[i].x * (next.y - prev.y);
  }
  return std::fabs(sum) * 0.5;
}
