/*
 * Shortens overlong labels while keeping them distinct. During reading, a cut label is held as its
 * kept characters plus a mark, and that held text is the key to its length in characters. Settling
 * removes the mark and files the length under side and position instead. The views handed out
 * point at map keys, which std::map does not move when others are added.
 */
#include "dataset/long_labels.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "storage/header.h"

namespace kovalt {

std::string_view LabelsCutWhenRead::keep(std::string_view label) {
    const std::string_view kept = kept_of(label);
    // A label that fits is returned as the caller's own view and lives only as long as the
    // caller's text.
    if (kept.size() == label.size()) return label;
    // A held label is itself too long because of its mark. Without this lookup it would be cut and
    // marked anew, with a hash of the held text instead of the label.
    if (const auto held = held_.find(label); held != held_.end()) return held->first;
    TextHash whole;
    whole.add(label);
    return hold(kept, text_width(label), whole);
}

std::string_view LabelsCutWhenRead::note(std::string_view kept, std::int64_t characters, const TextHash& whole) {
    return hold(kept, characters, whole);
}

std::string_view LabelsCutWhenRead::hold(std::string_view kept, std::int64_t characters, const TextHash& whole) {
    // The mark begins with a character of its own, so the kept characters end where it begins.
    std::string held = fmt::format("{}\x1f{:016x}{:016x}{:x}", kept, whole.high(), whole.low(), whole.bytes());
    // If the same held text exists, try_emplace leaves it alone, and the view is of the existing
    // key.
    return held_.try_emplace(std::move(held), characters).first->first;
}

void LabelsCutWhenRead::add(const LabelsCutWhenRead& other) {
    for (const auto& entry : other.held_) held_.insert(entry);
}

void LabelsCutWhenRead::settle(Dimension d, int position, std::string& label) {
    const std::size_t kept = kept_of(label).size();
    if (kept == label.size()) return;
    // The lookup needs the mark, so it comes before the resize. An overlong label that was not
    // held is cut without a record.
    if (const auto held = held_.find(label); held != held_.end()) settled_[{d, position}] = held->second;
    label.resize(kept);
}

std::optional<std::int64_t> LabelsCutWhenRead::characters(Dimension d, int position) const {
    if (const auto settled = settled_.find({d, position}); settled != settled_.end()) return settled->second;
    return std::nullopt;
}

void LabelsCutWhenRead::add_matrices(const LabelsCutWhenRead& other, int matrices_before) {
    for (const auto& [place, characters] : other.settled_) {
        // With 3 matrices before, matrix 2 of the other reading becomes matrix 5. Rows and columns
        // are not carried over.
        if (place.first == Dimension::matrices) settled_[{place.first, matrices_before + place.second}] = characters;
    }
}

std::string_view kept_of(std::string_view held) {
    return whole_characters_within(held, longest_held_label, TextMeasure::characters);
}

}  // namespace kovalt
