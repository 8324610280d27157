#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_hash.h"

namespace kovalt {

/// What a reader holds of labels longer than any dataset keeps. A label as long as its file is never copied or
/// printed whole: the reader holds its first longest_held_label characters, which are all that a dataset keeps and
/// all that is shown, followed by a mark of the whole label, its number of bytes and its TextHash. So labels that
/// differ only beyond the cut are told apart, as exactly as any other labels are. Two labels that agree in what is
/// kept, in length and in hash would be taken for one node; unless they were made to that end, the chance is about
/// one in 2^128. It also remembers how many characters each had, for the warning of the labels that a dataset keeps
/// cut.
class LabelsCutWhenRead {
public:
    /// What is held of the label: the label itself, or for one that is cut, what is kept with its mark, as a view
    /// that lives as long as this. A label held already is held as it is.
    std::string_view keep(std::string_view label);
    /// The same for a label that a reader cut itself: what it kept, how many characters the label had, and the hash
    /// of all of it.
    std::string_view note(std::string_view kept, std::int64_t characters, const TextHash& whole);
    /// Those of another reading too.
    void add(const LabelsCutWhenRead& other);

    /// How many characters the label had that was kept as `kept`; nothing if it was not cut. Of labels that were cut
    /// to the same text, the first one met tells.
    std::optional<std::int64_t> characters(std::string_view kept) const;
    bool empty() const { return held_.empty(); }

private:
    struct Whole {
        std::int64_t characters;
        /// In the order in which the labels were met.
        std::int64_t order;
    };

    std::string_view hold(std::string_view kept, std::int64_t characters, const TextHash& whole);

    /// By the label as it is held.
    std::map<std::string, Whole, std::less<>> held_;
};

/// What a dataset keeps of a label as a reader holds it, and all that is shown of it: the label without its mark.
/// A view into it, which may be the whole of it.
std::string_view kept_of(std::string_view held);

}  // namespace kovalt
