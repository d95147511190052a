#include "export/pdf_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <string_view>

#include "core/paths.h"
#include "display/thread_counts.h"
#include "export/pdf_document.h"
#include "export/pdf_stream.h"

namespace {

constexpr double kMargin = 15.0;
// More segments than any curve inside a page needs.
constexpr int kMostCurveSegments = 4096;

// How far a cubic Bezier segment of the usual form strays from its circle
// at most, for a segment of the angle on a radius of 1.
double BezierError(double angle) {
  const double quarter = angle / 4;
  return 2.0 / 27.0 * std::pow(std::sin(quarter), 6) / (std::cos(quarter) * std::cos(quarter));
}
// Text gathers up to this size before zlib takes it.
constexpr std::size_t kTextPiece = std::size_t{1} << 16;
// A slice's text gathers up to this size and is then compressed whole as a
// content stream of its own: large enough that the streams compress about
// as well as one (deflate looks back only 32 KB; the office drawing's file
// is 0.3% larger than with blocks twice the size), small enough that the
// text and the compressed block of every export thread, all alive while
// the list is still whole, mostly fit in what opening the drawing left
// free.
constexpr std::size_t kSliceBlock = std::size_t{1} << 17;
// The room a slice's text takes at once: a block and the operators that
// pass its end.
constexpr std::size_t kSliceText = kSliceBlock + kSliceBlock / 8;

// Sets the text to the stroke and fill colour operators of the colour,
// each followed by a blank; the text keeps its room for the next colour.
void SetColorOperators(std::string& text, FcColorRef rgb) {
  std::string components[3];
  for (int i = 0; i < 3; ++i) AppendTrimmed(components[i], ((rgb >> (8 * i)) & 0xFF) / 255.0, 3);
  text.clear();
  if (components[0] == components[1] && components[1] == components[2]) {
    for (const char* op : {" G ", " g "}) {
      text += components[0];
      text += op;
    }
    return;
  }
  for (const char* op : {" RG ", " rg "}) {
    for (const std::string& component : components) {
      text += component;
      text += ' ';
    }
    text.pop_back();
    text += op;
  }
}

}  // namespace

FcPDFExportDevice::FcPDFExportDevice() = default;

FcPDFExportDevice::~FcPDFExportDevice() = default;

void FcPDFExportDevice::BeginPaint(const FcPaintTarget& target, int) {
  outputPath = target.path;
  movePending_ = false;
  pathOpen_ = false;
  text_.clear();
  spill_.reset();
  workspaces_.reset();
  document_ = std::make_unique<CPDF>();
  CPDFPages& pages = document_->GetCatalog().GetPages();
  const FcPoint2d size = Scaled(width, height);
  pages.SetMediaBox(30 + static_cast<std::int32_t>(size.x), 30 + static_cast<std::int32_t>(size.y));
  page_ = pages.AddPage(*document_);
  // The page's first stream is made when its text first goes to zlib:
  // before a large export's slices, whose streams follow it, its few
  // bytes wait here instead of beside a compressor held through the
  // drawing. Nothing else takes an object number meanwhile.
  content_ = nullptr;
  offsetX_ = kMargin;
  offsetY_ = kMargin;
  Append(FormatTrimmed(0.0, 3) + " w 1 J 1 j ");
}

std::unique_ptr<FcDisplayDevice> FcPDFExportDevice::MakeSliceDevice() {
  auto slice = std::make_unique<FcPDFExportDevice>();
  // The fields, not CopyState, which would write the colour into the slice.
  slice->width = width;
  slice->height = height;
  slice->lineWidth = lineWidth;
  slice->color = color;
  slice->colorMode = colorMode;
  slice->backgroundIndex = backgroundIndex;
  slice->backgroundRgb = backgroundRgb;
  slice->scale = scale;
  slice->unitsCode = unitsCode;
  slice->offsetX_ = offsetX_;
  slice->offsetY_ = offsetY_;
  // The slices' blocks wait on the disk beside the output: the page's
  // streams are written after the page, which lists them all.
  if (spill_ == nullptr) {
    const std::string folder = PathDirectory(outputPath);
    spill_ = FcSpillFile::Create(folder.empty() ? "." : folder);
  }
  // The slices are all made before any draws: what they share is made
  // here, on the thread that will put their streams together, and never
  // more text buffers than slices draw at once.
  std::shared_ptr<FcDeflateWorkspaces> workspaces = workspaces_.lock();
  if (workspaces == nullptr) {
    workspaces = std::make_shared<FcDeflateWorkspaces>(std::min(kSliceCompressors, UsableCores()));
    workspaces->MakeAll(kSliceText);
    workspaces_ = workspaces;
  }
  std::shared_ptr<FcSliceTextBlocks> texts = sliceTexts_.lock();
  if (texts == nullptr) {
    texts = std::make_shared<FcSliceTextBlocks>(kSliceText);
    sliceTexts_ = texts;
  }
  texts->AddOneUpTo(UsableCores());
  slice->textBlocks_ = std::move(texts);
  // The slices draw from here on: the few bytes this device holds need
  // none of the room its text took.
  text_.shrink_to_fit();
  slice->sliceContent_ = std::make_unique<FcDeflateBlocks>(spill_, std::move(workspaces));
  return slice;
}

void FcPDFExportDevice::TakeSlice(FcDisplayDevice& device) {
  auto& slice = static_cast<FcPDFExportDevice&>(device);
  if (slice.sliceContent_ == nullptr) return;
  if (slice.sliceContent_->InputSize() == 0 && !slice.sliceContent_->Failed()) return;
  // The slice started with no open path; the path this device left open
  // is stroked where the slice's first colour would have stroked it.
  EndOpenPath();
  FlushText();
  // What this device wrote before the slice is complete: the slice's
  // streams follow, and anything after them starts a stream of its own.
  std::string().swap(text_);
  if (content_ != nullptr) content_->Finish();
  if (document_ == nullptr || page_ == nullptr) return;
  if (slice.sliceContent_->Failed()) page_->AddContentStream(*document_)->MarkLost();
  for (std::vector<std::uint8_t>& block : slice.sliceContent_->Blocks()) {
    page_->AddContentStream(*document_, std::move(block));
  }
  for (const FcSpillExtent& extent : slice.sliceContent_->SpilledBlocks()) {
    page_->AddContentStream(*document_, slice.sliceContent_->Spill(), extent);
  }
  content_ = nullptr;
  current_ = slice.current_;
  movePending_ = slice.movePending_;
  pathOpen_ = slice.pathOpen_;
}

void FcPDFExportDevice::Append(std::string_view text) {
  text_.append(text);
  FlushIfLarge();
}

void FcPDFExportDevice::FlushIfLarge() {
  const std::size_t piece = sliceContent_ != nullptr ? kSliceBlock : kTextPiece;
  if (text_.size() >= piece) {
    FlushText();
    return;
  }
  if (text_.capacity() >= piece) return;
  if (textBlocks_ != nullptr) {
    std::string block = textBlocks_->Take();
    block.assign(text_);
    text_.swap(block);
    return;
  }
  // The text takes its whole room at once: grown step by step, a slice's
  // megabyte was copied about twice on the way.
  text_.reserve(piece + piece / 8);
}

void FcPDFExportDevice::FlushText() {
  if (text_.empty()) return;
  if (sliceContent_ != nullptr) {
    sliceContent_->AddBlock(text_.data(), text_.size());
  } else {
    if (content_ == nullptr && document_ != nullptr && page_ != nullptr) {
      content_ = page_->AddContentStream(*document_);
    }
    if (content_ != nullptr) content_->Append(text_.data(), text_.size());
  }
  text_.clear();
}

void FcPDFExportDevice::AppendNumbers(const FcPoint2d& point) {
  AppendTrimmed(text_, point.x + offsetX_, 2);
  text_ += ' ';
  AppendTrimmed(text_, point.y + offsetY_, 2);
}

void FcPDFExportDevice::AppendMoveTo(const FcPoint2d& point) {
  AppendNumbers(point);
  text_ += " m ";
}

void FcPDFExportDevice::AppendLineTo(const FcPoint2d& point) {
  AppendNumbers(point);
  text_ += " l ";
}

void FcPDFExportDevice::AppendRun(const FcDevicePoint* given, int givenCount, bool repeatFirst) {
  const std::vector<FcPoint2d>& kept = Visible(given, givenCount, UnseenChordHeight());
  std::size_t start = text_.size();
  AppendNumbers(Scaled(kept[0]));
  previousNumbers_.assign(text_, start);
  text_ += " m ";
  if (repeatFirst) {
    text_ += previousNumbers_;
    text_ += " l ";
  }
  // Small curves and glyphs have many device points that the two decimals
  // written cannot tell apart: a point that writes the same numbers as the
  // one before adds nothing.
  for (std::size_t i = 1; i < kept.size(); ++i) {
    start = text_.size();
    AppendNumbers(Scaled(kept[i]));
    const std::string_view written = std::string_view(text_).substr(start);
    if (written == previousNumbers_) {
      text_.resize(start);
      continue;
    }
    previousNumbers_.assign(written);
    text_ += " l ";
  }
}

void FcPDFExportDevice::WriteCurve(int centreX, int centreY, int radius, double startAngle, double sweep) {
  EndOpenPath();
  const auto at = [&](double angle) {
    return FcPoint2d{(centreX + radius * std::cos(angle)) / scale, (centreY + radius * std::sin(angle)) / scale};
  };
  AppendMoveTo(at(startAngle));
  if (radius <= 0 || !std::isfinite(sweep) || !std::isfinite(startAngle) || sweep == 0.0) {
    AppendLineTo(at(startAngle));
    Append("S ");
    return;
  }
  int count = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kHalfPi - 1e-9)));
  while (count < kMostCurveSegments && radius * BezierError(std::fabs(sweep) / count) > UnseenChordHeight()) ++count;
  const double step = sweep / count;
  // The control points lie on the tangents, this far from the ends.
  const double reach = radius * 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < count; ++i) {
    const double from = startAngle + step * i;
    const double to = from + step;
    const FcPoint2d start = at(from);
    const FcPoint2d end = at(to);
    AppendNumbers({start.x - reach * std::sin(from) / scale, start.y + reach * std::cos(from) / scale});
    text_ += ' ';
    AppendNumbers({end.x + reach * std::sin(to) / scale, end.y - reach * std::cos(to) / scale});
    text_ += ' ';
    AppendNumbers(end);
    text_ += " c ";
  }
  Append("S ");
}

void FcPDFExportDevice::EndOpenPath() {
  if (pathOpen_) Append("S ");
  pathOpen_ = false;
  movePending_ = false;
}

void FcPDFExportDevice::MoveTo(int x, int y) {
  if (pathOpen_) Append("S ");
  movePending_ = true;
  pathOpen_ = false;
  current_ = Scaled(x, y);
}

void FcPDFExportDevice::LineTo(int x, int y) {
  const FcPoint2d point = Scaled(x, y);
  if (movePending_) {
    pathOpen_ = true;
    movePending_ = false;
    AppendMoveTo(current_);
    AppendLineTo(point);
  } else if (pathOpen_ && (point.x != current_.x || point.y != current_.y)) {
    AppendLineTo(point);
  }
  current_ = point;
  FlushIfLarge();
}

void FcPDFExportDevice::SetPixel(int x, int y) {
  EndOpenPath();
  AppendMoveTo(Scaled(x, y));
  AppendLineTo(Scaled(x, y));
  Append("S ");
}

void FcPDFExportDevice::Polyline(const FcDevicePoint* points, int count) {
  EndOpenPath();
  if (points == nullptr || count < 2) return;
  // The first point is repeated as the first line-to, as the files have
  // always had it.
  AppendRun(points, count, true);
  Append("S ");
}

void FcPDFExportDevice::Polygon(const FcDevicePoint* points, int count) {
  EndOpenPath();
  if (points == nullptr || count < 3) return;
  AppendRun(points, count);
  Append("b ");
}

void FcPDFExportDevice::PolyPolygon(const FcDevicePoint* points, const std::int32_t* ringCounts, int ringCount) {
  EndOpenPath();
  if (points == nullptr || ringCounts == nullptr || ringCount < 1) return;
  int total = 0;
  const FcDevicePoint* ring = points;
  for (int r = 0; r < ringCount; ++r) total += std::max(ringCounts[r], 0);
  if (total < 3) return;
  for (int r = 0; r < ringCount; ++r) {
    const int count = ringCounts[r];
    // A ring without points has no first point to start at.
    if (count < 1) continue;
    AppendRun(ring, count);
    text_ += "h ";
    ring += count;
  }
  Append("B* ");
}

void FcPDFExportDevice::SetColor(FcColorRef rgb) {
  // A pending move with no open path survives the colour change.
  if (pathOpen_) {
    text_ += "S ";
    pathOpen_ = false;
    movePending_ = false;
  }
  // Every primitive sets its colour, mostly the one before.
  if (!colorOperators_.has_value() || rgb != colorOperatorsRgb_) {
    colorOperatorsRgb_ = rgb;
    if (!colorOperators_.has_value()) colorOperators_.emplace();
    SetColorOperators(*colorOperators_, rgb);
  }
  text_ += *colorOperators_;
  FlushIfLarge();
}

void FcPDFExportDevice::EndPaint() {
  // A slice leaves its open path to the device that takes it.
  if (sliceContent_ != nullptr) {
    FlushText();
    // Many slices may wait to be taken: each keeps only its blocks, and
    // the compressors and text buffers go as the last slice ends, before
    // the page's streams are put together.
    if (textBlocks_ != nullptr) textBlocks_->Give(std::move(text_));
    std::string().swap(text_);
    textBlocks_.reset();
    sliceContent_->LetGoOfWorkspaces();
    return;
  }
  if (pathOpen_) text_ += 'S';
  FlushText();
  if (document_ == nullptr || !OpenOutput()) return;
  // A document that fails for a stream it lost (a spill the disk refused
  // on another thread) leaves no error number of this thread's: the
  // number of an earlier, unrelated call would name a wrong cause.
  errno = 0;
  if (!document_->Write(Output().GetStream())) Output().MarkFailed(errno);
  FinishOutput();
}
