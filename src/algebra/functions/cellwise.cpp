#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/arithmetic.h"
#include "core/cellwise_fold.h"
#include "dataset/older_matrix.h"
#include "platform/open_files.h"

namespace kovalt::algebra {
namespace {

std::string shape_of(const tmat& m) { return fmt::format("{} {} {}", m.nr(), m.nc(), m.nm()); }

/// Each operand keeps its data file open while the rows are combined, so the system's limit on open files bounds how
/// many one line may combine: the user hears of that limit rather than of a file that is fine.
[[noreturn]] void refuse_beyond_open_files(int operands, int most) {
    throw Error(
        fmt::format("Unable to combine {} datasets in one line: each keeps a file open while they are combined, "
                    "and this program may have no more than {} files open at once. Combine fewer in each line.",
                    operands, most));
}

/// What `open` gives, where an open that fails at the limit on open files says so.
template <class Open>
auto within_open_files(int operands, const Open& open) {
    try {
        return open();
    } catch (const FileError&) {
        if (const OpenFiles files = open_files(); files.at_limit()) refuse_beyond_open_files(operands, files.most);
        throw;
    }
}

std::vector<smatrix> open_operands(Call& call) {
    const int count = call.remaining();
    // Known beforehand, so that no open fails for want of room, which would leave none for anything else either.
    if (const OpenFiles files = open_files(); files.open + count + OpenFiles::spare > files.most)
        refuse_beyond_open_files(count, files.most);
    std::vector<smatrix> operands;
    while (call.remaining() > 0) operands.push_back(within_open_files(count, [&] { return call.open<smatrix>(); }));
    if (operands.size() < 2) throw Refusal("ERROR: At least 2 datasets are required for this procedure.");
    const std::string shape = shape_of(operands.front());
    for (const smatrix& operand : operands) {
        if (shape_of(operand) != shape)
            throw Refusal(fmt::format("ERROR: Matrices not conformable. {} {}", shape, shape_of(operand)));
    }
    return operands;
}

/// Folds a row of another operand into the result.
using RowFold = void (*)(std::span<float> result, std::span<const float> operand);

/// Holds two rows in memory, whatever the size and number of the datasets.
void combine_datasets(Call& call, RowFold fold, int divisor = 1) {
    std::vector<smatrix> operands = open_operands(call);
    smatrix& first = operands.front();
    DatasetWriter writer =
        within_open_files(int(operands.size()), [&] { return DatasetWriter(call.output, first.ds.options); });
    std::vector<float> result(first.nc()), row(first.nc());
    const std::int64_t rows = std::int64_t{first.nr()} * first.nm();
    for (std::int64_t i = 0; i < rows; ++i) {
        checkpoint(i, rows);
        first.ds.infile().loadtyped<float>(result);
        for (smatrix& operand : operands | std::views::drop(1)) {
            operand.ds.infile().loadtyped<float>(row);
            fold(result, row);
        }
        if (divisor != 1) divide_row(result, divisor);
        writer.cells().savetyped<float>(result);
    }
    writer.finish(first);
}

double quotient(double a, double b) { return std::abs(b) <= 1e-9 ? missing : a / b; }
double larger(double a, double b) { return a > b ? a : b; }
double smaller(double a, double b) { return a < b ? a : b; }

double share_of_union(double x, double size_i, double size_j, double overlap) {
    const double united = size_i + size_j - overlap;
    return either_missing(x, overlap) || either_missing(size_i, size_j) || united == 0 ? missing : x / united;
}

}  // namespace

void AlgAdd(Call& call) { combine_datasets(call, fold_row<std::plus{}>); }
void AlgAverageAcross(Call& call) { combine_datasets(call, fold_row<std::plus{}>, call.remaining()); }
void AlgDivide(Call& call) { combine_datasets(call, fold_row<quotient>); }
void AlgEqual(Call& call) { combine_datasets(call, fold_row<std::equal_to{}>); }
void AlgGreater(Call& call) { combine_datasets(call, fold_row<std::greater{}>); }
void AlgGreaterOrEqual(Call& call) { combine_datasets(call, fold_row<std::greater_equal{}>); }
void AlgLess(Call& call) { combine_datasets(call, fold_row<std::less{}>); }
void AlgLessOrEqual(Call& call) { combine_datasets(call, fold_row<std::less_equal{}>); }
void AlgMaximum(Call& call) { combine_datasets(call, fold_row<larger>); }
void AlgMinimum(Call& call) { combine_datasets(call, fold_row<smaller>); }
void AlgMultiply(Call& call) { combine_datasets(call, fold_row<std::multiplies{}>); }
void AlgSquaredDifference(Call& call) { combine_datasets(call, fold_row<SquaredDifference>); }
void AlgSubtract(Call& call) { combine_datasets(call, fold_row<std::minus{}>); }

void AlgSri(Call& call) {
    tsmatds input = call.open();
    tsmatds w = call.open();
    const bool has_every_cell = input.nc() == w.nc() && std::max(input.nr(), input.nc()) <= std::min(w.nr(), w.nc());
    if (!has_every_cell || (w.nm() > 1 && w.nm() < input.nm())) throw Refusal("ERROR: Matrices not conformable.");
    transform_matrices(input, call.output, [&](tsmat& x, int k) {
        if (k == 1 || w.nm() > 1) w.loaddat();
        for (int i = 1; i <= x.nr(); ++i) {
            for (int j = 1; j <= x.nc(); ++j) x.fput(i, j, share_of_union(x(i, j), w(i, i), w(j, j), w(i, j)));
        }
    });
}

}  // namespace kovalt::algebra
