/*
 * Lays out the matrices of a dataset as lines of text in a given style. The width of the row
 * labels is settled first, over all rows, so that the heading and each matrix share one margin;
 * then every row is built in a single reused string and put out as a line.
 */
#include "formats/exchange/raw/raw_text_export.h"

#include "base/strings.h"
#include "base/values.h"

namespace kovalt {
namespace {

// Follows the sign rule of RawTextStyle::width, so that the missing text lines up with the
// numbers: -8 pads on the right to 8, 8 pads on the left.
std::string aligned(std::string_view text, int width) {
    return width < 0 ? PadRight(text, -width) : PadLeft(text, width);
}

}  // namespace

void write_raw_text(TextSink& out, const tsmat3& m, const RawTextStyle& style) {
    const auto label = [&](const tstrvec& labels, int k) {
        const std::string text = labels.labelget(k);
        return style.quote_labels ? CsvQuote(text) : text;
    };
    // The 4 is the length of "Node", the heading over the row labels. Labels are measured as they
    // will be written, quotes included. If the longest takes 6 characters, "Node" gets two blanks
    // before it.
    int margin = style.column_labels ? 4 : 0;
    if (style.row_labels) {
        for (int i = 1; i <= m.nr(); ++i) margin = std::max(margin, text_width(label(m.rdvn, i)));
    }
    std::string line;
    if (style.column_labels) {
        if (style.row_labels) line = PadLeft("Node", margin) + style.separator;
        for (int j = 1; j <= m.nc(); ++j) {
            if (j > 1) line += style.separator;
            line += label(m.cdvn, j);
        }
        out.put(line);
    }
    const std::string missing = aligned(style.missing, style.width);
    for (const tsmat& level : m.levels()) {
        for (int i = 1; i <= m.nr(); ++i) {
            line.clear();
            if (style.row_labels) line = PadLeft(label(m.rdvn, i), margin) + style.separator;
            const std::span<const float> cells = level.row(i);
            for (std::size_t j = 0; j < cells.size(); ++j) {
                if (j > 0) line += style.separator;
                const double x = cells[j];
                if (is_missing(x)) {
                    line += missing;
                } else if (style.width < 0) {
                    // The alignment is given by "<", so the width is passed without its minus
                    // sign; fmt refuses a negative width.
                    fmt::format_to(std::back_inserter(line), "{:<{}.{}f}", x, -style.width, style.decimals);
                } else {
                    // The width is a minimum: 123456.789 with 3 decimals takes 10 characters even
                    // where the width is 8, so no digits are lost.
                    fmt::format_to(std::back_inserter(line), "{:>{}.{}f}", x, style.width, style.decimals);
                }
            }
            out.put(line);
        }
        if (style.matrix_separator) out.write(*style.matrix_separator);
        if (style.line_after_matrix) out.lf();
    }
}

}  // namespace kovalt
