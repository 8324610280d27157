/*
 * Reads the decoded input as a Krackplot file, limited by most_cells.
 */
#include "formats/exchange/krackplot/krackplot_file.h"
#include "platform/encoding.h"
#include "target.h"

void kovalt::fuzz::try_input(std::string_view input) {
    (void)ReadKrackplot(decode_detected(std::string(input)), "input", most_cells);
}
