#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

// Locally aggregated structures of cognitive social structure data, in which matrix k is respondent k's view of the
// whole network: a tie between i and j is judged from the views of the two respondents it involves, i and j.

enum class LasCombination {
    /// The smaller of the two views.
    intersection,
    /// The larger.
    unite,
    /// Their mean.
    median,
    /// Their sum, the diagonal counting its respondent twice; missing as soon as one is missing.
    sum,
};

/// Takes the views one respondent at a time, in order, so that a dataset is read matrix by matrix. Cells that no
/// respondent within the pool speaks for stay missing (0 for the sum). O(n) per view.
class LasPool {
public:
    LasPool(int rows, int columns, LasCombination combination);

    /// Respondent k's view: its row k and its column k.
    void add(int k, const tsmat& view);
    [[nodiscard]] const tsmat& result() const { return result_; }

private:
    enum State : char { empty, one, combined };
    void offer(int i, int j, float value);

    LasCombination combination_;
    tsmat result_;
    std::vector<State> state_;
};

}  // namespace kovalt
