/*
 * Translates between the words for DL layouts and DLFormat, and answers which traits a layout has.
 * The names are found by the number of the enumerator, the abbreviations by a search from the top
 * of their table. A new layout therefore needs a place in both tables and a decision in each of
 * the three tests at the end.
 */
#include "formats/dl/layouts.h"

#include <algorithm>
#include <array>

#include "base/keywords.h"

namespace kovalt {
namespace {

using enum DLFormat;

// The order must follow DLFormat, which counts from 1: nodelist1 is 4 and finds its name at index
// 3.
constexpr std::array<std::string_view, 30> names{
    "FULLMATRIX",  "LOWERHALF",   "UPPERHALF", "NODELIST1",        "NODELIST1B", "EDGELIST1",  "EDGELIST1B",
    "EDGELIST2",   "BLOCKMATRIX", "PARTITION", "PAIREDCOMPARISON", "QVECTOR",    "Q1LH",       "Q1FM",
    "Q2",          "QPR2",        "QPR1FM",    "QPR1LH",           "NODELIST2",  "NODELIST2B", "RANKEDLIST1",
    "RANKEDLIST2", "EDGEARRAY1",  "UNKNOWN",   "FREELIST",         "PILESORT",   "WORDLIST",   "TRIADS",
    "QUILA",       "EDGELIST3"};

/// The first prefix that fits wins, so the order matters.
constexpr Keyword<DLFormat> abbreviations[] = {
    {"fm|full", fullmatrix},
    {"lh|low|lt", lowerhalf},
    {"uh|up|ut", upperhalf},
    {"nodelist1b|nlistb|nlb|nl1b|kov2|al2|llb", nodelist1b},
    {"nodelist2b|nlist2b|nl2b|ll2b|link2b|alt2b|text", nodelist2b},
    {"rankedlist2|rlist2|rl2", rankedlist2},
    {"rankedlist1|rl", rankedlist1},
    {"nodelist2|nodelist 2|nlist2|nl2|ll2|link2|alt2", nodelist2},
    {"node|nl|ll|link|kov4|alt", nodelist1},
    {"ea1|edgearray1|multipleedgelist1|me1", edgearray1},
    {"ea2|edge2|edgearray2|multipleedgelist2|me2", edgearray2},
    {"el3|edgelist3|elist3", edgelist3},
    {"el2|edgelist2|elist2", edgelist2},
    {"el1|edge|e1", edgelist1},
    {"bm|bl", blockmatrix},
    {"pt|par", partition},
    {"pi|ps|sp", pilesort},
    {"v|qv", qvector},
    {"pc|pa|@qpc", pairedcomparison},
    {"q1lh", q1lh},
    {"q1fm", q1fm},
    {"q2", q2},
    {"qpr2", qpr2},
    {"qpr1lh", qpr1lh},
    {"qpr1fm", qpr1fm},
    {"ne|1b", edgelist1b},
    {"fr|fl", freelist},
    {"wo|wl", wordlist},
    {"tr", triads},
    {"quila", quila},
};

}  // namespace

std::string_view DLFormatName(DLFormat format) {
    const int code = static_cast<int>(format);
    // The range is tested before the index is used, so a value outside the enumeration also gives
    // "UNKNOWN".
    return code >= 1 && code <= std::ssize(names) ? names[code - 1] : "UNKNOWN";
}

std::optional<DLFormat> DLFormatFromAbbrev(std::string_view word) {
    // The longer forms have to be met first: "nl2b" also begins with "nl2" and "nl", which stand
    // further down the table for other layouts.
    return word.empty() ? fullmatrix : find_keyword<DLFormat>(word, abbreviations);
}

bool is_three_dimensional(DLFormat format) {
    // check_layout treats edgearray1 apart from the other three, because its rows and columns are
    // the same nodes.
    return format == edgearray1 || format == edgearray2 || format == quila || format == edgelist3;
}

bool has_one_node_set(DLFormat format) {
    return format == nodelist1 || format == edgelist1 || format == rankedlist1 || format == pilesort ||
           format == edgearray1;
}

bool lists_ties(DLFormat format) {
    constexpr std::array lists{nodelist1,  nodelist1b, nodelist2, nodelist2b, edgelist1,
                               edgelist1b, edgelist2,  freelist,  wordlist};
    // Every three-dimensional layout counts as a list of ties, so one added to that test is
    // included here as well. The ranked lists and pilesort are not.
    return is_three_dimensional(format) || std::ranges::count(lists, format) > 0;
}

}  // namespace kovalt
