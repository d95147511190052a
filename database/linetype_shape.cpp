/*
 * Carries the text or shape of a linetype element through both formats: in DXF as a run of groups,
 * written in one go and taken back one at a time, in DWG as offsets into one shared text area.
 * LayDwgText fills that area and DwgTextAt reads it, while the caller carries the used count from
 * one text to the next.
 */
#include "database/linetype_shape.h"

#include <algorithm>
#include <cstring>

#include "core/point2d.h"
#include "core/resbuf.h"
#include "filers/filer.h"

void WriteDxfLinetypeShape(FcFiler& filer, const FcLinetypeShape& shape) {
  filer.WriteInt(74, shape.flags);
  if (shape.IsPlain()) return;
  // A text writes 0 here whatever number the field holds.
  filer.WriteInt(75, shape.HasText() ? 0 : shape.shapeNumber);
  filer.WriteHandle(340, shape.style);
  filer.WriteReal(46, shape.scale);
  filer.WriteAngle(50, shape.rotation);
  filer.WriteReal(44, shape.xOffset);
  filer.WriteReal(45, shape.yOffset);
  if (shape.HasText()) filer.WriteString(9, shape.text);
}

bool TakeDxfLinetypeShapeGroup(FcLinetypeShape& shape, const FcResBuf& group) {
  switch (group.type) {
    case 74:
      shape.flags = static_cast<std::int16_t>(group.intValue);
      return true;
    case 75:
      shape.shapeNumber = static_cast<std::int16_t>(group.intValue);
      return true;
    case 340:
      shape.style = group.handle;
      return true;
    case 46:
      shape.scale = group.realValue;
      return true;
    case 50:
      // The filer gives angles in radians.
      shape.rotation = group.realValue;
      return true;
    case 44:
      shape.xOffset = group.realValue;
      return true;
    case 45:
      shape.yOffset = group.realValue;
      return true;
    case 9:
      shape.text = group.text != nullptr ? group.text : "";
      return true;
    default:
      return false;
  }
}

int LayDwgText(FcDwgTextArea& area, int& used, const std::string& text) {
  if (used >= kDwgTextAreaBytes) return kDwgTextAreaBytes - 1;
  const int start = used;
  // One byte is kept back for the NUL: with 250 bytes used the room is 5, so a 10-byte text keeps
  // 5, its NUL lands on byte 255 and used becomes 256.
  const int room = kDwgTextAreaBytes - 1 - start;
  // Measured up to the first NUL, where DwgTextAt would stop reading anyway.
  const int length = std::min(static_cast<int>(std::strlen(text.c_str())), room);
  std::copy_n(text.data(), length, area.begin() + start);
  area[static_cast<std::size_t>(start + length)] = '\0';
  used = start + length + 1;
  return start;
}

std::string DwgTextAt(const FcDwgTextArea& area, int offset) {
  if (offset < 0 || offset >= kDwgTextAreaBytes) return {};
  const auto begin = area.begin() + offset;
  return std::string(begin, std::find(begin, area.end(), '\0'));
}
