#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The points of a run of groups whose coordinates do not come in x, y, z
// order (10, 11, 20, 21, or y before x), as some writers give them. The
// n-th x of a point code goes with the n-th y and z of that code, and the
// point stands where its first coordinate stands: read at that place, the
// run gives the same points however often a reader goes back over it.
class FcLoosePoints {
 public:
  struct Point {
    int code = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool hasZ = false;
    // An x or a y missing or no number: the point is passed over.
    bool whole = false;
  };

  // Begins a run at the position of its first group.
  void Begin(std::int64_t start);
  // One coordinate group of the run, in file order: its text (ASCII) or
  // its number (binary).
  void Add(std::int64_t position, int pointCode, int axis, std::string_view value);
  void AddNumber(std::int64_t position, int pointCode, int axis, double value);
  // Ends the run before the position, pairing its coordinates.
  void End(std::int64_t end);
  void Clear();

  bool Covers(std::int64_t position) const { return position >= start_ && position < end_; }
  // The point that starts at the position, or null.
  const Point* PointAt(std::int64_t position) const;
  // Whether the group at the position is a coordinate of a point that
  // starts before it.
  bool IsTaken(std::int64_t position) const { return taken_.contains(position); }

 private:
  struct Coordinate {
    std::int64_t position;
    std::string_view value;
    double number = 0.0;
    bool isNumber = false;
  };

  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  // By point code, the coordinates of each axis in file order.
  std::unordered_map<int, std::vector<Coordinate>[3]> coordinates_;
  std::unordered_map<std::int64_t, Point> points_;
  std::unordered_set<std::int64_t> taken_;
};
