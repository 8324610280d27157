/*
 * Counts rows of a matrix as patterns, in two separate ways. CombinationCounter writes each row as
 * a compact text, counts equal texts, and turns them back into readable labels on request. The
 * panel functions deal with nine 0/1 votes: panel_shares estimates each member's share of 1s, and
 * panel_majorities multiplies those shares into a probability for each majority pattern and sets
 * it beside the observed frequency.
 */
#include "analysis/groups/counting/combinations.h"

#include <bit>
#include <cstdint>
#include <span>

#include "base/number_text.h"

namespace kovalt {

void CombinationCounter::add_rows(const tsmat& m) {
    // A value is written once for a run of equal cells, as zeros mostly come in runs.
    std::uint32_t last_bits = 0;
    std::string last_text;
    // The bits of 0.0 are all zero, the same as the initial last_bits, so without this flag a
    // leading zero cell would pass as already written.
    bool written = false;
    for (int i = 1; i <= m.nr(); ++i) {
        row_.clear();
        bool any_value = false;
        const std::span<const float> cells = m.row(i);
        for (std::size_t j = 0; j < cells.size();) {
            if (is_missing(cells[j])) {
                row_ += '.';
                // One missing cell or longer text switches the labels of all combinations to the
                // spaced form, including those counted earlier.
                single_digits_ = false;
                ++j;
                continue;
            }
            any_value = true;
            const auto bits = std::bit_cast<std::uint32_t>(cells[j]);
            if (!written || bits != last_bits) {
                last_bits = bits;
                last_text = FloatToStrDecimals(cells[j], 0);
                // Brackets keep the value 12 apart from a 1 followed by a 2: the cells 12, 0,
                // missing become "[12]0.". A negative value such as -1 has two characters and is
                // bracketed too.
                if (last_text.size() > 1) {
                    last_text = '[' + last_text + ']';
                    single_digits_ = false;
                }
                written = true;
            }
            std::size_t end = j + 1;
            while (end < cells.size() && std::bit_cast<std::uint32_t>(cells[end]) == bits) ++end;
            if (last_text.size() == 1) {
                row_.append(end - j, last_text.front());
            } else {
                for (; j < end; ++j) row_ += last_text;
            }
            j = end;
        }
        if (any_value) counts_.addcase(row_);
    }
}

std::string CombinationCounter::label(int combination) const {
    const std::string& values = counts_.values()[combination];
    // Without brackets or dots the stored text already is the label.
    if (single_digits_) return values;
    std::string text;
    for (std::size_t at = 0; at < values.size(); ++at) {
        if (at > 0) text += ' ';
        if (values[at] == '[') {
            const std::size_t end = values.find(']', at);
            text.append(values, at + 1, end - at - 1);
            // Moves to the closing bracket, which the loop's increment then passes; "[12]0." comes
            // out as "12 0 .".
            at = end;
        } else {
            text += values[at];
        }
    }
    return text;
}

namespace {

constexpr int members = 9;
constexpr double added_cases = 367;
constexpr double vote_probability = 0.84;

}  // namespace

tdmat panel_shares(const timat& votes) {
    tdmat shares(members, 2);
    const double rows = votes.nr();
    for (int t = 1; t <= members && t <= votes.nc(); ++t) {
        double ones = 0;
        for (int i = 1; i <= votes.nr(); ++i) ones += votes(i, t);
        // The added cases are all 1s, so they enter both parts of the fraction: 60 ones in 100
        // rows give 427 / 467, about 0.914, against 0.6 without them.
        shares(t, 1) = (ones + added_cases) / (rows + added_cases);
        shares(t, 2) = ones / rows;
    }
    return shares;
}

tsmat panel_majorities(const timat& votes, int matrices) {
    const tdmat shares = panel_shares(votes);
    const double rows = votes.nr();
    tfreq observed;
    for (int i = 1; i <= votes.nr(); ++i) {
        std::string digits;
        // The key spans all columns, so 0/1 votes match the nine-digit patterns below when there
        // are exactly nine columns.
        for (int t = 1; t <= votes.nc(); ++t) digits += std::to_string(votes(i, t));
        observed.addcase(digits);
    }
    tsmat table;
    // Nine votes cannot tie, so exactly half of the 512 patterns have at least five 1s, which
    // gives 256 rows.
    table.allocsize(256, 9);
    table.cdvn = tstrvec{"tot actual freq", "avg actual freq", "prb w/out", "prb w/",   "expfrq w/o",
                         "expfrq w/",       "split",           "over prob", "over freq"};
    int row = 0;
    for (unsigned combination = 0; combination < 512; ++combination) {
        const int ones = std::popcount(combination);
        if (ones < 5) continue;
        ++row;
        std::string digits;
        double without = 1, with = 1, over = 1;
        for (int t = 1; t <= members; ++t) {
            // The first member is the highest bit, so the digits read from left to right in column
            // order; the first row is 000011111, combination 31.
            const bool vote = (combination >> (members - t)) & 1;
            digits += vote ? '1' : '0';
            // Multiplying member by member treats the votes as independent of one another.
            without *= vote ? shares(t, 2) : 1 - shares(t, 2);
            with *= vote ? shares(t, 1) : 1 - shares(t, 1);
            over *= vote ? vote_probability : 1 - vote_probability;
        }
        const int code = observed.getcode(digits);
        // Code 0 means that the pattern was never observed, so there is no frequency to look up.
        const double total = code == 0 ? 0 : observed.getfreq(code) * matrices;
        const double values[] = {total,
                                 total / matrices,
                                 without,
                                 with,
                                 ones == members ? added_cases : without * rows,
                                 with * (rows + added_cases),
                                 static_cast<double>(ones),
                                 over,
                                 over * (rows + added_cases)};
        table.rdvn.append(digits);
        for (int c = 0; c < 9; ++c) table(row, c + 1) = static_cast<float>(values[c]);
    }
    return table;
}

}  // namespace kovalt
