/*
 * Holds each appended matrix to the shape of the first and settles the header at the end, once the
 * matrices can be counted. append calls admit before it writes cells, and finish then commits the
 * first matrix's header or that of a given description. After begin_rows the header is already
 * under way, and finish only commits.
 */
#include "dataset/dataset_writer.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "platform/error.h"

namespace kovalt {
namespace {

/// Labels that are lacking become the matrices' numbers.
void label_all(DatasetHeader::Side& matrices) {
    // With the single label "a" and size 3, the labels become "a", "2", "3".
    for (int k = static_cast<int>(matrices.labels.size()) + 1; k <= matrices.size; ++k)
        matrices.labels.push_back(std::to_string(k));
    // Labels beyond the number of matrices are dropped.
    matrices.labels.resize(matrices.size);
}

}  // namespace

DatasetWriter::DatasetWriter(std::string_view name, const SaveOptions& options)
    : options_(options),
      cells_(name, options.dt == datatype::nodt ? datatype::singledt : options.dt, options.generation) {}

void DatasetWriter::admit(const tmat& m) {
    const auto side = [&](Dimension d) { return options_.extent == Extent::whole ? m.size(d) : m.selected(d).n(); };
    // The first matrix sets the header before the comparison, so it passes and later ones are
    // measured against it.
    if (!first_) first_ = header_of(m, options_.extent);
    if (side(Dimension::rows) != first_->nr() || side(Dimension::columns) != first_->nc())
        throw FileError(fmt::format("Unable to save {}: its matrices differ in size.", cells_.path()));
    // Counts calls, not matrices: a whole tsmat3 adds 1.
    ++appended_;
}

CutLabels labels_cut_when_saved(const tmat& description, const SaveOptions& options,
                                const LabelsCutWhenRead& cut_when_read) {
    const DatasetHeader header = header_of(description, options.extent);
    const LabelRoom room = label_room(header, options.header);
    CutLabels cut{.longest = room.longest()};
    for (const auto& [d, side] : {std::pair{Dimension::rows, &header.rows},
                                  {Dimension::columns, &header.columns},
                                  {Dimension::matrices, &header.matrices}}) {
        // The positions of the description that the header's labels come from, as header_of takes them.
        const tivec positions = options.extent == Extent::whole ? one2n(side->size) : description.selected(d);
        for (std::size_t i = 0; i < side->labels.size(); ++i) {
            // With rows 2 and 5 selected, the label at i = 1 belongs to position 5 of the
            // description, and the lengths noted when reading are looked up by that position.
            const std::string& label = side->labels[i];
            // A label that was cut when read has more characters than any dataset holds.
            const std::optional<std::int64_t> read = cut_when_read.characters(d, positions[static_cast<int>(i) + 1]);
            if (read || !room.holds(label)) cut.labels.push_back({d, label, read.value_or(text_width(label))});
        }
    }
    return cut;
}

void DatasetWriter::begin_rows(const tmat& description) {
    cells_.begin_header(header_of(description, Extent::whole), options_.header);
    begun_ = true;
}

void DatasetWriter::finish() {
    // Must come first: rows written through cells() never pass admit, so first_ may be empty here.
    if (begun_) return cells_.commit();
    if (!first_) throw FileError(fmt::format("Unable to save {}: it has no matrices.", cells_.path()));
    commit(*first_);
}

int DatasetWriter::matrices_written(const DatasetHeader& header) const {
    // Widened before multiplying, since 50,000 by 50,000 cells would overflow an int.
    const std::uint64_t matrix_cells = static_cast<std::uint64_t>(header.nr()) * header.nc();
    // 600 cells written in matrices of 10 by 20 make 3, whether they came singly or as one stack.
    if (matrix_cells > 0) return static_cast<int>(cells_.cells_written() / matrix_cells);
    // Matrices without cells leave no trace in the data, and a single append may have brought a whole stack.
    return appended_ > 1 ? appended_ : header.nm();
}

void DatasetWriter::commit(DatasetHeader header) {
    DatasetHeader::Side& matrices = header.matrices;
    matrices.size = std::max(1, matrices_written(header));
    // One label given to append is enough to have all matrices labelled, which makes the entries
    // that the next loop overwrites.
    if (!matrices.labels.empty() || !labels_.empty()) label_all(matrices);
    for (auto& [k, label] : labels_) matrices.labels.at(k - 1) = std::move(label);
    cells_.commit(std::move(header), options_.header);
}

}  // namespace kovalt
