/*
 * Turns the text behind a DL header into cells and labels. read_dl_matrices refuses implausible
 * sizes, settles the shape and then goes one of two ways: lists gather their ties in one
 * TieAccumulator for all matrices, other layouts fill dense matrices that are allocated
 * beforehand. Both share a DLReading, which holds the text position and the number of the current
 * matrix. ReadDLData then compares the labels with the size and settles them.
 */
#include "formats/dl/reader.h"

#include <fmt/format.h>

#include "formats/dl/reading.h"

namespace kovalt {
namespace {

using enum DLFormat;

// A file may stop short of its declared size, but beyond these the data must be in some proportion to it.
constexpr int few_matrices = 1000;
// Up to 4,194,304 cells are accepted however short the text is. Beyond that the text sets the
// limit: 2,000,000 bytes allow 8,000,000 cells.
constexpr std::int64_t few_cells = 1 << 22;
constexpr int most_cells_per_byte = 4;
// Holds however long the text is.
constexpr int most_matrices = 100'000;

bool is_ranked(DLFormat format) { return format == rankedlist1 || format == rankedlist2; }
bool is_mentions(DLFormat format) { return format == freelist || format == wordlist; }

/// Some layouts are square whatever the header says.
void settle_shape(DLReading& reading) {
    tsmat& m = reading.data.description;
    const DLFormat format = reading.record.format;
    const auto make_square = [&](int n) { m.setdim(n, n, m.nm()); };
    if (format == edgearray1) make_square(std::max(m.nr(), m.nc()));
    // Only missing rows are made up for: 3 by 5 becomes 5 by 5, while 5 by 3 stays as it is.
    if ((format == pairedcomparison || format == qpr1fm || format == qpr1lh) && m.nr() < m.nc()) make_square(m.nc());
    // The mismatch is only reported, and reading goes on with a square matrix.
    if (format == nodelist1 && !reading.older() && ids_are_labels(reading.record, Dimension::rows) && !m.IsSquare()) {
        reading.data.messages.emplace_back(
            "ERROR: Unequal number of rows and columns -- impossible for nodelist1 format.");
        make_square(m.calcn());
    }
}

[[noreturn]] void refuse_shape(const tmat& m, std::string_view reason) {
    throw Error(fmt::format("ERROR: The header declares {} by {} by {} cells, {}.", m.nr(), m.nc(), m.nm(), reason));
}

void require_plausible_shape(const tmat& m, std::int64_t bytes) {
    if (std::min({m.nr(), m.nc(), m.nm()}) < 1) refuse_shape(m, "which is none at all");
    if (m.nm() > most_matrices) refuse_shape(m, "which is too many matrices");
    // With 500 bytes left, 1000 matrices still pass; with 5000 bytes, 5000 pass and 5001 do not.
    if (m.nm() > std::max<std::int64_t>(few_matrices, bytes)) refuse_shape(m, "far more than the file holds");
}

/// Calls read() for each matrix, after its label if that is embedded.
template <class Read>
void for_each_section(DLReading& reading, Read read) {
    tsmat& description = reading.data.description;
    const DLFormat format = reading.record.format;
    // The labels are stored by index below, so the list needs its full size first.
    if (reading.record.ell) description.mdvn.reallocsize(description.nm());
    // The loop counts in the reading itself, because the readers take the number of their matrix
    // from there.
    for (reading.k = 1; reading.k <= description.nm(); ++reading.k) {
        checkpoint(reading.text.position(), reading.text.size());
        if (reading.record.ell && !is_mentions(format) && format != pilesort) {
            description.mdvn[reading.k] = reading.read_label();
            // Called for its side effect: it skips the white space behind the label, line ends
            // included, so that the section starts at its data.
            reading.text.only_space_remains();
        }
        read();
    }
}

// What a cell holds if the file gives it no value. The order of the tests matters:
// three-dimensional layouts other than quila start as missing even in the newer generation, and
// the older one uses 0 for the remaining layouts only if the record asks for it.
double absent_value(const DLReading& reading) {
    const DLFormat format = reading.record.format;
    if (is_three_dimensional(format)) return format == quila ? 0 : missing;
    if (format == wordlist || format == partition || format == pilesort) return 0;
    return reading.record.rec2zero || !reading.older() ? 0 : missing;
}

std::vector<tsmat> read_dense(DLReading& reading, std::int64_t most_cells) {
    const tsmat& shape = reading.data.description;
    const DLFormat format = reading.record.format;
    const auto read = format == blockmatrix ? ReadDLBlockMatrix
                      : format == partition ? ReadDLPartition
                      : format == pilesort  ? ReadDLPileSort
                                            : read_values;
    // All of them are in memory at once.
    require_importable(shape.nr(), shape.nc(), shape.nm(), most_cells / 2);
    // Asked only of the layouts that give one value after another, where the length of the text
    // bounds the values it can hold. It comes before the loop so that an oversized header is
    // refused before its cells are allocated.
    if (read == read_values &&
        shape.ncells() > std::max(few_cells, most_cells_per_byte * std::ssize(reading.text.rest())))
        refuse_shape(shape, "far more than the file holds");
    std::vector<tsmat> matrices;
    for_each_section(reading, [&] {
        // The matrix is filled before it is read, so cells that the text does not reach keep the
        // absent value. The reference is used only during this call, since the next emplace_back
        // may move the matrices.
        read(reading, matrices.emplace_back(shape.nr(), shape.nc(), to_cell<float>(absent_value(reading))));
    });
    return matrices;
}

bool shares_labels(const DLReading& reading) {
    const dlrecord& record = reading.record;
    // These two share one list of labels only if the data are symmetric and square and both ends
    // of a tie are labels.
    if (record.format == edgelist3 || record.format == edgearray2)
        return record.symmet && record.erl && record.ecl && reading.data.description.IsSquare();
    return has_one_node_set(record.format);
}

TieRules rules_of(const DLReading& reading) {
    const DLFormat format = reading.record.format;
    // Ranks must not be summed: an alter ranked 1 and again 3 would end up with 4.
    const bool replaces = is_ranked(format) || format == freelist || format == nodelist1b || format == quila;
    return {.modes = shares_labels(reading) ? TieRules::Modes::one : TieRules::Modes::two,
            .repeats = replaces ? TieRules::Repeats::replace : TieRules::Repeats::add,
            .absent = absent_value(reading)};
}

TieAccumulator read_ties(DLReading& reading) {
    tsmat& description = reading.data.description;
    const DLFormat format = reading.record.format;
    // Set before any tie is read, because the list reader consults it for each one. It needs a
    // square shape: in a 3 by 5 matrix, the tie back of 2-5 would lie in row 5.
    reading.data.mirrors = reading.record.symmet && description.IsSquare() &&
                           (format == nodelist1 || format == edgelist1 || is_three_dimensional(format));
    TieAccumulator ties(description.nr(), description.nc(), rules_of(reading), description.rdvn, description.cdvn);
    if (is_three_dimensional(format)) {
        read_stack(reading, ties);
    } else {
        // One accumulator serves all sections, so a label met in one matrix keeps its index in the
        // next.
        for_each_section(reading, [&] { (is_mentions(format) ? read_mentions : read_list)(reading, ties); });
    }
    // Copied back only now, since the lists may grow until the last matrix is read.
    if (ids_are_labels(reading.record, Dimension::rows)) description.rdvn = ties.row_labels().values();
    if (ids_are_labels(reading.record, Dimension::columns)) description.cdvn = ties.column_labels().values();
    return ties;
}

bool is_list(DLFormat format) { return lists_ties(format) || is_ranked(format); }

}  // namespace

bool ids_are_labels(const dlrecord& record, Dimension d) {
    const DLFormat format = record.format;
    // With one node set, a label at either end makes both dimensions labelled, as rows and columns
    // name the same nodes.
    if (has_one_node_set(format)) return record.erl || record.ecl;
    return is_mentions(format) || (is_list(format) && format != nodelist1b && record.embeds(d));
}

DLData read_dl_matrices(const DLHeader& header, TextReader& text, const DLReadOptions& options) {
    if (!header.data_follow) throw Error(std::string(dl_data_problem));
    // Judges the sizes as the header declares them, before settle_shape may enlarge them.
    require_plausible_shape(header.description, std::ssize(text.rest()));
    DLData data{.description = header.description, .record = header.record, .cut_when_read = header.cut_when_read};
    // Refers to data and does not copy it, so what the readers change through it is in the result.
    DLReading reading{.text = text,
                      .record = header.record,
                      .generation = options.generation,
                      .data = data,
                      .generator = *options.generator};
    // Must precede both branches, which take their sizes from the description it adjusts.
    settle_shape(reading);
    if (is_list(header.record.format)) {
        data.cells = read_ties(reading);
    } else {
        data.cells = read_dense(reading, options.most_cells);
    }
    return data;
}

DLData ReadDLData(const DLHeader& header, TextReader& text, const DLReadOptions& options) {
    DLData data = read_dl_matrices(header, text, options);
    // Needs the labels as they were matched, so it comes before settle_labels, which ends the
    // reading.
    check_label_counts(data, options);
    data.settle_labels();
    return data;
}

}  // namespace kovalt
