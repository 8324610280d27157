#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/keywords.h"
#include "core/labels.h"
#include "core/matrix_base.h"

namespace kovalt {

// For many look-ups in one list there is LabelIndex, in core/value_index.h.

/// The labels of positions 1..count, default ones where none is stored.
[[nodiscard]] tstrvec all_labels(const tstrvec& labels, int count);
/// Exactly `count` labels, cut or filled up with empty ones; none if there are none.
[[nodiscard]] tstrvec fitted_labels(tstrvec labels, int count);

/// Exchanges the labels of two positions, default ones too, unless none is stored.
void swap_labels(tstrvec& labels, int a, int b);

/// The label of position j; its number if that is empty.
std::string label_or_number(const tstrvec& labels, int j);

/// The label of position j, cut or right-aligned to the width if that is positive.
std::string getlabel(const tstrvec& labels, int j, int width);
/// The width of the longest label among positions 1..count; among the stored ones for a count of 0.
int getmaxlength(const tstrvec& labels, int count = 0);
/// The labels cut into pieces of the given width, for a heading of several lines: element k holds the k-th piece of
/// each. Without stored labels, `count` default ones are cut.
[[nodiscard]] std::vector<tstrvec> binbywidth(const tstrvec& labels, int width, int count);

/// The first position of the text; 0 if it has none.
int lookupstr(const tstrvec& labels, std::string_view text, Case letter_case);
/// The first position whose text matches the keyword patterns; 0 if none does.
int lookupkeystr(const tstrvec& labels, std::string_view patterns);
/// As appendifnew, but an absent empty text is not appended and gives 0.
int appendifnewstr(tstrvec& labels, const std::string& text);

/// Every text reads as a number.
bool allnumeric(const tstrvec& labels);
/// Every text reads as its own position.
bool ordinal(const tstrvec& labels);
/// An order for sort_order: as numbers where both texts are, otherwise as texts.
bool less_as_numbers(const std::string& a, const std::string& b);

/// The pieces between the delimiters, empty ones included; a closing delimiter adds none.
[[nodiscard]] tstrvec split_labels(std::string_view text, std::string_view delimiters = "|");
/// White space, comma and bar.
inline constexpr std::string_view word_delimiters = "\t\n\r ,|";
std::string getdelimitedtext(const tstrvec& labels, std::string_view delimiter = "|");

/// A label that a file of lines holds with a blank for each of its line breaks.
struct LabelOnOneLine {
    /// What it labels, and which one: node 3. Without a position, what it is: the title of a dataset.
    std::string what;
    int position = 0;
    /// As the file holds it.
    std::string label;
    int line_breaks = 0;
};
using LabelsOnOneLine = std::vector<LabelOnOneLine>;

/// A label may hold line breaks, as a spreadsheet's heading cell can, and a file of lines would end the label at the
/// first and read the rest as a line of its own. So each line break of a stored label (CR, LF or CR LF) becomes one
/// blank. Returns the labels so changed, named by `what` and their positions.
[[nodiscard]] LabelsOnOneLine put_on_one_line(tstrvec& labels, std::string_view what);
/// The same for one label, which is added to `changed` if it held a line break. A dataset's title is one too, as
/// "title" at position 0.
void put_on_one_line(std::string& label, std::string_view what, int position, LabelsOnOneLine& changed);
/// The same for those of the row, column and matrix labels of `m` that a file holds. Where the rows and the columns
/// have the same labels, as those of a one-mode network, each node is named once.
[[nodiscard]] LabelsOnOneLine put_on_one_line(tmat& m, const std::vector<Dimension>& written);

/// The labels that occur in every list, each once, in the order of the first.
[[nodiscard]] tstrvec CommonLabels(const std::vector<tstrvec>& lists);

}  // namespace kovalt
