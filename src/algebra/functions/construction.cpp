/*
 * Makes datasets from sizes, a value or an existing pattern, and joins two networks by an edge.
 * The functions read and check their words first, then have the matrices written one by one
 * through a `DatasetWriter`, which is closed by `finish`. Results whose matrices are all alike go
 * through `save_copies`; those spread from a smaller pattern go through `save_repeated`.
 */
#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/number_text.h"
#include "core/recode.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

/// A size that must be an integer, and not a negative one.
int checked_size(const std::string& word, std::string_view noun) {
    // Zero passes this check, so a caller that cannot use an empty size has to refuse it itself,
    // as `AlgFill` does.
    const std::optional<int> size = parse_integer(word);
    if (!size) throw Error("Not a valid integer: " + word);
    if (*size < 0) throw Refusal(fmt::format("ERROR: The number of {} cannot be negative: {}", noun, word));
    return *size;
}

/// A dataset holds at least one matrix.
int matrix_count(int count) {
    if (count < 1) throw Refusal(fmt::format("ERROR: The number of matrices must be at least 1: {}", count));
    return count;
}

/// The same matrix, count times.
void save_copies(const std::string& output, tsmat m, int count, std::string_view title = {}) {
    // Comes before the writer is made, so a result too large to hold is refused before any output
    // is begun.
    require_holdable(m.nr(), m.nc(), count);
    DatasetWriter writer(output);
    // `matrix_count` is evaluated before the first append, so a count of 0 is refused and does not
    // end as an empty dataset.
    for (int k = 1; k <= matrix_count(count); ++k) writer.append(m);
    m.title = std::string(title);
    writer.finish(m);
}

/// Matrix k of the result, its cells taken in turn from the pattern's matrices, rows and columns.
tsmat repeated(const tsmat3& pattern, int k, int rows, int columns) {
    // Positions wrap around by remainder. A pattern of 2 rows fills 5 rows as 1, 2, 1, 2, 1, and
    // with 2 matrices in the pattern, k = 3 takes matrix (3 - 1) % 2 + 1 = 1 again.
    tsmat m(rows, columns);
    // An empty pattern has nothing to take, and the remainders below would divide by zero.
    if (pattern.nr() == 0 || pattern.nc() == 0 || pattern.nm() == 0) return m;
    const tsmat& source = pattern.level((k - 1) % pattern.nm() + 1);
    for (int i = 1; i <= rows; ++i) {
        const std::span<const float> from = source.row((i - 1) % pattern.nr() + 1);
        const std::span<float> row = m.row(i);
        // Spans count from 0, unlike the matrix indices, so the column needs no shift by 1.
        for (int j = 0; j < columns; ++j) row[j] = from[j % from.size()];
    }
    return m;
}

void save_repeated(const std::string& output, const tsmat3& pattern, int rows, int columns, int matrices) {
    require_holdable(rows, columns, matrices);
    DatasetWriter writer(output);
    for (int k = 1; k <= matrix_count(matrices); ++k) {
        checkpoint(k, matrices);
        // Each matrix is built only when its turn comes, so the whole result is not gathered here
        // first.
        writer.append(repeated(pattern, k, rows, columns));
    }
    writer.finish();
}

// A single cell is the smallest pattern: every position wraps to it, so `repeated` fills any size
// with the value.
tsmat3 one_value(double value) {
    tsmat3 pattern(1, 1, 1);
    pattern(1, 1, 1) = static_cast<float>(value);
    return pattern;
}

enum class Shape { clique, cycle, path, star };

// Builds one matrix of the given shape and saves it as often as asked. The number of matrices is 1
// if left out.
void make_graph(Call& call, Shape shape, std::string_view name) {
    const std::string first = call.word();
    if (first.empty() || first == "?")
        throw Error(fmt::format("Syntax is -><outfile> = {}(<numnodes> [<num matrices>])", name));
    const int n = checked_size(first, "nodes");
    const int matrices = call.size_or(1, "matrices");
    // Must precede the allocation of the n by n matrix in the next line.
    require_holdable(n, n, matrices);
    tsmat m(n, n);
    for (int i = 1; i <= n; ++i) {
        switch (shape) {
            case Shape::clique:
                // The comparison gives 1 off the diagonal and 0 on it, so no node is tied to
                // itself.
                for (int j = 1; j <= n; ++j) m(i, j) = i != j;
                break;
            // The remainder closes the ring: with n = 4 the edges are 1-2, 2-3, 3-4 and, since 4 %
            // 4 + 1 = 1, 4-1.
            case Shape::cycle: addedge(m, i, i % n + 1); break;
            case Shape::path:
                // The last node has no successor, so n nodes get n - 1 edges.
                if (i < n) addedge(m, i, i + 1);
                break;
            case Shape::star:
                // Node 1 is the centre and gets an edge to each of the others.
                if (i > 1) addedge(m, 1, i);
                break;
        }
    }
    save_copies(call.output, m, matrices);
}

/// The labels of a network's rows, a blank one replaced by its position.
tstrvec node_names(const tmat& m) {
    tstrvec names;
    for (int i = 1; i <= m.nr(); ++i) {
        const std::string label = m.rdvn.labelget(i);
        names.append(label.empty() ? std::to_string(i) : label);
    }
    return names;
}

}  // namespace

void AlgFill(Call& call) {
    const std::string source = call.required();
    const int rows = checked_size(call.word(), "rows"), columns = checked_size(call.word(), "columns");
    // The number of matrices is optional, so it is only checked as a size if a word is left for
    // it.
    const int matrices = call.remaining() > 0 ? checked_size(call.word(), "matrices") : 1;
    if (rows == 0 || columns == 0) throw Refusal("ERROR: No dimensions specified. (e.g. FILL(X 10 10) )");
    save_repeated(call.output, load_dataset<tsmat3>(source), rows, columns, matrices);
}

void AlgMatrixOfValue(Call& call) {
    const std::string word = call.word();
    const std::optional<double> value = parse_real_or_missing(word);
    if (!value) throw Error("Not a valid floating point value: " + word);
    // Rows are read before columns, as the declarations are evaluated from left to right. The word
    // for the matrices is read inside the call below, where no other argument reads a word, so the
    // order of the arguments does not matter.
    const int rows = call.size_or(1, "rows"), columns = call.size_or(1, "columns");
    save_repeated(call.output, one_value(*value), rows, columns, call.size_or(1, "matrices"));
}

void AlgOnes(Call& call) {
    const int rows = call.size_or(1, "rows"), columns = call.size_or(1, "columns");
    save_repeated(call.output, one_value(1), rows, columns, call.size_or(1, "matrices"));
}

void AlgZeros(Call& call) {
    const int rows = call.size_or(1, "rows"), columns = call.size_or(1, "columns");
    const int matrices = call.size_or(1, "matrices");
    // `save_copies` checks this too, but its argument is allocated before it runs.
    require_holdable(rows, columns, matrices);
    save_copies(call.output, tsmat(rows, columns), matrices);
}

void AlgIdentity(Call& call) {
    const int n = call.size_or(1, "rows"), matrices = call.size_or(1, "matrices");
    // Checked here because the matrix is allocated before `save_copies` can check it.
    require_holdable(n, n, matrices);
    tsmat m(n, n);
    setdiagonal(m, 1);
    save_copies(call.output, m, matrices, "Identity matrix");
}

void AlgMakeClique(Call& call) { make_graph(call, Shape::clique, "clique"); }
void AlgMakeCycle(Call& call) { make_graph(call, Shape::cycle, "cycle"); }
void AlgMakePath(Call& call) { make_graph(call, Shape::path, "path"); }
void AlgMakeStar(Call& call) { make_graph(call, Shape::star, "star"); }

// Places the two networks as blocks along the diagonal of a larger matrix and adds one edge
// between the chosen nodes. With 5 and 3 nodes, joining node 2 to node 1 of the second network
// gives 8 nodes and the edge 2-6.
void AlgAttach(Call& call) {
    const std::string first = call.required("Syntax is -><outfile> = attach(<network1> <node> <network2> <node>)");
    const std::optional<int> a = parse_integer(call.word());
    if (!a) throw Error("Need a node number to match");
    const std::string second = call.required("Need a second network file name");
    const std::optional<int> b = parse_integer(call.word());
    if (!b) throw Error("Need a second node number to match first");

    tsmatds one = open_dataset(first), two = open_dataset(second);
    require_square(one), require_square(two);
    // Each number is checked against its own network before it is shifted. Unchecked, a number too
    // large for the first network could point at a node of the second.
    if (*a < 1 || *a > one.nr()) throw Refusal(fmt::format("ERROR: {} has no node {}", first, *a));
    if (*b < 1 || *b > two.nr()) throw Refusal(fmt::format("ERROR: {} has no node {}", second, *b));
    // The second network needs a matrix for each of the first's, or a single one that is then used
    // for all.
    if (two.nm() != one.nm() && two.nm() != 1)
        throw Refusal(fmt::format("ERROR: {} has {} matrices and {} has {}", first, one.nm(), second, two.nm()));

    const int n1 = one.nr(), n = n1 + two.nr();
    tstrvec names = node_names(one);
    for (const std::string& name : node_names(two)) names.append(name);
    const tstrvec matrix_labels = one.mdvn;
    DatasetWriter writer(call.output);
    for (const int k : one.matrices()) {
        // Iterating over `one` does not move `two`, so its matrix is loaded by hand. A single
        // matrix is loaded once and kept for the later rounds.
        if (k == 1 || two.nm() > 1) two.loaddat(k);
        tsmat joined(n, n);
        for (int i = 1; i <= n1; ++i) std::ranges::copy(one.row(i), joined.row(i).begin());
        // Shifted by n1 both down and across, so the second network's ties stay among its own
        // nodes.
        for (int i = 1; i <= two.nr(); ++i) std::ranges::copy(two.row(i), joined.row(n1 + i).begin() + n1);
        addedge(joined, *a, n1 + *b);
        // The names of the first network come first, in the order of the blocks.
        joined.rdvn = joined.cdvn = names;
        // Matrix labels are passed on only if the first network has them.
        matrix_labels.hasval() ? writer.append(joined, matrix_labels.labelget(k)) : writer.append(joined);
    }
    writer.finish();
}

}  // namespace kovalt::algebra
