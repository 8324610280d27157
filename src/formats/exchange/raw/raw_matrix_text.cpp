#include "formats/exchange/raw/raw_matrix_text.h"

#include <algorithm>

#include "base/fields.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "core/tie_accumulator.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

bool is_separator(std::string_view rest, const std::vector<std::string>& separators) {
    return std::ranges::any_of(separators, [&](const std::string& s) { return !s.empty() && rest.starts_with(s); });
}

/// The line with the blanks outside quotes settled: none at either end of a field, which is padding; where the blank
/// separates, each other run made one blank.
std::string settled_blanks(std::string_view line, const std::vector<std::string>& separators) {
    const bool blank_separates = std::ranges::find(separators, " ") != separators.end();
    std::vector<std::string> others;
    for (const std::string& s : separators) {
        if (s != " ") others.push_back(s);
    }
    std::string settled;
    const auto at_field_start = [&] {
        return settled.empty() || is_separator(std::string_view(settled).substr(settled.size() - 1), separators);
    };
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '"' && at_field_start()) {
            // Through the closing quote, a doubled one inside standing for one, or to the end of the line.
            std::size_t end = i + 1;
            while (end < line.size()) {
                if (line[end++] != '"') continue;
                if (end < line.size() && line[end] == '"') {
                    ++end;
                } else {
                    break;
                }
            }
            settled += line.substr(i, end - i);
            i = end;
            continue;
        }
        if (line[i] != ' ') {
            settled += line[i++];
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] == ' ') ++end;
        const bool at_an_end = settled.empty() || end == line.size();
        const bool beside_another =
            is_separator(line.substr(end), others) ||
            std::ranges::any_of(others, [&](const std::string& s) { return settled.ends_with(s); });
        if (!at_an_end && !beside_another) settled += blank_separates ? line.substr(i, 1) : line.substr(i, end - i);
        i = end;
    }
    return settled;
}

std::string_view without_leading_separators(std::string_view line, const std::vector<std::string>& separators) {
    while (!line.empty()) {
        const auto found =
            std::ranges::find_if(separators, [&](const std::string& s) { return !s.empty() && line.starts_with(s); });
        if (found == separators.end()) break;
        line.remove_prefix(found->size());
    }
    return line;
}

class FieldReader {
public:
    FieldReader(std::vector<std::string> fields) : fields_(std::move(fields)) {}
    bool empty() const { return next_ >= fields_.size(); }
    int position() const { return static_cast<int>(next_); }
    int remaining() const { return static_cast<int>(fields_.size() - std::min(next_, fields_.size())); }
    std::string take() { return fields_[next_++]; }

private:
    std::vector<std::string> fields_;
    std::size_t next_ = 0;
};

}  // namespace

std::vector<std::string> split_raw_line(std::string_view line, const std::vector<std::string>& separators) {
    if (separators.empty()) return SplitDelimited(line, separators);
    return SplitDelimited(settled_blanks(line, separators), separators);
}

int proposed_raw_size(std::string_view text, const std::vector<std::string>& separators) {
    TextReader lines = TextReader::of_text(std::string(text));
    (void)lines.next_line();
    return static_cast<int>(
        split_raw_line(without_leading_separators(lines.read_line(), separators), separators).size());
}

RawMatrixRead read_raw_matrices(std::string_view text, const RawMatrixLayout& layout) {
    if (layout.rows < 1 || layout.columns < 1) {
        throw Refusal("ERROR: The numbers of rows and columns must be at least 1.");
    }
    const int r = layout.rows, c = layout.columns, m = std::max(layout.matrices, 1);
    require_importable(r, c, m);
    RawMatrixRead read;
    read.data.allocsize(r, c, m);
    if (layout.column_labels) read.data.cdvn.allocsize(c);
    if (layout.row_labels) read.data.rdvn.allocsize(r);
    if (layout.matrix_labels) read.data.mdvn.allocsize(m);
    TextReader lines = TextReader::of_text(std::string(text));
    int rows_reached = 0, last_position = 0;
    std::int64_t numbers = 0;
    const auto refuse_if_numberless = [&] {
        if (numbers == 0) throw Refusal("ERROR: No number was found where the matrices should be.");
    };
    const auto fall_short = [&](int found) {
        refuse_if_numberless();
        // A single matrix keeps the rows reached; several keep their size, with the rows not read at 0.
        const int kept = m == 1 ? rows_reached : r;
        if (m == 1) {
            read.data.reallocsize(kept, c, 1);
            if (read.data.rdvn.hasval()) read.data.rdvn.reallocsize(kept);
        }
        read.shortfall = RawMatrixRead::Shortfall{found, std::int64_t{m} * kept * c};
        return read;
    };
    for (int i = 1; i <= m; ++i) {
        if (layout.column_labels) {
            FieldReader fields(
                split_raw_line(without_leading_separators(lines.read_line(), layout.separators), layout.separators));
            if (layout.matrix_labels && !fields.empty()) read.data.mdvn[i] = fields.take();
            // The cell above the row labels, which a spreadsheet keeps empty or heads the labels with.
            if (layout.row_labels && fields.remaining() == c + 1) (void)fields.take();
            for (int j = 1; j <= c; ++j) {
                if (fields.empty()) return fall_short(last_position);
                read.data.cdvn[j] = fields.take();
            }
        }
        for (int k = 1; k <= r; ++k) {
            ++rows_reached;
            checkpoint(rows_reached, std::int64_t{m} * r);
            FieldReader fields(split_raw_line(lines.read_line(), layout.separators));
            if (layout.matrix_labels && !fields.empty()) read.data.mdvn[i] = fields.take();
            if (layout.row_labels && !fields.empty()) read.data.rdvn[k] = fields.take();
            for (int j = 1; j <= c; ++j) {
                if (fields.empty()) return fall_short(fields.position());
                const std::optional<double> x = parse_real(fields.take());
                numbers += x.has_value();
                read.data(i, k, j) = static_cast<float>(x.value_or(missing));
            }
            last_position = fields.position();
        }
    }
    refuse_if_numberless();
    return read;
}

}  // namespace kovalt
