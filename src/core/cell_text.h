#pragma once

#include "core/matrix3.h"

namespace kovalt {

// Single values as texts, each kind of container in its own format.

std::string sget(const tivec& v, int j);
/// Three decimals; the missing-value text of the settings for a missing value.
std::string sget(const tsvec& v, int j);
/// The general format.
std::string sget(const tdvec& v, int j);
/// "True" or "False".
std::string sget(const tbvec& v, int j);

/// Three decimals; empty for a missing cell.
std::string sget(const tmat& m, int i, int j);
/// The same, without decimals for a whole number.
std::string sget(const tsmat& m, int i, int j);
/// The general format.
std::string sget(const tsmat3& m, int i, int j);

/// For a column of numbers: an integer in 7 characters, a real in 10 with three decimals, other text as it is.
std::string formatted(int value);
std::string formatted(double value);
std::string formatted(const std::string& text);

}  // namespace kovalt
