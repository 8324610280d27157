#include "report/partition_diagram.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "base/strings.h"
#include "core/label_ops.h"
#include "core/sorting.h"
#include "core/transpose.h"
#include "report/table_layout.h"

namespace kovalt {
namespace {

tivec levels_in_order(const tmat& partitions, Levels levels) {
    tivec order = one2n(partitions.nr());
    if (levels == Levels::last_to_first) std::ranges::reverse(order);
    return order;
}

/// One level's bars: a character for each node, and one for the gap between two nodes.
std::string bars(const tmat& partitions, int level, const tivec& order, char mark, char alone) {
    std::string line;
    double previous = 0;
    for (const int node : order) {
        const double cluster = partitions.fget(level, node);
        const bool joined = cluster == previous;
        if (!line.empty()) {
            if (joined) line.back() = mark;
            line += joined ? mark : ' ';
        }
        line += joined ? mark : alone;
        previous = cluster;
    }
    return line;
}

/// Texts that read downward and end on the same line: one string for each line, a `gap` before each character.
std::vector<std::string> upright(const std::vector<std::string>& texts, int height, std::string_view gap) {
    std::vector<std::string> lines(height);
    for (const std::string& text : texts) {
        const std::string padded = PadLeft(left_chars(text, height), height);
        for (int k = 0; k < height; ++k) lines[k].append(gap).append(mid_chars(padded, k, 1));
    }
    return lines;
}

std::vector<std::string> labels_at(const tstrvec& labels, const tivec& positions) {
    std::vector<std::string> texts;
    for (const int position : positions) texts.push_back(labels.labelget(position));
    return texts;
}

int level_label_length(const tmat& partitions, const DiagramOptions& options) {
    return std::max(text_width(options.heading), getmaxlength(partitions.rdvn, partitions.nr()));
}

void put_title(TextSink& out, const DiagramOptions& options) {
    if (!options.title.empty()) out.println("{}\n", UpperCaseStr(options.title));
}

/// Orders a group of nodes by their clusters. A group mostly splits in two, which a pass for each cluster does in
/// O(n); many clusters are sorted.
template <class Cluster>
void split(std::span<int> group, Cluster cluster, std::vector<int>& scratch) {
    constexpr std::size_t few = 8;
    std::vector<double> values;
    for (const int node : group) {
        if (std::ranges::find(values, cluster(node)) != values.end()) continue;
        if (values.size() == few) {
            std::ranges::sort(group, {}, cluster);
            return;
        }
        values.push_back(cluster(node));
    }
    std::ranges::sort(values);
    scratch.clear();
    for (const double value : values) {
        for (const int node : group) {
            if (cluster(node) == value) scratch.push_back(node);
        }
    }
    std::ranges::copy(scratch, group.begin());
}

}  // namespace

tivec SortNodesByPartitions(const tmat& partitions, Levels levels) {
    // The nodes are ranked as their clusters compare level by level, refining groups of nodes that agree so far one
    // level at a time; the Shell sort then meets the same comparisons as it would on the columns, equal ones included.
    const int n = partitions.nc();
    std::vector<int> nodes(n);
    std::iota(nodes.begin(), nodes.end(), 1);
    // Where each group of nodes that agree on all levels so far ends in `nodes`.
    std::vector<int> ends{n}, refined;
    std::vector<double> clusters(n);
    std::vector<int> scratch;
    for (const int level : levels_in_order(partitions, levels)) {
        if (std::ssize(ends) == n) break;
        partitions.getrow(level, clusters);
        const auto cluster = [&](int node) { return clusters[node - 1]; };
        refined.clear();
        int start = 0;
        for (const int end : ends) {
            const auto group = std::span(nodes).subspan(start, end - start);
            start = end;
            if (std::ranges::all_of(group, [&](int node) { return cluster(node) == cluster(group[0]); })) {
                refined.push_back(end);
                continue;
            }
            split(group, cluster, scratch);
            for (std::size_t k = 1; k < group.size(); ++k) {
                if (cluster(group[k]) != cluster(group[k - 1]))
                    refined.push_back(static_cast<int>(&group[k] - nodes.data()));
            }
            refined.push_back(end);
        }
        std::swap(ends, refined);
    }
    tivec rank(n);
    int start = 0;
    for (std::size_t group = 0; group < ends.size(); ++group) {
        for (int k = start; k < ends[group]; ++k) rank[nodes[k]] = static_cast<int>(group);
        start = ends[group];
    }
    return sort_order(rank);
}

void DisplayOldMatrixOrdered(TextSink& out, const tmat& partitions, const tivec& order, const DiagramOptions& options) {
    const int width = level_label_length(partitions, options);
    const auto put_line = [&](std::string_view label, std::string_view rest) {
        out.println("{}  {}", PadLeft(label, width), rest);
    };
    put_title(out, options);
    if (!partitions.cdvn.isempty()) {
        const int height = std::min(longest_label(partitions.cdvn, order), options.label_length);
        for (const std::string& line : upright(labels_at(partitions.cdvn, order), height, " ")) put_line("", line);
    }
    if (!partitions.cdvn.isempty() || options.always_space_numbers) out.lf();
    const int number_rows = std::min(digit_count(partitions.nc()), options.number_rows);
    const std::vector<std::string> numbers = upright(labels_at({}, order), number_rows, " ");
    for (const std::string& line : numbers) put_line(&line == &numbers.back() ? options.heading : "", line);
    put_line(DashLine(width), RepeatStr(" -", order.n()));
    for (const int level : levels_in_order(partitions, options.levels)) {
        put_line(partitions.rdvn.labelget(level), ' ' + bars(partitions, level, order, options.mark, '.'));
    }
    out.lf(options.closing_lines);
}

void PrintTextDendrogram(TextSink& out, const timat& partitions) {
    const timat levels = transposeof(partitions);
    const tivec order = SortNodesByPartitions(levels, Levels::last_to_first);
    DisplayOldMatrixOrdered(out, levels, order,
                            {.title = partitions.title,
                             .label_length = 255,
                             .number_rows = 4,
                             .always_space_numbers = true,
                             .closing_lines = 1});
}

void DisplayClusterDiagram(TextSink& out, const tmat& partitions, const tivec& order, const DiagramOptions& options) {
    const int width = longest_label(partitions.cdvn, order);
    const auto put_line = [&](std::string_view label, std::string_view rest) {
        out.println("{} {}", PadLeft(label, width), rest);
    };
    const tivec levels = levels_in_order(partitions, options.levels);
    put_title(out, options);
    if (!partitions.rdvn.isempty()) {
        const int height = level_label_length(partitions, options);
        for (const std::string& line : upright(labels_at(partitions.rdvn, levels), height, "")) put_line("", line);
        put_line("", DashLine(levels.n()));
    }
    std::vector<std::string> lines(std::max(2 * order.n() - 1, 0));
    for (const int level : levels) {
        const std::string column = bars(partitions, level, order, options.mark, ':');
        for (std::size_t k = 0; k < lines.size(); ++k) lines[k] += column[k];
    }
    for (int k = 0; k < std::ssize(lines); ++k) {
        put_line(k % 2 == 0 ? partitions.cdvn.labelget(order[k / 2 + 1]) : "", lines[k]);
    }
}

}  // namespace kovalt
