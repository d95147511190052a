/*
 * Carries a text to and from DXF groups and DWG records. A DXF read gathers the groups first and
 * settles height, width and plane afterwards, because the style may be named anywhere among them.
 * A DWG read takes two calls in a fixed order: ReadDwgData fills the plain values, then
 * ReadDwgHandles binds the style and finishes what depends on it, with readReversed_ carrying the
 * pending turn from one to the other. Both paths place the text through TakeFilePlane and turn it
 * with ToggleUpsideDown. The writers look the style up without binding it to the text.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "core/extrusion_plane.h"
#include "core/finite_or.h"
#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "core/point2d.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/entity_dxf.h"
#include "database/file_named_records.h"
#include "database/graph.h"
#include "database/system_var_access.h"
#include "database/text_style.h"
#include "entities/text/text.h"
#include "entities/text/text_style_lookup.h"
#include "filers/dxf_angles.h"
#include "filers/dxf_written_real.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

using sysvar_access::ShortOf;

namespace {

// Bits of the data flags of a release 2000 record: set when the item is
// left out at its default.
constexpr std::uint8_t kNoElevation = 0x01;
constexpr std::uint8_t kNoAlignment = 0x02;
constexpr std::uint8_t kNoOblique = 0x04;
constexpr std::uint8_t kNoRotation = 0x08;
constexpr std::uint8_t kNoWidthFactor = 0x10;
constexpr std::uint8_t kNoGeneration = 0x20;
constexpr std::uint8_t kNoHorizontal = 0x40;
constexpr std::uint8_t kNoVertical = 0x80;

// An oblique angle beyond 85 degrees either way is no slant a font can
// take.
double SaneOblique(double angle) { return std::fabs(angle) > 85.0 * kDegToRad ? 0.0 : angle; }

}  // namespace

int FcText::WriteDxf(FcFiler& filer) {
  // The filer's drawing comes before the text's own, so the style is looked up in the drawing
  // being written.
  const FcGraph* graph = filer.GetGraph() != nullptr ? filer.GetGraph() : OwnerGraphOf(*this);
  const FcTextStyle* style = FindStyleForOutput(graph);
  if (style == nullptr) return kFcStatusOk;
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  WriteDxfPoint(filer, 10, insertion_);
  filer.WriteReal(40, height_);
  filer.WriteString(1, text_);
  // Width factor, rotation and oblique angle are left out when they would be written just like 1,
  // 0 and 0, the values a newly built text already holds. The test is made on the written form,
  // with angles in degrees, and not on the exact double.
  if (!WritesAsSameDxfReal(filer, widthFactor_, 1.0)) filer.WriteReal(41, widthFactor_);
  if (!WritesAsSameDxfReal(filer, DxfDegreesOf(rotation_), 0.0)) filer.WriteAngle(50, rotation_);
  if (!WritesAsSameDxfReal(filer, DxfDegreesOf(obliqueAngle_), 0.0)) filer.WriteAngle(51, obliqueAngle_);
  filer.WriteString(7, style->GetName());
  if (generationFlags_ != 0) filer.WriteInt(71, generationFlags_);
  if (horizontal_ != 0) filer.WriteInt(72, horizontal_);
  if (!IsLeftBaseline()) WriteDxfPoint(filer, 11, alignment_);
  // The kinds derived from the text stop here, so their own subclass marker can follow directly.
  if (GetKind() != kEntityText) return kFcStatusOk;
  filer.WriteString(100, kSubclassMarker);
  if (vertical_ != 0) filer.WriteInt(73, vertical_);
  return kFcStatusOk;
}

int FcText::ReadTextGroup(FcFiler& filer, const FcResBuf& group) {
  switch (group.type) {
    case 1:
      SetText(TextOf(group), filer.TextCodePage());
      break;
    case 7: {
      // The style the reader renamed, its name clashing with another's,
      // is named as it is now called.
      const std::string_view spelt = TextOf(group);
      // The name is kept even when no style is found for it, so that a later lookup by name can
      // still bind the text.
      styleName_ = filer.NameOfRecordAsSpelt("STYLE", spelt);
      if (FcTextStyle* style = TextStyleNamedInFile(filer, spelt)) {
        style_ = style;
        styleHandle_ = style->GetHandle();
      }
      break;
    }
    case 10:
      insertion_ = {group.x, group.y};
      break;
    case 11:
      alignment_ = {group.x, group.y};
      break;
    case 40:
      // Stored as read, past the check in SetHeight: a height that cannot be used is replaced in
      // ReadTextDxf, where the style is known.
      height_ = group.realValue;
      break;
    case 41:
      widthFactor_ = group.realValue;
      break;
    case 50:
      rotation_ = group.realValue;
      break;
    case 51:
      obliqueAngle_ = group.realValue;
      break;
    case 71:
      generationFlags_ = ShortOf(group);
      break;
    case 72:
      // Only the low byte counts: 260 (0x104) reads as 4.
      horizontal_ = static_cast<std::int16_t>(group.intValue & 0xFF);
      break;
    case 73:
      vertical_ = static_cast<std::int16_t>(group.intValue & 0xFF);
      break;
    default:
      break;
  }
  return kFcStatusOk;
}

int FcText::ReadDxf(FcFiler& filer) {
  // With no codes given for a subclass below, the callback is never reached; it only fills the
  // parameter.
  return ReadTextDxf(filer, {}, [](const FcResBuf&) { return kFcStatusOk; });
}

int FcText::ReadTextDxf(FcFiler& filer, std::span<const int> belowCodes, FcGroupReaderRef below,
                        std::string_view belowMarker) {
  // The earlier binding is dropped first, so a record without group 7 ends up with the name
  // "standard" and not with the style the object had before.
  style_ = nullptr;
  styleHandle_ = 0;
  styleName_ = "standard";
  double extrusion[3] = {0.0, 0.0, 1.0};
  double elevation = 0.0;
  auto readGroup = [this, &filer, &extrusion, &elevation, belowCodes, below](const FcResBuf& group) {
    // The subclass's codes are tested before everything else, so a code listed there never reaches
    // the text, not even 10 or 210.
    if (std::find(belowCodes.begin(), belowCodes.end(), group.type) != belowCodes.end()) return below(group);
    // The insertion point keeps only x and y; its z is held aside as the elevation that
    // TakeFilePlane needs.
    if (group.type == 10) elevation = group.z;
    if (group.type == 210) TakeExtrusionGroup(group, extrusion);
    return ReadTextGroup(filer, group);
  };
  int result = ReadEntityDxf(*this, filer, kSubclassMarker, readGroup);
  if (result != kFcStatusOk) return result;
  // Plain TEXT repeats its marker before group 73; an attribute's own
  // subclass is left to the attribute.
  FcResBuf next;
  // One group is read ahead to see which marker follows, then put back so that the next reader
  // meets it again.
  if (!filer.ReadGroup(next)) return kFcStatusEnd;
  filer.UnreadGroup();
  if (next.type == 100 && EqualsNoCase(TextOf(next), kSubclassMarker)) {
    result = ReadEntitySubclassDxf(*this, filer, kSubclassMarker, readGroup);
  }
  // The same readGroup serves this subclass too, so each group is still sorted by its code and not
  // by the marker it stands under.
  if (result == kFcStatusOk && !belowMarker.empty()) result = ReadEntitySubclassDxf(*this, filer, belowMarker, readGroup);
  if (result != kFcStatusOk) return result;
  const FcTextStyle* style = FindStyleForOutput(filer.GetGraph());
  // A text 0 high or 0 wide would show nothing, and a glyph run of no
  // width could not be fitted.
  height_ = ReadableTextHeight(height_, style, kDefaultHeight);
  // Only an exact 0 is replaced; a negative factor is kept as read.
  if (widthFactor_ == 0.0) widthFactor_ = 1.0;
  // This comes last because the turn depends on values read above: the style's generation flags
  // when the text has none, and the justification, since an aligned or fitted text may have its
  // two points swapped.
  if (TakeFilePlane(extrusion, elevation)) ToggleUpsideDown(style);
  return result;
}

// Both points are moved before the rotation is worked out, and the rotation is taken from the
// value still measured in the file's plane. When there is no plan matrix, points and rotation stay
// as read. The result tells the caller whether ToggleUpsideDown must follow; without it a mirrored
// text would only be turned by half a turn.
bool FcText::TakeFilePlane(const double (&extrusion)[3], double elevation) {
  FcMatrix2d plan;
  if (!PlanViewMatrix(extrusion, elevation, plan)) return false;
  TransformPoint(plan, insertion_);
  TransformPoint(plan, alignment_);
  PlanViewTurn turn;
  if (!PlanViewTurnOf(extrusion, rotation_, turn)) return false;
  // The text runs along its base line's direction seen from above and
  // keeps its height and width, as a tilted circle keeps its radius.
  // Mirrored, it runs the other way upside down.
  rotation_ = turn.mirrors ? turn.angle + kPi : turn.angle;
  NormalizeAngle(rotation_);
  return turn.mirrors;
}

void FcText::WriteDwgData(FcFilerDwg& filer) {
  // Each set bit means the item is absent from the record, so the writes below must test the same
  // bits in the order ReadDwgText2000 reads them. The elevation bit is always set, as the text
  // holds no elevation. A text with all defaults gives 0xFF; centred on the baseline it gives
  // 0xBD, with the alignment and horizontal bits clear.
  std::uint8_t flags = kNoElevation;
  if (IsLeftBaseline()) flags |= kNoAlignment;
  if (obliqueAngle_ == 0.0) flags |= kNoOblique;
  if (rotation_ == 0.0) flags |= kNoRotation;
  if (widthFactor_ == 1.0) flags |= kNoWidthFactor;
  if (generationFlags_ == 0) flags |= kNoGeneration;
  if (horizontal_ == 0) flags |= kNoHorizontal;
  if (vertical_ == 0) flags |= kNoVertical;
  filer.WriteRawByte(flags);
  filer.WriteRawDouble(insertion_.x);
  filer.WriteRawDouble(insertion_.y);
  if ((flags & kNoAlignment) == 0) {
    // Each alignment coordinate is coded against the insertion coordinate, which is why the
    // insertion point has to be written first.
    filer.WriteDefaultDouble(insertion_.x, alignment_.x);
    filer.WriteDefaultDouble(insertion_.y, alignment_.y);
  }
  // Extrusion (0, 0, 1) and thickness 0, each as its one-bit default.
  filer.WriteBit(1);
  filer.WriteBit(1);
  if ((flags & kNoOblique) == 0) filer.WriteRawDouble(obliqueAngle_);
  if ((flags & kNoRotation) == 0) filer.WriteRawDouble(rotation_);
  filer.WriteRawDouble(height_);
  if ((flags & kNoWidthFactor) == 0) filer.WriteRawDouble(widthFactor_);
  filer.WriteText(text_);
  if ((flags & kNoGeneration) == 0) filer.WriteBitShort(generationFlags_);
  if ((flags & kNoHorizontal) == 0) filer.WriteBitShort(horizontal_);
  if ((flags & kNoVertical) == 0) filer.WriteBitShort(vertical_);
}

namespace {

// A record's values before they are checked. They are gathered here so that a read failing halfway
// leaves the text unchanged, and the initial values are those that a left-out item stands for.
struct DwgTextData {
  FcPoint2d insertion;
  FcPoint2d alignment;
  double oblique = 0.0;
  double rotation = 0.0;
  double height = 0.0;
  double widthFactor = 1.0;
  std::string text;
  std::int16_t generation = 0;
  std::int16_t horizontal = 0;
  std::int16_t vertical = 0;
  double elevation = 0.0;
  double extrusion[3] = {};
};

bool ReadDwgText2000(FcFilerDwg& filer, DwgTextData& data) {
  std::uint8_t flags = 0;
  double thickness = 0.0;
  if (!filer.ReadRawChar(flags)) return false;
  if ((flags & kNoElevation) == 0 && !filer.ReadRawDouble(data.elevation)) return false;
  if (!filer.ReadRawDouble(data.insertion.x) || !filer.ReadRawDouble(data.insertion.y)) return false;
  // A record without an alignment point takes the insertion point for it.
  data.alignment = data.insertion;
  if ((flags & kNoAlignment) == 0 && (!filer.ReadDefaultDouble(data.insertion.x, data.alignment.x) ||
                                      !filer.ReadDefaultDouble(data.insertion.y, data.alignment.y))) {
    return false;
  }
  // The thickness is read only to get past it, since the values behind it can be reached in no
  // other way.
  if (!filer.ReadExtrusion(data.extrusion) || !filer.ReadThickness(thickness)) return false;
  if ((flags & kNoOblique) == 0 && !filer.ReadRawDouble(data.oblique)) return false;
  if ((flags & kNoRotation) == 0 && !filer.ReadRawDouble(data.rotation)) return false;
  if (!filer.ReadRawDouble(data.height)) return false;
  if ((flags & kNoWidthFactor) == 0 && !filer.ReadRawDouble(data.widthFactor)) return false;
  if (!filer.ReadText(data.text)) return false;
  if ((flags & kNoGeneration) == 0 && !filer.ReadBitShort(data.generation)) return false;
  if ((flags & kNoHorizontal) == 0 && !filer.ReadBitShort(data.horizontal)) return false;
  // A vertical justification that is left out counts as success and keeps the 0 already in data.
  return (flags & kNoVertical) != 0 || filer.ReadBitShort(data.vertical);
}

// This layout has no flag byte: every value is present, in an order of its own with the elevation
// first. The && chain reads from left to right and stops at the first failure, so the order of the
// operands is the order of the record.
bool ReadDwgTextR14(FcFilerDwg& filer, DwgTextData& data) {
  double thickness = 0.0;
  return filer.ReadBitDouble(data.elevation) && filer.ReadRawDouble(data.insertion.x) &&
         filer.ReadRawDouble(data.insertion.y) && filer.ReadRawDouble(data.alignment.x) &&
         filer.ReadRawDouble(data.alignment.y) && filer.ReadExtrusion(data.extrusion) &&
         filer.ReadThickness(thickness) && filer.ReadBitDouble(data.oblique) && filer.ReadBitDouble(data.rotation) &&
         filer.ReadBitDouble(data.height) && filer.ReadBitDouble(data.widthFactor) && filer.ReadText(data.text) &&
         filer.ReadBitShort(data.generation) && filer.ReadBitShort(data.horizontal) &&
         filer.ReadBitShort(data.vertical);
}

}  // namespace

// Values are made finite before they are tested: a NaN compares false with every limit, so
// SaneOblique alone would let it through.
int FcText::ReadDwgData(FcFilerDwg& filer) {
  DwgTextData data;
  const bool read = filer.GetVersion() >= FcFilerDwg::kVersion2000 ? ReadDwgText2000(filer, data)
                                                                    : ReadDwgTextR14(filer, data);
  if (!read) return kFcStatusReadError;
  insertion_ = data.insertion;
  alignment_ = data.alignment;
  // What is not finite reads as a record without the value gives it.
  obliqueAngle_ = SaneOblique(FiniteOr(data.oblique, 0.0));
  rotation_ = FiniteOr(data.rotation, 0.0);
  // A height of 0 or less takes its style's once the style is read.
  height_ = FiniteOr(data.height, 0.0);
  // As in DXF: a text 0 wide would show nothing.
  const double widthFactor = FiniteOr(data.widthFactor, 0.0);
  // A factor that is not finite arrives here as 0 and so becomes 1 as well.
  widthFactor_ = widthFactor != 0.0 ? widthFactor : 1.0;
  // SetText cuts the string to kMaxText bytes and needs the file's code page to avoid splitting a
  // character.
  SetText(data.text, filer.TextCodePage());
  generationFlags_ = data.generation;
  horizontal_ = data.horizontal;
  vertical_ = data.vertical;
  // Turning the text upside down waits for its style.
  readReversed_ = TakeFilePlane(data.extrusion, data.elevation) ? 1 : 0;
  return kFcStatusOk;
}

void FcText::WriteDwgHandles(FcFilerDwg& filer, FcHandle, FcHandle, FcHandle) {
  const FcGraph* graph = filer.GetGraph() != nullptr ? filer.GetGraph() : OwnerGraphOf(*this);
  const FcTextStyle* style = FindStyleForOutput(graph);
  // The handle is stored as well as written, so the text and the file name the same style. With no
  // style found, the handle already held is written.
  if (style != nullptr) styleHandle_ = style->GetHandle();
  filer.WriteHandleRef(5, 0, styleHandle_);
}

int FcText::ReadDwgHandles(FcFilerDwg& filer, FcHandle&, FcHandle&, FcHandle&) {
  FcHandle handle = 0;
  if (!filer.ReadHandleRef(handle, GetHandle())) return kFcStatusReadError;
  FcTextStyle* style = StyleByHandleOrCurrent(filer.GetGraph(), handle);
  // Without a style the read fails before anything in the text has changed; a pending turn stays
  // pending.
  if (style == nullptr) return kFcStatusReadError;
  SetStyle(style);
  // As in DXF: a text 0 high would show nothing.
  height_ = ReadableTextHeight(height_, style, kDefaultHeight);
  // The mark is cleared as it is tested, so reading handles again cannot turn the text a second
  // time. The turn needs the style bound above, whose flags apply when the text has none.
  if (std::exchange(readReversed_, 0) != 0) ToggleUpsideDown(style);
  return kFcStatusOk;
}
