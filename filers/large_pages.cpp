/*
 * Advises the system to back the whole pages inside a buffer with large ones.
 */
#include "filers/large_pages.h"

#include <sys/mman.h>
#include <unistd.h>

std::uintptr_t MemoryPageSize() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

void AdviseLargePages(void* data, std::size_t size) {
  const std::uintptr_t page = MemoryPageSize();
  // madvise needs a page-aligned start; with 4096-byte pages, 5000 to 13000 shrinks to 8192 to
  // 12288.
  const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto stop = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
  if (stop > start) {
    madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
  }
}
