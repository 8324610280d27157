/*
 * Writes matrices as DL text for the export and prepares their labels for it. export_record turns
 * the options into the flags that the header, the matrices and the checks of labels and ties
 * share, so all of them must be given the same options. The functions that change labels work on
 * the matrix in place and have to run before the header is written. The header comes first, then
 * the matrices one by one.
 */
#include "formats/dl/export/dl_export.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "base/strings.h"
#include "core/label_ops.h"

namespace kovalt {
namespace {

void write_label_block(TextSink& out, std::string_view word, const tstrvec& labels, int count, bool embedded) {
    // Labels are listed even if they are embedded as well.
    if (labels.hasval()) {
        out.println("{} LABELS:", word);
        for (int k = 1; k <= count; ++k) out.put(QuoteDLLabel(labels.labelget(k)));
    }
    if (embedded) out.println("{} LABELS EMBEDDED", word);
}

}  // namespace

bool is_exportable(DLFormat format) {
    using enum DLFormat;
    switch (format) {
        case fullmatrix:
        case lowerhalf:
        case upperhalf:
        case nodelist1:
        case nodelist1b:
        case edgelist1:
        case edgelist2:
        case nodelist2: return true;
        default: return false;
    }
}

dlrecord export_record(const DLExportOptions& options) {
    using enum DLFormat;
    // Only an EDGELIST1 of an undirected network is marked symmetric; for other formats the option
    // has no effect here.
    dlrecord record{.diagonal = options.diagonal,
                    .symmet = options.undirected && options.format == edgelist1,
                    .format = options.format};
    record.ell = options.embed_matrices;
    if (options.format == nodelist1 || options.format == edgelist1) {
        // These two formats embed both sides or neither: asking for rows alone also embeds the
        // columns. An EDGELIST2 with the same options embeds rows only. Half matrices and
        // NODELIST1B keep both flags off.
        record.erl = record.ecl = options.embed_rows || options.embed_columns;
    } else if (options.format != lowerhalf && options.format != upperhalf && options.format != nodelist1b) {
        record.erl = options.embed_rows;
        record.ecl = options.embed_columns;
    }
    return record;
}

void write_dl_export_header(TextSink& out, const tmat& m, const DLExportOptions& options) {
    const dlrecord record = export_record(options);
    out.put("DL");
    if (m.nr() == m.nc()) {
        out.print("N={}", m.nr());
    } else {
        out.print("NR={}, NC={}", m.nr(), m.nc());
    }
    if (m.nm() >= 2) out.print(" NM={}", m.nm());
    out.lf();
    if (!m.title.empty()) out.println("TITLE = \"{}\"", m.title);
    // An EDGELIST1 file lists the diagonal cells of a directed network whatever it says here.
    const bool diagonal = options.diagonal && options.format != DLFormat::edgelist1;
    out.println("FORMAT = {} DIAGONAL {}", DLFormatName(options.format), diagonal ? "PRESENT" : "ABSENT");
    if (record.symmet) out.put("SYM = YES");
    write_label_block(out, "ROW", m.rdvn, m.nr(), record.erl);
    write_label_block(out, "COLUMN", m.cdvn, m.nc(), record.ecl);
    write_label_block(out, "LEVEL", m.mdvn, m.nm(), record.ell);
    out.put("DATA:");
}

std::int64_t write_dl_export_matrix(TextSink& out, const tmat& m, int k, const tstrvec& matrix_labels,
                                    const DLExportOptions& options) {
    const dlrecord record = export_record(options);
    // k only chooses the label, so the caller must pass the matrices in the order of their labels.
    if (record.ell) out.put(QuoteDLLabel(matrix_labels.labelget(k), LabelPlace::token));
    return WriteDLTmat(out, m, record, options.style);
}

LabelsOnOneLine put_written_labels_on_one_line(tmat& m, const DLExportOptions& options, bool header) {
    using enum Dimension;
    if (header) {
        // The header's TITLE line ends at a line break as a label's does.
        LabelsOnOneLine changed;
        put_on_one_line(m.title, "title", 0, changed);
        // The header lists the labels of every dimension, embedded or not, so all three are
        // treated.
        std::ranges::move(put_on_one_line(m, {rows, columns, matrices}), std::back_inserter(changed));
        return changed;
    }
    // Without a header, only embedded labels reach the file, and the others are left unchanged.
    const dlrecord record = export_record(options);
    std::vector<Dimension> embedded;
    for (const Dimension d : {rows, columns, matrices}) {
        if (record.embeds(d)) embedded.push_back(d);
    }
    return put_on_one_line(m, embedded);
}

std::vector<RenamedNode> give_readable_ids(tmat& m, const DLExportOptions& options) {
    using enum DLFormat;
    const DLFormat format = options.format;
    // Only in these layouts does an embedded label serve as the id of a node, where an empty or
    // repeated one would not tell nodes apart.
    if (format != nodelist1 && format != nodelist2 && format != edgelist1 && format != edgelist2) return {};
    const dlrecord record = export_record(options);
    std::vector<RenamedNode> renamed;
    for (const Dimension d : {Dimension::rows, Dimension::columns}) {
        if (!record.embeds(d) || !m.labels(d).hasval()) continue;
        tstrvec labels = all_labels(m.labels(d), m.size(d));
        // `taken` starts with all labels, including later ones, so that a new id cannot clash with
        // a label further down. `earlier` holds those already passed, so the first of several
        // equal labels keeps its name.
        std::unordered_set<std::string> taken(labels.begin(), labels.end()), earlier;
        std::vector<int> unreadable;
        for (int k = 1; k <= labels.n(); ++k) {
            if (labels[k].empty() || !earlier.insert(labels[k]).second) unreadable.push_back(k);
        }
        for (const int k : unreadable) {
            // The new id is the position, with an apostrophe added until it is free. Labels "a",
            // "", "a", "2" become "a", "2'", "3", "2". As only labels and positions count, rows
            // and columns with equal labels get equal ids.
            std::string id = std::to_string(k);
            while (!taken.insert(id).second) id += '\'';
            // The exchange puts the new id in place and records the old label beside it.
            renamed.push_back({d, k, std::exchange(labels[k], id), id});
        }
        if (!unreadable.empty()) m.labels(d) = std::move(labels);
    }
    return renamed;
}

std::int64_t ties_below_least(const tmat& m, const DLExportOptions& options) {
    using enum DLFormat;
    const DLFormat format = options.format;
    const std::optional<double> least = options.style.least_tie;
    if (!least || !lists_ties(format)) return 0;
    const bool lower_half = export_record(options).symmet;
    std::int64_t below = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        // A symmetric list has each pair once, so only the lower half is counted: in row 3 columns
        // 1 to 3, or 1 to 2 without the diagonal. Otherwise the whole row counts, diagonal
        // included.
        const int last = lower_half ? std::min(options.diagonal ? i : i - 1, m.nc()) : m.nc();
        for (int j = 1; j <= last; ++j) {
            const double x = m.fget(i, j);
            // Zero is no tie and a missing cell has no strength, so neither counts. A negative
            // value does: with a least tie of 1, both 0.5 and -2 are below it.
            if (x != 0 && !is_missing(x) && x < *least) ++below;
        }
    }
    return below;
}

}  // namespace kovalt
