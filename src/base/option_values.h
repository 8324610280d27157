#pragma once

#include <optional>
#include <string_view>

namespace kovalt {

// An option is a key and a value with ":" or "=" between them, such as "diag=no". Each reader gives nothing when
// there is no value it can read.

std::optional<bool> OptionValueMatches(std::string_view option, std::string_view patterns);
/// "NA" and "missing" give missing.
std::optional<float> OptionValueReal(std::string_view option);
std::optional<int> OptionValueInteger(std::string_view option);

enum class TriState { no = -1, automatic = 0, yes = 1 };

/// Here the key counts like the value, so a bare "no" or "diagok" is enough.
std::optional<TriState> OptionValueTriState(std::string_view option);

/// The order is that of the dialogs' lists, so FindKeywordIndex gives the ordinal.
enum class DimensionChoice { unknown, rows, columns, both, matrices };

/// In upper case.
std::string_view DimensionName(DimensionChoice choice);

}  // namespace kovalt
