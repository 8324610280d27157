/*
 * Settles the shape of DL data by comparing the labels that were met with the declared sizes.
 * LabelCounts wraps rows, columns and matrices in a Side each, whose labels refer straight into
 * the DLData while its size is a working copy. check_layout applies the rules of the layout, then
 * check tests the sizes and stores them. If that test throws, the old shape still stands, but
 * labels may already have been cut.
 */
#include <fmt/format.h>

#include "formats/dl/reader.h"
#include "platform/user.h"

namespace kovalt {
namespace {

constexpr int most_words = 3276;

std::string only_found(int count, std::string_view things) { return fmt::format("Only {} {} found.", count, things); }

std::string too_many_nodes(int count, int room) {
    return fmt::format("Data file contains {} nodes, not {}", count, room);
}

/// One dimension with the labels that were met for it.
struct Side {
    tstrvec& labels;
    int size;
    /// The data name its members by their labels.
    bool labelled;

    // Data that go by position can have members without a label, so only labelled data shrink: 8
    // labels for a size of 10 make it 8.
    void shrink_to_labels(std::string_view things) {
        if (!labelled || labels.n() >= size) return;
        show_warning(only_found(labels.n(), things));
        size = labels.n();
    }

    // Unlike shrink_to_labels, this does not ask whether the data are labelled. With 12 labels for
    // a size of 10, the first 10 stay and the size is unchanged.
    void cut_labels(std::string_view things) {
        if (labels.n() <= size) return;
        ErrorMessage(fmt::format("{} {} found, not {}.", labels.n(), things, size));
        labels.reallocsize(size);
    }

    // At most one of the two steps acts, because shrinking makes the size equal to the number of
    // labels. An unlabelled side is left alone, surplus labels included.
    void CheckLabelCount(std::string_view things) {
        shrink_to_labels(things);
        if (labelled) cut_labels(things);
    }
};

class LabelCounts {
public:
    explicit LabelCounts(DLData& data)
        : data_(data),
          rows_{data.description.rdvn, data.description.nr(), ids_are_labels(data.record, Dimension::rows)},
          columns_{data.description.cdvn, data.description.nc(), ids_are_labels(data.record, Dimension::columns)},
          matrices_{data.description.mdvn, data.description.nm(), data.record.ell} {}

    void check(const DLReadOptions& options) {
        // This has to come first, since it may lower the sizes that the next steps test and store.
        check_layout(options.generation);
        // A labelled side for which no label was found has shrunk to 0 and is caught here.
        if (std::min({rows_.size, columns_.size, matrices_.size}) < 1) throw Error("ERROR: File contains no data.");
        // The limit is tested before resize, so a shape that is too large is refused before the
        // data take it on.
        require_importable(rows_.size, columns_.size, matrices_.size, options.most_cells);
        data_.description.setnm(matrices_.size);
        data_.resize(rows_.size, columns_.size);
    }

private:
    void check_layout(Generation generation) {
        using enum DLFormat;
        switch (data_.record.format) {
            // The older generation shows message boxes and gathers diagnostics; the newer one only
            // adds to the messages of the data.
            case nodelist1: return generation == Generation::older ? check_nodes() : report_nodes();
            case edgelist1: return check_nodes();
            case nodelist2:
            case edgelist2: return check_two_modes("rows", "columns", "egos (rows)", "alters (columns)");
            case freelist:
            case wordlist:
                return check_two_modes("respondents (rows)", "items (columns)", "respondents (rows)",
                                       "items (columns)");
            case nodelist2b: return check_texts();
            case edgearray1: return check_node_stack();
            case edgearray2:
            case edgelist3:
            case quila: return check_stack();
            // The remaining layouts keep their declared shape and labels.
            default: return;
        }
    }

    // Rows and columns are one set of nodes, whose names are gathered in the row labels. For a
    // declared 10 by 10, 8 names shrink both sizes to 8, and 12 names are cut to the first 10.
    void check_nodes() {
        if (!rows_.labelled) return;
        tstrvec& nodes = rows_.labels;
        const int room = std::min(rows_.size, columns_.size);
        if (nodes.n() < std::max(rows_.size, columns_.size)) {
            show_warning(only_found(nodes.n(), "nodes"));
            rows_.size = columns_.size = nodes.n();
        } else if (nodes.n() > room) {
            std::string complaint = too_many_nodes(nodes.n(), room);
            if (data_.record.format == DLFormat::nodelist1) {
                complaint += " |";
                for (int i = room; i <= nodes.n(); ++i) complaint.append(kept_of(nodes[i])).append("|");
                // The copy must be made before the cut below, since read_for_import writes the
                // full list of nodes from it.
                data_.diagnostics = nodes;
            }
            ErrorMessage(complaint);
            nodes.reallocsize(room);
        }
        // Copied only after any cut, so that both sides end with the same names.
        columns_.labels = nodes;
    }

    void report_nodes() {
        if (!rows_.labelled) return;
        const int found = rows_.labels.n();
        if (found < rows_.size) data_.messages.push_back("WARNING: " + only_found(found, "nodes"));
        if (found > rows_.size) data_.messages.push_back("WARNING: " + too_many_nodes(found, rows_.size));
        // Takes the smaller number in either case: with 10 rows declared, 12 names leave 10 and 7
        // names leave 7.
        rows_.size = columns_.size = std::min(found, rows_.size);
        rows_.labels.reallocsize(rows_.size);
        columns_.labels = rows_.labels;
    }

    void check_two_modes(std::string_view few_rows, std::string_view few_columns, std::string_view many_rows,
                         std::string_view many_columns) {
        // Both sides are tested for missing labels before either is cut, so a warning about few
        // columns appears ahead of an error about too many rows.
        rows_.shrink_to_labels(few_rows);
        columns_.shrink_to_labels(few_columns);
        rows_.cut_labels(many_rows);
        columns_.cut_labels(many_columns);
    }

    void check_texts() {
        // The counts are those found in the data, taken before any size changes, and the messages
        // below quote them.
        const int rows = rows_.labels.n(), columns = columns_.labels.n();
        if (rows > rows_.size)
            show_information(fmt::format("WARNING: {} rows found in data file. Extra rows ignored.", rows));
        if (columns > columns_.size)
            show_information(fmt::format("WARNING: {} cols found in data file. Extra cols ignored.", columns));
        show_information(fmt::format("INFO: {} rows and {} cols found in data file.", rows, columns));
        // The test is on the words found, not on the declared size. With 4000 words found and 500
        // columns declared the message appears, yet the size stays 500.
        if (columns > most_words) {
            ErrorMessage(fmt::format("ERROR: Program limited to {} words. Additional words ignored.", most_words));
            columns_.size = std::min(columns_.size, most_words);
        }
        // Only the sizes are lowered here; the lists of labels keep their length.
        if (rows_.labelled) rows_.size = std::min(rows_.size, rows);
        if (columns_.labelled) columns_.size = std::min(columns_.size, columns);
    }

    void check_stack() {
        rows_.CheckLabelCount("rows");
        columns_.CheckLabelCount("columns");
        matrices_.CheckLabelCount("relations");
    }

    void check_node_stack() {
        if (data_.record.erl) rows_.CheckLabelCount("nodes");
        // Without row labels the columns keep whatever labels they have.
        if (!rows_.labels.isempty()) columns_.labels = rows_.labels;
        // The size follows the rows in every case, also after they have shrunk, so each matrix of
        // the stack is square.
        columns_.size = rows_.size;
        matrices_.CheckLabelCount("relations");
    }

    DLData& data_;
    Side rows_, columns_, matrices_;
};

}  // namespace

// Changes data in place. For files that are read together, check_shared_counts calls this once
// with the joined labels instead of once for each file.
void check_label_counts(DLData& data, const DLReadOptions& options) { LabelCounts(data).check(options); }

}  // namespace kovalt
