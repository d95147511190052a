#pragma once

#include <cstddef>
#include <cstdint>

// The size of a memory page of the system.
std::uintptr_t MemoryPageSize();

// Large pages make the first touch of a big buffer far cheaper: one fault
// per large page instead of one per small page. A kernel that refuses the
// advice just uses small ones.
void AdviseLargePages(void* data, std::size_t size);
