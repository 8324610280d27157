#include "formats/dl/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "report/table_layout.h"

namespace kovalt {
namespace {

constexpr std::string_view missing_word = "?";

constexpr std::array<std::string_view, 3> double_quotes{"\"", "\u201C", "\u201D"};

DLNumberStyle worked_out(DLNumberStyle style, const tmat& m) {
    if (style.field_width >= 1 && style.decimals >= 0) return style;
    const PrintedRange range = getmaxminwhole(m, m.selected(Dimension::rows), m.selected(Dimension::columns));
    if (style.decimals < 0) style.decimals = range.whole ? 0 : style.decimals_if_fractional;
    if (style.field_width < 1) style.field_width = RangeFieldWidth(range.largest, range.smallest, style.decimals) - 1;
    return style;
}

/// Appends `count` copies of the field, doubling what is already in place.
void append_repeated(std::string& text, const std::string& field, int count) {
    const std::size_t start = text.size(), length = field.size() * count;
    text.reserve(start + length);  // the copies below read from the text itself
    text += field;
    while (text.size() - start < length)
        text.append(text, start, std::min(text.size() - start, length - (text.size() - start)));
}

std::string shortest_scientific(float x) {
    std::array<char, 32> digits;
    const auto end = std::to_chars(digits.begin(), digits.end(), x, std::chars_format::scientific).ptr;
    std::string text(digits.begin(), end);
    std::ranges::replace(text, 'e', 'E');
    return text;
}

class DataWriter {
public:
    DataWriter(TextSink& out, const tmat& m, const dlrecord& record, const DLNumberStyle& style)
        : out_(out), m_(m), record_(record), style_(worked_out(style, m)), automatic_(style.decimals < 0) {}

    std::int64_t written_as_zero() const { return written_as_zero_; }

    void write() {
        using enum DLFormat;
        switch (record_.format) {
            case fullmatrix: return write_full_matrix();
            case lowerhalf: return write_lower_half();
            case upperhalf: return write_upper_half();
            case nodelist1:
            case nodelist2: return WriteDLNodeList();
            case nodelist1b: return write_counted_lists();
            case edgelist1:
            case edgelist2: return WriteDLEdgeList();
            default: return out_.write("Selected matrix format not yet implemented.");
        }
    }

private:
    void write_full_matrix() {
        const int margin = record_.erl ? getmaxlength(m_.rdvn, m_.nr()) : 0;
        if (record_.ecl) {
            out_.write(blanks(margin));
            for (int j = 1; j <= m_.nc(); ++j)
                out_.write(before_label() + QuoteDLLabel(m_.cdvn.labelget(j), LabelPlace::token));
            out_.lf();
        }
        // A line breaks after the cell that takes it beyond the width, counting one field more than it holds.
        const std::int64_t step = text_width(style_.separator) + style_.field_width;
        std::string line;
        std::vector<double> cells(m_.nc());
        for (int i = 1; i <= m_.nr(); ++i) {
            line.clear();
            if (record_.erl) line = PadLeft(QuoteDLLabel(m_.rdvn.labelget(i), LabelPlace::token), margin);
            m_.getrow(i, cells);
            std::int64_t used = step;
            bool open = false;
            const auto left_out = [&](int j) { return j == i && !record_.diagonal; };
            for (int j = 1; j <= m_.nc();) {
                if (left_out(j)) {
                    ++j;
                    continue;
                }
                if (open && used > style_.line_width) {
                    line += '\n';
                    used = step;
                }
                // The cells that repeat this one's value on the same line go in as one run.
                const auto bits = std::bit_cast<std::uint64_t>(cells[j - 1]);
                int run = 1;
                while (j + run <= m_.nc() && !left_out(j + run) && used + run * step <= style_.line_width &&
                       std::bit_cast<std::uint64_t>(cells[j + run - 1]) == bits) {
                    ++run;
                }
                append_repeated(line, full_matrix_field(cells[j - 1]), run);
                if (last_zero_) written_as_zero_ += run;
                used += run * step;
                j += run;
                open = true;
            }
            out_.put(line);
        }
    }

    /// The separator and the value as the cell's field. Most cells repeat the one before, zero above all, so the
    /// last field is kept and formatted again only for a value that differs in some bit.
    const std::string& full_matrix_field(double x) {
        const auto bits = std::bit_cast<std::uint64_t>(x);
        if (last_bits_ == bits) return last_field_;
        last_bits_ = bits;
        last_field_ = style_.separator;
        last_zero_ = false;
        if (!is_missing(x) && style_.decimals >= 0) {
            append_fixed(last_field_, x, style_.field_width, style_.decimals);
            if (shows_as_zero(x, std::string_view(last_field_).substr(style_.separator.size()))) {
                if (automatic_) {
                    last_field_.resize(style_.separator.size());
                    last_field_ += PadLeft(shortest_fixed(x), style_.field_width);
                } else {
                    last_zero_ = true;
                }
            }
            return last_field_;
        }
        // In scientific notation, the shortest digits that read back as the same single.
        const std::string text = is_missing(x) ? std::string(missing_word) : shortest_scientific(static_cast<float>(x));
        last_field_.append(std::max<std::ptrdiff_t>(style_.field_width - std::ssize(text), 0), ' ');
        last_field_ += text;
        return last_field_;
    }

    void write_lower_half() {
        for (int i = record_.diagonal ? 1 : 2; i <= m_.nr(); ++i) write_half_row(values_of(i, 1, std::min(i, m_.nc())));
    }

    void write_upper_half() {
        for (int i = 1; i <= m_.nr() - (record_.diagonal ? 0 : 1); ++i) write_half_row(values_of(i, i, m_.nc()));
    }

    void write_half_row(std::vector<std::string> fields) {
        for (std::string& field : fields) field = style_.separator + field;
        write_row(fields, style_.line_width);
    }

    void WriteDLNodeList() {
        for (int i = 1; i <= m_.nr(); ++i) {
            out_.write(id(Dimension::rows, i));
            for (const int j : alters_of(i)) out_.write(before_id(Dimension::columns) + id(Dimension::columns, j));
            out_.lf();
        }
        out_.put("!");
    }

    void write_counted_lists() {
        for (int i = 1; i <= m_.nr(); ++i) {
            std::vector<std::string> fields;
            for (const int j : alters_of(i)) fields.push_back(' ' + IntToStrPad(j, style_.field_width));
            out_.print("{} ", fields.size());
            write_row(fields, style_.line_width);
        }
    }

    void WriteDLEdgeList() {
        const bool lower_half = record_.format == DLFormat::edgelist1 && record_.symmet;
        for (int i = 1; i <= m_.nr(); ++i) {
            const int last = lower_half ? std::min(record_.diagonal ? i : i - 1, m_.nc()) : m_.nc();
            for (int j = 1; j <= last; ++j) {
                if (!is_listed_tie(m_.fget(i, j))) continue;
                out_.println("{}{}{}{}{}{}", before_id(Dimension::rows), id(Dimension::rows, i),
                             before_id(Dimension::columns), id(Dimension::columns, j), style_.separator,
                             value_text(i, j));
            }
        }
        out_.put("!");
    }

    /// Breaks the line where one field more would bring it to the given width, and ends the row with one line end.
    void write_row(const std::vector<std::string>& fields, std::int64_t width) {
        const std::int64_t step = text_width(style_.separator) + style_.field_width;
        std::int64_t used = 0;
        for (const std::string& field : fields) {
            if (used > 0 && used + step >= width) {
                out_.lf();
                used = 0;
            }
            out_.write(field);
            used += step;
        }
        out_.lf();
    }

    std::vector<std::string> values_of(int i, int first, int last) {
        std::vector<std::string> values;
        for (int j = first; j <= last; ++j) {
            if (j != i || record_.diagonal) values.push_back(value_text(i, j));
        }
        return values;
    }

    /// At automatic decimals a value that is not 0 is never written as one: it takes the fewest decimals that keep
    /// it. At decimals that the user chose, it is counted.
    std::string value_text(int i, int j) {
        const double x = m_.fget(i, j);
        if (is_missing(x)) return std::string(missing_word);
        std::string text = FloatToStrPad(x, style_.field_width, style_.decimals);
        if (!shows_as_zero(x, text)) return text;
        if (automatic_) return PadLeft(shortest_fixed(x), style_.field_width);
        ++written_as_zero_;
        return text;
    }

    /// A number that is not 0 written with no digit but zeros, which a reader takes for no tie.
    static bool shows_as_zero(double x, std::string_view text) {
        return x != 0 && std::isfinite(x) && std::ranges::none_of(text, [](char c) { return c >= '1' && c <= '9'; });
    }

    tivec alters_of(int i) const {
        tivec alters;
        for (int j = 1; j <= m_.nc(); ++j) {
            const double x = m_.fget(i, j);
            if (!is_missing(x) && is_listed_tie(x)) alters.append(j);
        }
        return alters;
    }

    bool is_listed_tie(double x) const { return is_missing(x) || (style_.least_tie ? x >= *style_.least_tie : x > 0); }

    /// Two labels in quotes that touched would read as one holding a doubled quote, so a blank parts them at least.
    const std::string& before_label() const { return style_.separator.empty() ? blank_ : style_.separator; }
    const std::string& before_id(Dimension d) const { return record_.embeds(d) ? before_label() : style_.separator; }

    std::string id(Dimension d, int position) const {
        return PadLeft(record_.embeds(d) ? QuoteDLLabel(m_.labels(d).labelget(position)) : std::to_string(position),
                       style_.field_width);
    }

    TextSink& out_;
    const tmat& m_;
    const dlrecord& record_;
    const DLNumberStyle style_;
    const bool automatic_;
    const std::string blank_ = " ";
    std::optional<std::uint64_t> last_bits_;
    std::string last_field_;
    /// Whether the last field is a value that is not 0 written as 0.
    bool last_zero_ = false;
    std::int64_t written_as_zero_ = 0;
};

}  // namespace

std::string QuoteDLLabel(std::string_view label, LabelPlace place) {
    const std::span<const std::string_view> closing =
        place == LabelPlace::token ? std::span(double_quotes) : std::span(double_quotes).first(1);
    std::string quoted = "\"";
    while (!label.empty()) {
        const auto mark = std::ranges::find_if(closing, [&](std::string_view q) { return label.starts_with(q); });
        const std::size_t length = mark == closing.end() ? 1 : mark->size();
        quoted += label.substr(0, length);
        if (mark != closing.end()) quoted += *mark;
        label.remove_prefix(length);
    }
    return quoted += '"';
}

std::int64_t WriteDLTmat(TextSink& out, const tmat& m, const dlrecord& record, const DLNumberStyle& style) {
    DataWriter writer(out, m, record, style);
    writer.write();
    return writer.written_as_zero();
}

}  // namespace kovalt
