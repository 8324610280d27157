/*
 * Turns a grid of typed or loaded network data into a dataset, with one conversion function for
 * each family of layouts. convert_grid() picks the function by layout, and the cell type as well:
 * singles for new data, doubles over a loaded dataset. A Conversion gathers the labels and their
 * listing order first. Except for the full matrix, which is read cell by cell in place, the
 * functions then look up each grid row's labels, count its ties in a TieAccumulator and draw the
 * finished matrices out in listing order. Labels, symmetrizing and recoding are applied to those
 * matrices before they are saved.
 */
#include "editors/dl_editor/dl_conversion.h"

#include <optional>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "base/number_text.h"
#include "core/cell_conversion.h"
#include "core/matrix3.h"
#include "core/recode.h"
#include "core/tie_accumulator.h"
#include "dataset/dataset_writer.h"
#include "dataset/kept_cells.h"
#include "platform/error.h"
#include "table/sheet_stack.h"

namespace kovalt {
namespace {

// Turns "which item stands at place i" into "at which place item i stands". The order 3, 1, 2
// gives 2, 3, 1. The order must hold each of 1..n once, or some places stay unset.
tivec inverse_of(const tivec& order) {
    tivec place(order.n());
    for (int i = 1; i <= order.n(); ++i) place[order[i]] = i;
    return place;
}

/// What every conversion knows: the grid, the options, the labels as met, and the order they are listed in.
class Conversion {
public:
    // The grid and the options are kept by reference, so both must outlive the Conversion.
    Conversion(tstringdb& grid, const DLOptions& options)
        : grid(grid), options(options), labels(gather_labels(grid, options)), fr(labels.firstrow), fc(labels.firstcol) {
        const LabelSort sort = options.sort_alphabetically ? LabelSort::numbers_first : LabelSort::as_met;
        row_order = label_order(labels.rows, sort);
        column_order = label_order(labels.columns, sort);
        // Relations have a rule of their own, see relation_sort().
        matrix_order = label_order(labels.matrices, relation_sort());
    }

    int nr() const { return labels.rows.n(); }
    int nc() const { return labels.columns.n(); }
    int nm() const { return labels.matrices.n(); }
    int last_row() const { return grid.rowcount() - 1; }
    int last_column() const { return grid.colcount() - 1; }
    // Takes the column first and the row second, as the grid does, while field() below takes the
    // row first. Swapped arguments would still compile.
    std::string text(int c, int r) const { return grid.getvalue(c, r); }
    // Column k of the data, counted from 1 at the first data column, so that field(r, 1) is the
    // cell at column fc.
    std::string field(int r, int k) const { return text(fc + k - 1, r); }
    bool empty(int c, int r) const { return grid.isempty(c, r); }
    /// A cell's number, else `otherwise`. Over a dataset loaded into the grid, a single that the grid holds is taken
    /// as it is, not as its shortest text, which a double would read as another number.
    double number(int c, int r, double otherwise = missing) const {
        if (options.kept_type != datatype::nodt) {
            // A single 0.1 widens to about 0.1000000015, whereas its text "0.1" would be read as
            // the double nearest 0.1, and the saved cell would differ from the loaded one.
            if (const std::optional<float> x = grid.held(c, r)) return *x;
        }
        return parse_real(text(c, r)).value_or(otherwise);
    }

    /// Ties counted under the options' rule for duplicates, between the gathered labels.
    TieAccumulator accumulator(double absent) const {
        const auto repeats =
            options.duplicates == DuplicateTies::ignore ? TieRules::Repeats::replace : TieRules::Repeats::add;
        return TieAccumulator(nr(), nc(), {.repeats = repeats, .absent = absent}, labels.rows, labels.columns);
    }

    /// Matrix k of the ties, in the order the labels are listed, without labels.
    template <class T>
    DenseMatrix<T> cells(const TieAccumulator& ties, int k) const {
        return ties.cells<T>(k, row_order, column_order);
    }

    // Uses the same two orders as cells(), so that each label meets its own row or column. The
    // matrix labels are left to the caller, as some conversions write one matrix at a time.
    void label(tmat& m) const {
        m.rdvn = in_order(labels.rows, row_order);
        m.cdvn = in_order(labels.columns, column_order);
        m.title = options.title;
    }
    tstrvec matrix_labels() const { return in_order(labels.matrices, matrix_order); }

    template <class T>
    void symmetrize_if_asked(DenseMatrix<T>& m) const {
        if (options.symmetrize) symmetrize(m, symtype::sy_union);
    }
    template <class T>
    void recode_if_asked(DenseMatrix<T>& m) const {
        if (options.recode_to_zero) recodena(m, 0);
    }

    tstringdb& grid;
    const DLOptions& options;
    // Members are initialized in the order of their declaration, and fr and fc are read from
    // labels, so labels has to stay above them.
    const GatheredLabels labels;
    const int fr, fc;
    tivec row_order, column_order, matrix_order;

private:
    // Layouts that name a relation in each grid row list the relations by text even if no sorting
    // was asked for. The condition before the question mark is the whole "or".
    LabelSort relation_sort() const {
        const bool list = options.layout == DLLayout::edgelist23 || options.layout == DLLayout::edgelist3;
        return list || options.sort_alphabetically ? LabelSort::texts : LabelSort::as_met;
    }
};

template <class M>
DLSaved save_two_dimensional(const M& m, std::string_view name, datatype dt = datatype::nodt) {
    save_dataset(name, m, dt);
    // Zero matrices marks a two-dimensional result, for which save_report() leaves out the levels.
    return {m.nr(), m.nc(), 0};
}

/// Cells are counted in singles for new data, and in doubles over a dataset loaded into the grid, which is saved in
/// its own cell type where that holds every cell, else in the narrowest that does, so that cells nobody touched keep
/// every digit.
template <class T>
datatype saved_type(std::span<const DenseMatrix<T>> levels, const DLOptions& options) {
    // The other branch reads the levels as matrices of doubles and would not compile for singles,
    // hence the constexpr.
    if constexpr (std::same_as<T, float>) {
        return datatype::nodt;
    } else {
        CellTypeChoice choice;
        for (const tdmat& m : levels) choice.see(m);
        return choice.chosen(options.kept_type);
    }
}

template <class T>
DLSaved save_matrix(const DenseMatrix<T>& m, const DLOptions& options, std::string_view name) {
    // A single matrix is passed on as a list of one.
    return save_two_dimensional(m, name, saved_type(std::span(&m, 1), options));
}

// Doubles are written level by level in the type chosen over all of them. Singles, and an empty
// list, which has no first level to carry the labels, are gathered into one three-way matrix
// instead.
template <class T>
DLSaved save_levels(const Conversion& run, std::vector<DenseMatrix<T>>& levels, const tstrvec& matrix_labels,
                    std::string_view name) {
    if constexpr (std::same_as<T, double>) {
        if (!levels.empty()) {
            DatasetWriter writer(name, saved_type<double>(levels, run.options));
            // The row and column labels go on the first level, and have to be there before it is
            // appended.
            run.label(levels.front());
            for (std::size_t k = 0; k < levels.size(); ++k)
                writer.append(levels[k], matrix_labels.labelget(int(k) + 1));
            writer.finish();
            return {run.nr(), run.nc(), static_cast<int>(levels.size())};
        }
    }
    tsmat3 result(run.nr(), run.nc(), static_cast<int>(levels.size()));
    for (int k = 1; k <= result.nm(); ++k) {
        const auto& level = levels[k - 1];
        for (int i = 1; i <= result.nr(); ++i) {
            for (int j = 1; j <= result.nc(); ++j) result(k, i, j) = level(i, j);
        }
    }
    run.label(result);
    result.mdvn = matrix_labels;
    save_dataset(name, result);
    return {result.nr(), result.nc(), result.nm()};
}

/// Each grid row a matrix row and each column a matrix column, placed by where they stand in the grid, so that equal
/// labels keep their own rows.
DLSaved runfullmatrix(tstringdb& grid, const DLOptions& options, std::string_view name) {
    const Conversion run(grid, options);
    require_importable(run.nr(), run.nc());
    // Blank cells and words take this value as the sheet is read, so no recoding follows in this
    // function.
    const double absent = options.recode_to_zero ? 0 : missing;
    const SheetLayout layout{.first_row = run.fr, .first_column = run.fc};
    const SheetReading reading{.blank = absent, .word = absent};
    // A template, as the two readings below give matrices of different cell types. Both go through
    // the same sorting, labelling and symmetrizing.
    const auto finish = [&]<class M>(M m) {
        if (options.sort_alphabetically) {
            // The cells are moved from a copy, since moving them within m would overwrite some
            // that have not been read yet.
            const M cells = m;
            const tivec row_place = inverse_of(run.row_order);
            const tivec column_place = inverse_of(run.column_order);
            for (int i = 1; i <= m.nr(); ++i) {
                // With a row order of 3, 1, 2 the places are 2, 3, 1: grid row 1 goes to row 2,
                // where label() puts the first gathered label.
                for (int j = 1; j <= m.nc(); ++j) m(row_place[i], column_place[j]) = cells(i, j);
            }
        }
        run.label(m);
        m.mdvn = tstrvec(1, options.sheet_name);
        run.symmetrize_if_asked(m);
        if constexpr (std::same_as<M, tdmat>) {
            CellTypeChoice choice;
            // The type is chosen after symmetrizing, which can change the cells it has to hold.
            choice.see(m);
            return save_two_dimensional(m, name, choice.chosen(options.kept_type));
        } else {
            return save_two_dimensional(m, name);
        }
    };
    if (options.kept_type == datatype::nodt) return finish(read_sheet(grid, layout, run.nr(), run.nc(), reading));
    // The cells of a dataset loaded as a matrix keep every digit, in its type where that holds them.
    return finish(read_sheet_exactly(grid, layout, run.nr(), run.nc(), reading));
}

template <class T>
DLSaved runnodelist(tstringdb& grid, const DLOptions& options, std::string_view name) {
    const Conversion run(grid, options);
    require_importable(run.nr(), run.nc());
    // Pairs without a tie are already 0 here if recoding is asked for, so recode_if_asked() is not
    // called below.
    TieAccumulator ties = run.accumulator(options.recode_to_zero ? 0 : missing);
    for (int r = run.fr; r <= run.last_row(); ++r) {
        const int row = ties.row_of(run.field(r, 1));
        if (row == 0) continue;
        // The first blank cell ends a node's list; what stands to the right of a gap is not read.
        // A label that is not found is passed over, and the list goes on.
        for (int c = run.fc + 1; c <= run.last_column() && !run.empty(c, r); ++c) {
            if (const int column = ties.column_of(run.text(c, r))) ties.add(row, column);
        }
    }
    DenseMatrix<T> m = run.cells<T>(ties, 1);
    run.label(m);
    run.symmetrize_if_asked(m);
    return save_matrix(m, options, name);
}

/// Edge lists and node attributes: a pair and an optional value. Values add up; pairs alone count as ties.
template <class T>
DLSaved runedgelist(tstringdb& grid, const DLOptions& options, std::string_view name) {
    const Conversion run(grid, options);
    require_importable(run.nr(), run.nc());
    TieAccumulator ties = run.accumulator(missing);
    const int value_column = run.fc + 2;
    for (int r = run.fr; r <= run.last_row(); ++r) {
        const int row = ties.row_of(run.field(r, 1));
        const int column = ties.column_of(run.field(r, 2));
        if (row == 0 || column == 0) continue;
        // The value column is compared with the grid's width first, since the grid may have just
        // the two node columns. Rows "a b 2" and "a b 3" make 5 whatever the rule for duplicates,
        // which applies to pairs without a value.
        if (value_column <= run.last_column() && !run.empty(value_column, r)) {
            ties.add_always(row, column, run.number(value_column, r));
        } else {
            ties.add(row, column);
        }
    }
    DenseMatrix<T> m = run.cells<T>(ties, 1);
    run.label(m);
    // Node attributes pair a node with an attribute, so a cell has no counterpart across the
    // diagonal.
    if (options.layout != DLLayout::nodeatt) run.symmetrize_if_asked(m);
    run.recode_if_asked(m);
    return save_matrix(m, options, name);
}

// Restates a refused size with all three dimensions in the message.
void require_listable(int nr, int nc, int nm) {
    try {
        require_importable(nr, nc, nm);
    } catch (const Error&) {
        throw Error(fmt::format("Insufficient memory for {} by {} by {} matrix.", nr, nc, nm));
    }
}

/// The products of each row's values for every pair of its columns, added up over the rows.
template <class T>
DenseMatrix<T> project_columns(const DenseMatrix<T>& m) {
    DenseMatrix<T> projection(m.nc(), m.nc(), 0);
    std::vector<int> listed;
    for (int i = 1; i <= m.nr(); ++i) {
        listed.clear();
        for (int j = 1; j <= m.nc(); ++j) {
            if (is_tie(m(i, j))) listed.push_back(j);
        }
        for (std::size_t x = 0; x < listed.size(); ++x) {
            // Stopping at x visits each pair once. A row with 2 in column 1 and 3 in column 3 adds
            // 4 to (1, 1), 9 to (3, 3), and 6 to both (3, 1) and (1, 3). The test on a and b keeps
            // the diagonal from being added twice.
            for (std::size_t y = 0; y <= x; ++y) {
                const int a = listed[x], b = listed[y];
                const double product = static_cast<double>(m(i, a)) * m(i, b);
                faddtona(projection(a, b), product);
                if (a != b) faddtona(projection(b, a), product);
            }
        }
    }
    return projection;
}

/// Node, node, relation and an optional value. The rows are sorted into their relations once and each relation's
/// matrix is made and written in turn, so that one matrix at a time is held.
template <class T>
DLSaved runedgelist3large(tstringdb& grid, const DLOptions& options, std::string_view name,
                          const std::function<void(int, int)>& progress) {
    const Conversion run(grid, options);
    if (run.nm() == 0) throw Error("No row names a relation, so there is nothing to save.");
    require_listable(run.nr(), run.nc(), run.nm());
    // The projection is columns by columns, which can be far larger than the input: 10 by 5000
    // becomes 5000 by 5000 for each relation.
    if (options.convert) require_listable(run.nc(), run.nc(), run.nm());
    const LabelIndex relations(run.labels.matrices);
    TieAccumulator ties(run.nr(), run.nc(), {.absent = missing}, run.labels.rows, run.labels.columns);
    const int value_column = run.fc + 3;
    for (int r = run.fr; r <= run.last_row(); ++r) {
        const int row = ties.row_of(run.field(r, 1));
        const int column = ties.column_of(run.field(r, 2));
        const int k = relations.lookup(run.field(r, 3));
        if (row == 0 || column == 0 || k == 0) continue;
        // A row without a value counts as 1, but a value that is not a number counts as 0.
        const bool valued = value_column <= run.last_column() && !run.empty(value_column, r);
        ties.add(row, column, valued ? run.number(value_column, r, 0) : 1, k);
    }
    const tstrvec matrix_labels = run.matrix_labels();
    // Takes a place in the listing, not a gathered number; matrix_order translates it. The matrix
    // is made afresh from the ties at each call, so a relation can be asked for more than once.
    const auto relation = [&](int s) {
        DenseMatrix<T> m = run.cells<T>(ties, run.matrix_order[s]);
        run.symmetrize_if_asked(m);
        run.recode_if_asked(m);
        if (options.convert) m = project_columns(m);
        return m;
    };
    datatype dt = datatype::nodt;
    if constexpr (std::same_as<T, double>) {
        // The type must hold every relation's cells before the first is written; each is made twice rather than
        // all held at once.
        CellTypeChoice choice;
        for (int s = 1; s <= run.nm(); ++s) choice.see(relation(s));
        dt = choice.chosen(options.kept_type);
    }
    DatasetWriter writer(name, dt);
    for (int s = 1; s <= run.nm(); ++s) {
        DenseMatrix<T> m = relation(s);
        if (progress) progress(s, run.nm());
        if (s == 1) {
            run.label(m);
            // After projecting, the rows stand for the former columns, so they take the column
            // labels. This has to be done before the first matrix is appended.
            if (options.convert) m.rdvn = m.cdvn;
        }
        writer.append(m, matrix_labels[s]);
    }
    writer.finish();
    return {options.convert ? run.nc() : run.nr(), run.nc(), run.nm()};
}

/// Two nodes, then one value for each relation column; an empty value is no tie.
template <class T>
DLSaved runedgearray(tstringdb& grid, const DLOptions& options, std::string_view name) {
    const Conversion run(grid, options);
    const int first_relation = run.fc + 2;
    // With data from column 1 and a last column of 5, the relations start at column 3 and number 5
    // - 3 + 1 = 3. A grid with only the two node columns gives 0 and is refused.
    const int relations = run.last_column() - first_relation + 1;
    if (relations <= 0) throw Error("The grid has no relation columns, so there is nothing to save.");
    require_importable(run.nr(), run.nc(), relations);
    TieAccumulator ties(run.nr(), run.nc(), {.absent = missing}, run.labels.rows, run.labels.columns);
    for (int r = run.fr; r <= run.last_row(); ++r) {
        const int row = ties.row_of(run.field(r, 1));
        const int column = ties.column_of(run.field(r, 2));
        if (row == 0 || column == 0) continue;
        for (int c = first_relation; c <= run.last_column(); ++c) {
            // Columns 3, 4 and 5 of that example count into matrices 1, 2 and 3.
            if (!run.empty(c, r)) ties.add(row, column, run.number(c, r), c - first_relation + 1);
        }
    }
    std::vector<DenseMatrix<T>> levels;
    tstrvec matrix_labels;
    for (int k = 1; k <= relations; ++k) {
        DenseMatrix<T> m = run.cells<T>(ties, k);
        run.symmetrize_if_asked(m);
        run.recode_if_asked(m);
        levels.push_back(std::move(m));
        // Headings stand in grid row 0; without them a relation is named by its number.
        matrix_labels.append(options.col_headings ? run.text(first_relation + k - 1, 0) : std::to_string(k));
    }
    return save_levels(run, levels, matrix_labels, name);
}

/// Every pair of members of a pile is tied, by the pile's value, both ways.
template <class T>
DLSaved runpiles(tstringdb& grid, const DLOptions& options, std::string_view name) {
    const Conversion run(grid, options);
    require_importable(run.nr(), run.nr());
    TieAccumulator ties(run.nr(), run.nr(), {.absent = missing}, run.labels.rows, run.labels.rows);
    const bool valued = options.layout == DLLayout::valued_piles;
    std::vector<int> members;
    for (int r = run.fr; r <= run.last_row(); ++r) {
        members.clear();
        const int last = getlastcol(grid, r, run.fc);
        // In a valued pile the last filled cell is the value, not a member: "a b c 2" from column
        // 1 has its last cell at 4, the value 2 and the members in columns 1 to 3. A row whose
        // last cell falls before the first data column adds no members.
        const double value = valued ? (last >= run.fc ? run.number(last, r) : missing) : 1;
        for (int c = run.fc; c <= last - (valued ? 1 : 0); ++c) members.push_back(ties.row_of(run.text(c, r)));
        for (std::size_t k = 0; k < members.size(); ++k) {
            for (std::size_t l = 0; l < k; ++l) {
                ties.add_always(members[k], members[l], value);
                // A node listed twice in a pile is paired with itself, and that diagonal cell is
                // counted once rather than both ways.
                if (members[k] != members[l]) ties.add_always(members[l], members[k], value);
            }
        }
    }
    DenseMatrix<T> m = run.cells<T>(ties, 1);
    run.label(m);
    run.recode_if_asked(m);
    return save_matrix(m, options, name);
}

/// A node, a relation, then the nodes it is tied to in that relation. A column with no tie in a relation is
/// missing there.
template <class T>
DLSaved runnodearray(tstringdb& grid, const DLOptions& options, std::string_view name) {
    const Conversion run(grid, options);
    require_importable(run.nr(), run.nc(), run.nm());
    const LabelIndex relations(run.labels.matrices);
    TieAccumulator ties = run.accumulator(options.recode_to_zero ? 0 : missing);
    const bool relation_first = options.layout == DLLayout::nodearray2b;
    for (int r = run.fr; r <= run.last_row(); ++r) {
        const int row = ties.row_of(run.field(r, relation_first ? 2 : 1));
        const int k = relations.lookup(run.field(r, relation_first ? 1 : 2));
        // The first row whose node or relation is not found ends the reading of the grid, unlike
        // in the lists above, where such a row is skipped.
        if (row == 0 || k == 0) break;
        for (int c = run.fc + 2; c <= run.last_column() && !run.empty(c, r); ++c) {
            const int column = ties.column_of(run.text(c, r));
            if (column == 0) break;
            ties.add(row, column, 1, k);
        }
    }
    std::vector<DenseMatrix<T>> levels;
    for (int s = 1; s <= run.nm(); ++s) {
        DenseMatrix<T> m = run.cells<T>(ties, run.matrix_order[s]);
        run.symmetrize_if_asked(m);
        // This follows the symmetrizing, so a column that is tied only through a mirrored cell
        // counts as tied. The others become missing throughout, even where absent pairs were
        // counted as 0.
        for (int j = 1; j <= m.nc(); ++j) {
            bool tied = false;
            for (int i = 1; i <= m.nr() && !tied; ++i) tied = is_tie(m(i, j));
            if (tied) continue;
            for (int i = 1; i <= m.nr(); ++i) m(i, j) = missing_as<T>;
        }
        levels.push_back(std::move(m));
    }
    return save_levels(run, levels, run.matrix_labels(), name);
}

}  // namespace

// The switch has no default: a grid without a chosen layout leaves it and reaches the error at the
// end. Progress is reported only for lists that name a relation in each row.
DLSaved convert_grid(tstringdb& grid, const DLOptions& options, std::string_view name,
                     const std::function<void(int, int)>& progress) {
    // Over a dataset loaded into the grid, ties are counted in doubles.
    const bool exact = options.kept_type != datatype::nodt;
    switch (options.layout) {
        case DLLayout::none: break;
        case DLLayout::full_matrix: return runfullmatrix(grid, options, name);
        case DLLayout::nodelist1:
        case DLLayout::nodelist2:
            return exact ? runnodelist<double>(grid, options, name) : runnodelist<float>(grid, options, name);
        case DLLayout::edgelist1:
        case DLLayout::edgelist2:
        case DLLayout::nodeatt:
            return exact ? runedgelist<double>(grid, options, name) : runedgelist<float>(grid, options, name);
        case DLLayout::edgelist23:
        case DLLayout::edgelist3:
            return exact ? runedgelist3large<double>(grid, options, name, progress)
                         : runedgelist3large<float>(grid, options, name, progress);
        case DLLayout::edgearray1:
        case DLLayout::edgearray2:
            return exact ? runedgearray<double>(grid, options, name) : runedgearray<float>(grid, options, name);
        case DLLayout::piles:
        case DLLayout::valued_piles:
            return exact ? runpiles<double>(grid, options, name) : runpiles<float>(grid, options, name);
        case DLLayout::nodearray1:
        case DLLayout::nodearray2:
        case DLLayout::nodearray2b:
            return exact ? runnodearray<double>(grid, options, name) : runnodearray<float>(grid, options, name);
    }
    throw Error("You haven't selected the type of data.");
}

std::string save_report(const DLSaved& saved, std::string_view name) {
    if (saved.matrices <= 0)
        return fmt::format("A matrix of {} rows and {} columns was saved as dataset {}", saved.rows, saved.columns,
                           name);
    return fmt::format("A matrix of {} rows, {} columns, and {} levels was saved as dataset {}", saved.rows,
                       saved.columns, saved.matrices, name);
}

}  // namespace kovalt
