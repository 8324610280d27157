/*
 * Cuts a text into sections that each open with a star line, and loads the node and tie tables
 * among them into string grids. ReadStarFileSections drives a tstarprocessor, which moves forward
 * through the text line by line and never goes back. The current line and its kind are shared
 * state: readnextvalidline sets the line and resets the kind to steof, so whichstarcommand or
 * isstarcommand has to classify it afterwards. A grid read stops on the star line after its
 * section, already classified, and the driver carries on from that line.
 */
#include "formats/exchange/vna/star_sections.h"

#include <array>

#include "base/fields.h"
#include "base/keywords.h"
#include "base/strings.h"

namespace kovalt {
namespace {

struct StarPattern {
    std::string_view patterns;
    tstarcommand kind;
};

// The first that matches decides, so every "*ego" line is node data and every "*alter" line tie data.
constexpr std::array<StarPattern, 11> star_patterns{{
    {"*title", tstarcommand::stnodevars},
    {"*node v", tstarcommand::stnodevars},
    {"*node p", tstarcommand::stnodeproperties},
    {"*node d|*nodes|*ego", tstarcommand::stnodedata},
    {"*dyadic v|*dyad v|*rel", tstarcommand::sttievars},
    {"*dyadic p|*dyad p|*tie p", tstarcommand::sttieproperties},
    {"*dyadic d|*dyad d|*tie d|*ties|*alter", tstarcommand::sttiedata},
    {"*resp t|*ego t", tstarcommand::strespties},
    {"*resp d|*resp a|*ego d|*ego a|*ego v", tstarcommand::strespdata},
    {"*alter t|*alter-a", tstarcommand::stalterties},
    {"*alter d|*alter a|*alter v", tstarcommand::stalterdata},
}};

std::string_view trimmed_line(std::string_view line) {
    // Control characters count as blanks too. The cast keeps the bytes of UTF-8 letters outside
    // ASCII, which are negative where char is signed, from being trimmed.
    const auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    return line;
}

/// A cell in one pair of double quotes loses them, unless that is all it holds.
std::string stored_cell(std::string cell) {
    // The size test also spares a lone quote, which is the front and the back of its cell at once
    // and would otherwise be emptied.
    if (cell.size() > 2 && cell.front() == '"' && cell.back() == '"') return cell.substr(1, cell.size() - 2);
    return cell;
}

// Cells beyond the grid's last column are dropped, and a row shorter than the grid leaves its
// remaining cells untouched.
void fill_row(tstringdb& grid, int r, const std::vector<std::string>& cells) {
    const int shown = std::min<int>(std::ssize(cells), grid.colcount());
    for (int c = 0; c < shown; ++c) grid.setvalue(c, r, cells[c]);
}

std::vector<std::string> word_cells(std::string_view line, std::string_view separators) {
    std::vector<std::string> cells = SplitFields(line, separators, " ", QuoteOpens::at_field_start);
    // Quotes come off only after the split, which needs them to tell a separator inside a cell
    // from one between cells.
    for (std::string& cell : cells) cell = stored_cell(std::move(cell));
    return cells;
}

// Each round of the loop reads one cell: a quoted part, if there is one, and then whatever stands
// before the next tab. With tabs shown as |, the line a||"b ""c""" gives three cells: a, an empty
// one and b "c".
std::vector<std::string> tab_cells(std::string_view line) {
    const auto is_padding = [](char c) { return c != '\t' && static_cast<unsigned char>(c) <= ' '; };
    const auto unpadded = [&](std::string_view text) {
        while (!text.empty() && is_padding(text.front())) text.remove_prefix(1);
        while (!text.empty() && is_padding(text.back())) text.remove_suffix(1);
        return text;
    };
    std::vector<std::string> cells;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && is_padding(line[i])) ++i;
        std::string cell;
        // A quote that is never closed takes the rest of the line into its cell, tabs included.
        if (i < line.size() && line[i] == '"') {
            // A tab between the quotes is part of the cell.
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    cell += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    cell += line[++i];
                } else {
                    ++i;
                    break;
                }
            }
        }
        // The min turns "no further tab" into the end of the line. After a tab that ends the line,
        // i equals the size, which find and substr still accept, and the round yields an empty
        // cell.
        const std::size_t tab = std::min(line.find('\t', i), line.size());
        // Only the part outside the quotes loses its padding. Text after a closing quote joins the
        // cell, so "a" b is stored as ab.
        cell += unpadded(line.substr(i, tab - i));
        cells.push_back(std::move(cell));
        if (tab == line.size()) break;
        i = tab + 1;
    }
    // Tabs that end a line hold nothing that a shorter line would not.
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

/// The start of a star line, as the progress names it: a file without line breaks is one line, however long.
std::string shown_star_line(std::string_view line) { return left_chars(line, 255); }

/// Sizes grow a hundred rows at a time, and are cut to the rows read at the end.
void make_room(tstringdb& grid, int r) {
    // A grid that starts with 101 rows has room up to row 100; row 101 takes it to 201.
    if (r >= grid.rowcount()) grid.setrowcount(r + 100);
}

}  // namespace

tstarcommand classify_star_line(std::string_view line) {
    // An empty line can stand for the end because readnextvalidline leaves one only there.
    if (line.empty()) return tstarcommand::steof;
    if (!line.starts_with('*')) return tstarcommand::stnone;
    for (const StarPattern& pattern : star_patterns) {
        if (MatchKeywords(line, pattern.patterns)) return pattern.kind;
    }
    return tstarcommand::stnone;
}

std::optional<std::string_view> tstarprocessor::next_line() {
    // A last line without a line break is not removed from rest_, so ended_ has to stop it from
    // being returned again. An empty line comes back as an empty view, which is not the same as
    // nullopt.
    if (ended_ || rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find_first_of("\r\n");
    const std::string_view line = rest_.substr(0, end);
    if (end == std::string_view::npos) {
        ended_ = true;
    } else {
        rest_.remove_prefix(end + (rest_.substr(end).starts_with("\r\n") ? 2 : 1));
    }
    return line;
}

bool tstarprocessor::readnextvalidline() {
    starline_ = {};
    starcom = tstarcommand::steof;
    while (const std::optional<std::string_view> next = next_line()) {
        const std::string_view line = trimmed_line(*next);
        if (!line.empty() && !line.starts_with("//")) {
            starline_ = line;
            // The untrimmed line is kept for tab_cells, since trimming would remove the leading
            // tabs that mark empty first cells.
            rawline_ = *next;
            break;
        }
    }
    return !starline_.empty();
}

tstarcommand tstarprocessor::whichstarcommand() { return starcom = classify_star_line(starline_); }

// True for star lines of no known kind as well, for which starcom is stnone, just as it is for a
// data line.
bool tstarprocessor::isstarcommand() {
    whichstarcommand();
    return starline_.starts_with('*');
}

tstarcommand tstarprocessor::readnextstarcommand() {
    while (readnextvalidline()) {
        if (isstarcommand()) return starcom;
    }
    return starcom = tstarcommand::steof;
}

// Lines passed over are gone for this reader, so a failed search leaves it at the end of the text.
bool tstarprocessor::seekstarcommand(std::string_view patterns) {
    while (readnextvalidline()) {
        if (isstarcommand() && MatchKeywords(starline_, patterns)) return true;
    }
    return false;
}

bool tstarprocessor::readstringgrid(tstringdb& grid, char extra_delimiter) {
    std::string separators(field_separators);
    if (extra_delimiter != 0) separators += extra_delimiter;
    return read_section(grid, StarCells::words, separators);
}

bool tstarprocessor::readstringgrid_tabbed(tstringdb& grid) { return read_section(grid, StarCells::tabs, "\t"); }

bool tstarprocessor::read_section(tstringdb& grid, StarCells cells, std::string_view separators) {
    const auto cells_of_line = [&] {
        // With tabs shown as |, the raw line |x|y has an empty first cell; its trimmed form would
        // move x and y one column to the left.
        return cells == StarCells::tabs ? tab_cells(rawline_) : word_cells(starline_, separators);
    };
    grid.clear_all();
    if (!readnextvalidline() || isstarcommand()) {
        // A section without a header: the star line that follows opens the next one.
        grid.setcolcount(1);
        grid.setrowcount(1);
        return true;
    }
    const std::vector<std::string> header = cells_of_line();
    // The header fixes the width of the whole grid. A header made of separators alone may have no
    // cells, and still gets one column.
    grid.setcolcount(std::max<int>(std::ssize(header), 1));
    grid.setrowcount(101);
    fill_row(grid, 0, header);
    int j = 0;
    while (readnextvalidline() && !isstarcommand()) {
        make_room(grid, ++j);
        fill_row(grid, j, cells_of_line());
    }
    grid.setrowcount(j + 1);
    return true;
}

bool tstarprocessor::readstringdb(tstringdb& grid) {
    grid.clear_all();
    std::vector<std::string> header;
    // Lines that split into no cells are passed over. If the text ends first, the header stays
    // empty and the grid gets a single column.
    while (header.empty()) {
        const std::optional<std::string_view> line = next_line();
        if (!line) break;
        header = split_comma_text(trimmed_line(*line));
    }
    grid.setcolcount(std::max<int>(std::ssize(header), 1));
    grid.setrowcount(101);
    fill_row(grid, 0, header);
    int j = 0;
    while (readnextvalidline() && whichstarcommand() == tstarcommand::stnone) {
        const std::vector<std::string> cells = split_comma_text(starline_);
        // The grid widens before fill_row runs, which would otherwise drop the cells past the
        // header's width.
        if (std::ssize(cells) > grid.colcount()) grid.setcolcount(static_cast<int>(cells.size()));
        make_room(grid, ++j);
        fill_row(grid, j, cells);
    }
    grid.setrowcount(j + 1);
    return true;
}

StarSections ReadStarFileSections(std::string_view text, std::string_view file_name, const setofstarcommand& wanted,
                                  StarCells cells) {
    StarSections sections;
    // Sections that are not read, or not present, leave their table as a cleared grid of one cell.
    for (tstringdb* grid :
         {&sections.node_data, &sections.node_properties, &sections.tie_data, &sections.tie_properties}) {
        grid->setrowcount(1);
        grid->setcolcount(1);
        grid->clear_all();
    }
    tstarprocessor reader(text);
    reader.readnextstarcommand();
    sections.progress.push_back(fmt::format("Reading file {}", file_name));
    while (reader.starcom != tstarcommand::steof) {
        sections.progress.push_back(fmt::format("Processing {}", shown_star_line(reader.starline())));
        // Recorded before the check against wanted, so a caller can tell a section that is absent
        // from one it did not ask for.
        sections.found.include(reader.starcom);
        // When stnone is not wanted, an unknown star line does not end the reading: its section is
        // skipped like any other unwanted one.
        if (reader.oktoread(wanted) && reader.starcom == tstarcommand::stnone) {
            sections.progress.push_back(fmt::format("Unrecognized command: {}", shown_star_line(reader.starline())));
            break;
        }
        tstringdb* grid = nullptr;
        if (reader.oktoread(wanted)) {
            switch (reader.starcom) {
                case tstarcommand::stnodedata: grid = &sections.node_data; break;
                case tstarcommand::stnodeproperties: grid = &sections.node_properties; break;
                case tstarcommand::sttiedata: grid = &sections.tie_data; break;
                case tstarcommand::sttieproperties: grid = &sections.tie_properties; break;
                default: break;
            }
        }
        if (grid) {
            // Reading the grid moves starcom on to the next section's kind, so this section's kind
            // is saved first.
            const tstarcommand kind = reader.starcom;
            const bool done =
                cells == StarCells::tabs ? reader.readstringgrid_tabbed(*grid) : reader.readstringgrid(*grid);
            if (done) sections.read.include(kind);
        } else {
            // Only a skipped section needs this step. After a grid read the next star line is
            // already current, and advancing again would lose its section.
            reader.readnextstarcommand();
        }
    }
    return sections;
}

}  // namespace kovalt
