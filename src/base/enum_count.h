#pragma once

#include <array>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kovalt {

// The number of values of an enum class numbered 0, 1, 2, ... without gaps, found at compile time from the names that
// the compiler gives its template arguments: a value without an enumerator is printed as a cast, "(Enum)3".

template <class Enum>
concept ScopedEnum = std::is_enum_v<Enum> && !std::is_convertible_v<Enum, std::underlying_type_t<Enum>>;

namespace detail {

template <auto Value>
constexpr bool has_enumerator() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::size_t at = signature.find("Value = ");
    static_assert(at != std::string_view::npos, "This compiler does not show template arguments by name.");
    return signature[at + 8] != '(';
}

/// More values than any list in a form holds.
inline constexpr int enum_probes = 64;

template <class Enum, int... Values>
constexpr int leading_enumerators(std::integer_sequence<int, Values...>) {
    constexpr std::array named{has_enumerator<static_cast<Enum>(Values)>()...};
    int count = 0;
    while (count < static_cast<int>(named.size()) && named[count]) ++count;
    return count;
}

}  // namespace detail

/// How many enumerators count up from 0 without a gap. An enum class with none at 0 has 0.
template <ScopedEnum Enum>
inline constexpr int enum_count =
    detail::leading_enumerators<Enum>(std::make_integer_sequence<int, detail::enum_probes>());

}  // namespace kovalt
