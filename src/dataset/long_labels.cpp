#include "dataset/long_labels.h"

#include "base/strings.h"
#include "storage/header.h"

namespace kovalt {

std::string_view LabelsCutWhenRead::keep(std::string_view label) {
    // No label of fewer bytes than that has more characters.
    if (label.size() <= static_cast<std::size_t>(longest_held_label)) return label;
    const std::string_view kept = left_chars_view(label, longest_held_label);
    if (kept.size() < label.size()) note(kept, text_width(label));
    return kept;
}

void LabelsCutWhenRead::note(std::string_view kept, std::int64_t characters) {
    if (!characters_.contains(kept)) characters_.emplace(kept, characters);
}

void LabelsCutWhenRead::add(const LabelsCutWhenRead& other) {
    for (const auto& [kept, characters] : other.characters_) note(kept, characters);
}

std::optional<std::int64_t> LabelsCutWhenRead::characters(std::string_view kept) const {
    const auto found = characters_.find(kept);
    if (found == characters_.end()) return std::nullopt;
    return found->second;
}

}  // namespace kovalt
