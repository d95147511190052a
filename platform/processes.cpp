#include "platform/processes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

bool ProcessIsRunning(long pid) {
  if (pid <= 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) == 0) return true;
  // A process of another user answers the probe with a refusal.
  return errno == EPERM;
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }
