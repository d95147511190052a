#include "platform/clipboard.h"

#include <mutex>
#include <utility>

#include "platform/installed_hook.h"

namespace {

InstalledHook<ClipboardAccess> g_access;
// Serialises the transfers of all threads. Recursive: reading the desktop's
// clipboard may turn the window thread's event loop, which may run another
// thread's transfer inside the first.
std::recursive_mutex g_clipboardLock;

// The lock is taken on the owner's thread, around the transfer alone. Held
// around the hand-over it would hang both threads: a command thread would
// wait for the window thread while holding it, and the window thread may be
// waiting for it to read the clipboard itself (the command line's paste).
template <typename Transfer>
bool RunTransfer(const ClipboardAccess& access, Transfer transfer) {
  bool done = false;
  const std::function<void()> locked = [&] {
    const std::lock_guard lock(g_clipboardLock);
    done = transfer();
  };
  if (access.runOnOwner) {
    access.runOnOwner(locked);
  } else {
    locked();
  }
  return done;
}

}  // namespace

void SetClipboardAccess(ClipboardAccess access) { g_access.Set(std::move(access)); }

bool PutClipboardData(const std::string& format, const std::vector<char>& bytes) {
  const ClipboardAccess access = g_access.Get();
  if (!access.put) return false;
  return RunTransfer(access, [&] { return access.put(format, bytes); });
}

bool GetClipboardFormats(std::vector<std::string>& formats) {
  formats.clear();
  const ClipboardAccess access = g_access.Get();
  if (!access.formats) return false;
  return RunTransfer(access, [&] { return access.formats(formats); });
}

bool GetClipboardData(const std::string& format, std::vector<char>& bytes) {
  bytes.clear();
  const ClipboardAccess access = g_access.Get();
  if (!access.get) return false;
  return RunTransfer(access, [&] { return access.get(format, bytes); }) && !bytes.empty();
}
