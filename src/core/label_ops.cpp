/*
 * Fills in, cuts, searches, splits and joins lists of labels, and rids them of line breaks.
 * Functions that cover positions without a stored label read through labelget, which supplies
 * default ones; those that go over the list itself see stored texts only. The put_on_one_line
 * overloads build on each other, from one label to a list to a dataset, and gather a record of
 * what they changed.
 */
#include "core/label_ops.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/list_assign.h"

namespace kovalt {

tstrvec all_labels(const tstrvec& labels, int count) {
    tstrvec all = labels;
    all.allocsize(count);
    // Asks the original list, since the resized copy already has an entry of its own at each
    // position.
    for (int j = 1; j <= count; ++j) all[j] = labels.labelget(j);
    return all;
}

tstrvec fitted_labels(tstrvec labels, int count) {
    if (!labels.isempty()) labels.reallocsize(count);
    return labels;
}

void swap_labels(tstrvec& labels, int a, int b) {
    if (!labels.hasval()) return;
    // A default label depends on its position, so defaults must be written out before they can
    // move. With only "x" stored, exchanging 1 and 3 first makes three labels and then leaves "x"
    // at 3 and the default of 3 at 1.
    if (labels.n() < std::max(a, b)) labels = all_labels(labels, std::max(a, b));
    labels.swap(a, b);
}

std::string label_or_number(const tstrvec& labels, int j) {
    const std::string label = labels.labelget(j);
    return label.empty() ? std::to_string(j) : label;
}

std::string getlabel(const tstrvec& labels, int j, int width) {
    const std::string label = labels.labelget(j);
    // Cutting comes before padding, so the result has the exact width: at width 4, "abcdef" gives
    // "abcd", and "ab" gets two blanks in front.
    return width > 0 ? PadLeft(left_chars(label, width), width) : label;
}

int getmaxlength(const tstrvec& labels, int count) {
    int longest = 0;
    for (int j = count > 0 ? count : labels.n(); j >= 1; --j)
        longest = std::max(longest, text_width(labels.labelget(j)));
    return longest;
}

std::vector<tstrvec> binbywidth(const tstrvec& labels, int width, int count) {
    if (!labels.isempty()) count = labels.n();
    // The loop below advances by the width and would never end with 0.
    width = std::max(width, 1);
    const int longest = getmaxlength(labels, count);
    std::vector<tstrvec> lines;
    // One line for each started width of the longest label. At width 2, "abcde" needs three,
    // holding "ab", "cd" and "e". If all labels are empty there are no lines.
    for (int skipped = 0; skipped < longest; skipped += width) {
        tstrvec& pieces = lines.emplace_back(count);
        for (int j = 1; j <= count; ++j) pieces[j] = mid_chars(labels.labelget(j), skipped, width);
    }
    return lines;
}

int lookupstr(const tstrvec& labels, std::string_view text, Case letter_case) {
    return labels.lookup_if([&](const std::string& label) {
        return letter_case == Case::ignored ? EqualNoCase(label, text) : label == text;
    });
}

int lookupkeystr(const tstrvec& labels, std::string_view patterns) {
    return labels.lookup_if([&](const std::string& label) { return MatchKeywords(label, patterns); });
}

int appendifnewstr(tstrvec& labels, const std::string& text) {
    return text.empty() ? labels.lookup(text) : labels.appendifnew(text);
}

// An empty list passes, here and in ordinal, so a caller that needs stored numbers has to check
// for labels as well.
bool allnumeric(const tstrvec& labels) {
    return std::ranges::all_of(labels, [](const std::string& label) { return parse_real(label).has_value(); });
}

bool ordinal(const tstrvec& labels) {
    for (int j = 1; j <= labels.n(); ++j) {
        // An empty optional differs from any j, so a text that is no integer fails here too.
        if (parse_integer(labels[j]) != j) return false;
    }
    return true;
}

bool less_as_numbers(const std::string& a, const std::string& b) {
    const std::optional<double> x = parse_real(a);
    const std::optional<double> y = parse_real(b);
    return x && y ? *x < *y : a < b;
}

tstrvec split_labels(std::string_view text, std::string_view delimiters) {
    tstrvec pieces;
    // Each character of the delimiters separates on its own. "a||b|" gives "a", an empty piece and
    // "b": after the last bar, start is 5, the length of the text, and the loop ends.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of(delimiters, start), text.size());
        pieces.append(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
    return pieces;
}

std::string getdelimitedtext(const tstrvec& labels, std::string_view delimiter) {
    return fmt::to_string(fmt::join(labels, delimiter));
}

tstrvec CommonLabels(const std::vector<tstrvec>& lists) {
    if (lists.empty()) return {};
    // The union with an empty list keeps each label once. The narrowing below only removes labels
    // that another list lacks, so repeats in the first list would survive it.
    tstrvec shared = getunion(lists.front(), {});
    for (const tstrvec& other : lists | std::views::drop(1)) Assign(shared, other, ListAssignOp::laAnd);
    return shared;
}

void put_on_one_line(std::string& label, std::string_view what, int position, LabelsOnOneLine& changed) {
    // The call in the condition changes the label before it is copied, so the record holds the new
    // text. A count of 0 records nothing.
    if (const int breaks = put_on_one_line(label)) changed.push_back({std::string(what), position, label, breaks});
}

LabelsOnOneLine put_on_one_line(tstrvec& labels, std::string_view what) {
    LabelsOnOneLine changed;
    for (int k = 1; k <= labels.n(); ++k) put_on_one_line(labels[k], what, k, changed);
    return changed;
}

LabelsOnOneLine put_on_one_line(tmat& m, const std::vector<Dimension>& written) {
    const auto writes = [&](Dimension d) { return std::ranges::find(written, d) != written.end(); };
    LabelsOnOneLine changed;
    // Rows and columns pass for one list of nodes only if both are written, the matrix is square
    // and the stored labels are equal. Otherwise a change to label 3 of each is recorded twice, as
    // row 3 and as column 3.
    if (writes(Dimension::rows) && writes(Dimension::columns) && m.IsSquare() && m.rdvn.hasval() &&
        std::ranges::equal(m.rdvn, m.cdvn)) {
        changed = put_on_one_line(m.rdvn, "node");
        (void)put_on_one_line(m.cdvn, "node");  // the same changes, named once
    } else {
        if (writes(Dimension::rows)) changed = put_on_one_line(m.rdvn, "row");
        if (writes(Dimension::columns))
            std::ranges::move(put_on_one_line(m.cdvn, "column"), std::back_inserter(changed));
    }
    if (writes(Dimension::matrices)) std::ranges::move(put_on_one_line(m.mdvn, "matrix"), std::back_inserter(changed));
    return changed;
}

}  // namespace kovalt
