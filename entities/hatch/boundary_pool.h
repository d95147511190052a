#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/geom_segment.h"
#include "core/point2d.h"

// A grid of cells over the box of the records a boundary search starts
// with, about as many cells as records. Places outside the box fall into
// its outermost cells.
class BoundaryGrid {
 public:
  struct Cells {
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
  };

  BoundaryGrid(const FcPoint2d& low, const FcPoint2d& high, std::size_t records);

  std::size_t CellCount() const { return static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_); }
  std::size_t SideSum() const { return static_cast<std::size_t>(columns_) + static_cast<std::size_t>(rows_); }
  std::size_t CellAt(int x, int y) const {
    return static_cast<std::size_t>(y) * columns_ + static_cast<std::size_t>(x);
  }
  Cells CellsOf(const FcPoint2d& low, const FcPoint2d& high) const;
  std::size_t CellOf(const FcPoint2d& point) const;

  // Calls visit with the index of every cell the box reaches.
  template <typename Visit>
  void ForEachCell(const FcPoint2d& low, const FcPoint2d& high, Visit visit) const {
    const Cells cells = CellsOf(low, high);
    for (int y = cells.y0; y <= cells.y1; ++y) {
      for (int x = cells.x0; x <= cells.x1; ++x) visit(CellAt(x, y));
    }
  }

 private:
  int Column(double x) const;
  int Row(double y) const;

  FcPoint2d low_;
  double width_ = 0.0;
  double height_ = 0.0;
  int columns_ = 1;
  int rows_ = 1;
};

// The box a record may meet others in, widened past every tolerance the
// crossing tests allow; false for a ray or an infinite line, which may
// meet anything.
bool BoundaryRecordBox(const GeomSegment& record, FcPoint2d& low, FcPoint2d& high);

// The line and arc records of a boundary search, each in a slot of its own.
// Taking a record out empties its slot, and a record added takes a new slot
// at the end, so the slots keep the order a list would that erases and
// appends. The records near a place are found through the grid, without
// testing every record.
class BoundaryPool {
 public:
  using Record = std::unique_ptr<GeomSegment>;

  explicit BoundaryPool(std::vector<Record> records);

  bool Empty() const { return held_ == 0; }
  const BoundaryGrid& Grid() const { return grid_; }
  int SlotCount() const { return static_cast<int>(slots_.size()); }
  // Null when the slot's record was taken out.
  const GeomSegment* At(int slot) const { return slots_[static_cast<std::size_t>(slot)].get(); }
  Record Take(int slot);
  void Add(Record record);
  // The slots, last first, of the records held in the cells the box
  // reaches; every record held when the box is no box. Returns how many
  // slots it looked at.
  std::size_t Near(const FcPoint2d& low, const FcPoint2d& high, bool bounded, std::vector<int>& slots) const;

 private:
  void Index(int slot);

  std::vector<Record> slots_;
  std::size_t held_ = 0;
  BoundaryGrid grid_;
  std::vector<std::vector<int>> cells_;
  // Rays and infinite lines, near everything.
  std::vector<int> everywhere_;
};
