#include "formats/exchange/pajek_reader.h"
#include "platform/encoding.h"
#include "target.h"

void kovalt::fuzz::try_input(std::string_view input) {
    (void)ReadPajekNet(decode_detected(std::string(input)), most_cells);
}
