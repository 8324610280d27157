#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "numeric/random/generators.h"
#include "ui/form.h"

namespace kovalt {

// What the dialogs of the seeded generators read alike.

/// Whether the whole numbers, the loops choice and the seed convert, in that order. The converter's message names the
/// first that does not, and an empty number ends the command without one.
inline bool generator_texts_convert(std::initializer_list<const ui::Edit*> integers, const ui::YesNoCombo& loops,
                                    const ui::Edit& seed) {
    const auto converts = [](const ui::Edit& edit) { return !edit.empty() && StrToIntChecked(edit.text()); };
    return std::ranges::all_of(integers, [&](const ui::Edit* edit) { return converts(*edit); }) &&
           StrToBoolChecked(loops.text()).has_value() && converts(seed);
}

/// The kind of probabilities that the text names. Throws Error for none.
template <class Kind>
Kind probability_kind(const ui::KeywordCombo<Kind>& choice) {
    const auto found = choice.read();
    if (!found) throw Error("ERROR: Unknown kind of probabilities: " + choice.text());
    return *found;
}

/// The seed as the report shows it, and the run's seed variable, which restarts the generator from it.
struct RunSeed {
    explicit RunSeed(const ui::Edit& typed)
        : shown(std::abs(std::int64_t{typed.integer()})), seed(static_cast<int>(-shown)) {}

    std::int64_t shown;
    Seed seed;
};

}  // namespace kovalt
