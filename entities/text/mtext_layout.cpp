#include "entities/text/mtext_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "core/code_pages.h"
#include "core/matrix2d.h"
#include "core/text_codes.h"
#include "core/thread_lent_vector.h"
#include "database/block.h"
#include "database/draw_sink.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/point_chain_drawing.h"
#include "database/shown_text.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/text_chains.h"
#include "entities/text/text_style_lookup.h"
#include "platform/code_page_conversion.h"

namespace {

// A number, font name or stack longer than this is cut there.
constexpr std::size_t kMaxRun = 512;
// The most glyphs of a line held before those that stay on it go to the
// caller: a word without a space may be as long as the text.
constexpr std::size_t kMostGlyphsHeld = 1024;
constexpr int kSpace = 32;
constexpr std::uint32_t kFirstUnicodeLetter = 0x80;
// The largest height and width factor a code sets. Beyond it the glyphs'
// points and the pen's advances would leave the finite numbers, and the
// text could be neither drawn, measured nor exploded.
constexpr double kLargestCodedSize = 1e12;

bool IsCodedSize(double value) { return value > 0.0 && value <= kLargestCodedSize; }

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The colour a glyph is drawn in, -1 for the entity's own pen. "\C256"
// follows the text's layer and "\C0" the block reference that draws the
// text (the layer where none sets a colour), whatever colour the entity
// itself has; a colour outside the palette is drawn white.
std::int16_t GlyphColour(const FcMText& text, std::int16_t colour) {
  if (colour == text.GetColor()) return -1;
  const FcLayer* layer = text.GetLayer();
  const std::int16_t layerColour = layer != nullptr ? layer->GetColor() : 7;
  if (colour == kColorByLayer) return layerColour;
  if (colour == kColorByBlock) {
    const FcBlock* block = text.GetBlock();
    return block != nullptr && block->GetByBlockColor() != kColorByLayer ? block->GetByBlockColor() : layerColour;
  }
  return colour > 0 && colour < 256 ? colour : 7;
}

// The box of glyphs that left the layout, and that of the last of them: a
// line without glyphs of its own is measured by the last glyph before it.
struct GlyphsBox {
  bool any = false;
  FcPoint2d min;
  FcPoint2d max;
  FcPoint2d lastMin;
  FcPoint2d lastMax;

  void Take(const FcPoint2d& low, const FcPoint2d& high) {
    min = any ? FcPoint2d{std::min(min.x, low.x), std::min(min.y, low.y)} : low;
    max = any ? FcPoint2d{std::max(max.x, high.x), std::max(max.y, high.y)} : high;
    lastMin = low;
    lastMax = high;
    any = true;
  }
  void Take(const PointChain& glyph) {
    FcPoint2d low, high;
    glyph.GetExtents(low, high);
    Take(low, high);
  }
  // Takes the other's glyphs, moved, after those taken so far.
  void Take(const GlyphsBox& other, const FcPoint2d& move) {
    Take(other.min + move, other.max + move);
    lastMin = other.lastMin + move;
    lastMax = other.lastMax + move;
  }
};

// What becomes of the glyphs of each finished line, the first count
// chains: they are final but for the text's placement.
using FinishedGlyphs = std::function<void(std::vector<PointChain>& chains, std::size_t count)>;

// Lays the text out line by line. Glyphs are numbered from the first in
// the text, but only those of the line being laid out are held: once a
// line is finished its glyphs go to the caller and their memory serves the
// next line. Of a long line, the glyphs no wrap can move any more are let
// go before it ends: a layout that only measures keeps their box, one
// that draws moves them by the alignment a measuring layout found for the
// line and hands them on. So a long text takes the memory of a bounded
// number of glyphs, whatever its lines.
class MTextLayout {
 public:
  // Without alignments known, each line is held whole until it ends.
  MTextLayout(FcMText& text, const FcTextStyle& style, const FcGraph* graph, int codePage, FinishedGlyphs finished,
              const std::vector<FcPoint2d>* knownAlignments)
      : text_(text),
        style_(style),
        graph_(graph),
        codePage_(codePage),
        finished_(std::move(finished)),
        knownAlignments_(knownAlignments) {
    origin_ = text.GetInsertionPoint();
    pen_ = origin_;
    lineHeight_ = text.GetHeight();
    width_ = text.GetReferenceWidth();
    lineAdvance_ = text.GetLineSpacingFactor() * lineHeight_ * 5.0 / 3.0;
    state_.colour = text.GetColor();
    state_.height = lineHeight_;
    state_.widthFactor = ReadableWidthFactor(style);
    state_.obliqueAngle = style.GetObliqueAngle();
  }

  void Scan(const std::vector<std::uint32_t>& codes, int count);
  // False without glyphs; the extents are then the insertion point.
  bool Finish(FcPoint2d& min, FcPoint2d& max);
  // The most glyphs held at once so far.
  std::size_t MostHeld() const { return mostHeld_; }
  // The move that aligned each line, in order.
  const std::vector<FcPoint2d>& Alignments() const { return alignments_; }

 private:
  // Glyphs laid out so far, the finished lines' included.
  std::size_t Count() const { return finishedCount_ + chains_.size(); }
  void Add(PointChain chain);
  // Translates the glyphs from first up to last, by their numbers.
  void Shift(std::size_t first, std::size_t last, double dx, double dy);
  // Hands every glyph before lineStart_ to the caller.
  void FinishGlyphs();
  // Lets go of the glyphs of a long line that stay on it, when the line's
  // alignment is known or the layout only measures.
  void LetGoOfSettledGlyphs();
  void Push();
  void Pop();
  // A space laid out unbreakable (\~) keeps the words on its sides on
  // one line.
  void LayoutChar(int code, bool breakable = true);
  // The line may break here, before the glyphs laid out next.
  void MarkBreak();
  // Moves the glyphs after the break, the one whose pen ended at penX the
  // last of them, to the start of a new line.
  void WrapAtBreak(double penX);
  // A character of the drawing's East-Asian code page, lead byte first.
  bool IsDoubleByteCharacter(int code) const {
    return code > 0xFF && code <= 0xFFFF && IsCodePageLeadByte(codePage_, static_cast<unsigned char>(code >> 8));
  }
  // A code of the text outside a format code: the toggles and line ends
  // the decoders give are no glyphs.
  void LayoutCode(int code);
  bool EmitChar(PointChain& chain, int code, FcPoint2d& pen);
  const FcTextStyle& StyleFor();
  void Paragraph();
  // Ends the line [lineStart_, stop) and gives the baseline of the next.
  double FinishLine(std::size_t stop);
  // Returns the move.
  FcPoint2d AlignLine(std::size_t first, std::size_t stop, FcPoint2d& min, FcPoint2d& max);
  // The run of digits (and points when asked) after index i; i is left on
  // its last character.
  double Number(const std::vector<std::uint32_t>& codes, int count, int& i, bool decimals) const;
  std::string Name(const std::vector<std::uint32_t>& codes, int count, int& i) const;
  void ParseFontChoice(const std::string& choice);
  // The stack after the "S" at index i; i is left on its last code.
  void Stack(const std::vector<std::uint32_t>& codes, int count, int& i);
  // Leaves i on the next ";" when there is one.
  static void SkipThroughSemicolon(const std::vector<std::uint32_t>& codes, int count, int& i);
  // "\M+nXXXX" at the "M" at index i: the double-byte character XXXX, in
  // hexadecimal, of an East-Asian code page, laid out as the drawing's
  // double-byte characters are; i is left on its last digit. Anything else
  // leaves i where it is.
  double Align(double bottom, double centre, double top) const {
    return state_.verticalAlignment == 0 ? bottom : state_.verticalAlignment == 1 ? centre : top;
  }

  FcMText& text_;
  const FcTextStyle& style_;
  const FcGraph* graph_;
  int codePage_;
  FinishedGlyphs finished_;
  const std::vector<FcPoint2d>* knownAlignments_;
  std::vector<FcPoint2d> alignments_;
  // The glyphs of the line being laid out that were let go before it
  // ended, as they lay before the line was aligned.
  GlyphsBox letGo_;
  std::unique_ptr<FcTextStyle> workStyle_;
  // The font the work style was last switched to.
  std::string workFont_;
  bool workFontIsShapeFile_ = false;
  MTextFormatState state_;
  std::vector<MTextFormatState> stack_;
  // The glyphs from number finishedCount_ on, in room the thread lends.
  ThreadLentVector<PointChain> lentChains_;
  std::vector<PointChain>& chains_ = *lentChains_;
  std::size_t finishedCount_ = 0;
  std::size_t mostHeld_ = 0;
  GlyphsBox finishedBox_;
  FcPoint2d origin_;
  FcPoint2d pen_;
  double lineHeight_ = 0.0;
  double width_ = 0.0;
  double lineAdvance_ = 0.0;
  std::size_t lineStart_ = 0;
  bool hasBreak_ = false;
  std::size_t breakAt_ = 0;
  FcPoint2d breakPen_;
  bool firstLine_ = true;
};

void MTextLayout::Add(PointChain chain) {
  chains_.push_back(std::move(chain));
  mostHeld_ = std::max(mostHeld_, chains_.size());
}

void MTextLayout::Shift(std::size_t first, std::size_t last, double dx, double dy) {
  first = std::max(first, finishedCount_);
  if ((dx == 0.0 && dy == 0.0) || first >= last) return;
  FcMatrix2d move;
  TranslationMatrix(dx, dy, move);
  TransformChains(chains_, first - finishedCount_, last - finishedCount_, move);
}

void MTextLayout::LetGoOfSettledGlyphs() {
  if (chains_.size() < kMostGlyphsHeld) return;
  const std::size_t line = alignments_.size();
  if (finished_ && (knownAlignments_ == nullptr || line >= knownAlignments_->size())) return;
  // Glyphs after a break go to the next line with their word when it
  // grows past the width.
  const bool mayWrap = width_ > 0.0 && hasBreak_ && breakAt_ > lineStart_;
  const std::size_t stop = mayWrap ? breakAt_ : Count();
  if (stop <= finishedCount_) return;
  const std::size_t count = stop - finishedCount_;
  for (std::size_t i = 0; i < count; ++i) letGo_.Take(chains_[i]);
  if (finished_) {
    const FcPoint2d move = (*knownAlignments_)[line];
    Shift(finishedCount_, stop, move.x, move.y);
    finished_(chains_, count);
  }
  chains_.erase(chains_.begin(), chains_.begin() + static_cast<std::ptrdiff_t>(count));
  finishedCount_ = stop;
}

void MTextLayout::FinishGlyphs() {
  const std::size_t count = lineStart_ - finishedCount_;
  if (count == 0) return;
  for (std::size_t i = 0; i < count; ++i) finishedBox_.Take(chains_[i]);
  if (finished_) finished_(chains_, count);
  chains_.erase(chains_.begin(), chains_.begin() + static_cast<std::ptrdiff_t>(count));
  finishedCount_ = lineStart_;
}

void MTextLayout::Push() {
  if (static_cast<int>(stack_.size()) < kMTextMaxNesting) stack_.push_back(state_);
}

void MTextLayout::Pop() {
  if (stack_.empty()) return;
  state_ = stack_.back();
  stack_.pop_back();
}

const FcTextStyle& MTextLayout::StyleFor() {
  if (state_.fontName.empty()) return style_;
  if (workStyle_ == nullptr) workStyle_ = FcTextStyle::MakeWorkCopy(style_);
  // The font named serves every character up to the next switch.
  if (state_.fontName != workFont_ || state_.fontIsShapeFile != workFontIsShapeFile_) {
    workFont_ = state_.fontName;
    workFontIsShapeFile_ = state_.fontIsShapeFile;
    if (state_.fontIsShapeFile) {
      workStyle_->SetFontFile(state_.fontName);
      // A face chosen earlier in the text let go of the style's big font,
      // which serves the text's double-byte characters again.
      if (workStyle_->IsShx() && workStyle_->GetBigFontFile() != style_.GetBigFontFile())
        workStyle_->SetBigFontFile(style_.GetBigFontFile());
    } else {
      workStyle_->UseTrueTypeFace(DiskPath(graph_, state_.fontName));
    }
  }
  if (!state_.fontIsShapeFile) {
    workStyle_->SetBold(state_.bold ? 1 : 0);
    workStyle_->SetItalic(state_.italic ? 1 : 0);
  }
  return *workStyle_;
}

bool MTextLayout::EmitChar(PointChain& chain, int code, FcPoint2d& pen) {
  const double advance = StyleFor().GetGlyph(chain, code);
  const double s = state_.height * 0.01;
  const FcPoint2d start = pen;
  pen.x += s * state_.widthFactor * advance;
  if (chain.PointCount() == 0) return true;
  FcMatrix2d m;
  ScaleMatrix(s * state_.widthFactor, s, m);
  FcMatrix2d shear;
  shear.b = ObliqueShear(state_.obliqueAngle);
  MultiplyMatrix(m, shear);
  FcMatrix2d move;
  TranslationMatrix(start.x, start.y, move);
  MultiplyMatrix(m, move);
  chain.Transform(m);
  chain.colour = GlyphColour(text_, state_.colour);
  return true;
}

void MTextLayout::LayoutChar(int code, bool breakable) {
  // East-Asian text runs without spaces between its words: its line may
  // break on either side of each double-byte character.
  const bool doubleByte = breakable && IsDoubleByteCharacter(code);
  if (doubleByte) MarkBreak();
  PointChain chain;
  FcPoint2d glyphPen = pen_;
  const double h = state_.height;
  glyphPen.y = Align(pen_.y, pen_.y + (lineHeight_ - h) / 2.0, pen_.y + lineHeight_ - h);
  EmitChar(chain, code, glyphPen);
  pen_.x = glyphPen.x;
  if (code == kSpace && breakable) MarkBreak();
  if (chain.PointCount() == 0) return;
  FcPoint2d low, high;
  chain.GetExtents(low, high);
  Add(std::move(chain));
  // A break at the start of the line would leave an empty line behind.
  if (width_ > 0.0 && high.x - origin_.x > width_ && hasBreak_ && breakAt_ > lineStart_) WrapAtBreak(glyphPen.x);
  if (doubleByte) MarkBreak();
  LetGoOfSettledGlyphs();
}

void MTextLayout::MarkBreak() {
  hasBreak_ = true;
  breakAt_ = Count();
  breakPen_ = pen_;
}

void MTextLayout::WrapAtBreak(double penX) {
  const double newY = FinishLine(breakAt_);
  Shift(breakAt_, Count(), origin_.x - breakPen_.x, newY - breakPen_.y);
  lineStart_ = breakAt_;
  hasBreak_ = false;
  firstLine_ = false;
  pen_ = {penX - breakPen_.x + origin_.x, newY};
  FinishGlyphs();
}

void MTextLayout::LayoutCode(int code) {
  switch (code) {
    case kOverlineToggleCode:
      state_.overline = !state_.overline;
      return;
    case kUnderlineToggleCode:
      state_.underline = !state_.underline;
      return;
    // The lines of a multiline text stay whole: no script is raised or
    // lowered.
    case kSuperscriptCode:
    case kSubscriptCode:
    case '\r':
      return;
    // The dialog shows a line feed as a line break, and stores it as one.
    case kLineBreakCode:
      Paragraph();
      return;
    case '\t':
      LayoutChar(kSpace);
      return;
    default:
      LayoutChar(code);
  }
}

double MTextLayout::FinishLine(std::size_t stop) {
  FcPoint2d min = origin_;
  FcPoint2d max = origin_;
  FcPoint2d move;
  if (stop > 0) {
    // A line without glyphs of its own measures the last one before it,
    // which may be finished already.
    const std::size_t first = lineStart_ < stop ? lineStart_ : stop - 1;
    if (letGo_.any) {
      GlyphsBox line = letGo_;
      FcPoint2d low, high;
      if (ChainExtents(chains_, 0, stop - finishedCount_, low, high)) line.Take(low, high);
      min = line.min;
      max = line.max;
    } else if (first < finishedCount_) {
      min = finishedBox_.lastMin;
      max = finishedBox_.lastMax;
    } else {
      ChainExtents(chains_, first - finishedCount_, std::max(stop, first + 1) - finishedCount_, min, max);
    }
    move = AlignLine(lineStart_, stop, min, max);
  }
  alignments_.push_back(move);
  return min.y - lineAdvance_;
}

FcPoint2d MTextLayout::AlignLine(std::size_t first, std::size_t stop, FcPoint2d& min, FcPoint2d& max) {
  const int column = (text_.GetAttachment() - 1) % 3;
  double dx = 0.0;
  if (column == 1) dx = (width_ - (max.x - min.x)) / 2.0;
  if (column == 2) dx = width_ - (max.x - origin_.x);
  double dy = 0.0;
  if (firstLine_) {
    dy = origin_.y - max.y;
  } else if (text_.GetLineSpacingStyle() == 1 && max.y - pen_.y > lineHeight_) {
    dy = -((max.y - pen_.y) - lineHeight_);
  }
  Shift(first, stop, dx, dy);
  min = {min.x + dx, min.y + dy};
  max = {max.x + dx, max.y + dy};
  // The glyphs let go come before those still held in the finished box.
  if (letGo_.any) {
    finishedBox_.Take(letGo_, {dx, dy});
    letGo_ = GlyphsBox{};
  }
  return {dx, dy};
}

void MTextLayout::Paragraph() {
  pen_ = {origin_.x, FinishLine(Count())};
  firstLine_ = false;
  lineStart_ = Count();
  hasBreak_ = false;
  FinishGlyphs();
}

double MTextLayout::Number(const std::vector<std::uint32_t>& codes, int count, int& i, bool decimals) const {
  std::string digits;
  int j = i + 1;
  while (j < count && (IsDigit(codes[j]) || (decimals && codes[j] == '.'))) {
    if (digits.size() < kMaxRun) digits += static_cast<char>(codes[j]);
    ++j;
  }
  i = j - 1;
  double value = 0.0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::string MTextLayout::Name(const std::vector<std::uint32_t>& codes, int count, int& i) const {
  // The name is given back as the drawing keeps its names, in its code
  // page, so that it meets the disk and the font search as a style's font
  // does. A shape font's decoder gives letters as Unicode, the outliner's
  // as the page's bytes but for its escapes: a letter as Unicode becomes
  // its escape, which the crossing to the disk turns into the letter.
  const bool unicode = style_.IsShx();
  std::string name;
  int j = i + 1;
  for (; j < count && codes[j] != ';'; ++j) {
    if (name.size() >= MTextFormatState::kMaxFontName) continue;
    const std::uint32_t code = codes[j] & ~kEscapedCharacterMark;
    const bool letter = (codes[j] & kEscapedCharacterMark) != 0 ||
                        (unicode && code >= kFirstUnicodeLetter && !IsDoubleByteCharacter(static_cast<int>(code)));
    if (letter) {
      name += UnicodeEscape(static_cast<char16_t>(code));
      continue;
    }
    if (code > 0xFF) name += static_cast<char>(code >> 8);
    name += static_cast<char>(code & 0xFF);
  }
  i = j;
  return std::string(WholeCharactersWithin(name, MTextFormatState::kMaxFontName, codePage_));
}

void MTextLayout::ParseFontChoice(const std::string& choice) {
  std::size_t at = 0;
  bool first = true;
  while (at <= choice.size()) {
    const std::size_t bar = choice.find('|', at);
    const std::string piece = choice.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    if (piece.empty()) return;
    if (first) state_.fontName = piece;
    if (!first && piece[0] == 'b') state_.bold = piece.size() > 1 && piece[1] == '1';
    if (!first && piece[0] == 'i') state_.italic = piece.size() > 1 && piece[1] == '1';
    first = false;
    if (bar == std::string::npos) return;
    at = bar + 1;
  }
}

void MTextLayout::Stack(const std::vector<std::uint32_t>& codes, int count, int& i) {
  // (code, escaped) pairs up to the ";".
  std::vector<std::pair<int, bool>> collected;
  int kind = -1;
  int j = i + 1;
  for (; j < count && codes[j] != ';'; ++j) {
    if (collected.size() >= kMaxRun) continue;
    if (codes[j] == '\\' && j + 1 < count) {
      collected.push_back({codes[++j], true});
      continue;
    }
    if (codes[j] == '/') kind = 0;
    if (codes[j] == '#') kind = 1;
    if (codes[j] == '^') kind = 2;
    collected.push_back({codes[j], false});
  }
  // Without a separator the code is dropped and its text read as text.
  if (kind < 0) return;
  i = j;
  const double h = state_.height;
  const double H = lineHeight_;
  const FcPoint2d p = pen_;
  FcPoint2d pen{p.x, kind == 1 ? Align(p.y + h, p.y + H / 2.0, p.y + H - h)
                               : Align(p.y + h * 8.0 / 7.0, p.y + H / 2.0 + h / 14.0, p.y + H - h)};
  const std::size_t stackStart = Count();
  std::size_t lowerStart = Count();
  double end = p.x;
  double upperEnd = p.x;
  bool skipSpace = false;
  for (const auto& [code, escaped] : collected) {
    if (skipSpace && code == kSpace && !escaped) {
      skipSpace = false;
      continue;
    }
    skipSpace = false;
    const bool separator = !escaped && (code == '/' || code == '#' || code == '^');
    if (!separator) {
      PointChain chain;
      EmitChar(chain, code, pen);
      if (chain.PointCount() > 0) Add(std::move(chain));
      end = std::max(end, pen.x);
      continue;
    }
    if (code == '#' && kind == 1) {
      const double w = h / 2.0;
      double centre = pen.x;
      if (Count() > stackStart) {
        FcPoint2d low, high;
        chains_.back().GetExtents(low, high);
        centre = (high.x + pen.x) / 2.0;
      }
      const double bottom = Align(p.y + w, p.y + H / 2.0 - w, p.y + H - 2.0 * h);
      Add(StrokeChain({centre - w, bottom}, {centre + w, bottom + h}));
      pen.y = Align(p.y, p.y + H / 2.0 - h, p.y + H - 2.0 * h);
      continue;
    }
    pen = {p.x, Align(p.y, p.y + H / 2.0 - h * 15.0 / 14.0, p.y + H - h * 29.0 / 14.0)};
    if (kind == 0) {
      upperEnd = end;
      lowerStart = Count();
      end = p.x;
    }
    skipSpace = code == '^';
  }
  if (kind == 0) {
    const double lowerEnd = end;
    if (upperEnd > lowerEnd) {
      Shift(lowerStart, Count(), (upperEnd - lowerEnd) / 2.0, 0.0);
      end = upperEnd;
    } else if (upperEnd < lowerEnd) {
      Shift(stackStart, lowerStart, (lowerEnd - upperEnd) / 2.0, 0.0);
    }
  }
  if (width_ > 0.0 && end - origin_.x > width_ && stackStart > lineStart_) {
    const double newY = FinishLine(stackStart);
    const double dx = origin_.x - pen_.x;
    Shift(stackStart, Count(), dx, newY - pen_.y);
    end += dx;
    firstLine_ = false;
    lineStart_ = stackStart;
    pen_ = {origin_.x, newY};
    FinishGlyphs();
  }
  if (kind == 0) {
    const double bar = Align(pen_.y + h * 15.0 / 14.0, pen_.y + H / 2.0, pen_.y + H - h * 15.0 / 14.0);
    Add(StrokeChain({pen_.x, bar}, {end, bar}));
  }
  pen_.x = end;
  MarkBreak();
  // A text of stacks alone holds no other glyph that would let them go.
  LetGoOfSettledGlyphs();
}

void MTextLayout::SkipThroughSemicolon(const std::vector<std::uint32_t>& codes, int count, int& i) {
  for (int j = i + 1; j < count; ++j) {
    if (codes[j] != ';') continue;
    i = j;
    return;
  }
}

void MTextLayout::Scan(const std::vector<std::uint32_t>& codes, int count) {
  for (int i = 0; i < count; ++i) {
    const int c = codes[i];
    if (c == '{') {
      Push();
      continue;
    }
    if (c == '}') {
      Pop();
      continue;
    }
    if (c != '\\' || i == count - 1) {
      LayoutCode(c);
      continue;
    }
    const int code = codes[++i];
    switch (code) {
      case '\\':
      case '{':
      case '}':
        LayoutChar(code);
        break;
      case '~':
        LayoutChar(kSpace, false);
        break;
      // A column break of a text in columns: the columns are laid out one
      // under the other.
      case 'N':
      case 'P':
        Paragraph();
        break;
      case 'A':
        if (i + 1 < count) state_.verticalAlignment = codes[i + 1] == '0' ? 0 : codes[i + 1] == '1' ? 1 : 2;
        i += 2;
        break;
      case 'C':
        state_.colour = static_cast<std::int16_t>(std::min(Number(codes, count, i, false), 32767.0));
        ++i;
        break;
      // A true colour has no place in the palette the glyphs are drawn
      // in: they keep the colour they have, and the number is no text.
      case 'c':
        Number(codes, count, i, false);
        ++i;
        break;
      case 'H': {
        const double value = Number(codes, count, i, true);
        const bool relative = value > 0.0 && i + 1 < count && codes[i + 1] == 'x';
        const double height = relative ? state_.height * value : value;
        if (IsCodedSize(height)) state_.height = height;
        if (relative) ++i;
        ++i;
        break;
      }
      case 'W': {
        const double value = Number(codes, count, i, true);
        if (IsCodedSize(value)) state_.widthFactor = value;
        ++i;
        break;
      }
      // Other programs write a slant to the left with its sign.
      case 'Q': {
        const bool negative = i + 1 < count && codes[i + 1] == '-';
        if (negative) ++i;
        const double degrees = Number(codes, count, i, true);
        state_.obliqueAngle = (negative ? -degrees : degrees) * kDegToRad;
        ++i;
        break;
      }
      case 'T': {
        const double value = Number(codes, count, i, true);
        if (value >= 0.25 && value <= 4.0) state_.tracking = value;
        ++i;
        break;
      }
      case 'F': {
        // Some writers give a shape font the choices of a face after "|"
        // ("\\Fsimplex|c0;"); none applies to a shape font, whose file is
        // the name before them.
        const std::string name = Name(codes, count, i);
        state_.fontName = name.substr(0, name.find('|'));
        state_.fontIsShapeFile = true;
        break;
      }
      case 'f':
        ParseFontChoice(Name(codes, count, i));
        state_.fontIsShapeFile = false;
        break;
      case 'L':
      case 'l':
        state_.underline = code == 'L';
        break;
      case 'O':
      case 'o':
        state_.overline = code == 'O';
        break;
      case 'S':
        Stack(codes, count, i);
        break;
      // Paragraph indents, tabs and alignment, which the layout does not
      // take: the whole code up to its ";" is passed over, not shown.
      case 'p':
        SkipThroughSemicolon(codes, count, i);
        break;
      default:
        break;
    }
  }
}

bool MTextLayout::Finish(FcPoint2d& min, FcPoint2d& max) {
  min = max = origin_;
  if (Count() == 0) return false;
  FinishLine(Count());
  lineStart_ = Count();
  FinishGlyphs();
  min = finishedBox_.min;
  max = finishedBox_.max;
  min.y = std::min(min.y, pen_.y);
  return true;
}

// Whether the text's placement moves it by its laid-out size: any
// attachment but the top left.
bool PlacedBySize(const FcMText& text) {
  const int column = (text.GetAttachment() - 1) % 3;
  const int row = (text.GetAttachment() - 1) / 3;
  return column == 1 || column == 2 || row == 1 || row == 2;
}

// The move that puts the laid-out box [min, max] at the attachment point,
// the mirror across the base line of a text seen from below, then the turn
// of the x-direction.
FcMatrix2d Placement(const FcMText& text, const FcPoint2d& min, const FcPoint2d& max) {
  const FcPoint2d at = text.GetInsertionPoint();
  const int column = (text.GetAttachment() - 1) % 3;
  const int row = (text.GetAttachment() - 1) / 3;
  const double dx = column == 1 ? at.x - (min.x + max.x) / 2.0 : column == 2 ? at.x - max.x : 0.0;
  const double dy = row == 1 ? at.y - (min.y + max.y) / 2.0 : row == 2 ? at.y - min.y : 0.0;
  FcMatrix2d placement;
  TranslationMatrix(dx, dy, placement);
  if (text.IsExtrusionReversed()) {
    const FcMatrix2d flip{1.0, 0.0, 0.0, 0.0, -1.0, 2.0 * at.y};
    MultiplyMatrix(placement, flip);
  }
  FcMatrix2d turn;
  RotationMatrix(at.x, at.y, text.GetDirectionAngle(), turn);
  MultiplyMatrix(placement, turn);
  return placement;
}

// The record of the handle, else the drawing's current style.
const FcTextStyle* StyleIn(const FcGraph& graph, FcHandle handle) {
  const FcTextStyle* style = graph.GetTextStyleList().FindByHandle(handle);
  return style != nullptr ? style : graph.GetCurrentTextStyle();
}

}  // namespace

void RenderMText(FcMText& text, const MTextRenderRequest& request) {
  if (text.GetContents().empty()) return;
  FcPen pen;
  if (request.box == nullptr && request.sink != nullptr &&
      !ResolvePen(text, request.sink->GetPenContext(), pen)) {
    return;
  }
  FcGraph* graph = request.graph != nullptr ? request.graph : OwnerGraphOf(text);
  const FcTextStyle* style = request.graph != nullptr ? StyleIn(*request.graph, text.GetStyleHandle()) : text.GetStyle();
  if (style == nullptr) return;
  ThreadLentVector<std::uint32_t> lentCodes;
  std::vector<std::uint32_t>& codes = *lentCodes;
  const int codePage = graph != nullptr ? graph->GetSysVars().dwgcodepage : kDefaultCodePage;
  const int count = style->DecodeText(text.GetContents(), codePage, false, codes);
  std::size_t mostHeld = 0;
  // The alignment of each line, once a measuring layout has found it.
  std::vector<FcPoint2d> alignments;
  bool aligned = false;
  const auto layOut = [&](FinishedGlyphs finished, FcPoint2d& min, FcPoint2d& max) {
    MTextLayout layout(text, *style, graph, codePage, std::move(finished), aligned ? &alignments : nullptr);
    layout.Scan(codes, count);
    const bool glyphs = layout.Finish(min, max);
    mostHeld = std::max(mostHeld, layout.MostHeld());
    text.SetLaidOutSize(max.x - min.x, max.y - min.y);
    if (!aligned) alignments = layout.Alignments();
    aligned = true;
    return glyphs;
  };
  const auto tellMostHeld = [&] {
    if (request.mostGlyphsHeld != nullptr) *request.mostGlyphsHeld = mostHeld;
  };
  // Each line's glyphs are drawn as soon as the line is finished; a text
  // that its size places is laid out once to measure it first, and so is
  // one that may hold a line too long to be held whole before it is drawn.
  const bool draws = request.box == nullptr && (request.sink != nullptr || request.explodeSet != nullptr);
  FcPoint2d min = text.GetInsertionPoint();
  FcPoint2d max = min;
  if (!draws || PlacedBySize(text) || static_cast<std::size_t>(count) > kMostGlyphsHeld) {
    const bool glyphs = layOut(nullptr, min, max);
    tellMostHeld();
    if (request.box != nullptr) {
      *request.box = {min, FcPoint2d{min.x, max.y}, max, FcPoint2d{max.x, min.y}};
      if (request.grownBox != nullptr) {
        const double g = request.margin;
        *request.grownBox = {FcPoint2d{min.x - g, min.y - g}, FcPoint2d{min.x - g, max.y + g},
                             FcPoint2d{max.x + g, max.y + g}, FcPoint2d{max.x + g, min.y - g}};
      }
    }
    if (!glyphs) return;
    if (request.box != nullptr) {
      const FcMatrix2d placement = Placement(text, min, max);
      for (FcPoint2d& corner : *request.box) TransformPoint(placement, corner);
      if (request.grownBox != nullptr) {
        for (FcPoint2d& corner : *request.grownBox) TransformPoint(placement, corner);
      }
      return;
    }
    if (!draws) return;
  }
  const FcMatrix2d placement = Placement(text, min, max);
  std::vector<PointChain> exploded;
  const auto place = [&](std::vector<PointChain>& chains, std::size_t finished) {
    TransformChains(chains, 0, finished, placement);
    if (request.explodeSet != nullptr) {
      exploded.assign(std::make_move_iterator(chains.begin()),
                      std::make_move_iterator(chains.begin() + static_cast<std::ptrdiff_t>(finished)));
      ExplodeTextChains(exploded, text, *request.explodeSet);
      return;
    }
    // Glyphs go to the sink a run of one colour at a time, each run's
    // strokes, or the outlines its glyphs were placed from, as one set: in
    // the entity's pen, or in a pen of the run's colour. Drawn one by one,
    // a glyph in a colour of its own kept a copy of its points.
    for (std::size_t i = 0; i < finished;) {
      const std::int16_t colour = chains[i].colour;
      std::size_t end = i;
      while (end < finished && chains[end].colour == colour) ++end;
      FcPen runPen = pen;
      if (colour != -1) {
        runPen = FcPen{};
        runPen.color = colour;
        // The sink draws the run in the pen just set.
        for (std::size_t k = i; k < end; ++k) chains[k].colour = -1;
      }
      request.sink->SetPen(runPen);
      DrawPointChains(*request.sink, &chains[i], end - i, text.GetHandle());
      i = end;
    }
  };
  FcPoint2d drawnMin;
  FcPoint2d drawnMax;
  // By reference: a copy of the lambda would not fit in the function.
  layOut(std::ref(place), drawnMin, drawnMax);
  tellMostHeld();
}
