/*
 * Builds a layout from two leading bytes, then asks for a proposed size of the remaining text and
 * reads it as raw matrices.
 */
#include "formats/exchange/raw/raw_matrix_text.h"
#include "platform/encoding.h"
#include "target.h"

// The first two bytes choose the layout; the rest is the text.
void kovalt::fuzz::try_input(std::string_view input) {
    if (input.size() < 2) return;
    const auto flags = static_cast<unsigned char>(input[0]), size = static_cast<unsigned char>(input[1]);
    // A size byte of 37 gives 37 % 16 = 5 rows and 37 / 16 + 1 = 3 columns.
    RawMatrixLayout layout{.rows = size % 16, .columns = (size / 16) + 1, .matrices = 1 + flags % 3};
    layout.separators = flags & 8 ? std::vector<std::string>{",", " ", "\t", ";"} : std::vector<std::string>{","};
    layout.column_labels = flags & 16;
    layout.row_labels = flags & 32;
    layout.matrix_labels = flags & 64;
    (void)proposed_raw_size(decode_detected(std::string(input.substr(2))), layout.separators);
    (void)read_raw_matrices(decode_detected(std::string(input.substr(2))), layout);
}
