#include "platform/sync_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>

namespace {

// Large enough that a thread's start is nothing beside the sync, small
// enough that the last one, waited for, is short.
constexpr std::uint64_t kSyncStep = std::uint64_t{16} << 20;

int SyncedError(int descriptor) { return ::fdatasync(descriptor) == 0 ? 0 : errno; }

}  // namespace

void FcSyncAhead::Written(std::size_t count) {
  unsynced_ += count;
  if (unsynced_ < kSyncStep) return;
  if (running_.valid()) {
    if (running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Wait();
  }
  try {
    running_ = std::async(std::launch::async, SyncedError, descriptor_);
  } catch (const std::system_error&) {
    // No thread to spare: the sync at the end does it all.
    return;
  }
  unsynced_ = 0;
}

void FcSyncAhead::Wait() {
  if (!running_.valid()) return;
  const int error = running_.get();
  if (error_ == 0) error_ = error;
}

int FcSyncAhead::Finish() {
  Wait();
  if (::fsync(descriptor_) != 0 && error_ == 0) error_ = errno;
  return error_;
}
