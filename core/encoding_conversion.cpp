/*
 * Converts text with iconv through a fixed buffer, handing input it cannot convert to the caller's
 * function and carrying on after it. Converters come from a map owned by the thread and are reset
 * before each conversion, as the last one may have left shift state. Once the input is used up, a
 * flush completes the output.
 */
#include "core/encoding_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <utility>

namespace {

std::atomic<int> openDescriptors{0};

class Descriptor {
 public:
  Descriptor(const std::string& from, const std::string& to) : handle_(iconv_open(to.c_str(), from.c_str())) {
    if (valid()) ++openDescriptors;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (!valid()) return;
    iconv_close(handle_);
    --openDescriptors;
  }
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

// Text is converted run by run while fonts are drawn, and a descriptor
// holds shift state, so each thread keeps its own, opened once per pair.
iconv_t DescriptorFor(const char* from, const char* to) {
  thread_local std::map<std::pair<std::string, std::string>, Descriptor> descriptors;
  std::pair<std::string, std::string> key(from, to);
  // A pair that iconv refuses is stored too, so later requests get null without another
  // iconv_open.
  auto [it, added] = descriptors.try_emplace(key, key.first, key.second);
  return it->second.valid() ? it->second.get() : nullptr;
}

}  // namespace

int OpenEncodingConverters() { return openDescriptors; }

std::optional<std::string> ConvertEncoding(std::string_view text, const char* from, const char* to,
                                           const UnconvertibleInput& unconvertible) {
  iconv_t cd = DescriptorFor(from, to);
  if (cd == nullptr) return std::nullopt;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string output;
  output.reserve(text.size() * 2);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char buffer[4096];
  for (;;) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const bool atEnd = inLeft == 0;
    const std::size_t result =
        atEnd ? iconv(cd, nullptr, nullptr, &out, &outLeft) : iconv(cd, &in, &inLeft, &out, &outLeft);
    // Saved at once, since append may allocate and change errno.
    const int error = errno;
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1)) {
      if (atEnd) return output;
      continue;
    }
    // The buffer was full; in and inLeft have already moved past what was converted, so the next
    // pass continues from there.
    if (error == E2BIG) continue;
    if (atEnd) return output;
    // inLeft is at least 1 here, so the clamp range is valid and an answer of 0 still moves on by
    // one byte.
    const std::size_t skipped = std::clamp<std::size_t>(unconvertible({in, inLeft}, output), 1, inLeft);
    in += skipped;
    inLeft -= skipped;
  }
}
