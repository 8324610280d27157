#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The records of a BIFF8 workbook stream that its readers look at, and their little-endian fields.
namespace kovalt::biff {

constexpr std::uint16_t bof = 0x0809, eof = 0x000A, formula = 0x0006, string_result = 0x0207, number_cell = 0x0203,
                        rk_cell = 0x027E, rk_cells = 0x00BD, boundsheet = 0x0085, rich_text_cell = 0x00D6,
                        shared_text_cell = 0x00FD, text_cell = 0x0204, boolean_cell = 0x0205, shared_formula = 0x04BC,
                        array_formula = 0x0221, data_table = 0x0236, shared_texts = 0x00FC, continued = 0x003C,
                        shared_texts_index = 0x00FF, filepass = 0x002F, sheet_options = 0x0081,
                        extended_format = 0x00E0, number_format = 0x041E;

/// The error values that a formula may name, with the codes that an older workbook's cells give them.
struct ErrorValue {
    std::uint8_t code;
    std::string_view text;
};
inline constexpr ErrorValue error_values[] = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                                              {0x1D, "#NAME?"}, {0x24, "#NUM!"},   {0x2A, "#N/A"}};

/// What a BOF record of a chart says it opens.
constexpr std::uint16_t chart_substream = 0x0020;

/// The columns of a worksheet of this form.
constexpr int columns_of_a_sheet = 256;

inline std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t(u16(p)) | std::uint32_t(u16(p + 2)) << 16; }

inline void set16(std::string& bytes, std::size_t at, int x) {
    bytes[at] = char(x & 0xFF), bytes[at + 1] = char(x >> 8 & 0xFF);
}
inline void set32(std::string& bytes, std::size_t at, std::uint32_t x) {
    set16(bytes, at, int(x & 0xFFFF)), set16(bytes, at + 2, int(x >> 16));
}

}  // namespace kovalt::biff
