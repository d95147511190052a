/*
 * Writes and reads a pattern's settings and its line families as DXF groups and as DWG bit fields.
 * In DXF the pattern takes its settings in whatever order they come until group 78, then each line
 * reads until a group is not its own and puts that one back for the next reader. DWG fields carry
 * no codes, so writer and reader must keep the same order and kinds of field, and there the counts
 * decide how much is read. For a solid hatch the writers stop after style and type.
 */
#include <algorithm>
#include <cmath>

#include "core/finite_or.h"
#include "core/geometry_basics.h"
#include "core/resbuf.h"
#include "database/object.h"
#include "entities/hatch/hatch_pattern.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

// The pattern's records. A line may list more dash lengths than it keeps:
// the first six are kept and the rest read and dropped. The counts of lines
// and dashes a file gives are read as hints: the groups themselves tell
// where each ends, and a count they belie is counted as a repair.

namespace {

// Every pattern line's group: its angle, base, offset, dash count and
// dashes.
bool StartsOrContinuesLine(int code) { return code == 53 || (code >= 43 && code <= 46) || code == 79 || code == 49; }

}  // namespace

void FcHPLine::WriteDxf(FcFiler& filer) const {
  filer.WriteAngle(53, angle);
  filer.WriteReal(43, base.x);
  filer.WriteReal(44, base.y);
  filer.WriteReal(45, offset.x);
  filer.WriteReal(46, offset.y);
  filer.WriteInt(79, dashCount);
  for (int i = 0; i < dashCount; ++i) filer.WriteReal(49, dashes[static_cast<std::size_t>(i)]);
}

int FcHPLine::ReadDxf(FcFiler& filer) {
  dashCount = 0;
  dashes.fill(0.0);
  // Minus one means that no group 79 has come yet. Once it holds a count, a group from 43 to 46
  // belongs to the next line, even if that line has no angle of its own.
  std::int32_t expected = -1;
  std::int32_t read = 0;
  bool angleRead = false;
  FcResBuf group;
  for (;;) {
    if (!filer.ReadGroup(group)) return kFcStatusEnd;
    // The line's values come before its dashes, the angle first: one met
    // again starts the next line.
    const bool again = (group.type == 53 && angleRead) || (group.type >= 43 && group.type <= 46 && expected >= 0) ||
                       (group.type == 79 && expected >= 0);
    if (again || !StartsOrContinuesLine(group.type)) break;
    switch (group.type) {
      case 43:
        base.x = FiniteOr(group.realValue, 0.0);
        break;
      case 44:
        base.y = FiniteOr(group.realValue, 0.0);
        break;
      case 45:
        offset.x = FiniteOr(group.realValue, 0.0);
        break;
      case 46:
        offset.y = FiniteOr(group.realValue, 0.0);
        break;
      case 53:
        angle = FiniteOr(group.realValue, 0.0);
        NormalizeAngle(angle);
        angleRead = true;
        break;
      case 79:
        expected = group.intValue;
        break;
      default:
        // read goes on counting past the dashes kept, so it can be compared with the file's count:
        // eight dashes under a count of eight leave dashCount at 6 and are no repair.
        if (read < FcHPLine::kMaxDashes) {
          dashes[static_cast<std::size_t>(read)] = FiniteOr(group.realValue, 0.0);
          dashCount = static_cast<std::int16_t>(read + 1);
        }
        ++read;
        break;
    }
  }
  filer.UnreadGroup();
  // A line without group 79 counts as one that promised no dashes, so it is a repair only if
  // dashes came all the same.
  if (read != std::max(expected, 0)) filer.CountRepair("HATCH");
  return kFcStatusOk;
}

void FcHPLine::WriteDwg(FcFilerDwg& filer) const {
  filer.WriteBitDouble(angle);
  filer.WriteBitDouble(base.x);
  filer.WriteBitDouble(base.y);
  filer.WriteBitDouble(offset.x);
  filer.WriteBitDouble(offset.y);
  filer.WriteBitShort(dashCount);
  for (int i = 0; i < dashCount; ++i) filer.WriteBitDouble(dashes[static_cast<std::size_t>(i)]);
}

// Unlike the DXF reader, which puts zero for a value that is not finite, this one refuses the line
// when its angle, base or offset is not finite. A dash that is not finite still becomes 0, a dot.
int FcHPLine::ReadDwg(FcFilerDwg& filer) {
  std::int16_t count = 0;
  if (!filer.ReadBitDouble(angle) || !filer.ReadBitDouble(base.x) || !filer.ReadBitDouble(base.y) ||
      !filer.ReadBitDouble(offset.x) || !filer.ReadBitDouble(offset.y) || !filer.ReadBitShort(count)) {
    return kFcStatusReadError;
  }
  if (!std::isfinite(angle) || !std::isfinite(base.x) || !std::isfinite(base.y) || !std::isfinite(offset.x) ||
      !std::isfinite(offset.y)) {
    return kFcStatusReadError;
  }
  NormalizeAngle(angle);
  dashCount = 0;
  for (int i = 0; i < count; ++i) {
    double dash = 0.0;
    // Dashes past the sixth must still be read, or the next field would start at the wrong bit.
    if (!filer.ReadBitDouble(dash)) return kFcStatusReadError;
    if (i < kMaxDashes) dashes[static_cast<std::size_t>(i)] = FiniteOr(dash, 0.0);
  }
  // A count of 8 gives 6 here; a negative one ran no loop above and gives 0.
  dashCount = static_cast<std::int16_t>(std::clamp<int>(count, 0, kMaxDashes));
  return kFcStatusOk;
}

// Looks at each group and puts it back, so that the line reads it again as its own first. A fresh
// FcHPLine takes at least that group, so the loop moves on with each line.
int FcHPPattern::ReadDxfLines(FcFiler& filer, std::int32_t count) {
  FcResBuf group;
  std::int32_t read = 0;
  for (;;) {
    if (!filer.ReadGroup(group)) return kFcStatusReadError;
    filer.UnreadGroup();
    // A dash cannot start a line, so a 49 straight after group 78 ends the lines.
    if (group.type == 49 || !StartsOrContinuesLine(group.type)) break;
    FcHPLine line;
    if (line.ReadDxf(filer) != kFcStatusOk) return kFcStatusReadError;
    lines_.push_back(line);
    ++read;
  }
  if (read != count) filer.CountRepair("HATCH");
  return kFcStatusOk;
}

void FcHPPattern::WriteDxf(FcFiler& filer, bool solid) const {
  filer.WriteInt(75, style_);
  filer.WriteInt(76, type_);
  if (solid) return;
  filer.WriteAngle(52, angle_);
  filer.WriteReal(41, scale_);
  filer.WriteInt(77, double_);
  // Group 78 has to follow the other settings, because ReadDxf leaves its loop there and would
  // take no setting after it.
  filer.WriteInt(78, static_cast<std::int32_t>(lines_.size()));
  for (const FcHPLine& line : lines_) line.WriteDxf(filer);
}

// Clear comes first, so a setting the file leaves out keeps its default, such as a scale of 1, and
// lines from an earlier read are gone; the name stays.
int FcHPPattern::ReadDxf(FcFiler& filer) {
  Clear();
  FcResBuf group;
  while (filer.ReadGroup(group)) {
    switch (group.type) {
      case 41:
        scale_ = FiniteOr(group.realValue, 1.0);
        break;
      case 52:
        angle_ = FiniteOr(group.realValue, 0.0);
        break;
      case 75:
        style_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 76:
        type_ = static_cast<std::int16_t>(group.intValue);
        break;
      case 77:
        double_ = group.intValue != 0 ? 1 : 0;
        break;
      case 78:
        return ReadDxfLines(filer, group.intValue);
      case 0:
      case 47:
      case 98:
        // The way out for a pattern without group 78, as a solid hatch is written; the group is
        // left for the caller.
        filer.UnreadGroup();
        return kFcStatusOk;
      default:
        break;
    }
  }
  return kFcStatusReadError;
}

void FcHPPattern::WriteDwg(FcFilerDwg& filer, bool solid) const {
  filer.WriteBitShort(style_);
  filer.WriteBitShort(type_);
  if (solid) return;
  filer.WriteBitDouble(angle_);
  filer.WriteBitDouble(scale_);
  filer.WriteBit(double_ != 0 ? 1 : 0);
  filer.WriteBitShort(static_cast<std::int16_t>(lines_.size()));
  for (const FcHPLine& line : lines_) line.WriteDwg(filer);
}

// Nothing in these fields tells whether the hatch is solid, so the flag must be the one it was
// written with. When a line fails, those read before it stay in lines_.
int FcHPPattern::ReadDwg(FcFilerDwg& filer, bool solid) {
  Clear();
  if (!filer.ReadBitShort(style_) || !filer.ReadBitShort(type_)) return kFcStatusReadError;
  if (solid) return kFcStatusOk;
  std::uint8_t twice = 0;
  std::int16_t count = 0;
  if (!filer.ReadBitDouble(angle_) || !filer.ReadBitDouble(scale_) || !filer.ReadBit(twice) ||
      !filer.ReadBitShort(count)) {
    return kFcStatusReadError;
  }
  angle_ = FiniteOr(angle_, 0.0);
  scale_ = FiniteOr(scale_, 1.0);
  double_ = twice;
  for (int i = 0; i < count; ++i) {
    FcHPLine line;
    if (line.ReadDwg(filer) != kFcStatusOk) return kFcStatusReadError;
    lines_.push_back(line);
  }
  return kFcStatusOk;
}
