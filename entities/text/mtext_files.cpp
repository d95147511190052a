/*
 * Writes multiline texts to DXF and DWG files and reads them back. DXF goes by numbered groups,
 * which ReadDxf passes one at a time to ReadMTextGroup before it settles the plane and the height.
 * DWG is a fixed run of fields without numbers, so WriteDwgData and ReadDwgData must keep the same
 * order, and the style travels apart as a handle. ReadDwgHandles has to follow ReadDwgData,
 * because it corrects the height that was read there. Both forms cut long contents with PieceOf,
 * which keeps characters whole.
 */
#include <cmath>
#include <string>
#include <string_view>

#include "core/code_pages.h"
#include "core/extrusion_plane.h"
#include "core/finite_or.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/entity_dxf.h"
#include "database/file_named_records.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "database/system_var_access.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/text_style_lookup.h"
#include "filers/filer.h"
#include "filers/dxf_values.h"
#include "filers/filer_dwg.h"

using sysvar_access::ShortOf;

namespace {

// The first whole characters of a text that fit in the limit, and whether
// they end in a backslash that escapes nothing. Taken character by
// character: the second byte of a double-byte letter may be a backslash's
// byte.
struct TextPiece {
  std::size_t length = 0;
  bool endsInLoneBackslash = false;
};

// The limit is in bytes. With a limit of 250, 249 single-byte characters followed by a double-byte
// one give a length of 249.
TextPiece PieceOf(std::string_view text, std::size_t limit, int codePage) {
  TextPiece piece;
  while (piece.length < text.size()) {
    const std::size_t step = CharacterLength(text.substr(piece.length), codePage);
    if (piece.length + step > limit) break;
    // Each backslash in a row flips the flag and any other character clears it: one at the end
    // leaves it true, two make an escaped pair and leave it false, three leave it true.
    piece.endsInLoneBackslash = step == 1 && text[piece.length] == '\\' && !piece.endsInLoneBackslash;
    piece.length += step;
  }
  return piece;
}

}  // namespace

int FcMText::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  filer.WriteReal(10, insertion_.x);
  filer.WriteReal(20, insertion_.y);
  filer.WriteReal(30, 0.0);
  // Written only when reversed; ReadDxf starts from (0, 0, 1), so a record without these groups
  // reads as not reversed.
  if (reversedExtrusion_) {
    filer.WriteReal(210, 0.0);
    filer.WriteReal(220, 0.0);
    filer.WriteReal(230, -1.0);
  }
  filer.WriteReal(11, xDirection_.x);
  filer.WriteReal(21, xDirection_.y);
  filer.WriteReal(31, 0.0);
  filer.WriteReal(40, height_);
  filer.WriteReal(41, referenceWidth_);
  filer.WriteInt(71, attachment_);
  filer.WriteInt(72, drawingDirection_);
  filer.WriteInt(73, lineSpacingStyle_);
  filer.WriteReal(44, lineSpacingFactor_);
  // Needed only for the code page, which decides where the contents may be cut.
  const FcGraph* graph = filer.GetGraph() != nullptr ? filer.GetGraph() : OwnerGraphOf(*this);
  const FcTextStyle* style = GetStyle();
  // The name is left out for STANDARD, which ReadDxf binds before it reads any group.
  if (style != nullptr && !EqualsNoCase(style->GetName(), "STANDARD")) filer.WriteString(7, style->GetName());
  std::string_view rest = contents_;
  const int codePage = TextCodePageOf(graph);
  // 600 single-byte characters go out as 250 and 250 in groups 3 and 100 in group 1. Exactly 250
  // bytes need no group 3.
  while (rest.size() > kDxfChunk) {
    const std::size_t length = PieceOf(rest, kDxfChunk, codePage).length;
    filer.WriteString(3, rest.substr(0, length));
    rest.remove_prefix(length);
  }
  // Written for an empty text too, so every record has a group 1.
  filer.WriteString(1, rest);
  return kFcStatusOk;
}

// Stores values as they come, past the checks of the setters; ReadDxf corrects the height
// afterwards. Groups not listed are skipped without an error.
int FcMText::ReadMTextGroup(FcFiler& filer, const FcResBuf& group, bool& directionRead) {
  switch (group.type) {
    case 1:
    case 3:
      // Pieces are joined in file order, which is why ReadDxf clears the contents first.
      contents_ += TextOf(group);
      break;
    case 7:
      style_ = TextStyleNamedInFile(filer, TextOf(group));
      // If no style comes back, the handle set earlier stays, and GetStyle can look it up later.
      if (style_ != nullptr) styleHandle_ = style_->GetHandle();
      break;
    case 10:
      insertion_ = {group.x, group.y};
      break;
    case 11:
      SetXDirection({group.x, group.y});
      directionRead = true;
      break;
    case 40:
      height_ = group.realValue;
      break;
    case 41:
      referenceWidth_ = group.realValue;
      break;
    case 44:
      lineSpacingFactor_ = group.realValue;
      break;
    case 50:
      // A direction vector wins over an angle in either order: a later angle is skipped here, and
      // a later vector overwrites the angle. The value is used as radians.
      if (!directionRead) xDirection_ = {std::cos(group.realValue), std::sin(group.realValue)};
      break;
    case 71:
      // Only the low byte is kept, so 257 becomes 1. Values outside 1 to 9 can remain, and the
      // grips and the listing check for them.
      attachment_ = static_cast<std::uint8_t>(group.intValue & 0xFF);
      break;
    case 72:
      drawingDirection_ = static_cast<std::uint8_t>(group.intValue & 0xFF);
      break;
    case 73:
      lineSpacingStyle_ = ShortOf(group);
      break;
    default:
      break;
  }
  return kFcStatusOk;
}

void FcMText::TakeFilePlane(const double (&extrusion)[3], bool directionInWorld) {
  FcMatrix2d plan;
  // Without a usable plane the direction and the mirroring stay as the caller left them.
  if (!PlanViewMatrix(extrusion, 0.0, plan)) return;
  reversedExtrusion_ = PlanViewMirrors(plan);
  if (directionInWorld) return;
  // Only a direction given by an angle lies in the record's own plane and has to be turned into
  // the world's.
  SetXDirection(TransformVector(plan, xDirection_));
}

int FcMText::ReadDxf(FcFiler& filer) {
  // These fields must not keep old values, since a record may omit their groups or, for the
  // contents, add to them. The widths, spacing and other fields keep what they had when their
  // group is missing.
  xDirection_ = {1.0, 0.0};
  reversedExtrusion_ = false;
  contents_.clear();
  style_ = nullptr;
  if (const FcGraph* graph = filer.GetGraph()) SetStyle(graph->GetTextStyleList().Find("STANDARD"));
  // Together these tell whether the direction is already the world's: an angle alone is not, while
  // a vector, with or without an angle, is, and so is the default when neither was read.
  bool directionRead = false;
  bool angleRead = false;
  double extrusion[3] = {0.0, 0.0, 1.0};
  const int result = ReadEntityDxf(
      *this, filer, kSubclassMarker, [this, &filer, &directionRead, &angleRead, &extrusion](const FcResBuf& group) {
        if (group.type == 50) angleRead = true;
        if (group.type == 210) TakeExtrusionGroup(group, extrusion);
        return ReadMTextGroup(filer, group, directionRead);
      });
  // A record that gives neither runs along world x.
  TakeFilePlane(extrusion, directionRead || !angleRead);
  // A text 0 high would show nothing.
  height_ = ReadableTextHeight(height_, style_, kDefaultHeight);
  // The plane and the height are settled even when reading ended with an error.
  return result;
}

// The DWG form has one text field of limited length and no continuation,
// so a longer text is cut on a character boundary, and the user told,
// rather than the whole drawing refused; the drawing keeps the whole text.
std::string_view FcMText::ContentsForDwg(FcFilerDwg& filer) const {
  const std::string_view contents = contents_;
  // The view points into the contents, here and at the end, so it holds only until they change.
  if (contents.size() <= FcFilerDwg::kLongestText) return contents;
  // If the limit falls between the two characters of "\P", the piece ends in a lone backslash,
  // which is then dropped as well, making the text one byte shorter.
  const TextPiece piece = PieceOf(contents, FcFilerDwg::kLongestText, TextCodePageOf(filer.GetGraph()));
  // A lone backslash at the end would escape nothing.
  const std::size_t length = piece.length - (piece.endsInLoneBackslash ? 1 : 0);
  std::string handle;
  AppendDxfHandle(handle, GetHandle());
  filer.NoteCut("The multiline text " + handle + " is " + std::to_string(contents.size()) +
                    " bytes long, more than a DWG file holds: its first " + std::to_string(length) +
                    " bytes were saved.",
                ShownStart(filer.GetGraph(), contents));
  return contents.substr(0, length);
}

void FcMText::WriteDwgData(FcFilerDwg& filer) {
  // The angle branch of ReadMTextGroup sets the direction without SetXDirection, so it is made a
  // unit vector once more before it is stored.
  SetXDirection(xDirection_);
  filer.WriteBitDouble(insertion_.x);
  filer.WriteBitDouble(insertion_.y);
  // The insertion point's z, then the x and y of the extrusion, whose z follows and carries the
  // mirroring.
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(reversedExtrusion_ ? -1.0 : 1.0);
  filer.WriteBitDouble(xDirection_.x);
  filer.WriteBitDouble(xDirection_.y);
  filer.WriteBitDouble(0.0);
  filer.WriteBitDouble(referenceWidth_);
  filer.WriteBitDouble(height_);
  filer.WriteBitShort(attachment_);
  filer.WriteBitShort(drawingDirection_);
  // The size of the last layout, or 0 if there has been none.
  filer.WriteBitDouble(laidOutHeight_);
  filer.WriteBitDouble(laidOutWidth_);
  filer.WriteText(ContentsForDwg(filer));
  filer.WriteBitShort(lineSpacingStyle_);
  filer.WriteBitDouble(lineSpacingFactor_);
  filer.WriteBit(0);
}

// Reads into locals and assigns only once every field has arrived, so a read error leaves the text
// as it was.
int FcMText::ReadDwgData(FcFilerDwg& filer) {
  double ignored = 0.0;
  FcPoint2d insertion;
  FcPoint2d direction;
  double extrusion[3] = {};
  double width = 0.0;
  double height = 0.0;
  std::int16_t attachment = 0;
  std::int16_t drawingDirection = 0;
  double laidOutHeight = 0.0;
  double laidOutWidth = 0.0;
  std::string contents;
  // The chain runs left to right and stops at the first failure, which keeps the fields in file
  // order.
  const bool read = filer.ReadBitDouble(insertion.x) && filer.ReadBitDouble(insertion.y) &&
                    filer.ReadBitDouble(ignored) && filer.ReadBitDouble(extrusion[0]) &&
                    filer.ReadBitDouble(extrusion[1]) && filer.ReadBitDouble(extrusion[2]) &&
                    filer.ReadBitDouble(direction.x) && filer.ReadBitDouble(direction.y) &&
                    filer.ReadBitDouble(ignored) && filer.ReadBitDouble(width) && filer.ReadBitDouble(height) &&
                    filer.ReadBitShort(attachment) && filer.ReadBitShort(drawingDirection) &&
                    filer.ReadBitDouble(laidOutHeight) && filer.ReadBitDouble(laidOutWidth) && filer.ReadText(contents);
  if (!read) return kFcStatusReadError;
  std::int16_t spacingStyle = lineSpacingStyle_;
  double spacingFactor = lineSpacingFactor_;
  std::uint8_t bit = 0;
  // Files before kVersion2000 are not asked for these fields, so the text keeps the spacing it
  // already has.
  if (filer.GetVersion() >= FcFilerDwg::kVersion2000 &&
      (!filer.ReadBitShort(spacingStyle) || !filer.ReadBitDouble(spacingFactor) || !filer.ReadBit(bit))) {
    return kFcStatusReadError;
  }
  insertion_ = insertion;
  SetXDirection(direction);
  // The direction was read as the world's, so the plane decides only the mirroring.
  TakeFilePlane(extrusion, true);
  // What is not finite reads as a record without the value gives it.
  referenceWidth_ = FiniteOr(width, 0.0);
  // A height of 0 may stand for now; ReadDwgHandles replaces what is not readable once the style
  // is known.
  height_ = FiniteOr(height, 0.0);
  attachment_ = static_cast<std::uint8_t>(attachment);
  drawingDirection_ = static_cast<std::uint8_t>(drawingDirection);
  laidOutHeight_ = FiniteOr(laidOutHeight, 0.0);
  laidOutWidth_ = FiniteOr(laidOutWidth, 0.0);
  contents_ = std::move(contents);
  lineSpacingStyle_ = spacingStyle;
  lineSpacingFactor_ = FiniteOr(spacingFactor, 1.0);
  return kFcStatusOk;
}

void FcMText::WriteDwgHandles(FcFilerDwg& filer, FcHandle, FcHandle, FcHandle) {
  // The stored handle is brought up to date first; without any style it goes out as it stands.
  if (const FcTextStyle* style = GetStyle()) styleHandle_ = style->GetHandle();
  filer.WriteHandleRef(5, 0, styleHandle_);
}

int FcMText::ReadDwgHandles(FcFilerDwg& filer, FcHandle&, FcHandle&, FcHandle&) {
  FcHandle handle = 0;
  if (!filer.ReadHandleRef(handle, GetHandle())) return kFcStatusReadError;
  // A handle that finds no style falls back to the current one, and only a drawing without either
  // makes the read fail.
  FcTextStyle* style = StyleByHandleOrCurrent(filer.GetGraph(), handle);
  if (style == nullptr) return kFcStatusReadError;
  SetStyle(style);
  // Done here rather than in ReadDwgData because the correction takes the style into account.
  height_ = ReadableTextHeight(height_, style, kDefaultHeight);
  return kFcStatusOk;
}
