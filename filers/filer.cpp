/*
 * Carries a drawing or DXF file for the code that reads or writes its groups, and keeps beside it
 * the group and mark places, the name tables and the progress count. Open and AttachFile set the
 * kind and clear the reading state through StartAt; Open also settles the kind from the first
 * bytes when reading. Steps back in ASCII DXF restore the line count with the position, because
 * DescribeReadPlace tells lines from it. Progress ends in ReportProgress, fed by counted steps or
 * by the reading position.
 */
#include "filers/filer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/code_pages.h"
#include "core/resbuf.h"
#include "filers/dxf_group_codes.h"
#include "filers/numbered_name.h"
#include "platform/code_page_conversion.h"
#include "platform/frame_link.h"

namespace {

// The literal's own terminating NUL is the last of the 22 sentinel bytes, after 18 of text, CR, LF
// and 0x1A, so writing or comparing the full size stays inside the array.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF\r\n\x1A";
constexpr std::uint64_t kProgressSteps = 75;

}  // namespace

FcFiler::FcFiler() = default;

FcFiler::~FcFiler() = default;

// The old file goes first, so a failed open leaves the filer without a file, though already with
// the new kind.
bool FcFiler::Open(const std::string& path, unsigned flags, FcFileKind kind) {
  file_.reset();
  kind_ = kind;
  StartAt(0);
  auto file = std::make_unique<FcFile>();
  if (!file->Open(path, flags)) {
    return false;
  }
  file_ = std::move(file);
  if ((flags & (kFcOpenWrite | kFcOpenReadWrite)) != 0) {
    if (kind == FcFileKind::kBinaryDxf) {
      WriteBytes(kBinarySentinel, kBinaryDxfSentinelSize);
    }
    return true;
  }
  SetProgressTotal(static_cast<std::uint64_t>(file_->GetLength()));
  // For these three kinds the caller's choice is only a guess that the file's bytes may overrule;
  // kText stays as given.
  if (kind == FcFileKind::kDwg || kind == FcFileKind::kAsciiDxf || kind == FcFileKind::kBinaryDxf) {
    DetectKind();
  }
  return true;
}

// Takes the kind on trust and starts at the file's present position, with lines counted from 0
// there. A null file is allowed and gives a progress total of 0, which turns reporting off.
void FcFiler::AttachFile(std::unique_ptr<FcFile> file, FcFileKind kind) {
  file_ = std::move(file);
  kind_ = kind;
  StartAt(file_ ? file_->GetPosition() : 0);
  SetProgressTotal(file_ ? static_cast<std::uint64_t>(file_->GetLength()) : 0);
}

void FcFiler::StartAt(std::int64_t position) {
  groupStartPosition_ = position;
  groupStartLine_ = 0;
  markPosition_ = position;
  markLine_ = 0;
  lineCount_ = 0;
  loosePoints_.Clear();
  pointRunStart_ = 0;
  pointRunStartLine_ = 0;
  detour_ = {};
  zApartRun_ = -1;
  flatPointCode_ = -1;
  tablesBegun_.clear();
  twinNumbers_.clear();
}

std::unique_ptr<FcFile> FcFiler::DetachFile() { return std::move(file_); }

bool FcFiler::Close() {
  if (!file_) {
    return true;
  }
  const bool ok = file_->Close();
  file_.reset();
  return ok;
}

// Leaves the position at the first byte to parse: past the sentinel for binary DXF, back at 0 for
// the others. Whatever matches neither signature, an empty file included, counts as ASCII DXF.
void FcFiler::DetectKind() {
  char head[kBinaryDxfSentinelSize];
  const std::size_t count = file_->Read(head, kBinaryDxfSentinelSize);
  if (count >= 4 && std::memcmp(head, "AC10", 4) == 0) {
    kind_ = FcFileKind::kDwg;
    file_->SetPosition(0);
    return;
  }
  if (count == kBinaryDxfSentinelSize && std::memcmp(head, kBinarySentinel, kBinaryDxfSentinelSize) == 0) {
    kind_ = FcFileKind::kBinaryDxf;
    return;
  }
  kind_ = FcFileKind::kAsciiDxf;
  file_->SetPosition(0);
}

// The result is either the caller's own text or a view of transcoded_, which the next transcoding
// overwrites; copy it to keep it longer.
std::string_view FcFiler::Transcoded(std::string_view text) {
  if (!TranscodesTexts()) return text;
  transcoded_ = TranscodeText(text, textsFrom_, textsTo_);
  return transcoded_;
}

std::int64_t FcFiler::Seek(std::int64_t offset, FcSeekOrigin origin) {
  return file_ ? file_->Seek(offset, origin) : -1;
}

// Goes back to the start of the latest group only; a second call in a row lands at the same place.
void FcFiler::UnreadGroup() {
  Seek(groupStartPosition_, FcSeekOrigin::kBegin);
  if (kind_ == FcFileKind::kAsciiDxf) {
    lineCount_ = groupStartLine_;
  }
}

FcFiler::Place FcFiler::GetPlace() const { return {file_ ? file_->GetPosition() : 0, lineCount_}; }

void FcFiler::SeekToPlace(const Place& place) {
  Seek(place.position, FcSeekOrigin::kBegin);
  lineCount_ = place.line;
}

void FcFiler::SetMark() {
  markPosition_ = file_ ? file_->GetPosition() : 0;
  if (kind_ == FcFileKind::kAsciiDxf) {
    markLine_ = lineCount_;
  }
}

void FcFiler::SeekToMark() {
  Seek(markPosition_, FcSeekOrigin::kBegin);
  if (kind_ == FcFileKind::kAsciiDxf) {
    lineCount_ = markLine_;
  }
}

// The first name noted for a record and spelling stays; try_emplace ignores later ones.
void FcFiler::NoteRenamedRecord(const std::string& recordName, std::string_view spelling, std::string_view name) {
  renamedRecords_.try_emplace({recordName, std::string(spelling)}, name);
}

std::string_view FcFiler::NameOfRecordAsSpelt(const std::string& recordName, std::string_view spelling) const {
  if (renamedRecords_.empty()) return spelling;
  const auto renamed = renamedRecords_.find(std::pair{recordName, std::string(spelling)});
  return renamed != renamedRecords_.end() ? std::string_view(renamed->second) : spelling;
}

FcNumberedNames& FcFiler::TwinNumbersOf(std::string_view recordName) {
  const auto found = twinNumbers_.find(recordName);
  return found != twinNumbers_.end() ? found->second : twinNumbers_[std::string(recordName)];
}

void FcFiler::ForgetTwinNumbersOf(std::string_view recordName) {
  const auto found = twinNumbers_.find(recordName);
  if (found != twinNumbers_.end()) twinNumbers_.erase(found);
}

// Gives the same field for the same spelling each time, and different fields for long spellings
// that cut to the same text: the first keeps the plain cut, the next takes a number from
// longNameNumbers_.
std::string_view FcFiler::NameFieldOf(std::string_view spelling) {
  // Nearly every name fits its field whole.
  if (spelling.size() <= kDxfMaxNameBytes && spelling.find('\0') == std::string_view::npos) return spelling;
  const std::string_view kept =
      WholeCharactersWithin(spelling.substr(0, spelling.find('\0')), kDxfMaxNameBytes, TextCodePage());
  if (kept.size() == spelling.size()) return spelling;
  const auto known = longNames_.find(spelling);
  if (known != longNames_.end()) return known->second;
  if (!fittingNamesCounted_) return NameFieldOfFirstCut(std::string(spelling));
  const auto taken = [this](const std::string& name) { return longNameFields_.count(name) != 0; };
  std::string name(kept);
  if (taken(name)) name = longNameNumbers_.Next(kept, TextCodePage(), {}, taken);
  // Reserved before it is returned, so that a later spelling with the same cut finds it taken.
  longNameFields_.insert(name);
  return longNames_.emplace(spelling, std::move(name)).first->second;
}

std::string_view FcFiler::NameFieldOfFirstCut(const std::string& spelling) {
  // A cut may equal a name the file spells in full, before or after it:
  // that name keeps itself, and the cut takes a number.
  CountFittingNames();
  // Must be set before the call below, or NameFieldOf would come straight back here without end.
  // The view it returns lies in longNames_, not in the temporary spelling.
  fittingNamesCounted_ = true;
  return NameFieldOf(spelling);
}

void FcFiler::NoteFittingName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  // Only names that need no cut are reserved here; a long one gets its field in NameFieldOf.
  if (WholeCharactersWithin(name, kDxfMaxNameBytes, TextCodePage()).size() == name.size()) {
    longNameFields_.emplace(name);
  }
}

std::string FcFiler::DescribeReadPlace() const {
  std::string place = kind_ == FcFileKind::kBinaryDxf ? "byte " + std::to_string(groupStartPosition_)
                                                      : "line " + std::to_string(groupStartLine_ + 1);
  // The groups of a section's own (the header's variables) belong to no
  // record.
  const bool inRecord = !currentRecord_.empty() && currentRecord_ != currentSection_;
  if (inRecord) place += ", record " + currentRecord_;
  if (!currentSection_.empty()) place += (inRecord ? " of section " : ", section ") + currentSection_;
  return place;
}

// Tells a file that merely ran out from one broken off inside a group: true when nothing but
// blanks and line ends follow the group's start, or nothing at all.
bool FcFiler::DataEndedBeforeGroup() const {
  if (!file_) return false;
  const char* data = file_->Data();
  for (std::int64_t at = groupStartPosition_; at < file_->GetLength(); ++at) {
    if (data[at] != ' ' && data[at] != '\t' && data[at] != '\r' && data[at] != '\n') return false;
  }
  return true;
}

void FcFiler::SetProgressTotal(std::uint64_t total) {
  length_ = total;
  // A total of 7500 gives a step of 100, and a report needs more than a step, so the first comes
  // at 101. Totals below 75 give a step of 0, and any advance is reported.
  progressStep_ = total / kProgressSteps;
  progressCount_ = 0;
  lastReported_ = 0;
  nextReadCheck_ = 0;
}

void FcFiler::StepProgress(std::uint32_t count) {
  progressCount_ += count;
  ReportProgress(progressCount_, length_);
}

void FcFiler::ReachReadCheck() {
  // The bytes read are not needed again but for short steps back: a large
  // file need not stay in memory whole while the drawing is built from it.
  file_->ReleaseBehind();
  const auto position = static_cast<std::uint64_t>(file_->GetPosition());
  // After a step back behind the last report the unsigned difference wraps to a huge number and
  // passes this test; ReportProgress then turns the call away.
  if (position - lastReported_ > progressStep_ || position >= length_) {
    ReportProgress(position, length_);
  }
  // The first position that can bring a new report, held to the length so that the end is still
  // checked: with a step of 100 and a last report at 101, it is 202.
  nextReadCheck_ = static_cast<std::int64_t>(std::min(lastReported_ + progressStep_ + 1, length_));
}

void FcFiler::ReportProgress(std::uint64_t done, std::uint64_t total) {
  // A reader that steps back has not lost progress, and a place already
  // reported is not reported again.
  if (total == 0 || done <= lastReported_) {
    return;
  }
  // Reaching the total is reported however short the last stretch, so the display gets its 100.
  if (done - lastReported_ <= progressStep_ && done < total) {
    return;
  }
  const std::uint64_t percent = done >= total ? 100 : done * 100 / total;
  ::ProgressPosition(static_cast<int>(percent));
  lastReported_ = done;
}

std::string FcFiler::GetFileName() const { return file_ ? file_->GetFileName() : std::string(); }

std::string FcFiler::GetFilePath() const { return file_ ? file_->GetFilePath() : std::string(); }
