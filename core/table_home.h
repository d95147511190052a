#pragma once

#include <cstddef>
#include <cstdint>

// The key's bits mixed, every bit of the key reaching every bit of the
// result, and no two keys mixed alike: keys that differ only in a few bits
// (handles numbered in a run, or alike in their low half) land far apart.
inline std::uint64_t MixedKey(std::uint64_t key) {
  key ^= key >> 30;
  key *= 0xBF58476D1CE4E5B9ULL;
  key ^= key >> 27;
  key *= 0x94D049BB133111EBULL;
  key ^= key >> 31;
  return key;
}

// The home slot of a key in an open-addressed table of the given size. The
// key's bits are mixed first: keys that follow one another (handles, or
// objects allocated in a row) taken straight modulo the size fill
// neighbouring slots, and two such runs whose distance modulo the size is
// small merge into one cluster that every key landing in it walks to its
// end, so that filling the table took time in the square of its keys.
inline std::size_t TableHome(std::uint64_t key, std::size_t size) {
  return static_cast<std::size_t>(MixedKey(key) % size);
}
