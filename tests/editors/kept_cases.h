#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/datasets.h"

namespace kovalt::test {

/// A 2 x 2 dataset of cells as wide as its type, titled, which a save after one typed cell must keep.
struct KeptCase {
    datatype dt;
    std::vector<double> cells;  // row by row
    const char* typed;          // into the last cell
    datatype saved;
    double typed_value;
    /// The type saved from the dataset's ties listed one a line, where only the ties are kept, the others becoming 0,
    /// and the text is typed as the last tie's value.
    datatype listed;
};

inline const std::vector<KeptCase>& kept_cases() {
    static const std::vector<KeptCase> cases = {
        {datatype::integerdt, {84621094, -7, 2147483647, 5}, "3", datatype::integerdt, 3, datatype::integerdt},
        // 84621094 has no single of its own, so a fraction takes doubles.
        {datatype::integerdt, {84621094, -7, 2147483647, 5}, "2.5", datatype::doubledt, 2.5, datatype::doubledt},
        // A tie without a value is no missing cell.
        {datatype::integerdt, {84621094, -7, 2147483647, 5}, "", datatype::doubledt, NA, datatype::integerdt},
        {datatype::doubledt, {43769.37569088106, 0.1, NA, 1e300}, "0.1", datatype::doubledt, 0.1, datatype::doubledt},
        {datatype::singledt, {0.1F, 2, NA, 4}, "0.3", datatype::singledt, 0.3F, datatype::singledt},
        {datatype::singledt, {0.1F, 2, NA, 4}, "84621094", datatype::doubledt, 84621094, datatype::doubledt},
        {datatype::smallintdt, {1, -2, 300, 4}, "70000", datatype::integerdt, 70000, datatype::integerdt},
    };
    return cases;
}

inline void write_kept_case(const std::string& name, const KeptCase& c) {
    tdmat m(2, 2);
    std::ranges::copy(c.cells, m.cells().begin());
    m.title = "Counts of 2027";
    save_dataset(name, m, c.dt);
}

inline void expect_kept(const std::string& name, const KeptCase& c) {
    EXPECT_EQ(stored_type(name), c.saved);
    const tdmat back = load_dataset<tdmat>(name);
    EXPECT_EQ(back.title, "Counts of 2027");
    ASSERT_EQ(back.nr(), 2);
    ASSERT_EQ(back.nc(), 2);
    for (int k = 0; k < 3; ++k) {
        const double was = c.cells[std::size_t(k)];
        // A missing cell of any type reads as the missing value.
        if (is_missing(was)) {
            EXPECT_TRUE(is_missing(back.cells()[std::size_t(k)]));
        } else {
            EXPECT_EQ(back.cells()[std::size_t(k)], was) << k;
        }
    }
    if (is_missing(c.typed_value)) {
        EXPECT_TRUE(is_missing(back(2, 2)));
    } else {
        EXPECT_EQ(back(2, 2), c.typed_value);
    }
}

/// How many of the case's cells are ties, and so lines of a list.
inline int listed_ties(const KeptCase& c) {
    return static_cast<int>(std::ranges::count_if(c.cells, [](double x) { return is_tie(x); }));
}

/// After a save of the ties listed one a line, with `typed` as the last tie's value: every tie as it was, every other
/// cell 0, and a tie whose value was left empty `unvalued`.
inline void expect_listed_kept(const std::string& name, const KeptCase& c, double unvalued) {
    EXPECT_EQ(stored_type(name), c.listed);
    const tdmat back = load_dataset<tdmat>(name);
    EXPECT_EQ(back.title, "Counts of 2027");
    ASSERT_EQ(back.nr(), 2);
    ASSERT_EQ(back.nc(), 2);
    std::size_t last = 0;
    for (std::size_t k = 0; k < c.cells.size(); ++k) last = is_tie(c.cells[k]) ? k : last;
    for (std::size_t k = 0; k < 4; ++k) {
        const double was = c.cells[k];
        const double expected = k == last ? (*c.typed ? c.typed_value : unvalued) : is_tie(was) ? was : 0;
        EXPECT_EQ(back.cells()[k], expected) << k;
    }
}

}  // namespace kovalt::test
