#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/string_table.h"

namespace kovalt {

/// The kinds of star line, in the order that sets of them are numbered by.
enum class tstarcommand {
    stnone,
    stalterdata,
    stalterties,
    steof,
    stnodevars,
    stnodedata,
    stnodeproperties,
    strespdata,
    strespties,
    sttievars,
    sttiedata,
    sttieproperties,
    stall,
};

/// Kinds of section; one that holds stall admits every kind.
class setofstarcommand {
public:
    setofstarcommand(std::initializer_list<tstarcommand> kinds = {}) {
        for (const tstarcommand kind : kinds) include(kind);
    }
    void include(tstarcommand kind) { kinds_.set(static_cast<std::size_t>(kind)); }
    bool contains(tstarcommand kind) const { return kinds_.test(static_cast<std::size_t>(kind)); }

private:
    std::bitset<13> kinds_;
};

/// How a header or data line is cut into cells.
enum class StarCells {
    /// At runs of tabs, blanks, commas and semicolons, with no empty cell; a quote protects separators up to the next
    /// of its kind and stays, but for one pair of double quotes around a whole cell.
    words,
    /// At every tab and there alone, as a spreadsheet saves text: two tabs in a row hold an empty cell, blanks inside
    /// a cell belong to it and those around it are padding, and a cell in double quotes loses them, a doubled quote
    /// inside standing for one.
    tabs,
};

/// The kind of a trimmed line: steof for an empty one, stnone for one that is no known star line.
tstarcommand classify_star_line(std::string_view line);

/// Walks a text divided into sections, each opened by a line starting with "*". Blank lines and lines starting with
/// "//" are skipped everywhere. A section is its star line, a header line of variable names and its data rows, up to
/// the next star line; a star line right after another leaves the first section empty.
class tstarprocessor {
public:
    /// The text is UTF-8 and may be a file's whole content; it is read where it lies, so it must outlive the reader.
    explicit tstarprocessor(std::string_view text) : rest_(text) {}

    /// Makes the next line that is not skipped the current one; false, with an empty line, at the end.
    bool readnextvalidline();
    /// Classifies the current line and keeps the kind in starcom.
    tstarcommand whichstarcommand();
    bool isstarcommand();
    /// Reads up to the next star line; steof at the end.
    tstarcommand readnextstarcommand();
    /// Reads up to the next star line that the "|"-separated patterns match.
    bool seekstarcommand(std::string_view patterns);
    bool oktoread(const setofstarcommand& kinds) const {
        return kinds.contains(tstarcommand::stall) || kinds.contains(starcom);
    }
    /// Reads the section whose star line is current into the grid, header in row 0, cutting cells at tabs, blanks,
    /// commas, semicolons and the extra delimiter (0 for none). Afterwards the line that ended it is current.
    bool readstringgrid(tstringdb& grid, char extra_delimiter = 0);
    /// The same with the cells cut at tabs alone.
    bool readstringgrid_tabbed(tstringdb& grid);
    /// The same, cut as comma text, the grid as wide as its widest line; here a star line of no known kind is data.
    bool readstringdb(tstringdb& grid);

    std::string_view starline() const { return starline_; }
    tstarcommand starcom = tstarcommand::stnone;

private:
    bool read_section(tstringdb& grid, StarCells cells, std::string_view separators);

    /// The next line, CR LF, LF or CR ending it; nothing at the end.
    std::optional<std::string_view> next_line();

    std::string_view rest_;
    bool ended_ = false;
    std::string_view starline_;
    /// The current line as the text holds it, untrimmed.
    std::string_view rawline_;
};

/// The four tables a star-section file can fill, and which were read.
struct StarSections {
    tstringdb node_data;
    tstringdb node_properties;
    tstringdb tie_data;
    tstringdb tie_properties;
    setofstarcommand read;
    /// The kinds of every star line visited, read or not.
    setofstarcommand found;
    /// "Reading file ..." and a line for each section visited.
    std::vector<std::string> progress;
};

/// Reads the sections of the wanted kinds, from the first star line on; a later section of a kind replaces the
/// earlier one. Reading ends at a star line of no known kind, if that kind is wanted.
StarSections ReadStarFileSections(std::string_view text, std::string_view file_name, const setofstarcommand& wanted,
                                  StarCells cells = StarCells::words);

}  // namespace kovalt
