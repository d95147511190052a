/*
 * Converts between palette cells, their pixel positions and their colour numbers, with rows and
 * columns counted from 0.
 */
#include "commands/dialogs/color_sel_dlg.h"

#include "database/draw_sink.h"
#include "database/entity.h"

namespace {

// Both edges count, so a cell covers 17 pixels and a step of 18 leaves a gap of one.
bool InCell(int start, int at) { return at >= start && at <= start + kPaletteCellExtent; }

}  // namespace

short ColorSelSample(short color, short layerColor) {
  return color == kColorByLayer || color == kColorByBlock ? layerColor : color;
}

int PaletteCellLeft(int column) { return 3 + kPaletteCellStep * column; }

int PaletteCellTop(PaletteArea area, int row) { return (area == PaletteArea::kUpper ? 4 : 2) + kPaletteCellStep * row; }

short PaletteCellColor(PaletteArea area, int row, int column) {
  const int group = 10 * (column + 1);
  // Column 0 runs 18, 16, 14, 12, 10 down the upper area and 11, 13, 15, 17, 19 down the lower
  // one; the last lower cell of column 23 is 240 + 1 + 8 = 249.
  return static_cast<short>(area == PaletteArea::kUpper ? group + 8 - 2 * row : group + 1 + 2 * row);
}

std::optional<short> PaletteColorAt(PaletteArea area, int x, int y) {
  for (int row = 0; row < kPaletteRows; ++row) {
    if (!InCell(PaletteCellTop(area, row), y)) continue;
    for (int column = 0; column < kPaletteColumns; ++column)
      if (InCell(PaletteCellLeft(column), x)) return PaletteCellColor(area, row, column);
  }
  return std::nullopt;
}
