/*
 * Writes a network with its coordinates, labels and attributes as Krackplot text, and reads such
 * text back. Both directions follow the same order: node count, switches, node lines, matrix rows.
 * The reader takes one line at a time and cannot go back, so each step must consume exactly the
 * lines that are its own; it stops after the matrix and leaves any field names unread. Line
 * numbers are counted along the way for its messages.
 */
#include "formats/exchange/krackplot/krackplot_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "base/keywords.h"
#include "base/number_text.h"
#include "base/parser.h"
#include "base/strings.h"
#include "formats/exchange/exchange_text.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr std::string_view file_kind = "Krackplot";
/// Node numbers of the file format are signed 16-bit.
constexpr int most_nodes = std::numeric_limits<std::int16_t>::max();

// Capping comes before the conversion because each cell must stay one character: 10 would
// otherwise become ':'. In the default rounding mode halves go to the even digit, so 2.5 gives '2'
// and 3.5 gives '4'.
char digit_of(float cell) {
    if (!is_tie(cell)) return '0';
    return cell > 9 ? '9' : static_cast<char>('0' + static_cast<int>(std::nearbyint(cell)));
}

// The first list with any label is used alone; gaps in it are not filled from the next. An empty
// result means that the file gets no labels.
tstrvec node_labels(const tsmat& network, const tsmat& coordinates, bool numbered) {
    for (const tstrvec* labels : {&network.rdvn, &network.cdvn, &coordinates.rdvn}) {
        if (labels->hasval()) return labels->subset(one2n(network.nr()));
    }
    tstrvec numbers;
    if (numbered) {
        for (int i = 1; i <= network.nr(); ++i) numbers.append(std::to_string(i));
    }
    return numbers;
}

}  // namespace

LabelsOnOneLine write_krackplot(TextSink& out, const tsmat& network, const tsmat& coordinates,
                                const tsmat& attributes) {
    const int n = network.nr();
    const bool has_coordinates = coordinates.nr() > 0 && coordinates.nc() > 0;
    const bool has_attributes = attributes.nr() > 0 && attributes.nc() > 0;
    // Attributes force labels, with node numbers as a last resort, so node lines are written
    // whenever there are attributes and the values have a place to stand.
    tstrvec labels = node_labels(network, coordinates, has_attributes);
    const bool has_labels = labels.hasval();
    LabelsOnOneLine one_line = put_on_one_line(labels, "node");

    out.println("{}", n);
    if (!has_coordinates) out.write(has_labels ? "!nc " : "!nc !nl ");
    if (has_coordinates || has_labels) {
        for (int i = 1; i <= n; ++i) {
            if (has_coordinates) out.print("{:10.5f} {:10.5f}", coordinates(i, 1), coordinates(i, 2));
            if (has_labels) out.print("  {}", PadLeft(labels[i], 10));
            for (int j = 1; j <= attributes.nc() && has_attributes; ++j) out.print(" {:.2f}", attributes(i, j));
            out.lf();
        }
    } else {
        out.lf();
    }
    std::string row(n, '0');
    for (int i = 1; i <= n; ++i) {
        checkpoint(i, n);
        std::ranges::transform(network.row(i), row.begin(), digit_of);
        out.put(row);
    }
    if (has_attributes) {
        tstrvec fields = attributes.cdvn;
        // Altered attribute names join the altered node labels, so the caller gets one list for
        // both.
        std::ranges::move(put_on_one_line(fields, "attribute"), std::back_inserter(one_line));
        out.write("fields = ");
        for (int j = 1; j <= attributes.nc(); ++j) out.print(" {}", fields.labelget(j));
        out.lf();
    }
    return one_line;
}

namespace {

class KrackplotReader {
public:
    KrackplotReader(std::string_view text, std::string_view file) : lines_(TextReader::over(text)), file_(file) {}

    KrackplotFile read(std::int64_t most_cells) {
        const int n = node_count();
        // Checked before the n by n matrix is allocated, so an absurd count in the file fails with
        // a message instead of claiming the memory.
        require_importable(n, n, 1, most_cells);
        KrackplotFile read{tsmat(n, n), {}, false, {}};
        tstrvec labels(n);

        parser words = next_line();
        bool coordinates = true, named = true;
        // Each pass takes one word, and a word that is no switch goes back to be read as node 1's
        // data. From "!nc A" the first pass turns coordinates off, and the second returns A, which
        // becomes the first label.
        for (bool mark = true; mark;) {
            mark = false;
            const std::string word = words.nexttoken();
            if (MatchKeywords(word, "!NC")) coordinates = false, mark = true;
            if (MatchKeywords(word, "!NL")) named = false, mark = true;
            if (!mark) words.replacetoken();
        }
        const bool marked = !coordinates || !named;
        if (marked && words.bufferisempty() && (coordinates || named)) words = next_line();
        if (coordinates) read.coordinates = tsmat(n, 2);
        if (coordinates || named) {
            for (int i = 1; i <= n; ++i) {
                // The words of node 1 are already at hand from the handling of the switches.
                if (i > 1) words = next_line();
                if (coordinates) {
                    read.coordinates(i, 1) = coordinate(words.nexttoken());
                    read.coordinates(i, 2) = coordinate(words.nexttoken());
                }
                if (named) {
                    labels[i] = words.nexttoken();
                    if (labels[i] != words.lasttoken()) read.cut_labels.push_back(i);
                }
            }
        }
        if (std::ranges::any_of(labels, [](const std::string& label) { return !label.empty(); })) {
            read.network.rdvn = read.network.cdvn = labels;
            if (coordinates) read.coordinates.rdvn = labels;
        }
        for (int i = 1; i <= n; ++i) {
            checkpoint(i, n);
            read_row(read, i);
        }
        return read;
    }

private:
    int node_count() {
        const std::string word = next_line().nexttoken();
        const std::optional<int> n = parse_integer(word);
        if (!n) throw_not_a_number(file_, file_kind, line_, word);
        if (*n < 1) throw Error(fmt::format("ERROR: File {} names no actors.", file_));
        if (*n > most_nodes) {
            throw Error(fmt::format("ERROR: File {} names {} actors; a Krackplot file holds at most {}.", file_, *n,
                                    most_nodes));
        }
        return *n;
    }

    parser next_line() {
        ++line_;
        // Past the end of the text every line reads as empty, so a file that breaks off yields
        // zero rows rather than an error there.
        line_text_ = lines_.next_line().value_or("");
        return parser::over(line_text_);
    }

    float coordinate(const std::string& word) {
        // Gives ".5" the form "0.5" before parsing. A lone "." is passed on unchanged, and a
        // failure quotes the word as the file has it.
        const std::string number = word.starts_with('.') && word.size() > 1 ? "0" + word : word;
        const std::optional<double> value = parse_real_or_missing(number);
        if (!value) throw_not_a_number(file_, file_kind, line_, word);
        return static_cast<float>(*value);
    }

    void read_row(KrackplotFile& read, int i) {
        next_line();
        const std::string_view row = line_text_;
        const int n = read.network.nc();
        // Leaves the row at zero, and guarantees that the character indexes below n used further
        // down exist.
        if (std::ssize(row) < n) return;
        std::span<float> cells = read.network.row(i);
        // With three nodes, " 3 12 300" is read as the numbers 3, 12 and 300, and the last sets
        // wide_cells; "011" is read as the digits 0, 1 and 1.
        if (row[0] == ' ' && row.size() > 2 && row[2] == ' ') {
            parser words = parser::over(row);
            for (float& cell : cells) {
                const int value = StrToIntDefault(words.nexttoken(), 0);
                read.wide_cells |= value < 0 || value > 255;
                cell = static_cast<float>(value);
            }
        } else {
            for (int j = 0; j < n; ++j) cells[j] = row[j] >= '1' && row[j] <= '9' ? row[j] - '0' : 0;
        }
    }

    TextReader lines_;
    std::string_view file_;
    /// Where the reader holds it.
    std::string_view line_text_;
    std::int64_t line_ = 0;
};

}  // namespace

KrackplotFile ReadKrackplot(std::string_view text, std::string_view file, std::int64_t most_cells) {
    return KrackplotReader(text, file).read(most_cells);
}

}  // namespace kovalt
