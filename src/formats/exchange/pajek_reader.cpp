/*
 * Parses the text of a Pajek file into the matrices, labels and coordinates of its first network.
 * ReadPajekNet feeds trimmed, numbered lines to PajekReader: a heading picks the section, and the
 * lines after it go to the reader for vertices, pairs or lists. Ties go straight into a
 * TieAccumulator that start_network sizes, while vertices wait in a list until finish() builds the
 * result. Because a tie needs that size, the *Vertices line must precede the ties. Room is checked
 * again whenever the number of matrices may grow.
 */
#include "formats/exchange/pajek_reader.h"

#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/number_text.h"
#include "base/quick_parser.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr int axes = 3;

// In pairs a line is one tie, "from to value"; in lists it is a vertex followed by its neighbours.
// Lines under any other heading are skipped.
enum class Section { skipped, vertices, pairs, lists };

/// The matrix of the ties without a relation mark.
constexpr int unmarked = std::numeric_limits<int>::min();

struct Vertex {
    int number;
    std::string label;
    bool cut;
    std::vector<float> coordinates;
};

/// Some programs double the quotes around a label. A pair that stands alone, though, is an empty label.
std::string with_plain_quotes(std::string_view line) {
    // So 1 ""Ann"" 0.5 becomes 1 "Ann" 0.5, while 2 "" 0.1 stays as it is and keeps its empty
    // label in place before the coordinate.
    return line.find(" \"\" ") == line.npos ? replace_all(line, "\"\"", "\"") : std::string(line);
}

double tie_value(std::string_view word) {
    // A tie without a value, or with a word that is no number, counts as 1.
    const double value = StrToFloatOrMissing(word);
    return is_missing(value) ? 1 : value;
}

/// The words left, one blank between each: the name on a heading.
std::string rest_of(Tquickparser& words) {
    std::string rest;
    while (!words.bufferisempty()) rest += (rest.empty() ? "" : " ") + words.nextword();
    return rest;
}

/// Takes a file line by line. It holds only what the lines say until finish(), whatever size they declare.
class PajekReader {
public:
    explicit PajekReader(std::int64_t most_cells) : most_cells_(most_cells) {}

    void read(std::string_view line, std::int64_t number) {
        line_ = number;
        // Lines come in trimmed, so this also catches blank ones, and front() below has a
        // character to look at.
        if (line.empty()) return;
        // A comment names no tie, though an arc section passes over it as one.
        comment_ = line.front() == '%';
        if (line.front() == '*') return read_heading(Tquickparser::over(line));
        // If read_vertex ends the section, section_ becomes skipped, which neither test below
        // matches, so no second reader takes the same line.
        if (section_ == Section::vertices) read_vertex(Tquickparser(with_plain_quotes(line)));
        if (section_ == Section::pairs) read_pair(Tquickparser::over(line));
        if (section_ == Section::lists) read_list(Tquickparser::over(line));
    }

    PajekNetwork finish() && {
        if (n_ == 0) throw Error("ERROR: This is not a Pajek network file: it has no *Vertices line.");
        PajekNetwork network{.coordinates = tsmat(n_, axes),
                             .skipped_matrix = skipped_matrix_,
                             .unplaced_ties = unplaced_,
                             .first_unplaced_line = first_unplaced_,
                             .blocks = blocks_,
                             .network_name = network_name_};
        tstrvec& labels = network.coordinates.rdvn;
        labels.allocsize(n_);
        // Indexed by vertex number, so entry 0 is unused. Where a vertex is repeated, its last
        // line decides both label and flag.
        std::vector<bool> cut(n_ + 1);
        for (const Vertex& vertex : vertices_) {
            labels[vertex.number] = vertex.label;
            cut[vertex.number] = vertex.cut;
            // read_vertex stops after three values, so the copy stays within the row.
            std::ranges::copy(vertex.coordinates, network.coordinates.row(vertex.number).begin());
        }
        for (int v = 1; v <= n_; ++v) {
            if (cut[v]) network.cut_labels.push_back(v);
        }
        std::vector<RelationMatrices::Relation> relations;
        const auto add_matrix = [&](int k, std::string name) {
            relations.push_back({k, relations_.empty() ? std::nullopt : std::optional(std::move(name))});
        };
        // These two lines must add exactly as many matrices as matrices() counts, since room was
        // checked for that number.
        if (relations_.empty() || unmarked_used_) add_matrix(unmarked, "Ties without a relation number");
        for (const auto& [k, name] : relations_) add_matrix(k, name.empty() ? fmt::format("Relation {}", k) : name);
        tstrvec columns;
        // The columns are the last nc() vertices: with 5 vertices and 2 rows, v runs from 3 to 5;
        // in a square network it runs from 1 to 5. Rows and columns are both taken before ties_ is
        // moved away.
        for (int v = n_ - ties_.nc() + 1; v <= n_; ++v) columns.append(labels[v]);
        tstrvec rows = labels.subset(one2n(ties_.nr()));
        network.relations =
            RelationMatrices(std::move(ties_), std::move(relations), std::move(rows), std::move(columns));
        return network;
    }

private:
    void read_heading(Tquickparser words) {
        const std::string heading = words.nextword();
        // Set first, so that the lines under an unknown heading or in a later block are passed
        // over.
        section_ = Section::skipped;
        if (const std::optional<PajekBlock> block =
                find_keyword<PajekBlock>(heading, {{"*network", PajekBlock::network},
                                                   {"*partition", PajekBlock::partition},
                                                   {"*vector", PajekBlock::vector},
                                                   {"*permutation", PajekBlock::permutation},
                                                   {"*cluster", PajekBlock::cluster},
                                                   {"*hierarchy", PajekBlock::hierarchy}})) {
            begin_block(*block, rest_of(words));
        } else if (MatchKeywords(heading, "*vert")) {
            // Every block has a *Vertices line of its own; a second one begins a network without a *Network line.
            if (!block_ || block_has_vertices_) begin_block(PajekBlock::network, {});
            block_has_vertices_ = true;
            if (in_first_network()) {
                section_ = Section::vertices;
                start_network(words);
            }
        } else if (in_first_network()) {
            // The list headings must come before the shorter *arc and *edg, which are beginnings
            // of them too.
            section_ = find_keyword<Section>(heading,
                                             {{"*edgeslist|*arcslist", Section::lists}, {"*arc|*edg", Section::pairs}})
                           .value_or(Section::skipped);
            undirected_ = MatchKeywords(heading, "*edg");
            skipped_matrix_ |= MatchKeywords(heading, "*matrix");
            // A tie heading without a mark sets relation_ back to unmarked, so a mark does not
            // carry over from the section before.
            if (section_ != Section::skipped) relation_ = relation_of(words);
        }
    }

    void begin_block(PajekBlock block, std::string name) {
        int& count = blocks_[static_cast<std::size_t>(block)];
        if (block == PajekBlock::network && count == 0) network_name_ = std::move(name);
        ++count;
        block_ = block;
        block_has_vertices_ = false;
    }

    /// Lines before the first heading of a block belong to the first network.
    bool in_first_network() const {
        // Turns false at a partition or other block and at a second network, so their *Vertices
        // lines cannot resize the network already read.
        return block_ ? block_ == PajekBlock::network && blocks_[0] == 1 : blocks_[0] == 0;
    }

    /// The relation of a heading's mark, ":2" followed by an optional name; unmarked without one.
    int relation_of(Tquickparser& words) {
        std::string mark = words.nextword();
        // Joins a mark written with a blank, ": 2", into ":2".
        if (mark == ":") mark += words.nextword();
        const std::optional<int> number = mark.starts_with(':') ? parse_integer(mark.substr(1)) : std::nullopt;
        return number ? add_relation(*number, rest_of(words)) : unmarked;
    }

    /// A tie line may begin with a relation of its own, as "2: 1 3" does, which holds for that line alone.
    int relation_of_line(Tquickparser& words) {
        const std::string first = words.nextword();
        const std::optional<int> number =
            first.ends_with(':') ? parse_integer(std::string_view(first).substr(0, first.size() - 1)) : std::nullopt;
        if (number) return add_relation(*number, {});
        words.putbacklastword();
        return relation_;
    }

    int add_relation(int number, std::string name) {
        // This number is the key of the unmarked ties, so it cannot serve as a relation of its
        // own.
        if (number == unmarked) return unmarked;
        const auto [relation, added] = relations_.try_emplace(number);
        // The first name that is not empty stays. A relation met first on a tie line, without a
        // name, can still get one from a later heading.
        if (relation->second.empty()) relation->second = std::move(name);
        if (added) require_room();
        return number;
    }

    // Without marks the count is 0 + 1. Relations 1 and 2 alone give 2, and a tie without a mark
    // next to them makes it 3.
    int matrices() const { return static_cast<int>(relations_.size()) + (relations_.empty() || unmarked_used_); }

    void require_room() const {
        // Until *Vertices is read there is no size to check; start_network calls this again, which
        // covers relations met before it.
        if (n_ > 0) require_importable(ties_.nr(), ties_.nc(), matrices(), most_cells_);
    }

    void start_network(Tquickparser& counts) {
        n_ = counts.getnextint();
        // A second number makes the network 2-mode: "*Vertices 5 2" gives 2 rows and 5 - 2 = 3
        // columns. Without one, or with one equal to n_, the matrix is square.
        const int rows = StrToIntDefault(counts.nextword(), n_);
        if (rows < 1 || rows > n_) throw Error("ERROR: The *Vertices line does not give a valid number of vertices.");
        const int columns = rows < n_ ? n_ - rows : n_;
        ties_ = TieAccumulator(rows, columns, {.repeats = TieRules::Repeats::replace});
        require_room();
        vertices_.clear();
    }

    void read_vertex(Tquickparser words) {
        const std::optional<int> number = parse_integer(words.nextword());
        // A first word that is no integer ends the section until the next heading, whereas a
        // number out of range drops just its line. The empty optional compares as less than 1, so
        // the next test returns for it as well.
        if (!number) section_ = Section::skipped;
        if (number < 1 || number > n_) return;
        std::string label = RemoveChar(words.nextword(), '"');
        // lastword_cut() speaks of the word read last, so it must be asked before the coordinates
        // are read.
        Vertex& vertex = vertices_.emplace_back(Vertex{*number, std::move(label), words.lastword_cut(), {}});
        while (!words.bufferisempty() && vertex.coordinates.size() < axes)
            vertex.coordinates.push_back(static_cast<float>(StrToFloatOrMissing(words.nextword())));
    }

    void read_pair(Tquickparser words) {
        const int relation = relation_of_line(words);
        const int from = words.getnextint();
        const int to = words.getnextint();
        add_tie(from, to, tie_value(words.nextword()), relation);
    }

    void read_list(Tquickparser words) {
        const int relation = relation_of_line(words);
        // "1 2 5" adds the ties 1-2 and 1-5, both with value 1. The first word that is no integer
        // ends the list.
        const int from = words.getnextint();
        while (const std::optional<int> to = parse_integer(words.nextword())) add_tie(from, *to, 1, relation);
    }

    void add_tie(int from, int to, double value, int relation) {
        if (from < 1 || to < 1 || from > n_ || to > n_) {
            // Counts ties, not lines, so one list line can add several; the line number is kept
            // for the first.
            if (!comment_ && unplaced_++ == 0) first_unplaced_ = line_;
            return;
        }
        // Follows the range test, so a tie that cannot be placed does not bring in a matrix for
        // unmarked ties.
        if (relation == unmarked && !unmarked_used_) {
            unmarked_used_ = true;
            require_room();
        }
        if (ties_.nr() < n_) {
            // The lower vertex number is the row, whichever end comes first: with 5 vertices and 2
            // rows, "4 2" goes to row 2, column 4 - 2 = 2.
            ties_.add(std::min(from, to), std::max(from, to) - ties_.nr(), value, relation);
        } else {
            ties_.add(from, to, value, relation);
            // A loop is added twice here, but as repeats replace, it keeps its value.
            if (undirected_) ties_.add(to, from, value, relation);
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
    /// The names of the relations met, by number, and the relation of the section being read. Ties without a mark
    /// have a matrix of their own where there are relations.
    std::map<int, std::string> relations_;
    bool unmarked_used_ = false;
    int relation_ = unmarked;
    std::optional<PajekBlock> block_;
    bool block_has_vertices_ = false;
    std::array<int, pajek_block_kinds> blocks_{};
    std::string network_name_;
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
        // Progress is reported once in 4096 lines, beginning with the first.
        if (count % 0x1000 == 0) checkpoint(lines.position(), lines.size());
        reader.read(trimmed_view(*lines.next_line()), count + 1);
    }
    // finish() moves the ties out of the reader, so it can be called only on an rvalue and ends
    // the reader's use.
    return std::move(reader).finish();
}

}  // namespace kovalt
