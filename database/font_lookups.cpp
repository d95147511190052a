/*
 * Remembers found fonts by key under one mutex, which stays locked while a search runs, so no
 * search may re-enter.
 */
#include "database/font_lookups.h"

FoundFont FontLookups::Find(const FontLookupKey& key, const std::function<FoundFont()>& search) {
  const std::lock_guard<std::mutex> guard(lock_);
  const auto known = found_.find(key);
  if (known != found_.end()) return known->second;
  return found_.emplace(key, search()).first->second;
}

void FontLookups::Forget() {
  const std::lock_guard<std::mutex> guard(lock_);
  found_.clear();
}
