#include <cmath>
#include <cstdint>
#include <vector>

#include "core/code_pages.h"
#include "core/matrix2d.h"
#include "core/text_codes.h"
#include "core/thread_lent_vector.h"
#include "database/draw_sink.h"
#include "database/graph.h"
#include "database/point_chain_drawing.h"
#include "database/text_style.h"
#include "entities/text/text.h"
#include "entities/text/text_chains.h"

namespace {

constexpr int kCaretCode = 0;
constexpr int kLetterJ = 106;
// A glyph run or baseline shorter than this gives no scale.
constexpr double kShortest = 1e-7;
// A scale this close to 1 is the rounding of a text that spans its
// baseline already.
constexpr double kSettledScale = 1e-12;

// Appends m2 after m.
void Then(FcMatrix2d& m, const FcMatrix2d& next) { MultiplyMatrix(m, next); }

void ThenTranslate(FcMatrix2d& m, double dx, double dy) {
  FcMatrix2d t;
  TranslationMatrix(dx, dy, t);
  Then(m, t);
}

void ThenScale(FcMatrix2d& m, double sx, double sy) {
  FcMatrix2d s;
  ScaleMatrix(sx, sy, s);
  Then(m, s);
}

void ThenRotate(FcMatrix2d& m, double angle) {
  FcMatrix2d r;
  RotationMatrix(0.0, 0.0, angle, r);
  Then(m, r);
}

// The move that puts a text of the extents [low, high] on its alignment
// point, for the justifications placed there.
FcPoint2d JustificationShift(std::int16_t horizontal, std::int16_t vertical, const FcPoint2d& low,
                             const FcPoint2d& high) {
  const double midX = (low.x + high.x) / 2.0;
  const double midY = (low.y + high.y) / 2.0;
  if (horizontal == kTextMiddle) return {-midX, -midY};
  if (horizontal != kTextLeft && horizontal != kTextCenter && horizontal != kTextRight) return {};
  FcPoint2d shift;
  if (horizontal == kTextCenter) shift.x = -midX;
  if (horizontal == kTextRight) shift.x = -high.x;
  if (vertical == kTextBottom) shift.y = -low.y;
  if (vertical == kTextVerticalMiddle) shift.y = -midY;
  if (vertical == kTextTop) shift.y = -high.y;
  return shift;
}

}  // namespace

void FcText::LayoutChar(const FcTextStyle& style, int code, FcPoint2d& pen, int mode, PointChain& chain) const {
  double d = height_ * 0.01;
  if (mode != 0) d *= kTextScriptScale;
  const double advance = style.GetGlyph(chain, code);
  if (chain.PointCount() > 0) {
    FcMatrix2d m;
    ScaleMatrix(d * widthFactor_, d, m);
    FcMatrix2d shear;
    shear.b = ObliqueShear(obliqueAngle_);
    Then(m, shear);
    ThenTranslate(m, pen.x, pen.y);
    chain.Transform(m);
  }
  pen.x += d * widthFactor_ * advance;
}

std::vector<PointChain> FcText::Layout(FcMatrix2d& placement, FcGraph* graph) {
  Fit fit;
  std::vector<PointChain> chains;
  Layout(placement, graph, fit, chains);
  return chains;
}

void FcText::Layout(FcMatrix2d& placement, FcGraph* graph, Fit& fit, std::vector<PointChain>& chains) {
  chains.clear();
  if (GetDrawText().empty() && caret_ == 0) return;
  LayOut(BindStyle(graph, true), graph, placement, fit, chains);
  if (chains.empty()) return;
  height_ = fit.height;
  widthFactor_ = fit.widthFactor;
  insertion_ = fit.insertion;
}

std::array<FcPoint2d, 4> FcText::GetBox() const {
  const FcGraph* graph = OwnerGraphOf(*this);
  FcMatrix2d placement;
  Fit fit;
  ThreadLentVector<PointChain> chains;
  LayOut(FindStyleForOutput(graph), graph, placement, fit, *chains);
  return fit.box;
}

void FcText::LayOut(const FcTextStyle* style, const FcGraph* graph, FcMatrix2d& placement, Fit& fit,
                    std::vector<PointChain>& chains) const {
  chains.clear();
  const std::string& drawText = GetDrawText();
  if (drawText.empty() && caret_ == 0) return;
  if (style == nullptr) return;
  fit.height = height_;
  fit.widthFactor = widthFactor_;
  fit.insertion = insertion_;
  FcPoint2d pen;
  if (!drawText.empty()) {
    // The lines over and under the text and the scripts are placed by the
    // "j" of the style, laid out only for a text that has them.
    double overY = height_ * 1.05;
    double underY = height_ * -0.05;
    bool measured = false;
    const auto measure = [&] {
      if (measured) return;
      measured = true;
      FcPoint2d jPen;
      PointChain scratch;
      LayoutChar(*style, kLetterJ, jPen, 0, scratch);
      if (scratch.PointCount() == 0) return;
      FcPoint2d low, high;
      scratch.GetExtents(low, high);
      overY = high.y + 0.05 * (high.y - low.y);
      underY = low.y - 0.05 * (high.y - low.y);
    };
    ThreadLentVector<std::uint32_t> codes;
    const int codePage = graph != nullptr ? graph->GetSysVars().dwgcodepage : kDefaultCodePage;
    const int count = style->DecodeText(drawText, codePage, false, *codes);
    int mode = 0;
    TextDecoration over;
    TextDecoration under;
    for (int i = 0; i < count; ++i) {
      const int code = (*codes)[static_cast<std::size_t>(i)];
      if (code == kOverlineToggleCode) {
        measure();
        ToggleDecoration(over, pen.x, overY, chains);
      } else if (code == kUnderlineToggleCode) {
        measure();
        ToggleDecoration(under, pen.x, underY, chains);
      } else if (code == kSuperscriptCode) {
        measure();
        mode = mode == 1 ? 0 : 1;
      } else if (code == kSubscriptCode) {
        measure();
        mode = mode == 2 ? 0 : 2;
      } else if (code != 10 && code != 13) {
        PointChain chain;
        LayoutChar(*style, code, pen, mode, chain);
        if (chain.PointCount() == 0) continue;
        if (mode != 0) {
          FcMatrix2d lift;
          TranslationMatrix(0.0, (pen.y + (mode == 1 ? overY : underY)) / 2.0, lift);
          chain.Transform(lift);
        }
        chains.push_back(std::move(chain));
      }
    }
    if (over.on) ToggleDecoration(over, pen.x, overY, chains);
    if (under.on) ToggleDecoration(under, pen.x, underY, chains);
  }
  if (caret_ != 0) {
    PointChain caret;
    LayoutChar(*style, kCaretCode, pen, 0, caret);
    if (caret.PointCount() > 0) chains.push_back(std::move(caret));
  }
  if (chains.empty()) return;

  const bool backward = IsBackward(style);
  const bool placedAtInsertion = IsLeftBaseline() || caret_ != 0;
  // The flags mirror the whole line, its over- and underlines and scripts
  // with it, and the box is measured on what is drawn.
  const double sx = backward ? -1.0 : 1.0;
  const double sy = IsUpsideDown(style) ? -1.0 : 1.0;
  if (sx < 0.0 || sy < 0.0) {
    FcMatrix2d flip;
    ScaleMatrix(sx, sy, flip);
    TransformChains(chains, 0, chains.size(), flip);
  }
  FcPoint2d min, max;
  ChainExtents(chains, 0, chains.size(), min, max);
  std::array<FcPoint2d, 4>& box = fit.box;
  box = {FcPoint2d{min.x, min.y}, FcPoint2d{min.x, max.y}, FcPoint2d{max.x, max.y}, FcPoint2d{max.x, min.y}};
  IdentityMatrix(placement);
  if (placedAtInsertion) {
    ThenRotate(placement, rotation_);
    ThenTranslate(placement, insertion_.x, insertion_.y);
  } else {
    if (IsAlignedOrFit()) {
      const double baseline = std::hypot(alignment_.x - insertion_.x, alignment_.y - insertion_.y);
      const double run = max.x - min.x;
      // A run of zero width (a "1" or "|" in a stroke font) or coincident
      // points give no scale; the text keeps its size.
      if (baseline > kShortest && run > kShortest) {
        // A text laid out before spans its baseline already, but the run
        // measured again at its size comes out a unit in the last place
        // apart: taken as it comes, every layout would move the size the
        // text saves with, so that a drawing put back by Undo or drawn
        // once more saved other digits than before.
        const double measured = baseline / run;
        const double s = std::fabs(measured - 1.0) <= kSettledScale ? 1.0 : measured;
        if (horizontal_ == kTextAligned) {
          fit.height *= s;
          ThenScale(placement, s, s);
        } else {
          fit.widthFactor *= s;
          ThenScale(placement, s, 1.0);
        }
        if (backward) ThenTranslate(placement, baseline, 0.0);
      }
    } else {
      // A flagged text is the unflagged one mirrored about its
      // justification point, as other programs show it and as a mirror
      // leaves it: the shift is taken from the unflagged extents and
      // mirrored with the text.
      const FcPoint2d low{sx < 0.0 ? -max.x : min.x, sy < 0.0 ? -max.y : min.y};
      const FcPoint2d high{sx < 0.0 ? -min.x : max.x, sy < 0.0 ? -min.y : max.y};
      const FcPoint2d shift = JustificationShift(horizontal_, vertical_, low, high);
      ThenTranslate(placement, sx * shift.x, sy * shift.y);
    }
    ThenRotate(placement, rotation_);
    const FcPoint2d& at = IsAlignedOrFit() ? insertion_ : alignment_;
    ThenTranslate(placement, at.x, at.y);
  }
  for (FcPoint2d& corner : box) TransformPoint(placement, corner);
  if (!placedAtInsertion && !IsAlignedOrFit()) fit.insertion = box[0];
}

bool FcText::Draw(FcDrawSink* sink) {
  if (sink == nullptr || (GetDrawText().empty() && caret_ == 0)) return true;
  FcMatrix2d placement;
  Fit fit;
  // The thread's text before lent the room for the glyphs.
  ThreadLentVector<PointChain> lent;
  std::vector<PointChain>& chains = *lent;
  Layout(placement, OwnerGraphOf(*this), fit, chains);
  if (chains.empty() || !FcEntity::Draw(sink)) return true;
  const FcGraph* graph = sink->GetContext().graph;
  if (graph != nullptr && graph->GetSysVars().qtextmode != 0 && caret_ == 0) {
    sink->AddPolyline(fit.box.data(), 4, true, GetHandle(), 0);
    return true;
  }
  for (PointChain& chain : chains) chain.Transform(placement);
  DrawPointChains(*sink, chains, GetHandle());
  return true;
}

bool FcText::Explode(FcEntitySets& target) {
  if (GetDrawText().empty() || GetLayer() == nullptr) return false;
  caret_ = 0;
  FcMatrix2d placement;
  std::vector<PointChain> chains = Layout(placement, OwnerGraphOf(*this));
  TransformChains(chains, 0, chains.size(), placement);
  ExplodeTextChains(chains, *this, target);
  return true;
}
