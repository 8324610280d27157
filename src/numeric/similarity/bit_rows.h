#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// Every cell is 0 or 1; a missing cell is neither.
[[nodiscard]] bool is_binary(const tsmat& m);

/// The rows of a matrix as bit sets, 64 positions a word, a cell equal to 1 setting its bit: for counting the ones
/// that two rows share in O(m / 64). Building costs O(n m) and n m / 8 bytes.
class BitRows {
public:
    explicit BitRows(const tsmat& m);

    /// The positions at which rows i and j both hold 1; common(i, i) is row i's number of ones.
    [[nodiscard]] int common(int i, int j) const;

private:
    const std::uint64_t* row(int i) const { return bits_.data() + static_cast<std::size_t>(i - 1) * words_; }

    int words_;
    std::vector<std::uint64_t> bits_;
};

}  // namespace kovalt
