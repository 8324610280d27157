#include "dataset/long_labels.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/strings.h"
#include "storage/header.h"

namespace kovalt {

std::string_view LabelsCutWhenRead::keep(std::string_view label) {
    const std::string_view kept = kept_of(label);
    if (kept.size() == label.size()) return label;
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
    const auto order = static_cast<std::int64_t>(held_.size());
    return held_.try_emplace(std::move(held), Whole{characters, order}).first->first;
}

void LabelsCutWhenRead::add(const LabelsCutWhenRead& other) {
    std::vector<const decltype(held_)::value_type*> met;
    for (const auto& entry : other.held_) met.push_back(&entry);
    std::ranges::sort(met, {}, [](const auto* entry) { return entry->second.order; });
    for (const auto* entry : met) {
        const auto order = static_cast<std::int64_t>(held_.size());
        held_.try_emplace(entry->first, Whole{entry->second.characters, order});
    }
}

std::optional<std::int64_t> LabelsCutWhenRead::characters(std::string_view kept) const {
    // What was kept of a cut label has longest_held_label characters, none of them less than a byte.
    if (kept.size() < static_cast<std::size_t>(longest_held_label)) return std::nullopt;
    const Whole* first = nullptr;
    for (auto held = held_.lower_bound(kept); held != held_.end() && held->first.starts_with(kept); ++held) {
        if (kept_of(held->first).size() != kept.size()) continue;
        if (!first || held->second.order < first->order) first = &held->second;
    }
    if (!first) return std::nullopt;
    return first->characters;
}

std::string_view kept_of(std::string_view held) {
    return whole_characters_within(held, longest_held_label, TextMeasure::characters);
}

}  // namespace kovalt
