#pragma once

#include <string>

#include "base/text_sink.h"
#include "core/label_ops.h"
#include "core/matrix.h"

namespace kovalt {

// Kinemage files for a three-dimensional network viewer. All three writers open alike, scale every coordinate by one
// factor into the cube from 0 to 9, and draw a tie as a "P" line at its sender and a line at its receiver. A missing
// or non-positive cell is no tie. Each returns the labels that it put on one line.

struct KinemageStyle {
    double ball_size = 0.15;
    double line_thickness = 2;
    double arrow_size = 0.25;
    double arrow_angle = 20;
    int font_size = 20;
};

/// What the opening lines say.
struct KinemageHeading {
    /// The file's own name.
    std::string file;
    /// "dd mmm yy hh:mm:ss".
    std::string created;
    /// The product's line that ends the reports.
    std::string footer;
};

/// A point for each row of the coordinates (x, y, z in the first three columns), labelled with their row labels, and
/// the ties among them: a vector list once for each pair of a symmetric network, else an arrow list. The diagonal is
/// not drawn.
LabelsOnOneLine WriteMageOneMode(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                                 const tsmat& network, tsmat coordinates);
/// The rows of the network are points 1..nr and its columns nr + 1..nr + nc of the coordinates.
LabelsOnOneLine WriteMageTwoMode(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                                 const tsmat& network, tsmat coordinates);
/// For each column of the attributes a group, shown for the first only, whose subgroups are the nodes of each
/// rounded value, in ascending order, coloured in turn; then the ties between each pair of subgroups, each way unless
/// the network is symmetric. The attributes have a row for each point at least.
LabelsOnOneLine WriteMageGrouped(TextSink& out, const KinemageHeading& heading, const KinemageStyle& style,
                                 const tsmat& network, tsmat coordinates, const tsmat& attributes);

}  // namespace kovalt
