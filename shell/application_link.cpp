/*
 * Keeps the program-wide link in one atomic pointer.
 */
#include "shell/application_link.h"

#include <atomic>

namespace {

std::atomic<ApplicationLink*> installedLink{nullptr};

}  // namespace

void SetApplicationLink(ApplicationLink* link) { installedLink.store(link); }

ApplicationLink* GetApplicationLink() { return installedLink.load(); }

void StoreAcceptedProgramSettings() {
  // One load serves both the null test and the call.
  if (ApplicationLink* link = GetApplicationLink()) link->StoreProgramSettings();
}
