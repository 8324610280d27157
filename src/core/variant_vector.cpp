/*
 * Turns cells of a vector into integers and text, reads text back into them, and copies or scales
 * the vector as a whole. Positions count from 1, and both scalings go through change_present, so a
 * missing cell neither affects the divisor nor changes.
 */
#include "core/variant_vector.h"

#include <cmath>

#include "base/number_text.h"
#include "base/values.h"
#include "platform/error.h"

namespace kovalt {
namespace {

template <class Change>
void change_present(tvvec& v, Change change) {
    for (double& x : v) {
        if (!is_missing(x)) x = change(x);
    }
}

}  // namespace

int tvvec::iget(int j) const { return static_cast<int>(round_to_integer((*this)[j])); }

bool tvvec::equal(int i, int j) const { return NearlyEqual((*this)[i], (*this)[j]); }

std::string tvvec::formatted(int j) const { return FloatToStrPad((*this)[j], 10, 3); }

std::string tvvec::sget(int j) const { return FloatToStrPad((*this)[j], 0, 3); }

void tvvec::sput(int j, std::string_view text, std::string_view fallback) {
    const std::optional<double> value = parse_real(text);
    if (value) return setvalue(j, *value);
    // The fallback is parsed only when text is no number, so an unreadable one goes unnoticed
    // until then.
    const std::optional<double> other = parse_real(fallback);
    if (!other) throw Error(std::string(fallback) + " is not a valid number");
    setvalue(j, *other);
}

void tvvec::movefrom(const tvvec& x, int count) {
    if (count == 0) count = x.n();
    if (count == 0) return;
    check_index(count, x.n());
    // A longer target keeps its length: 3 cells moved into 5 leave cells 4 and 5 as they were.
    if (n() < count) reallocsize(count);
    std::copy(x.begin(), x.begin() + count, begin());
}

bool tvvec::copydsl(const tvvec& x, const tdsl& dsl) {
    if (!x.hasval()) return false;
    // Built apart, so x may be this very vector, and a position that at() rejects leaves the
    // target untouched.
    tvvec copy(dsl.n());
    for (int i = 1; i <= dsl.n(); ++i) copy[i] = x.at(dsl[i]);
    *this = std::move(copy);
    return true;
}

void tvvec::normalize() {
    double ssq = 0;
    for (const double x : *this) {
        if (!is_missing(x)) ssq += x * x;
    }
    const double root = std::sqrt(ssq);
    // Cells 3 and 4 have the root 5 and become 0.6 and 0.8; all zeros would divide by 0.
    if (root > 0) change_present(*this, [root](double x) { return x / root; });
}

void tvvec::max1() {
    double largest = -missing;
    for (const double x : *this) {
        if (!is_missing(x)) largest = std::max(largest, x);
    }
    if (largest > 0) change_present(*this, [largest](double x) { return x / largest; });
}

}  // namespace kovalt
