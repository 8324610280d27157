#include "formats/exchange/pajek_reader.h"

#include "base/keywords.h"
#include "base/number_text.h"
#include "base/quick_parser.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr int axes = 3;

enum class Section { skipped, node_values, vertices, pairs, lists };

struct Vertex {
    int number;
    std::string label;
    std::vector<float> coordinates;
};

/// Some programs double the quotes around a label. A pair that stands alone, though, is an empty label.
std::string with_plain_quotes(std::string_view line) {
    return line.find(" \"\" ") == line.npos ? replace_all(line, "\"\"", "\"") : std::string(line);
}

double tie_value(std::string_view word) {
    const double value = StrToFloatOrMissing(word);
    return is_missing(value) ? 1 : value;
}

/// Takes a file line by line. It holds only what the lines say until finish(), whatever size they declare.
class PajekReader {
public:
    explicit PajekReader(std::int64_t most_cells) : most_cells_(most_cells) {}

    void read(std::string_view line, std::int64_t number) {
        line_ = number;
        if (line.empty()) return;
        // A comment names no tie, though an arc section passes over it as one.
        comment_ = line.front() == '%';
        if (line.front() == '*') return read_heading(Tquickparser::over(line));
        if (section_ == Section::vertices) read_vertex(Tquickparser(with_plain_quotes(line)));
        if (section_ == Section::pairs) read_pair(Tquickparser::over(line));
        if (section_ == Section::lists) read_list(Tquickparser::over(line));
    }

    PajekNetwork finish() const {
        if (n_ == 0) throw Error("ERROR: This is not a Pajek network file: it has no *Vertices line.");
        PajekNetwork network{ties_.matrix(), tsmat(n_, axes), skipped_matrix_, unplaced_, first_unplaced_};
        tstrvec& labels = network.coordinates.rdvn;
        labels.allocsize(n_);
        for (const Vertex& vertex : vertices_) {
            labels[vertex.number] = vertex.label;
            std::ranges::copy(vertex.coordinates, network.coordinates.row(vertex.number).begin());
        }
        network.ties.rdvn = labels.subset(one2n(ties_.nr()));
        for (int v = n_ - ties_.nc() + 1; v <= n_; ++v) network.ties.cdvn.append(labels[v]);
        return network;
    }

private:
    void read_heading(Tquickparser words) {
        const std::string heading = words.nextword();
        // In a project file each list of node values has a *Vertices line of its own, which starts no network.
        const Section counted = section_ == Section::node_values ? Section::skipped : Section::vertices;
        section_ = find_keyword<Section>(heading, {{"*vert", counted},
                                                   {"*partition|*vector|*permutation", Section::node_values},
                                                   {"*edgeslist|*arcslist", Section::lists},
                                                   {"*arc|*edg", Section::pairs}})
                       .value_or(Section::skipped);
        undirected_ = MatchKeywords(heading, "*edg");
        skipped_matrix_ |= MatchKeywords(heading, "*matrix");
        if (section_ == Section::vertices) start_network(words);
    }

    void start_network(Tquickparser& counts) {
        n_ = counts.getnextint();
        const int rows = StrToIntDefault(counts.nextword(), n_);
        if (rows < 1 || rows > n_) throw Error("ERROR: The *Vertices line does not give a valid number of vertices.");
        const int columns = rows < n_ ? n_ - rows : n_;
        require_importable(rows, columns, 1, most_cells_);
        ties_ = TieAccumulator(rows, columns, {.repeats = TieRules::Repeats::replace});
        vertices_.clear();
    }

    void read_vertex(Tquickparser words) {
        const std::optional<int> number = parse_integer(words.nextword());
        if (!number) section_ = Section::skipped;
        if (number < 1 || number > n_) return;
        Vertex& vertex = vertices_.emplace_back(Vertex{*number, RemoveChar(words.nextword(), '"'), {}});
        while (!words.bufferisempty() && vertex.coordinates.size() < axes)
            vertex.coordinates.push_back(static_cast<float>(StrToFloatOrMissing(words.nextword())));
    }

    void read_pair(Tquickparser words) {
        const int from = words.getnextint();
        const int to = words.getnextint();
        add_tie(from, to, tie_value(words.nextword()));
    }

    void read_list(Tquickparser words) {
        const int from = words.getnextint();
        while (const std::optional<int> to = parse_integer(words.nextword())) add_tie(from, *to, 1);
    }

    void add_tie(int from, int to, double value) {
        if (from < 1 || to < 1 || from > n_ || to > n_) {
            if (!comment_ && unplaced_++ == 0) first_unplaced_ = line_;
            return;
        }
        if (ties_.nr() < n_) {
            ties_.add(std::min(from, to), std::max(from, to) - ties_.nr(), value);
        } else {
            ties_.add(from, to, value);
            if (undirected_) ties_.add(to, from, value);
        }
    }

    std::int64_t most_cells_;
    Section section_ = Section::skipped;
    bool undirected_ = false;
    bool skipped_matrix_ = false;
    /// The vertices of both modes.
    int n_ = 0;
    std::vector<Vertex> vertices_;
    TieAccumulator ties_{0, 0};
    std::int64_t line_ = 0;
    bool comment_ = false;
    std::int64_t unplaced_ = 0;
    std::int64_t first_unplaced_ = 0;
};

}  // namespace

PajekNetwork ReadPajekNet(std::string_view text, std::int64_t most_cells) {
    PajekReader reader(most_cells);
    TextReader lines = TextReader::over(text);
    for (std::int64_t count = 0; !lines.at_end(); ++count) {
        if (count % 0x1000 == 0) checkpoint(lines.position(), lines.size());
        reader.read(trimmed_view(*lines.next_line()), count + 1);
    }
    return reader.finish();
}

}  // namespace kovalt
