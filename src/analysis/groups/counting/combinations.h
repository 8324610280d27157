#pragma once

#include <string>

#include "core/matrix.h"
#include "numeric/statistics/frequencies.h"

namespace kovalt {

/// Counts the rows of matrices as combinations of their values, each value rounded to a whole number. Two rows are
/// one combination when they agree column by column, a missing cell only with a missing cell; a row of missing
/// cells only is not counted. A combination is held as the text of its values, those of one character as they stand
/// and the others in brackets, so that a row of digits takes a byte a cell.
class CombinationCounter {
public:
    void add_rows(const tsmat& m);
    /// The number of distinct combinations, numbered in the order in which they were first seen.
    int size() const { return counts_.readn(); }
    double count(int combination) const { return counts_.getfreq(combination); }
    /// Most frequent first; of equal counts, in the order that the sort leaves them.
    [[nodiscard]] tivec most_frequent_first() const { return counts_.codes_by_freq(); }
    /// A combination's values one after another when every cell seen is a single digit, else with blanks between
    /// them and "." for a missing cell.
    [[nodiscard]] std::string label(int combination) const;

private:
    tfreq counts_;
    bool single_digits_ = true;
    std::string row_;
};

/// The majority combinations of a panel of nine members, one 0/1 column each and a row for each decision: every
/// combination of at least five 1s, in counting order, with its observed frequency over `matrices` copies of the
/// rows and its probabilities and expected frequencies without and with 367 added unanimous cases, and under a
/// probability of 0.84 for each vote.
[[nodiscard]] tsmat panel_majorities(const timat& votes, int matrices);

/// The members' shares of 1s: with the added cases, and without them (9 x 2).
[[nodiscard]] tdmat panel_shares(const timat& votes);

}  // namespace kovalt
