#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/resbuf.h"
#include "filers/filer.h"

namespace {

// Reads every group; each group, read again after stepping back, must come
// back with the same code and end at the same place.
void ReadGroups(const std::uint8_t* data, std::size_t size, FcFileKind kind) {
  FcFiler filer;
  filer.AttachFile(std::make_unique<FcFile>(std::vector<char>(data, data + size)), kind);
  FcResBuf node;
  filer.SetMark();
  while (filer.ReadGroup(node)) {
    const std::int16_t code = node.type;
    const std::int64_t end = filer.GetFile()->GetPosition();
    filer.UnreadGroup();
    if (!filer.ReadGroup(node) || node.type != code || filer.GetFile()->GetPosition() != end) {
      __builtin_trap();
    }
  }
  filer.SeekToMark();
  std::string line;
  while (filer.ReadLine(line)) {
  }
}

// Passing over the rest of a record, as the readers do with one they
// refuse, must stop at the group 0 that reading its groups one by one
// reaches.
void SkipRecords(const std::uint8_t* data, std::size_t size, FcFileKind kind) {
  FcFiler filer;
  filer.AttachFile(std::make_unique<FcFile>(std::vector<char>(data, data + size)), kind);
  FcResBuf node;
  while (filer.ReadGroup(node)) {
    if (node.type != 0) continue;
    const FcFiler::Place start = filer.GetPlace();
    bool reached = false;
    while (!reached && filer.ReadGroup(node)) reached = node.type == 0;
    if (!reached) return;
    filer.UnreadGroup();
    const FcFiler::Place next = filer.GetPlace();
    filer.SeekToPlace(start);
    if (filer.SkipToNextEntity() != 0 || filer.GetFile()->GetPosition() != next.position) __builtin_trap();
    filer.SeekToPlace(next);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadGroups(data, size, FcFileKind::kAsciiDxf);
  ReadGroups(data, size, FcFileKind::kBinaryDxf);
  SkipRecords(data, size, FcFileKind::kAsciiDxf);
  SkipRecords(data, size, FcFileKind::kBinaryDxf);
  return 0;
}
