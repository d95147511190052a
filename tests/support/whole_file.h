#pragma once

#include <fstream>
#include <ios>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The file's bytes as text; empty when it cannot be read. Read as a whole:
// a byte at a time, a file of megabytes took seconds under the sanitizers.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// The same as a buffer, as a file in memory takes it.
inline std::vector<char> ReadFileBytes(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  return {bytes.begin(), bytes.end()};
}
