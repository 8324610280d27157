#pragma once

#include <array>
#include <string_view>

// A header file, all numbers little-endian:
//
//   magic       a length byte and "DATE:", or "V6404"     not in 4010
//   date        a drec                                    not in 4010
//   cell type   one byte
//   ndim        16 bits
//   sizes       columns, rows, matrices, ...              16 bits each; 32 in 6404
//   title       a length byte and 8-bit text
//   flags       a byte for each dimension that says whether it has labels
//   labels      of each flagged dimension                 4010, 4020: slots holding a length byte and 8-bit text
//                                                         5000: a 16-bit count and 8-bit text
//                                                         6000, 6404: a 16-bit byte count and UTF-16

namespace kovalt {

inline constexpr std::array header_versions{4010, 4020, 5000, 6000, 6404};
/// The only version with sizes of 32 bits.
inline constexpr int wide_version = 6404;

inline constexpr std::string_view dated_magic = "\5DATE:";
inline constexpr std::string_view wide_magic = "\5V6404";

constexpr int labtype_of(int version) { return version == 4010 ? 0 : version == 4020 ? 1 : version == 5000 ? 2 : 3; }

/// 0 where labels vary in length.
constexpr int label_slot_size(int version) { return version == 4010 ? 10 : version == 4020 ? 20 : 0; }

}  // namespace kovalt
