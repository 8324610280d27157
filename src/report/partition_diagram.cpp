/*
 * Orders nodes so that the members of nested clusters stand together, and draws the clusters as
 * text bars with the nodes either across or down. Both diagrams follow the order they are given
 * and take a level's bar from the same function, one writing it as a line, the other as a column
 * of characters. Bars join only neighbours in that order, so an order that scatters a cluster
 * draws it in pieces. A row of the matrix is a level throughout, which is why a table with its
 * partitions in columns is transposed first.
 */
#include "report/partition_diagram.h"

#include <algorithm>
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
            // The node before was written as `alone` if it opened its cluster, and becomes a mark
            // once a second member follows: clusters 1 1 2 with 'X' and '.' give "XXX .".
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
        // Cutting and then padding makes every text `height` characters long, so each line finds
        // one to take. "ab" at height 3 reads downward as a blank, a, b.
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

// The heading counts too, because DisplayOldMatrixOrdered prints it in the same column as the
// level labels.
int level_label_length(const tmat& partitions, const DiagramOptions& options) {
    return std::max(text_width(options.heading), getmaxlength(partitions.rdvn, partitions.nr()));
}

void put_title(TextSink& out, const DiagramOptions& options) {
    if (!options.title.empty()) out.println("{}\n", UpperCaseStr(options.title));
}

}  // namespace

// With clusters 2 1 2 on the first level and 2 1 1 on the second, the first level puts node 2
// ahead of nodes 1 and 3. On the second only node 3 changes, from 2 to 1, so its new group goes in
// just before the group of node 1, and the result is 2, 3, 1.
tivec SortNodesByPartitions(const tmat& partitions, Levels levels) {
    // The nodes are ranked as their clusters compare level by level. Nodes that agree on all levels so far form a
    // group, and the groups stand in a list in the order of what they agree on. A level splits only the groups of the
    // nodes whose cluster differs from the level before, and those that kept theirs stay where they are: so nested
    // partitions cost a pass over each level and a sort of the changes. The Shell sort of the ranks then meets the same
    // comparisons as it would on the columns, equal ones included.
    const int n = partitions.nc();
    // A link of a doubly linked list whose neighbours are indexes into `groups`, -1 for none.
    // Indexes stay valid when push_back moves the elements; pointers would not.
    struct Group {
        int before = -1, after = -1;
        int size = 0;
    };
    std::vector<Group> groups{{.size = n}};
    int head = 0;
    // Indexed by the node number from 1, whereas `before` and `now` hold a node at node - 1.
    std::vector<int> group_of(n + 1, 0);
    const auto insert_after = [&](int g, int at) {
        groups[g].before = at, groups[g].after = groups[at].after;
        if (groups[at].after >= 0) groups[groups[at].after].before = g;
        groups[at].after = g;
    };
    // Only this insertion can put a group at the front, so only it has to move `head`.
    const auto insert_before = [&](int g, int at) {
        groups[g].after = at, groups[g].before = groups[at].before;
        if (groups[at].before >= 0)
            groups[groups[at].before].after = g;
        else
            head = g;
        groups[at].before = g;
    };
    struct Change {
        int group;
        double cluster;
        int node;
    };
    std::vector<Change> changes;
    std::vector<double> before(n), now(n);
    bool is_first = true;
    for (const int level : levels_in_order(partitions, levels)) {
        partitions.getrow(level, now);
        changes.clear();
        for (int node = 1; node <= n; ++node) {
            // On the first level every node counts as changed, since `before` holds no level yet;
            // group 0 is thereby emptied.
            if (is_first || now[node - 1] != before[node - 1]) changes.push_back({group_of[node], now[node - 1], node});
        }
        // Brings the nodes that move together into one run. Their order within a run doesn't
        // matter, as they all join the same new group.
        std::ranges::sort(changes, [](const Change& x, const Change& y) {
            return x.group != y.group ? x.group < y.group : x.cluster < y.cluster;
        });
        for (std::size_t k = 0; k < changes.size();) {
            const int g = changes[k].group;
            std::size_t end = k;
            while (end < changes.size() && changes[end].group == g) ++end;
            // What the nodes of the group that kept their cluster still have.
            const bool some_kept = groups[g].size > static_cast<int>(end - k);
            // The members of a group agree on the level before, so any one of them, even one that
            // has changed, tells the cluster of those that stayed.
            const double kept = before[changes[k].node - 1];
            int last_after = g;
            while (k < end) {
                const int added = static_cast<int>(groups.size());
                groups.push_back({});
                const double cluster = changes[k].cluster;
                for (; k < end && changes[k].cluster == cluster; ++k) {
                    group_of[changes[k].node] = added;
                    ++groups[added].size;
                    --groups[g].size;
                }
                // The runs come in ascending order of cluster. Those below the kept cluster each
                // go directly before g, and the others are chained behind it through `last_after`,
                // so both sides stay ascending. If no node stayed, g is empty and merely marks the
                // spot that its new groups follow.
                if (some_kept && cluster < kept) {
                    insert_before(added, g);
                } else {
                    insert_after(added, last_after);
                    last_after = added;
                }
            }
        }
        std::swap(before, now);
        is_first = false;
    }
    std::vector<int> place(groups.size());
    int next = 0;
    // Emptied groups are still in the list and take a place too, so the ranks can have gaps; only
    // their order counts.
    for (int g = head; g >= 0; g = groups[g].after) place[g] = next++;
    tivec rank(n);
    for (int node = 1; node <= n; ++node) rank[node] = place[group_of[node]];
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
    // The addresses are compared, not the texts, so that the heading stands beside the last line
    // of numbers only, even if another line reads the same. This needs `line` to be a reference.
    for (const std::string& line : numbers) put_line(&line == &numbers.back() ? options.heading : "", line);
    put_line(DashLine(width), RepeatStr(" -", order.n()));
    for (const int level : levels_in_order(partitions, options.levels)) {
        // The leading blank matches the one before each character of the labels, numbers and
        // dashes above, so that the k-th node stands at character 2k in all of them.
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
    // Nodes alternate with the gaps between them, so 3 nodes take 5 lines. The lower bound keeps
    // an empty order from asking for -1 lines.
    std::vector<std::string> lines(std::max(2 * order.n() - 1, 0));
    for (const int level : levels) {
        const std::string column = bars(partitions, level, order, options.mark, ':');
        // A bar has a character for each of these lines, so every level adds one column to the
        // diagram.
        for (std::size_t k = 0; k < lines.size(); ++k) lines[k] += column[k];
    }
    for (int k = 0; k < std::ssize(lines); ++k) {
        // Even lines are nodes and odd ones the gaps: k = 4 is the third node, order[3].
        put_line(k % 2 == 0 ? partitions.cdvn.labelget(order[k / 2 + 1]) : "", lines[k]);
    }
}

}  // namespace kovalt
