#include "report/table_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The most lines that the column labels of a table stack over, as many as a label of 16 characters needs in a field
/// of one character.
constexpr int most_heading_lines = 16;

/// Reads chosen columns, one row at a time.
class RowReader {
public:
    RowReader(const tmat& m, std::span<const int> columns)
        : m_(m), columns_(columns), values_(columns.size()), whole_row_(m.nc()) {}

    std::span<const double> read(int i) {
        // One call for the whole row is the cheaper way unless only a small part of it is wanted.
        if (columns_.size() * 4 < whole_row_.size()) {
            std::ranges::transform(columns_, values_.begin(), [&](int j) { return m_.fget(i, j); });
        } else {
            m_.getrow(i, whole_row_);
            std::ranges::transform(columns_, values_.begin(), [&](int j) { return whole_row_[j - 1]; });
        }
        return values_;
    }

private:
    const tmat& m_;
    std::span<const int> columns_;
    std::vector<double> values_, whole_row_;
};

bool ends_group(const tivec& groups, int position) {
    return !groups.isempty() && (position == groups.n() || groups[position] != groups[position + 1]);
}

/// Prints the columns at positions first..last of the layout.
class BlockPrinter {
public:
    BlockPrinter(TextSink& out, const tmat& cells, const TableLayout& layout, int first, int last)
        : out_(out), cells_(cells), layout_(layout), first_(first), last_(last), width_(layout.cell.width) {}

    void print() {
        if (layout_.style == TableStyle::spaced) {
            put_wrapped_heading();
        } else if (layout_.style != TableStyle::bare) {
            put_cut_heading();
        }
        put_rows();
        out_.lf();
    }

private:
    std::span<const int> columns() const {
        return {layout_.columns.data() + first_ - 1, layout_.columns.data() + last_};
    }
    bool is_spaced() const { return layout_.style == TableStyle::spaced || layout_.style == TableStyle::bare; }

    /// Ends the field of the column at a position.
    void separate(std::string& line, int position, std::string_view group_end) const {
        if (is_spaced()) line += ' ';
        if (ends_group(layout_.column_groups, position)) line += group_end;
    }

    /// The margin and, for each column number, a text right-aligned in its field.
    template <class TextOf>
    std::string line_of(TextOf text_of, std::string_view group_end = "  ") const {
        std::string line(layout_.margin, ' ');
        for (int position = first_; position <= last_; ++position) {
            line += PadLeft(text_of(layout_.columns[position]), width_);
            separate(line, position, group_end);
        }
        return line;
    }

    std::string rule(int dashes) const {
        return line_of([&](int) { return DashLine(dashes); }, "--");
    }

    void put_cut_heading() {
        if (layout_.numbers_columns) put_column_numbers();
        if (const auto& labels = layout_.column_labels) {
            out_.put(line_of([&](int j) { return left_chars(labels->labelget(j), width_ - 1); }));
        }
        std::string line = rule(layout_.style == TableStyle::grouped ? width_ : width_ - 1);
        if (layout_.style == TableStyle::grouped && last_ == layout_.columns.n()) line.back() = ' ';
        out_.put(line);
    }

    void put_column_numbers() {
        if (width_ > digit_count(cells_.nc())) return out_.put(line_of([](int j) { return std::to_string(j); }));
        const int digits = digit_count(std::ranges::max(columns()));
        for (int k = 0; k < digits; ++k) {
            out_.put(line_of([&](int j) { return IntToStrPad(j, digits).substr(k, 1); }));
        }
    }

    void put_wrapped_heading() {
        if (layout_.numbers_columns) put_wrapped_numbers();
        if (layout_.column_labels) put_stacked_labels(*layout_.column_labels);
        out_.put(rule(width_));
    }

    /// Each label in pieces of its field's width, one piece a line, on as many lines as the longest label of the
    /// whole table needs, but on no more than `most_heading_lines`: each line is led by the whole margin, which long
    /// row labels make as long as they are, so that without a bound a table's size would grow as the product of the
    /// lengths of its labels. What the lines do not hold of a label is left out.
    void put_stacked_labels(const tstrvec& labels) {
        const int width = std::max(width_, 1);
        const int count = labels.isempty() ? cells_.nc() : labels.n();
        const int lines = std::min((getmaxlength(labels, count) + width - 1) / width, most_heading_lines);
        for (int line = 0; line < lines; ++line) {
            out_.put(
                line_of([&](int j) { return j <= count ? mid_chars(labels.labelget(j), line * width, width) : ""; }));
        }
    }

    /// Numbers wider than a field run on over as many lines as the largest of the whole table needs.
    void put_wrapped_numbers() {
        for (const tstrvec& pieces : binbywidth(tstrvec(), width_, cells_.nc())) {
            out_.put(line_of([&](int j) { return pieces[j]; }));
        }
    }

    void put_rows() {
        RowReader reader(cells_, columns());
        std::string line;
        for (int position = 1; position <= layout_.rows.n(); ++position) {
            checkpoint();
            line = layout_.stubs[position];
            int column = first_;
            for (const double x : reader.read(layout_.rows[position])) {
                append_cell(line, x);
                separate(line, column++, " |");
            }
            out_.put(line);
            if (ends_group(layout_.row_groups, position)) put_rule_after(position);
        }
    }

    /// A text that fills its field or runs past it would touch the value before it: one blank more leads it, and the
    /// rest of its row moves one place to the right.
    void append_cell(std::string& line, double x) const {
        const std::size_t start = line.size();
        append_text(line, x);
        const bool touches =
            start > 0 && line.size() > start && line[start] != ' ' && line[start - 1] != ' ' && line[start - 1] != '|';
        if (touches) line.insert(start, 1, ' ');
    }

    void append_text(std::string& line, double x) const {
        if (is_missing(x)) {
            line += missing_;
        } else if (layout_.cell.zero && std::abs(x) < 1e-7) {
            line += zero_;
        } else {
            append_fixed(line, x * layout_.cell.scale, width_, layout_.cell.decimals);
        }
    }

    void put_rule_after(int position) {
        std::string line = rule(width_);
        if (position < layout_.rows.n()) line[layout_.margin - 1] = '-';
        out_.put(line);
    }

    TextSink& out_;
    const tmat& cells_;
    const TableLayout& layout_;
    const int first_, last_, width_;
    const std::string missing_ = PadLeft(layout_.cell.missing, width_);
    const std::string zero_ = PadLeft(layout_.cell.zero.value_or(""), width_);
};

}  // namespace

void print_table(TextSink& out, const tmat& cells, const TableLayout& layout) {
    const int count = layout.columns.n();
    if (layout.columns_per_block == 0) return BlockPrinter(out, cells, layout, 1, count).print();
    const int step = std::min(layout.columns_per_block, count);
    for (int first = 1; first <= count; first += step) {
        BlockPrinter(out, cells, layout, first, std::min(first + step - 1, count)).print();
    }
}

PrintedRange getmaxminwhole(const tmat& m, const tivec& rows, const tivec& columns, double scale) {
    PrintedRange range;
    RowReader reader(m, columns);
    for (const int i : rows) {
        std::optional<double> last;
        for (const double cell : reader.read(i)) {
            // A repeated value, most often a row's many zeros, changes nothing.
            if (last == cell || is_missing(cell)) continue;
            last = cell;
            const double x = cell * scale;
            range.largest = std::max(range.largest, x);
            range.smallest = std::min(range.smallest, x);
            if (range.whole && std::abs(x - std::trunc(x)) > 1e-9) range.whole = false;
        }
    }
    if (std::abs(range.largest) < 1 && std::abs(range.smallest) < 1) range.whole = false;
    return range;
}

int digit_count(int number) { return text_width(std::to_string(number)); }

int longest_label(const tstrvec& labels, const tivec& positions) {
    int longest = 0;
    for (const int position : positions) longest = std::max(longest, text_width(labels.labelget(position)));
    return longest;
}

}  // namespace kovalt
