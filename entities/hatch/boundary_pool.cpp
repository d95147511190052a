#include "entities/hatch/boundary_pool.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/arcs.h"
#include "core/floor_to_int.h"
#include "core/geometry_basics.h"

namespace {

// Far more than the search's point tolerance, and than the parameter
// window that lets a crossing lie a hair past a segment's end.
constexpr double kReach = 1e-6;
constexpr double kRelativeReach = 1e-6;
constexpr double kAnglesOfTurnsToCount = 1e3;
// Enough cells for a boundary of a million pieces, few enough to allocate.
constexpr int kMostCellsPerSide = 1024;

BoundaryGrid GridOver(const std::vector<BoundaryPool::Record>& records) {
  FcPoint2d low{INFINITY, INFINITY};
  FcPoint2d high{-INFINITY, -INFINITY};
  std::size_t boxed = 0;
  for (const auto& record : records) {
    FcPoint2d a;
    FcPoint2d b;
    if (record == nullptr || !BoundaryRecordBox(*record, a, b)) continue;
    low = {std::min(low.x, a.x), std::min(low.y, a.y)};
    high = {std::max(high.x, b.x), std::max(high.y, b.y)};
    ++boxed;
  }
  if (boxed == 0) return BoundaryGrid({0.0, 0.0}, {0.0, 0.0}, 1);
  return BoundaryGrid(low, high, boxed);
}

}  // namespace

BoundaryGrid::BoundaryGrid(const FcPoint2d& low, const FcPoint2d& high, std::size_t records)
    : low_(low), width_(high.x - low.x), height_(high.y - low.y) {
  // Square cells, about one for each record, however long and narrow the
  // box: records along a row are not all listed in one column.
  const auto cellsAlong = [](double cells) {
    return static_cast<int>(std::clamp(std::ceil(cells), 1.0, static_cast<double>(kMostCellsPerSide)));
  };
  const double count = static_cast<double>(std::max<std::size_t>(records, 1));
  const bool across = width_ > 0.0 && std::isfinite(width_);
  const bool up = height_ > 0.0 && std::isfinite(height_);
  if (across && up) {
    const double side = std::sqrt(width_ * height_ / count);
    columns_ = cellsAlong(width_ / side);
    rows_ = cellsAlong(height_ / side);
  } else if (across) {
    columns_ = cellsAlong(count);
  } else if (up) {
    rows_ = cellsAlong(count);
  }
}

int BoundaryGrid::Column(double x) const {
  if (columns_ == 1) return 0;
  return std::clamp(FloorToInt((x - low_.x) / width_ * columns_), 0, columns_ - 1);
}

int BoundaryGrid::Row(double y) const {
  if (rows_ == 1) return 0;
  return std::clamp(FloorToInt((y - low_.y) / height_ * rows_), 0, rows_ - 1);
}

std::size_t BoundaryGrid::CellOf(const FcPoint2d& point) const { return CellAt(Column(point.x), Row(point.y)); }

BoundaryGrid::Cells BoundaryGrid::CellsOf(const FcPoint2d& low, const FcPoint2d& high) const {
  return {Column(low.x), Column(high.x), Row(low.y), Row(high.y)};
}

bool BoundaryRecordBox(const GeomSegment& record, FcPoint2d& low, FcPoint2d& high) {
  double reach = kReach;
  if (record.type == kGeomSegmentArc) {
    const double r = std::fabs(record.radius);
    // Crossings count a hair past an arc's ends, by an angle.
    reach += kRelativeReach * r;
    // Angles from bad data, too large for turns to be counted, get the
    // whole circle.
    const bool partial =
        std::fabs(record.startAngle) < kAnglesOfTurnsToCount && record.endAngle - record.startAngle < kTwoPi;
    if (partial) {
      ArcBoundingBox(record.centre, r, record.startAngle, record.endAngle, low, high);
    } else {
      low = {record.centre.x - r, record.centre.y - r};
      high = {record.centre.x + r, record.centre.y + r};
    }
  } else {
    if (record.extent != kLineExtentSegment) return false;
    low = {std::min(record.first.x, record.second.x), std::min(record.first.y, record.second.y)};
    high = {std::max(record.first.x, record.second.x), std::max(record.first.y, record.second.y)};
  }
  reach += kRelativeReach * std::max(high.x - low.x, high.y - low.y);
  low -= FcPoint2d{reach, reach};
  high += FcPoint2d{reach, reach};
  return std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y);
}

BoundaryPool::BoundaryPool(std::vector<Record> records) : grid_(GridOver(records)) {
  cells_.resize(grid_.CellCount());
  for (Record& record : records) Add(std::move(record));
}

BoundaryPool::Record BoundaryPool::Take(int slot) {
  Record taken = std::move(slots_[static_cast<std::size_t>(slot)]);
  if (taken != nullptr) --held_;
  return taken;
}

void BoundaryPool::Add(Record record) {
  if (record == nullptr) return;
  slots_.push_back(std::move(record));
  ++held_;
  Index(SlotCount() - 1);
}

void BoundaryPool::Index(int slot) {
  FcPoint2d low;
  FcPoint2d high;
  if (!BoundaryRecordBox(*At(slot), low, high)) {
    everywhere_.push_back(slot);
    return;
  }
  const BoundaryGrid::Cells cells = grid_.CellsOf(low, high);
  // A record over a whole area of the grid, a large circle say, would be
  // listed in every cell there: such records are few, or the grid no help.
  const std::size_t spanned = static_cast<std::size_t>(cells.x1 - cells.x0 + 1) * (cells.y1 - cells.y0 + 1);
  if (spanned > grid_.SideSum() * 2) {
    everywhere_.push_back(slot);
    return;
  }
  grid_.ForEachCell(low, high, [&](std::size_t cell) { cells_[cell].push_back(slot); });
}

std::size_t BoundaryPool::Near(const FcPoint2d& low, const FcPoint2d& high, bool bounded,
                               std::vector<int>& slots) const {
  slots.clear();
  if (!bounded) {
    for (int slot = SlotCount() - 1; slot >= 0; --slot) {
      if (At(slot) != nullptr) slots.push_back(slot);
    }
    return slots_.size();
  }
  std::size_t looked = everywhere_.size();
  grid_.ForEachCell(low, high, [&](std::size_t cell) {
    looked += cells_[cell].size();
    for (int slot : cells_[cell]) {
      if (At(slot) != nullptr) slots.push_back(slot);
    }
  });
  for (int slot : everywhere_) {
    if (At(slot) != nullptr) slots.push_back(slot);
  }
  std::sort(slots.rbegin(), slots.rend());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  return looked;
}
