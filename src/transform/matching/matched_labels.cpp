/*
 * Builds the list of labels that several datasets are matched to, and puts it in order. Both
 * functions compare labels through label_key, so the letter case setting acts alike in each, while
 * the list keeps the labels as they were spelled.
 */
#include "transform/matching/matched_labels.h"

#include <algorithm>
#include <locale>

#include "base/strings.h"
#include "core/vector_edits.h"

namespace kovalt {
namespace {

const std::collate<char>& collation() {
    // The facet belongs to the locale, so the locale is static and outlives the returned
    // reference. The constructor throws when the user's locale is not available, and the classic
    // one takes over.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::collate<char>>(locale);
}

}  // namespace

// Starts from the first list, whose order is kept. For a, b and b, c the intersection is b and the
// union a, b, c; any other method returns a, b.
tstrvec matched_labels(const std::vector<tstrvec>& labels, LabelListMethod method, LetterCase letter_case) {
    if (labels.empty()) return {};
    tstrvec list = labels.front();
    if (method == LabelListMethod::intersection) {
        for (std::size_t d = 1; d < labels.size(); ++d) {
            const ValueIndex<std::string> other = label_index(labels[d], letter_case);
            delete_if(list, [&](const std::string& label) { return !other.contains(label_key(label, letter_case)); });
        }
    } else if (method == LabelListMethod::unite) {
        ValueIndex<std::string> held = label_index(list, letter_case);
        for (std::size_t d = 1; d < labels.size(); ++d) {
            for (const std::string& label : labels[d]) {
                const int before = held.n();
                // A position beyond the old count means that the key is new. The key goes into the
                // index and the original spelling into the list.
                if (held.appendifnew(label_key(label, letter_case)) > before) list.append(label);
            }
        }
    }
    return list;
}

void sort_labels(tstrvec& labels, LabelOrder order, LetterCase letter_case) {
    if (order == LabelOrder::primary) return;
    std::vector<std::pair<std::string, std::string>> keyed;
    for (const std::string& label : labels) {
        // Padding on the left makes text order follow the size of whole numbers: unpadded, 10
        // would come before 9.
        std::string key = order == LabelOrder::numerical ? PadLeft(label, 25) : label;
        keyed.emplace_back(label_key(key, letter_case), label);
    }
    if (order == LabelOrder::numerical) {
        // Stable sorting leaves labels with equal keys in their earlier order, here and in the
        // branch below.
        std::ranges::stable_sort(keyed, {}, &std::pair<std::string, std::string>::first);
    } else {
        const std::collate<char>& collate = collation();
        std::ranges::stable_sort(keyed, [&](const auto& a, const auto& b) {
            return collate.compare(a.first.data(), a.first.data() + a.first.size(), b.first.data(),
                                   b.first.data() + b.first.size()) < 0;
        });
    }
    labels.clear();
    for (const auto& pair : keyed) labels.append(pair.second);
}

}  // namespace kovalt
