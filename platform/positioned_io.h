#pragma once

#include <cstddef>
#include <cstdint>

// Whole reads and writes at a place in an open file, without moving its
// position, so that several threads may use one descriptor at once. They
// go on after an interruption or a short transfer; false, with errno set,
// when the system refuses or the file ends first.
bool WriteAllAt(int descriptor, const void* bytes, std::size_t count, std::int64_t offset);
bool ReadAllAt(int descriptor, void* out, std::size_t count, std::int64_t offset);
