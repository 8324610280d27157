/*
 * Splits the brokerage triads of TriadChange by attribute categories. The constructor fixes the
 * list of labels and a lookup table from category codes to label positions; `of` then turns each
 * class of pairs reported for an ego into a row and a column of its table.
 */
#include "analysis/ego/change/attribute_triads.h"

#include "core/value_index.h"

namespace kovalt {

AttributeTriadChange::AttributeTriadChange(TriadChange triads, const tivec& attribute)
    : triads_(std::move(triads)), code_(attribute.n()) {
    ValueIndex<std::string> categories;
    for (int i = 1; i <= attribute.n(); ++i) code_[i] = categories.appendifnew(std::to_string(attribute[i]));
    texts_ = categories.values();
    k_ = texts_.n();
    for (const char* label : {"E0A0", "E0A1", "E1A0", "E1A1"}) combos_.append(label);
    // Codes run from 1 to k_, so each dimension has one extra, unused slot and needs no shifting.
    broker_category_.assign(static_cast<std::size_t>(k_ + 1) * (k_ + 1) * (k_ + 1), 0);
    for (int y = 1; y <= k_; ++y) {
        for (int a = 1; a <= k_; ++a) {
            for (int b = 1; b <= k_; ++b) {
                // Ordering the outer categories gives a-y-b and b-y-a one label. The order is that
                // of text: alters of 2 and 10 around a broker of 1 give "10-1-2".
                const bool swap = texts_[a] > texts_[b];
                const std::string combo = texts_[swap ? b : a] + "-" + texts_[y] + "-" + texts_[swap ? a : b];
                int position = combos_.lookup(combo);
                if (position == 0) position = combos_.append(combo);
                broker_category_[(static_cast<std::size_t>(y) * (k_ + 1) + a) * (k_ + 1) + b] = position;
            }
        }
    }
    // Must be appended last, because `of` takes the final position for closed triads.
    combos_.append("E2A1");
}

int AttributeTriadChange::brokerage(int a, int broker, int b) const {
    return broker_category_[(static_cast<std::size_t>(code_[broker]) * (k_ + 1) + code_[a]) * (k_ + 1) + code_[b]];
}

tdmat AttributeTriadChange::of(int ego) {
    const int last = combos_.n();
    tdmat table(last, last);
    const auto category = [&](int type, int a, int b) {
        // Types 0 to 3 are the fixed labels at positions 1 to 4; only type 4 depends on the
        // attribute.
        if (type == 4) return brokerage(a, ego, b);
        return type == 5 ? last : type + 1;
    };
    triads_.each_pair(ego, [&](int first, int second, int a, int b, std::int64_t pairs) {
        table(category(first, a, b), category(second, a, b)) += static_cast<double>(pairs);
    });
    return table;
}

}  // namespace kovalt
