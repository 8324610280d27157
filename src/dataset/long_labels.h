#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_hash.h"
#include "core/matrix_base.h"

namespace kovalt {

/// What a reader holds of labels longer than any dataset keeps. A label as long as its file is never copied or
/// printed whole: the reader holds its first longest_held_label characters, which are all that a dataset keeps and
/// all that is shown, followed by a mark of the whole label, its number of bytes and its TextHash. So labels that
/// differ only beyond the cut are told apart, as exactly as any other labels are. Two labels that agree in what is
/// kept, in length and in hash would be taken for one node; unless they were made to that end, the chance is about
/// one in 2^128. When the labels lose their marks, it remembers how many characters each one that was cut had, by its
/// place, for the warning of the labels that a dataset keeps cut: once settled, labels cut to the same text, or one
/// that was as long as a dataset keeps, are no longer told apart by their text.
class LabelsCutWhenRead {
public:
    /// What is held of the label: the label itself, or for one that is cut, what is kept with its mark, as a view
    /// that lives as long as this. A label held already is held as it is.
    std::string_view keep(std::string_view label);
    /// The same for a label that a reader cut itself: what it kept, how many characters the label had, and the hash
    /// of all of it.
    std::string_view note(std::string_view kept, std::int64_t characters, const TextHash& whole);
    /// The labels held by another reading too, such as one that shares its labels.
    void add(const LabelsCutWhenRead& other);

    /// Leaves `label`, which is label `position` (from 1) of side d, as what a dataset keeps of it, without its mark,
    /// and remembers how many characters it had if it was cut.
    void settle(Dimension d, int position, std::string& label);
    /// How many characters label `position` of side d had, as settled; nothing if it was not cut.
    std::optional<std::int64_t> characters(Dimension d, int position) const;
    /// The settled matrix labels of another reading too, whose matrices follow the first `matrices_before`.
    void add_matrices(const LabelsCutWhenRead& other, int matrices_before);
    bool empty() const { return held_.empty() && settled_.empty(); }

private:
    std::string_view hold(std::string_view kept, std::int64_t characters, const TextHash& whole);

    /// The characters of each label, by the label as it is held.
    std::map<std::string, std::int64_t, std::less<>> held_;
    /// The characters of each settled label that was cut, by its side and position.
    std::map<std::pair<Dimension, int>, std::int64_t> settled_;
};

/// What a dataset keeps of a label as a reader holds it, and all that is shown of it: the label without its mark.
/// A view into it, which may be the whole of it.
std::string_view kept_of(std::string_view held);

}  // namespace kovalt
