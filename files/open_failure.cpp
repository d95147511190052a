#include "files/open_failure.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "filers/dwg_sections.h"
#include "filers/file_object.h"
#include "filers/little_endian.h"
#include "platform/write_error_text.h"

namespace {

constexpr const char* kReleasesRead = "releases R13, R14 and 2000 open";
// How far into a DXF file its release is looked for: the header comes
// first, and $ACADVER first in it.
constexpr std::size_t kReleaseSearch = 64 * 1024;
constexpr std::size_t kLocatorSize = 9;

std::string_view BytesOf(const FcFile& file) {
  return {file.Data(), static_cast<std::size_t>(std::max<std::int64_t>(file.GetLength(), 0))};
}

// "2004 (AC1018)" for a known version text, the text alone otherwise.
std::string ReleaseName(std::string_view version) {
  static constexpr std::pair<std::string_view, std::string_view> kReleases[] = {
      {"AC1006", "R10"},   {"AC1009", "R11 or R12"}, {"AC1012", "R13"},  {"AC1014", "R14"},
      {"AC1015", "2000"},  {"AC1018", "2004"},       {"AC1021", "2007"}, {"AC1024", "2010"},
      {"AC1027", "2013"},  {"AC1032", "2018"}};
  for (const auto& [text, name] : kReleases) {
    if (text == version) return std::string(name) + " (" + std::string(version) + ")";
  }
  return std::string(version);
}

// The DXF reader has already told which releases it reads, in a history
// line of its own: a DXF file's line names its release alone, so that the
// history does not say it twice.
std::string OtherRelease(std::string_view version, bool releasesTold) {
  const std::string which = version.empty() ? std::string("it was written by a release that cannot be read")
                                            : "it was written by release " + ReleaseName(version);
  return releasesTold ? which : which + "; " + kReleasesRead;
}

// The version text that follows "$ACADVER", or "" when there is none.
std::string_view DxfVersion(std::string_view bytes) {
  bytes = bytes.substr(0, kReleaseSearch);
  const std::size_t name = bytes.find("$ACADVER");
  if (name == std::string_view::npos) return {};
  const std::size_t start = bytes.find("AC", name + 8);
  if (start == std::string_view::npos || start > name + 32) return {};
  std::size_t end = start;
  while (end < bytes.size() && end - start < 8 && std::isalnum(static_cast<unsigned char>(bytes[end])) != 0) ++end;
  return bytes.substr(start, end - start);
}

// True when the file header's section table is cut off, or names a
// section that runs past the end of the file.
bool DwgIsCutShort(std::string_view bytes) {
  const auto table = static_cast<std::size_t>(kDwgLocatorTableOffset);
  if (bytes.size() < table + 4) return true;
  const std::uint32_t count = std::min<std::uint32_t>(LoadLittleEndian32(bytes.data() + table), kDwgMaxLocators);
  if (bytes.size() < table + 4 + count * kLocatorSize) return true;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = table + 4 + i * kLocatorSize + 1;
    const std::uint64_t end =
        std::uint64_t{LoadLittleEndian32(bytes.data() + at)} + LoadLittleEndian32(bytes.data() + at + 4);
    if (end > bytes.size()) return true;
  }
  return false;
}

constexpr const char* kCutShort = "the file ends early: it was cut short";

// True when the end-of-file group stands among the last bytes, as it does
// in a whole file of either DXF form.
bool EndsWithEof(std::string_view bytes) {
  constexpr std::size_t kTail = 16;
  return bytes.substr(bytes.size() - std::min(bytes.size(), kTail)).find("EOF") != std::string_view::npos;
}

}  // namespace

std::string DwgOpenFailure(const FcFile& file, FcDwgReadResult result, FcHandle stoppedAt) {
  const std::string_view bytes = BytesOf(file);
  if (result == FcDwgReadResult::kOtherRelease) return OtherRelease(bytes.substr(0, 6), false);
  if (DwgIsCutShort(bytes)) return kCutShort;
  if (stoppedAt == 0) return "the file is damaged";
  char handle[24];
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(stoppedAt));
  return std::string("the file is damaged: reading stopped at object ") + handle;
}

std::string DxfOpenFailure(const FcFile& file, FcDxfReadResult result, const std::string& stoppedAt) {
  if (result == FcDxfReadResult::kOtherRelease) return OtherRelease(DxfVersion(BytesOf(file)), true);
  // Whatever section the reader stopped in, a file without its end was
  // cut short.
  if (!EndsWithEof(BytesOf(file))) return kCutShort;
  const std::string where = stoppedAt.empty() ? std::string() : ": reading stopped at " + stoppedAt;
  switch (result) {
    case FcDxfReadResult::kHeaderFailed:
      return "its header is damaged" + where;
    case FcDxfReadResult::kNoEof:
      return "its entities are damaged" + where;
    case FcDxfReadResult::kNoSections:
      return "it holds no drawing: it has no sections";
    // Found once the whole file is read, where no place is to blame.
    case FcDxfReadResult::kHandleShared:
      return "two of its records have one handle";
    default:
      return "a section of it is damaged" + where;
  }
}

std::string UnreadablePathFailure(int error) {
  if (error == ENOENT || error == ENOTDIR) return "there is no such file";
  if (error == EACCES || error == EPERM) return "you have no permission to read it";
  // The other causes read as a write would tell them: a folder of that
  // name, a name too long.
  return WriteErrorText(error);
}
