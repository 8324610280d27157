/*
 * Applies arithmetic to the cells of a dataset and writes the result to the call's output. The
 * short functions in the table differ only in the lambda they hand to elementwise, which reads the
 * arguments and adds the optional constant. A lambda answers missing where its function is
 * undefined. Replacing missing values needs two datasets at once, so it loads both instead of
 * going through transform_cells.
 */
#include <cmath>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "dataset/older_matrix.h"

namespace kovalt::algebra {
namespace {

// The constant is added before f is applied: for the natural log with constant 1, a cell of 0
// gives log 1 = 0, and a cell of -1 becomes missing. As f is a plain function pointer, the lambdas
// passed here can't capture anything.
void elementwise(Call& call, double (*f)(double)) {
    auto input = call.open<smatrix>();
    const double constant = call.checked_number_or(0);
    // Adding 0 turns a negative zero into a plain one.
    transform_cells(input, call.output, [=](double x) { return f(x + constant) + 0.0; });
}

}  // namespace

// clang-format off
void AlgAbsolute(Call& call) { elementwise(call, [](double x) { return std::abs(x); }); }
void AlgArctangent(Call& call) { elementwise(call, [](double x) { return std::atan(x); }); }
void AlgCommonLog(Call& call) { elementwise(call, [](double x) { return x > 0 ? std::log10(x) : missing; }); }
void AlgCosine(Call& call) { elementwise(call, [](double x) { return std::cos(x); }); }
void AlgExponential(Call& call) { elementwise(call, [](double x) { return std::exp(x); }); }
void AlgNaturalLog(Call& call) { elementwise(call, [](double x) { return x > 0 ? std::log(x) : missing; }); }
void AlgNegate(Call& call) { elementwise(call, [](double x) { return -x; }); }
void AlgReciprocal(Call& call) { elementwise(call, [](double x) { return x != 0 ? 1 / x : missing; }); }
// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
void AlgRound(Call& call) { elementwise(call, [](double x) { return std::nearbyint(x); }); }
void AlgSine(Call& call) { elementwise(call, [](double x) { return std::sin(x); }); }
void AlgSquare(Call& call) { elementwise(call, [](double x) { return x * x; }); }
// Zero is inside the domain here, unlike for the logarithms.
void AlgSquareRoot(Call& call) { elementwise(call, [](double x) { return x >= 0 ? std::sqrt(x) : missing; }); }
// Cuts towards zero, so -2.7 gives -2.
void AlgTruncate(Call& call) { elementwise(call, [](double x) { return std::trunc(x); }); }
// clang-format on

void AlgLinear(Call& call) {
    auto input = call.open<smatrix>();
    const double slope = call.number_or(1);
    // With neither number given, the slope is 1 and the intercept 0, which leaves the values as
    // they are.
    const double intercept = zero_if_missing(call.number_or(0));
    transform_cells(input, call.output, [=](double x) { return x * slope + intercept; });
}

void AlgDivideByConstant(Call& call) {
    const std::string source = call.required(), word = call.word();
    const std::optional<double> divisor = parse_real(word);
    if (!divisor) throw Refusal("ERROR: " + word + " was supposed to be a number.");
    tsmatds input = open_dataset(source);
    // A divisor of 0 is accepted and makes the cells missing.
    transform_cells(input, call.output, [c = *divisor](double x) { return c != 0 ? x / c : missing; });
}

void AlgReplaceMissing(Call& call) {
    if (call.peek().empty()) {
        call.log.put("Syntax: y:= replacena(A B)");
        throw Refusal("  where A contains missing values, and B contains replacement values.");
    }
    auto a = call.load<smatrix>();
    if (!files_to_read(call.peek())) throw Error("Missing matrix");
    const auto b = call.load<smatrix>();
    if (a.nr() != b.nr() || a.nc() != b.nc()) throw Refusal("ERROR: Matrices not conformable.");
    // A present cell of A always wins, and a cell missing in both stays missing.
    std::ranges::transform(a.cells(), b.cells(), a.cells().begin(),
                           [](float own, float other) { return is_missing(own) ? other : own; });
    a.save(call.output);
}

}  // namespace kovalt::algebra
