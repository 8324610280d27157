#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/tie_accumulator.h"
#include "formats/exchange/vna/star_sections.h"

namespace kovalt {

struct VnaOptions {
    /// A cell of this text is missing, in attributes and tie values alike.
    std::string missing_code = "?";
    /// Pairs without a tie, and cells that hold nothing or a pair of double quotes alone: 0, or missing.
    double absent = 0;
};

struct VnaImport {
    /// Every id of the sections read, sorted by character codes.
    tstrvec nodes;
    /// A row for each node and a column for each variable but the id; none if no node data were read.
    std::optional<tsmat> attributes;
    /// The legends of the attributes coded from texts, as lines of the report.
    std::vector<std::string> legends;
    /// A matrix for each relation, in the order of the tie columns, labelled by the relation, with the nodes as rows
    /// and columns; none if no tie data were read or they lack "to".
    RelationMatrices relations;
    /// What the user is told, one box each.
    std::vector<std::string> messages;
};

/// The node list, attributes and relations of the node and tie data read. Attributes that are all numbers are
/// stored as such; any other is coded 1, 2 ... by the first appearance of each text. A cell that holds nothing is
/// absent in both, and never makes a column of numbers one of codes. Ids are matched whole. A repeated
/// tie replaces the earlier one. Costs the cells of the sections and of the attributes, and the ties.
VnaImport import_vna(const StarSections& sections, const VnaOptions& options = {});

}  // namespace kovalt
