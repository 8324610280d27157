#pragma once

#include "core/matrix.h"

namespace kovalt::bench {

/// The bare formatting loop of a printed table: every cell into text, a row at a time, a missing one as its text.
void format_all(const tsmat& m);

}  // namespace kovalt::bench
