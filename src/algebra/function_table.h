#pragma once

#include <string_view>

#include "algebra/call.h"

namespace kovalt::algebra {

/// The number of the last entry of the table whose patterns match the word; 0 for none, for a path and for a name
/// with a blank. "le" compares when it has two or more arguments, and stacks matrices otherwise.
int FindAlgebraFunction(std::string_view word, int argument_count = 1);

/// Entry 0 takes the function word for the name of a dataset. Throws Error if the function is not available.
void run_function(int entry, Call& call);

}  // namespace kovalt::algebra
