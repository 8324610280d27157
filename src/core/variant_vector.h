#pragma once

#include <string>
#include <string_view>

#include "base/values.h"
#include "core/selection.h"
#include "core/vector.h"

namespace kovalt {

/// The cases and categories of a value frequency table: reals, of which whole numbers are written without decimals
/// wherever a value becomes text. An empty cell holds 0. Sort one with `sort` of core/sorting.h.
class tvvec : public tvec<double> {
public:
    using tvec::tvec;
    explicit tvvec(tvec<double> values) : tvec(std::move(values)) {}

    double getvalue(int j) const { return (*this)[j]; }
    double fget(int j) const { return (*this)[j]; }
    void setvalue(int j, double x) { (*this)[j] = x; }
    void fput(int j, double x) { (*this)[j] = x; }
    void iput(int j, int x) { (*this)[j] = x; }
    /// The nearest integer, halves to even.
    int iget(int j) const;

    /// Whether cells i and j differ by less than 0.0001.
    bool equal(int i, int j) const;
    bool lessthan(int i, int j) const { return (*this)[i] < (*this)[j]; }
    bool morethan(int i, int j) const { return (*this)[i] > (*this)[j]; }

    /// Ten characters wide with three decimals.
    std::string formatted(int j) const;
    /// Three decimals, unpadded; the missing-value text for a missing cell.
    std::string sget(int j) const;
    /// Stores the number that `text` reads as, else the one that `fallback` reads as. Throws Error if neither is one.
    void sput(int j, std::string_view text, std::string_view fallback);

    void zerofill() { fill(0); }
    void nafill() { fill(missing); }
    /// The first `count` cells of x, all of them for 0, become cells 1..count.
    void movefrom(const tvvec& x, int count = 0);
    /// The cells of x at the selected positions. False, changing nothing, if x has no storage.
    bool copydsl(const tvvec& x, const tdsl& dsl);

    /// Divides the present cells by the root of their sum of squares, if that is positive.
    void normalize();
    /// Divides the present cells by the largest of them, if that is positive.
    void max1();
};

}  // namespace kovalt
