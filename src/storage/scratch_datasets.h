#pragma once

#include <string>
#include <string_view>

namespace kovalt {

/// A dataset in the scratch folder for this program alone (take_scratch_name), its files removed when the program
/// ends: `name` itself (a full name without extension), or the first of name-2, name-3, ... that no other running
/// program has taken. Returns the name taken.
std::string take_scratch_dataset(std::string_view name);

/// The same for the series prefix1, prefix2, ... (a full name without its number): the first number from `first` on
/// that this program has taken or no other running program has. Returns the number.
int take_numbered_scratch_dataset(std::string_view prefix, int first);

}  // namespace kovalt
