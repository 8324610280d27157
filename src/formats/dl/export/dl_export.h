#pragma once

#include <string>
#include <vector>

#include "core/label_ops.h"
#include "formats/dl/writer.h"

namespace kovalt {

/// How a dataset is written out as DL text, or as the same data lines without a header.
struct DLExportOptions {
    DLFormat format = DLFormat::fullmatrix;
    /// An undirected EDGELIST1 lists the lower half alone, and says so in its header.
    bool undirected = false;
    bool diagonal = true;
    /// Labels that the dataset has go into the data lines.
    bool embed_rows = false;
    bool embed_columns = false;
    bool embed_matrices = false;
    DLNumberStyle style;
};

/// The layouts that the export writes: matrices and their halves, the node lists and the edge lists.
bool is_exportable(DLFormat format);

/// What the data lines embed and leave out: the halves and NODELIST1B have no ids to embed, and NODELIST1 and
/// EDGELIST1 name both ends of a tie alike, so either setting embeds both.
dlrecord export_record(const DLExportOptions& options);

/// The DL keywords, the listed labels of each kind the dataset has, and the DATA statement, for a dataset of the
/// shape, title and labels of `m`.
void write_dl_export_header(TextSink& out, const tmat& m, const DLExportOptions& options);

/// The lines of matrix k of the dataset, which `m` holds: its label first when matrix labels are embedded. Returns the
/// values that are not 0 but were written as 0, which only decimals that the user chose can do.
std::int64_t write_dl_export_matrix(TextSink& out, const tmat& m, int k, const tstrvec& matrix_labels,
                                    const DLExportOptions& options);

/// Puts the labels that the file holds on one line: with a header the title and every kind of label that the dataset
/// has, which the header lists, and without one those that the data lines embed. Call it before give_readable_ids,
/// which then finds a label that this makes the same as an earlier one.
[[nodiscard]] LabelsOnOneLine put_written_labels_on_one_line(tmat& m, const DLExportOptions& options, bool header);

/// A node that a list names by an id other than its label.
struct RenamedNode {
    Dimension dimension;
    int position;
    std::string label;
    std::string id;

    bool operator==(const RenamedNode&) const = default;
};

/// Where a list embeds labels as the ids of the nodes at the ends of its ties, a reader passes over a node whose label
/// is empty and takes one whose label an earlier node has for that one. Such a node is written under its number, with
/// primes added while another node has that label: `m` takes these ids as its labels, for the header's lists as well
/// as for the data.
std::vector<RenamedNode> give_readable_ids(tmat& m, const DLExportOptions& options);

/// The cells of `m` that a list layout passes over because they are below the least tie though not 0: what the
/// file loses of the data. Missing cells and the half of an undirected list that mirrors the other do not count.
std::int64_t ties_below_least(const tmat& m, const DLExportOptions& options);

}  // namespace kovalt
