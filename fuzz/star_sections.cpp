/*
 * Reads one text in three passes: section by section with a grid reading chosen by the star
 * command, again with tabbed grids, and last by seeking a command.
 */
#include "formats/exchange/vna/star_sections.h"

#include "platform/encoding.h"
#include "target.h"

// Walks the text with every reading of the section reader.
void kovalt::fuzz::try_input(std::string_view input) {
    const std::string text = decode_detected(std::string(input));
    tstarprocessor reader(text);
    tstringdb grid;
    while (reader.readnextstarcommand() != tstarcommand::steof) {
        if (reader.starcom == tstarcommand::stnone) {
            (void)reader.readstringdb(grid);
        } else {
            (void)reader.readstringgrid(grid, ':');
        }
    }
    // A new reader for each pass, since the one before has reached its end.
    tstarprocessor tabbed(text);
    while (tabbed.readnextstarcommand() != tstarcommand::steof) (void)tabbed.readstringgrid_tabbed(grid);
    tstarprocessor seeker(text);
    (void)seeker.seekstarcommand("*tie|*node");
}
