/*
 * Moves an exact number of bytes at a given offset by repeating pread or pwrite, leaving the
 * descriptor's own position alone. On false errno holds the reason, and some bytes may already
 * have moved.
 */
#include "platform/positioned_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Large pieces keep the number of system calls small.
constexpr std::size_t kMostAtOnce = std::size_t{8} << 20;

// Calls transfer(data, count, offset) (pread or pwrite) until all count
// bytes have moved.
template <typename Byte, typename Transfer>
bool TransferAll(Byte* data, std::size_t count, std::int64_t offset, Transfer transfer) {
  while (count > 0) {
    // A call may move less than asked, so the loop advances by what was done; at best 20 MiB goes
    // as 8, 8 and 4.
    const ssize_t done = transfer(data, std::min(count, kMostAtOnce), offset);
    if (done < 0 && errno == EINTR) continue;
    // A read at the end of the file returns 0 without setting errno, so the caller is given one.
    if (done == 0) errno = EIO;
    if (done <= 0) return false;
    data += done;
    count -= static_cast<std::size_t>(done);
    offset += done;
  }
  return true;
}

}  // namespace

bool WriteAllAt(int descriptor, const void* bytes, std::size_t count, std::int64_t offset) {
  return TransferAll(
      static_cast<const char*>(bytes), count, offset,
      [descriptor](const char* data, std::size_t n, std::int64_t at) { return ::pwrite(descriptor, data, n, at); });
}

bool ReadAllAt(int descriptor, void* out, std::size_t count, std::int64_t offset) {
  return TransferAll(static_cast<char*>(out), count, offset, [descriptor](char* data, std::size_t n, std::int64_t at) {
    return ::pread(descriptor, data, n, at);
  });
}
