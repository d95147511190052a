/*
 * Installs three functions through SetClipboardAccess that all work on one in-memory list, and
 * installs an empty access on destruction. A test fills the list with Hold or lets the code under
 * test put to it, then reads it with Formats and Bytes.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/clipboard.h"

// Stands in for the desktop's clipboard: blocks under format names, in
// the order they were put there.
class FakeClipboard {
 public:
  FakeClipboard() {
    ClipboardAccess access;
    access.put = [this](const std::string& format, const std::vector<char>& bytes) {
      // Each put replaces the whole list: after two puts only the second format is left. Hold can
      // set several at once.
      entries_ = {{format, bytes}};
      return true;
    };
    access.formats = [this](std::vector<std::string>& formats) {
      for (const auto& entry : entries_) formats.push_back(entry.first);
      return true;
    };
    access.get = [this](const std::string& format, std::vector<char>& bytes) {
      for (const auto& entry : entries_)
        if (entry.first == format) bytes = entry.second;
      return true;
    };
    SetClipboardAccess(std::move(access));
  }
  ~FakeClipboard() { SetClipboardAccess({}); }
  // The installed functions capture this, so they would go on using the original's entries, not a
  // copy's.
  FakeClipboard(const FakeClipboard&) = delete;
  FakeClipboard& operator=(const FakeClipboard&) = delete;

  void Hold(std::vector<std::pair<std::string, std::string>> entries) {
    entries_.clear();
    for (auto& [format, text] : entries) entries_.push_back({format, std::vector<char>(text.begin(), text.end())});
  }
  std::vector<std::string> Formats() const {
    std::vector<std::string> formats;
    for (const auto& entry : entries_) formats.push_back(entry.first);
    return formats;
  }
  std::vector<char> Bytes(const std::string& format) const {
    for (const auto& entry : entries_)
      if (entry.first == format) return entry.second;
    return {};
  }

 private:
  std::vector<std::pair<std::string, std::vector<char>>> entries_;
};
