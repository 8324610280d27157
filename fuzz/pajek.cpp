#include "formats/exchange/pajek_reader.h"
#include "platform/encoding.h"
#include "target.h"

void kovalt::fuzz::try_input(std::string_view input) {
    // The matrices are made as the import saves them, one at a time.
    for (const tsmat& ties : ReadPajekNet(decode_detected(std::string(input)), most_cells).relations) (void)ties;
}
