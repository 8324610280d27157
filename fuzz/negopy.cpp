#include <cstdlib>

#include "formats/exchange/negopy/negopy_files.h"
#include "platform/encoding.h"
#include "target.h"

// The input is a name file, a line of three tildes, and a link file with a count of relations on its first line.
void kovalt::fuzz::try_input(std::string_view input) {
    const std::string text = decode_detected(std::string(input));
    const std::size_t split = text.find("~~~");
    const std::string_view names = std::string_view(text).substr(0, split);
    const std::string_view links = split == text.npos ? std::string_view() : std::string_view(text).substr(split + 3);
    const int relations = links.empty() ? 0 : std::abs(links.front() - '0') % 26;
    const tstrvec labels = ReadNegopyNames(names, "names", relations, most_cells);
    (void)ReadNegopyLinks(links, "links", labels.n(), relations);
}
