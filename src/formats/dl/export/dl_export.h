#pragma once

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

/// The lines of matrix k of the dataset, which `m` holds: its label first when matrix labels are embedded.
void write_dl_export_matrix(TextSink& out, const tmat& m, int k, const tstrvec& matrix_labels,
                            const DLExportOptions& options);

/// The cells of `m` that a list layout passes over because they are below the least tie though not 0: what the
/// file loses of the data. Missing cells and the half of an undirected list that mirrors the other do not count.
std::int64_t ties_below_least(const tmat& m, const DLExportOptions& options);

}  // namespace kovalt
