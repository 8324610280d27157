#pragma once

#include <optional>
#include <string_view>

namespace kovalt {

/// How the data section of a DL file is laid out.
enum class DLFormat {
    fullmatrix = 1,
    lowerhalf,
    upperhalf,
    nodelist1,
    nodelist1b,
    edgelist1,
    /// Has a name but no definition; no file can use it.
    edgelist1b,
    edgelist2,
    blockmatrix,
    partition,
    pairedcomparison,
    qvector,
    q1lh,
    q1fm,
    q2,
    qpr2,
    qpr1fm,
    qpr1lh,
    nodelist2,
    nodelist2b,
    rankedlist1,
    rankedlist2,
    edgearray1,
    edgearray2,
    freelist,
    pilesort,
    wordlist,
    triads,
    quila,
    edgelist3,
};

/// The word after FORMAT =; "UNKNOWN" for edgearray2 and for what is no layout.
std::string_view DLFormatName(DLFormat format);
/// The layout that the word names or abbreviates; the full matrix for an empty one.
std::optional<DLFormat> DLFormatFromAbbrev(std::string_view word);

/// One pass over the data fills all matrices.
bool is_three_dimensional(DLFormat format);
/// Rows and columns are the same nodes.
bool has_one_node_set(DLFormat format);
/// Only the ties are listed, so the other cells are zero and the nodes sorted unless the header says otherwise.
bool lists_ties(DLFormat format);

}  // namespace kovalt
