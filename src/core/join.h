#pragma once

#include <string>
#include <vector>

#include "core/matrix3.h"

namespace kovalt {

/// How the elements along the joined dimension are labelled, where an element without a label goes by its number. The
/// first four are in the order of the forms' lists.
enum class JoinLabels {
    label,
    name_and_label,
    name_and_number,
    /// As name_if_ambiguous, and a number always gets the name in front.
    smart,
    /// A part's only element takes the part's name. The others get it in front if any label occurs twice, in any case.
    name_if_ambiguous,
};

/// Stacks of matrices laid end to end along one dimension. It is planned from their shapes and labels alone, so that
/// the cells can be brought in one matrix at a time.
class Join {
public:
    struct Part {
        /// What its labels may start with.
        std::string name;
        /// Its shape and labels; cells are not needed.
        tsmat header;
    };

    /// Throws Error "Nothing to do." without a part.
    Join(tvec<Part> parts, Dimension along, JoinLabels labels);

    /// The result without its cells. The other two dimensions and their labels are those of the first part.
    const tsmat& header() const { return header_; }

    // Parts count from 1.
    int count() const { return parts_.n(); }
    const tsmat& header_of_part(int p) const { return parts_[p].header; }
    /// Whether it has the first part's size in the other two dimensions. One that has not is left out.
    bool fits(int p) const;
    /// The rows, columns or matrices of the result that precede it.
    int offset(int p) const { return offsets_[p]; }

    /// The result with every cell zero, for place() to fill.
    [[nodiscard]] tsmat3 allocate() const;
    /// Copies matrix k of a fitting part to its place. Throws Error if it is not of the planned shape.
    void place(tsmat3& result, int p, int k, const tsmat& matrix) const;

private:
    tvec<Part> parts_;
    Dimension along_;
    tivec offsets_;
    tsmat header_;
};

}  // namespace kovalt
