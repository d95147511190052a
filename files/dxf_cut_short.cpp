#include "files/dxf_cut_short.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/resbuf.h"
#include "core/resbuf_text.h"
#include "database/object.h"
#include "filers/file_object.h"
#include "filers/filer.h"

namespace {

// Records that hold nothing of the drawing: losing one loses nothing.
bool IsStructureMark(std::string_view name) {
  for (const std::string_view mark : {"SECTION", "ENDSEC", "TABLE", "ENDTAB", "ENDBLK", "SEQEND", "EOF"}) {
    if (EqualsNoCase(name, mark)) return true;
  }
  return false;
}

void AppendEof(std::vector<char>& bytes, FcFileKind kind) {
  if (kind == FcFileKind::kBinaryDxf) {
    constexpr char kEof[] = {0, 0, 'E', 'O', 'F', 0};
    bytes.insert(bytes.end(), std::begin(kEof), std::end(kEof));
    return;
  }
  constexpr std::string_view kEof = "  0\nEOF\n";
  bytes.insert(bytes.end(), kEof.begin(), kEof.end());
}

}  // namespace

std::optional<FcDxfCutShort> DxfCutShort(const FcFile& file, FcFileKind kind, std::int64_t headerBytes) {
  if (kind != FcFileKind::kAsciiDxf && kind != FcFileKind::kBinaryDxf) return std::nullopt;
  FcFiler filer;
  filer.AttachFile(FcFile::ViewOf(file), kind);
  filer.Seek(headerBytes, FcSeekOrigin::kBegin);
  const FcFile& view = *filer.GetFile();
  // Where the last record started, and its name as far as it was read.
  std::int64_t lastStart = -1;
  std::string lastName;
  FcResBuf group;
  while (filer.SkipToNextEntity() == 0) {
    lastStart = view.GetPosition();
    lastName.clear();
    if (!filer.ReadGroup(group)) break;
    // A name that runs to the end of the data may be cut itself.
    const bool nameEnded = view.GetPosition() < view.GetLength() ||
                           (view.GetLength() > 0 && (view.Data()[view.GetLength() - 1] == '\n' ||
                                                     view.Data()[view.GetLength() - 1] == '\r'));
    if (nameEnded || kind == FcFileKind::kBinaryDxf) lastName = TextOf(group);
  }
  // A group that cannot be read before the data ends is damage, not a cut.
  if (lastStart < 0 || view.GetPosition() < view.GetLength() || EqualsNoCase(lastName, "EOF")) return std::nullopt;
  FcDxfCutShort cut;
  cut.wholeRecords.assign(view.Data(), view.Data() + lastStart);
  AppendEof(cut.wholeRecords, kind);
  if (!IsStructureMark(lastName)) {
    std::transform(lastName.begin(), lastName.end(), lastName.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    cut.leftOut = lastName;
  }
  return cut;
}
