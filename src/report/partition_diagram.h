#pragma once

#include <string>

#include "base/text_sink.h"
#include "core/matrix.h"

namespace kovalt {

// `partitions` has a row for each level and a column for each node; a cell is the node's cluster at that level.

enum class Levels { first_to_last, last_to_first };

/// The nodes in ascending order of their clusters, comparing level by level, so that the members of nested clusters
/// stand together.
tivec SortNodesByPartitions(const tmat& partitions, Levels levels = Levels::first_to_last);

struct DiagramOptions {
    /// Stands over the labels of the levels.
    std::string heading = "Level";
    std::string title;
    Levels levels = Levels::first_to_last;
    /// Joins the nodes of one cluster.
    char mark = 'X';
    /// The most characters of a node label that are shown.
    int label_length = 11;
    /// The most rows of node numbers, from the left of each number: four show only the thousands of 12345.
    int number_rows = 10;
    /// An empty line stands before the node numbers even when there are no node labels over them.
    bool always_space_numbers = false;
    /// The empty lines after the last level.
    int closing_lines = 2;
};

/// The clusters as bars, with the nodes across in the given order and the levels down.
void DisplayOldMatrixOrdered(TextSink& out, const tmat& partitions, const tivec& order,
                             const DiagramOptions& options = {});
/// A partition in each column, as the nodes by partitions tables save them: DisplayOldMatrixOrdered with the first
/// column on the first line, the nodes ordered comparing from the last column back, node labels shown whole, at most
/// four rows of node numbers, always an empty line over them and one after the diagram.
void PrintTextDendrogram(TextSink& out, const timat& partitions);
/// The same with the nodes down and the levels across.
void DisplayClusterDiagram(TextSink& out, const tmat& partitions, const tivec& order,
                           const DiagramOptions& options = {});

}  // namespace kovalt
