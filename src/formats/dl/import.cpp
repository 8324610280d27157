#include "formats/dl/import.h"

#include <fmt/format.h>

#include "core/label_ops.h"
#include "dataset/older_matrix.h"
#include "platform/progress.h"
#include "platform/user.h"

namespace kovalt {
namespace {

constexpr std::array sides{Dimension::rows, Dimension::columns};

/// A folder that cannot take the list is no reason to give up the import.
void write_diagnostics(const tstrvec& nodes) {
    try {
        write_lines("Import diagnostics.txt", {nodes.begin(), nodes.end()});
    } catch (const FileError& error) {
        ErrorMessage(error.what());
    }
}

tstrvec followed_by_new(const tstrvec& known, const tstrvec& more) {
    if (known.isempty()) return more;
    LabelIndex all(known);
    for (const std::string& label : more) all.appendifnew(label);
    return all.values();
}

/// Reads a file so that its list of labels continues the shared one.
DLData read_continuing(tdldataset& file, tmat& shared, const DLReadOptions& options) {
    DLHeader& header = file.header;
    for (const Dimension d : sides) {
        tstrvec& listed = header.description.labels(d);
        if (ids_are_labels(header.record, d)) listed = followed_by_new(shared.labels(d), listed);
    }
    DLData data = file.loadunchecked(options);
    for (const Dimension d : sides) {
        const tstrvec& own = data.description.labels(d);
        if (ids_are_labels(header.record, d)) {
            shared.labels(d) = own;
        } else if (tstrvec all = followed_by_new(shared.labels(d), own); all.n() <= data.description.size(d)) {
            // A file that goes by position adds its labels only if all of them find room.
            shared.labels(d) = std::move(all);
        }
    }
    return data;
}

/// Settles the shared labels and size once, in the words of the last file that added to them.
void check_shared_counts(std::vector<DLData>& parts, tsmat& shared, const DLReadOptions& options) {
    DLData* speaker = &parts.front();
    shared.setdim(speaker->description.nr(), speaker->description.nc(), 1);
    for (DLData& part : parts) {
        for (const Dimension d : sides) {
            if (part.description.size(d) != shared.size(d)) throw Error(std::string(unequal_dl_sizes));
            if (ids_are_labels(part.record, d)) {
                speaker = &part;
            } else if (shared.labels(d).n() < shared.size(d)) {
                // This file numbers its nodes, so none of the declared ones may go.
                require_importable(shared.nr(), shared.nc());
                shared.labels(d) = fitted_labels(shared.labels(d), shared.size(d));
            }
        }
    }
    const tsmat own = speaker->description;
    for (const Dimension d : sides) speaker->description.labels(d) = shared.labels(d);
    check_label_counts(*speaker, options);
    shared = speaker->description;
    fit_labels(shared);
    speaker->description.copylabels(own);
}

/// Where the shared labels stand among a file's own, if these are the same ones; else the file's order holds.
tdsl matching_order(const tstrvec& own, const tstrvec& shared) {
    const LabelIndex index(own);
    if (own == shared || own.n() != shared.n() || LabelIndex(shared).has_duplicates()) return {};
    tivec order;
    for (const std::string& label : shared) order.append(index.lookup(label));
    return order.contains(0) ? tivec() : order;
}

void warn_of_other_labels(DLData& part, Dimension d) {
    part.messages.push_back(
        fmt::format("WARNING: The {} labels are not those of the combined dataset. The order of the file was kept.",
                    d == Dimension::rows ? "row" : "column"));
}

void adopt_labels(DLData& part, const tmat& shared) {
    part.resize(shared.nr(), shared.nc());
    for (const Dimension d : sides) {
        tstrvec& own = part.description.labels(d);
        tdsl order = matching_order(own, shared.labels(d));
        if (order.isempty()) {
            if (!ids_are_labels(part.record, d) && !own.isempty() && own != shared.labels(d))
                warn_of_other_labels(part, d);
            own = shared.labels(d);
        }
        part.description.selection(d) = std::move(order);
    }
}

}  // namespace

DLData read_for_import(tdldataset& file) {
    DLData data = file.loaddata({.generation = Generation::older});
    if (!data.diagnostics.isempty()) write_diagnostics(data.diagnostics);
    if (is_three_dimensional(data.record.format)) {
        data.description.title.clear();
    } else if (data.record.alpha) {
        data.sort_by_labels();
    }
    return data;
}

CutLabels save_imported(std::string_view name, const DLData& data, tsmat description, datatype dt) {
    SaveOptions options = is_three_dimensional(data.record.format) ? SaveOptions() : older_conventions(dt);
    options.extent = Extent::selection;
    DatasetWriter writer(name, options);
    for (int k = 1; k <= data.description.nm(); ++k) {
        checkpoint(k - 1, data.description.nm());
        writer.append(data.selected_cells(k));
    }
    fit_labels(description);
    writer.finish(description);
    return labels_cut_when_saved(description, options, data.cut_when_read);
}

void ImportDLMatrices(std::string_view name, tdldataset& file) {
    const DLData data = read_for_import(file);
    save_imported(name, data, data.description);
}

std::vector<DLData> read_together(std::span<tdldataset* const> files) {
    const DLReadOptions options{.generation = Generation::newer};
    tsmat shared;
    std::vector<DLData> parts;
    int matrices = 0;
    for (tdldataset* file : files) {
        parts.push_back(read_continuing(*file, shared, options));
        matrices += parts.back().description.nm();
    }
    check_shared_counts(parts, shared, options);
    require_importable(shared.nr(), shared.nc(), matrices);
    // A part may take labels that another part read first.
    LabelsCutWhenRead held;
    for (const DLData& part : parts) held.add(part.cut_when_read);
    for (DLData& part : parts) {
        adopt_labels(part, shared);
        part.cut_when_read.add(held);
        part.settle_labels();
    }
    return parts;
}

}  // namespace kovalt
