#include "formats/exchange/raw/raw_matrix_text.h"

#include <algorithm>
#include <cstring>
#include <span>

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

/// Settles the blanks outside quotes of the line where it lies: none at either end of a field, which is padding;
/// where the blank separates, each other run made one blank. The result is never longer. Returns the settled line.
std::string_view settle_blanks(std::span<char> line, const std::vector<std::string>& separators) {
    const bool blank_separates = std::ranges::find(separators, " ") != separators.end();
    std::vector<std::string> others;
    for (const std::string& s : separators) {
        if (s != " ") others.push_back(s);
    }
    const std::string_view text(line.data(), line.size());
    std::size_t out = 0;
    const auto settled = [&] { return text.substr(0, out); };
    // What is kept moves to the front; it never passes what is still to be read.
    const auto keep = [&](std::size_t from, std::size_t count) {
        std::memmove(line.data() + out, line.data() + from, count);
        out += count;
    };
    const auto at_field_start = [&] { return out == 0 || is_separator(settled().substr(out - 1), separators); };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"' && at_field_start()) {
            // Through the closing quote, a doubled one inside standing for one, or to the end of the line.
            std::size_t end = i + 1;
            while (end < text.size()) {
                if (text[end++] != '"') continue;
                if (end < text.size() && text[end] == '"') {
                    ++end;
                } else {
                    break;
                }
            }
            keep(i, end - i);
            i = end;
            continue;
        }
        if (text[i] != ' ') {
            keep(i++, 1);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] == ' ') ++end;
        const bool at_an_end = out == 0 || end == text.size();
        const bool beside_another =
            is_separator(text.substr(end), others) ||
            std::ranges::any_of(others, [&](const std::string& s) { return settled().ends_with(s); });
        if (!at_an_end && !beside_another) keep(i, blank_separates ? 1 : end - i);
        i = end;
    }
    return settled();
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

/// The line as split_raw_line sees it, settled where it lies in the text. An empty line may lie anywhere.
std::string_view settled_in_place(std::string& text, std::string_view line,
                                  const std::vector<std::string>& separators) {
    if (line.empty() || separators.empty()) return line;
    return settle_blanks(std::span(text).subspan(line.data() - text.data(), line.size()), separators);
}

/// The fields of a settled line, one at a time: a line may hold millions. The line and the separators must outlive it.
class FieldReader {
public:
    FieldReader(std::string_view line, const std::vector<std::string>& separators)
        : fields_(line, separators), ahead_(fields_.next()) {}
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    bool empty() const { return !ahead_; }
    int position() const { return taken_; }
    int remaining() const {
        int count = ahead_ ? 1 : 0;
        for (DelimitedFields rest = fields_; rest.next();) ++count;
        return count;
    }
    std::string take() {
        std::string field = std::move(*ahead_);
        ahead_ = fields_.next();
        ++taken_;
        return field;
    }

private:
    DelimitedFields fields_;
    std::optional<std::string> ahead_;
    int taken_ = 0;
};

}  // namespace

std::vector<std::string> split_raw_line(std::string_view line, const std::vector<std::string>& separators) {
    if (separators.empty()) return SplitDelimited(line, separators);
    std::string settled(line);
    return SplitDelimited(settle_blanks(settled, separators), separators);
}

int proposed_raw_size(std::string_view text, const std::vector<std::string>& separators) {
    TextReader lines = TextReader::over(text);
    (void)lines.next_line();
    std::string line(without_leading_separators(lines.next_line().value_or(""), separators));
    FieldReader fields(settled_in_place(line, line, separators), separators);
    return fields.remaining();
}

RawMatrixRead read_raw_matrices(std::string text, const RawMatrixLayout& layout) {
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
    TextReader lines = TextReader::over(text);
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
            const std::string_view line = without_leading_separators(lines.next_line().value_or(""), layout.separators);
            FieldReader fields(settled_in_place(text, line, layout.separators), layout.separators);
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
            FieldReader fields(settled_in_place(text, lines.next_line().value_or(""), layout.separators),
                               layout.separators);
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
