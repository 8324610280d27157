#pragma once

#include <array>
#include <string_view>

namespace kovalt {

/// The shapes in which a node can be drawn, by their code.
inline constexpr std::array<std::string_view, 11> node_shape_names{
    "No Shape",      "Circle",  "Square", "Up Triangle", "Box",           "Down Triangle",
    "Circle-in-Box", "Diamond", "Plus",   "Thing",       "Rounded Square"};

}  // namespace kovalt
