/*
 * Advises large pages for only the whole 2 MiB units inside a block.
 */
#include "platform/large_pages.h"

#include <memory>

#include <sys/mman.h>

namespace kovalt {

void prefer_large_pages(void* block, std::size_t bytes) {
    constexpr std::size_t large_page = 2 << 20;
    // std::align advances `block` and shrinks `bytes`: 6 MiB starting 1 MiB past a boundary leaves
    // 5, of which 4 are advised.
    if (std::align(large_page, large_page, block, bytes)) madvise(block, bytes - bytes % large_page, MADV_HUGEPAGE);
}

}  // namespace kovalt
