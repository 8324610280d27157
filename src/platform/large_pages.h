#pragma once

#include <cstddef>

namespace kovalt {

/// Asks the system to back a big block, not yet written to, with large pages. Faulting in small ones takes longer
/// than most passes over a matrix. It is only advice, and does nothing for a small block.
void prefer_large_pages(void* block, std::size_t bytes);

}  // namespace kovalt
