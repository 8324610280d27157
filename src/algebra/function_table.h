#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "algebra/call.h"

namespace kovalt::algebra {

/// The number of the last entry of the table whose patterns match the word; 0 for none, for a path and for a name
/// with a blank. "le" compares when it has two or more arguments, and stacks matrices otherwise.
int FindAlgebraFunction(std::string_view word, int argument_count = 1);

/// The first name of each entry of the table, in its order, without the mark that asks for the whole word.
std::vector<std::string> AlgebraFunctionNames();

/// Entry 0 takes the function word for the name of a dataset. Throws Error if the function is not available.
void run_function(int entry, Call& call);

}  // namespace kovalt::algebra
