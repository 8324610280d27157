#include "formats/exchange/raw/raw_matrix_text.h"

#include <algorithm>
#include <span>

#include "base/fields.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "core/tie_accumulator.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

bool is_separator(std::string_view rest, const std::vector<std::string>& separators) {
    return std::ranges::any_of(separators, [&](const std::string& s) { return !s.empty() && rest.starts_with(s); });
}

/// Makes each run of blanks outside quotes in the line one blank, or none where it meets another separator or an
/// end, where the line lies: the result is never longer. Returns the settled line.
std::string_view settle_blanks(std::span<char> line, const std::vector<std::string>& separators) {
    std::vector<std::string> others;
    for (const std::string& s : separators) {
        if (s != " ") others.push_back(s);
    }
    const std::string_view text(line.data(), line.size());
    std::size_t out = 0;
    const auto settled = [&] { return text.substr(0, out); };
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' && (quoted || out == 0 || is_separator(settled().substr(out - 1), separators))) {
            quoted = !quoted;
        }
        if (quoted || c != ' ') {
            line[out++] = c;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] == ' ') ++end;
        const bool at_an_end = out == 0 || end == text.size();
        const bool beside_another =
            is_separator(text.substr(end), others) ||
            std::ranges::any_of(others, [&](const std::string& s) { return settled().ends_with(s); });
        if (!at_an_end && !beside_another) line[out++] = ' ';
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

bool settles_blanks(const std::vector<std::string>& separators) {
    return std::ranges::find(separators, " ") != separators.end();
}

/// The line as split_raw_line sees it, settled where it lies in the text. An empty line may lie anywhere.
std::string_view settled_in_place(std::string& text, std::string_view line,
                                  const std::vector<std::string>& separators) {
    if (line.empty() || !settles_blanks(separators)) return line;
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
    if (!settles_blanks(separators)) return SplitDelimited(line, separators);
    std::string settled(line);
    return SplitDelimited(settle_blanks(settled, separators), separators);
}

int proposed_raw_size(std::string_view text, const std::vector<std::string>& separators) {
    TextReader lines = TextReader::over(text);
    (void)lines.next_line();
    std::string line(without_leading_separators(lines.next_line().value_or(""), separators));
    FieldReader fields(settled_in_place(line, line, separators), separators);
    while (!fields.empty()) fields.take();
    return fields.position();
}

RawMatrixRead read_raw_matrices(std::string text, const RawMatrixLayout& layout) {
    const int r = std::max(layout.rows, 0), c = std::max(layout.columns, 0), m = std::max(layout.matrices, 1);
    require_importable(r, c, m);
    RawMatrixRead read;
    read.data.allocsize(r, c, m);
    if (layout.column_labels) read.data.cdvn.allocsize(c);
    if (layout.row_labels) read.data.rdvn.allocsize(r);
    if (layout.matrix_labels) read.data.mdvn.allocsize(m);
    TextReader lines = TextReader::over(text);
    int rows_reached = 0, last_position = 0;
    const auto fall_short = [&](int found) {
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
                read.data(i, k, j) = static_cast<float>(parse_real(fields.take()).value_or(missing));
            }
            last_position = fields.position();
        }
    }
    return read;
}

}  // namespace kovalt
