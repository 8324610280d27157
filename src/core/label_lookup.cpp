/*
 * Finds labels of one list in another through a hash index. Indexed and wanted labels both pass
 * through label_key with the same letter case; a key made in another way could miss its match.
 */
#include "core/label_lookup.h"

#include "platform/encoding.h"

namespace kovalt {

std::string label_key(std::string_view label, LetterCase letter_case) {
    return letter_case == LetterCase::ignored ? fold_case(label) : std::string(label);
}

ValueIndex<std::string> label_index(const tstrvec& labels, LetterCase letter_case) {
    tvec<std::string> keys;
    for (const std::string& label : labels) keys.append(label_key(label, letter_case));
    return ValueIndex<std::string>(std::move(keys));
}

tivec positions_of(const tstrvec& wanted, const tstrvec& labels, LetterCase letter_case) {
    const ValueIndex<std::string> index = label_index(labels, letter_case);
    tivec positions;
    for (const std::string& label : wanted) positions.append(index.lookup(label_key(label, letter_case)));
    return positions;
}

}  // namespace kovalt
