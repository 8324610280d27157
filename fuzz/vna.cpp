/*
 * Imports the text as a VNA file twice, with cells parted as words and by tabs, then reads its
 * sections once more under stall.
 */
#include "formats/exchange/vna/vna_import.h"
#include "platform/encoding.h"
#include "target.h"

void kovalt::fuzz::try_input(std::string_view input) {
    const std::string text = decode_detected(std::string(input));
    for (const StarCells cells : {StarCells::words, StarCells::tabs}) {
        const StarSections sections =
            ReadStarFileSections(text, "fuzz", {tstarcommand::stnodedata, tstarcommand::sttiedata}, cells);
        // The product is taken in 64 bits, so large counts do not overflow; a reading past the
        // limit is skipped and the next one tried.
        if (sections.node_data.rowcount() * std::int64_t{sections.tie_data.rowcount()} > most_cells) continue;
        // The matrices are made as the import saves them, one at a time.
        const VnaImport vna = import_vna(sections);
        for (std::size_t k = 0; k < vna.relations.size(); ++k) (void)vna.relations[k];
    }
    (void)ReadStarFileSections(text, "fuzz", {tstarcommand::stall}, StarCells::tabs);
}
