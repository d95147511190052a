/*
 * Turns text into character codes, and each code into strokes or outlines plus the distance the
 * pen moves. DecodeText and GetGlyph both branch on IsShx(), so codes belong to the kind of font
 * they were decoded for. The shape and TrueType paths share a caret for code 0 and blanks as wide
 * as a capital A. A character the font lacks goes the same way in both: a Unicode blank, then a
 * glyph from another face, then the missing-glyph mark.
 */
#include "core/text_codes.h"
#include "database/text_style.h"
#include "fonts/fallback_glyph.h"
#include "fonts/truetype_outline.h"

namespace {

constexpr int kCaretCode = 0;
constexpr int kSpaceCode = 32;
constexpr int kNoBreakSpace = 0xA0;
constexpr int kCapitalA = 65;
constexpr int kLetterJ = 106;
constexpr int kDoubleByteDegree = 0xA1E3;
constexpr int kDegree = 176;
constexpr int kFirstDoubleByteCode = 257;
constexpr double kGlyphHeight = 100.0;

// The caret that shows where typed text goes, fitted to the height of
// "j" (minY to maxY).
void MakeCaret(PointChain& chain, double minY, double maxY) {
  chain.Free();
  chain.kind = PointChain::kStrokes;
  // The strokes make an I-beam with a short bar on the baseline: for minY -20 and maxY 70 the stem
  // runs from (15, -20) to (15, 70), between bars 30 wide.
  const FcPoint2d strokes[4][2] = {
      {{5, 0}, {25, 0}}, {{0, minY}, {30, minY}}, {{15, minY}, {15, maxY}}, {{0, maxY}, {30, maxY}}};
  for (const auto& stroke : strokes) {
    chain.AddPoint(0, stroke[0].x, stroke[0].y);
    chain.AddPoint(PointChain::kCloseContour, stroke[1].x, stroke[1].y);
  }
}

void MakeCaretFrom(PointChain& chain, const PointChain& measured) {
  FcPoint2d min, max;
  measured.GetExtents(min, max);
  MakeCaret(chain, min.y, max.y);
}

// The blanks of Unicode besides the space, which fonts give no strokes or
// outline: each leaves a space as the space does.
bool IsOtherBlank(char32_t character) {
  // The range ends at 0x200A because 0x200B, the zero-width space, must not move the pen.
  return character == kNoBreakSpace || character == 0x1680 || (character >= 0x2000 && character <= 0x200A) ||
         character == 0x202F || character == 0x205F || character == 0x3000;
}

}  // namespace

// The origin is zero for every code here, and the caret leaves advance as the caller passed it.
void FcTextStyle::GetShxGlyph(PointChain& chain, FcPoint2d& origin, int code, FcPoint2d& advance) const {
  chain.Free();
  chain.kind = PointChain::kStrokes;
  origin = {};
  if (code == kDoubleByteDegree) code = kDegree;
  if (code == kCaretCode) {
    MakeCaretFrom(chain, font_.GetGlyph(kLetterJ, CShapeInfo::kPrimaryPart).chain);
    return;
  }
  // The width comes from the primary font's "A", whatever the font says of its own space.
  const auto spaceAdvance = [this] {
    return FcPoint2d{font_.GetGlyph(kCapitalA, CShapeInfo::kPrimaryPart).advance, 0.0};
  };
  if (code == kSpaceCode || code == kNoBreakSpace) {
    advance = spaceAdvance();
    return;
  }
  ShapeGlyph glyph = font_.GetGlyph(code, CShapeInfo::kPrimaryPart);
  // The big font is asked only after the primary font lacks the code, and never below 257:
  // single-byte codes stay with the primary font or go to the fallback.
  if (glyph.status == ShapeGlyphStatus::kMissing && code >= kFirstDoubleByteCode && bigFont_.HasBigFont())
    glyph = bigFont_.GetGlyph(code, CShapeInfo::kBigFontPart);
  // A damaged glyph draws nothing and takes no room; it gets neither the fallback nor the mark.
  if (glyph.status == ShapeGlyphStatus::kDamaged) {
    advance = {};
    return;
  }
  if (glyph.status == ShapeGlyphStatus::kMissing) {
    // A double-byte code is a character of the drawing's code page; every
    // other code the decoder gave is Unicode already.
    const char32_t character = code > 0xFF ? TrueTypeCharacter(code, Charset()) : static_cast<char32_t>(code);
    if (IsOtherBlank(character)) {
      advance = spaceAdvance();
      return;
    }
    double fallbackAdvance = 0.0;
    // When this fails the status is still kMissing, so the test below draws the mark.
    if (GetFallbackGlyph(character, chain, fallbackAdvance)) {
      advance = {fallbackAdvance, 0.0};
      return;
    }
  }
  // A glyph the font has but without points is shown as missing too, with the mark's advance
  // instead of its own.
  if (glyph.status == ShapeGlyphStatus::kMissing || glyph.chain.PointCount() == 0) {
    MakeMissingGlyph(chain);
    advance = {kMissingGlyphAdvance, 0.0};
    return;
  }
  chain.TakeOutlineOf(glyph.chain);
  advance = {glyph.advance, 0.0};
}

void FcTextStyle::GetTrueTypeGlyph(PointChain& chain, int code, FcPoint2d& blackBox, FcPoint2d& cellAdvance,
                                   FcPoint2d& glyphOrigin) const {
  const int charset = Charset();
  TrueTypeGlyphMetrics metrics;
  // A blank draws nothing and moves the pen as far as a capital A does.
  const auto makeSpace = [&] {
    // Only the metrics are wanted, so no chain is passed. The style's bold and italic count here,
    // as they can change the width of the "A".
    GetTrueTypeOutline(bold_ != 0, kCapitalA, faceName_, kGlyphHeight, italic_ != 0, false, false, charset, &metrics,
                       nullptr);
    chain.Free();
    chain.kind = PointChain::kFilled;
  };
  if (code == kCaretCode) {
    PointChain measured;
    // The "j" is measured upright and plain, so that the caret looks the same in bold and italic
    // styles; its metrics also give the caret's advance.
    GetTrueTypeOutline(false, kLetterJ, faceName_, kGlyphHeight, false, false, false, charset, &metrics, &measured);
    MakeCaretFrom(chain, measured);
  } else if (code == kSpaceCode) {
    makeSpace();
  } else if (!GetTrueTypeOutline(bold_ != 0, code, faceName_, kGlyphHeight, italic_ != 0, false, false, charset,
                                 &metrics, &chain)) {
    // A no-break space gets here only when the face has no outline for it; then it becomes a space
    // like the other blanks.
    const char32_t character = TrueTypeCharacter(code, charset);
    double fallbackAdvance = 0.0;
    if (IsOtherBlank(character)) {
      makeSpace();
    } else if (GetFallbackGlyph(character, chain, fallbackAdvance)) {
      // The other face's glyph comes with its capitals as tall as this
      // style's after its scale, so it takes no scale of its own.
      FcPoint2d low, high;
      chain.GetExtents(low, high);
      blackBox = high - low;
      glyphOrigin = {low.x, high.y};
      cellAdvance = {fallbackAdvance, 0.0};
      return;
    } else {
      MakeMissingGlyph(chain);
      metrics = {{50, 100}, {10, 100}, {60, 100}};
    }
  }
  blackBox = metrics.blackBox;
  cellAdvance = metrics.cellAdvance;
  glyphOrigin = metrics.glyphOrigin;
  if (trueTypeScale_ == 1.0) return;
  // The scale makes a capital A 100 units tall: if "A" rises to 80 at height 100, the scale is
  // 1.25 and an advance of 60 becomes 75. Metrics and chain must be scaled together, or the
  // letters would no longer fit their spacing.
  blackBox *= trueTypeScale_;
  cellAdvance *= trueTypeScale_;
  glyphOrigin *= trueTypeScale_;
  chain.Scale(trueTypeScale_);
}

double FcTextStyle::GetGlyph(PointChain& chain, int code) const {
  FcPoint2d origin, advance, blackBox;
  if (IsShx()) {
    GetShxGlyph(chain, origin, code, advance);
  } else {
    GetTrueTypeGlyph(chain, code, blackBox, advance, origin);
  }
  return advance.x;
}

int FcTextStyle::DecodeText(std::string_view text, int codePage, bool decodeV,
                            std::vector<std::uint32_t>& codes) const {
  return IsShx() ? DecodeTextForShx(text, codePage, decodeV, codes)
                 : DecodeTextForTrueType(text, codePage, decodeV, codes);
}
