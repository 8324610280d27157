/*
 * Computes sums, densities and standard deviations of ties within and between groups of nodes for
 * each matrix of a network, and writes them to datasets that share a prefix. The form holds a
 * network and two PartitionSide choices; a run reads each choice into a GroupPartition and matches
 * it to the network's nodes, by label or by position, into one group number per node, where 0
 * leaves the node out. Those two vectors drive the block tables, the blocked listing and
 * group_densities. Choices made on the row side are carried to the column side by change handlers.
 */
#include <cmath>
#include <limits>
#include <unordered_map>

#include "analysis/groups/density/commands.h"
#include "analysis/groups/density/group_densities.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "core/matrix3.h"
#include "core/renumber.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_tables.h"
#include "storage/dataset_names.h"
#include "ui/displays.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/pickers.h"

namespace kovalt {
namespace {

// Case and surrounding blanks do not matter. An empty text is no keyword here, although
// LoadGroupPartition reads it as a partition of single nodes.
bool is_keyword(std::string_view text) {
    const std::string word = UpperCaseStr(Trim(text));
    return word == "IDENTITY" || word == "COMPLETE";
}

/// The groups of one side of the network, as read from the text that names them.
struct GroupPartition {
    /// The group of each entry, numbered in ascending order of value.
    Renumbering<int> groups;
    /// The node that each entry stands for; none for COMPLETE.
    tstrvec node_labels;
    /// One for each group.
    tstrvec group_labels;
};

/// A stored value as a whole number, halves to even; what no integer holds, the missing value included, is the
/// largest integer.
int group_value(float x) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(double{x});
    // The range is tested in double before the cast, because casting a value that int cannot hold
    // is undefined. NaN fails both comparisons and so takes the last branch as well.
    return rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()
               ? static_cast<int>(rounded)
               : std::numeric_limits<int>::max();
}

/// IDENTITY and COMPLETE are words only as the whole text; an empty one makes every node its own group.
GroupPartition LoadGroupPartition(const std::string& spec, std::string_view dimension, int index, int n,
                                  const tstrvec& network_labels) {
    const std::string word = UpperCaseStr(Trim(spec));
    if (word.empty() || word == "IDENTITY") {
        // The entries carry the network's own labels, so matching by label leads each node back to
        // its own entry as long as the labels are distinct.
        GroupPartition identity{renumber(one2n(n)), network_labels, {}};
        // An empty text labels the groups by number, IDENTITY by the names of the nodes; the next
        // line falls back to numbers when the network has no names.
        identity.group_labels = word.empty() ? value_labels(identity.groups) : network_labels;
        if (!word.empty() && !network_labels.hasval()) identity.group_labels = value_labels(identity.groups);
        return identity;
    }
    if (word == "COMPLETE") {
        // One group with the value 1 and a count of n. The codes are then filled with 1, since
        // groups are numbered from 1 and 0 would leave the nodes out.
        Renumbering<int> one{tivec(n), tivec{1}, tivec{n}};
        std::ranges::fill(one.codes, 1);
        // Without node labels this partition can only be matched by position, which match_by_label
        // sees to.
        return {one, {}, tstrvec{"1"}};
    }
    LabelledVector read;
    try {
        read = LoadVectorFromDatasetWithLabels(spec, dimension, index);
    } catch (const Error&) {
        // Replaces the reader's own message by one that names the partition the user chose.
        throw Error("Problems extracting partition " + spec);
    }
    tivec values;
    for (const float x : read.values) values.append(group_value(x));
    // Stored values 7, 3, 7 become groups 2, 1, 2. Entries with a missing value share the largest
    // integer and so form one group, numbered last.
    GroupPartition partition{renumber(values), read.labels, {}};
    partition.group_labels = value_labels(partition.groups);
    return partition;
}

// Lists of different lengths do not count as differing, so a partition that covers more or fewer
// nodes than the network is not rejected on that ground.
bool differ_in_place(const tstrvec& network, const tstrvec& partition) {
    return network.n() == partition.n() && !std::ranges::equal(network, partition);
}

// The test runs one way: each network label must occur in the partition, while further labels in
// the partition are ignored.
bool all_found(const tstrvec& network, const tstrvec& partition) {
    const std::unordered_map<std::string, int> index = [&] {
        std::unordered_map<std::string, int> built;
        for (int p = 1; p <= partition.n(); ++p) built.emplace(partition[p], p);
        return built;
    }();
    return std::ranges::all_of(network, [&](const std::string& label) { return index.contains(label); });
}

/// For each node of the network, its group, or 0 when it has no entry in the partition. Labels are looked up through
/// a hashed index, the first entry of a label counting.
tivec groups_by_label(const tstrvec& network, const GroupPartition& partition) {
    std::unordered_map<std::string, int> entry;
    for (int p = 1; p <= partition.node_labels.n(); ++p) entry.emplace(partition.node_labels[p], p);
    // A node whose label is not found keeps the 0 that it starts with here.
    tivec groups(network.n());
    for (int i = 1; i <= network.n(); ++i) {
        if (const auto found = entry.find(network[i]); found != entry.end()) {
            groups[i] = partition.groups.codes[found->second];
        }
    }
    return groups;
}

// A partition longer than the network is accepted and its tail ignored: with 12 entries for 10
// nodes the first 10 count. A shorter one is an error, since the last nodes would have no entry.
// Unlike matching by label, this leaves no node out.
tivec groups_by_position(const GroupPartition& partition, int n, std::string_view side, std::string_view nodes) {
    const int length = partition.groups.codes.n();
    if (length < n) {
        throw Error(
            fmt::format("ERROR: The {} partition has {} entries but the network has {} {}.", side, length, n, nodes));
    }
    tivec groups(n);
    for (int i = 1; i <= n; ++i) groups[i] = partition.groups.codes[i];
    return groups;
}

/// The block table of the nodes that take part, each under the group it was matched to.
void print_blocks(Log& log, const GroupPartition& partition, const tivec& groups, const tstrvec& labels,
                  std::string_view title) {
    // Starts with all the groups of the partition but no codes and zero counts, so a group that no
    // node was matched to keeps its place with a count of 0.
    Renumbering<int> matched{{}, partition.groups.values, tivec(partition.groups.k())};
    tstrvec members;
    for (int i = 1; i <= groups.n(); ++i) {
        if (groups[i] == 0) continue;
        // A code and a member are appended together, so the same position in both lists means the
        // same node.
        matched.codes.append(groups[i]);
        ++matched.counts[groups[i]];
        members.append(labels.labelget(i));
    }
    DisplayBlocks(log, matched, title, members);
}

tstrvec labels_of(const std::vector<std::string>& lines) {
    tstrvec labels;
    for (const std::string& line : lines) labels.append(line);
    return labels;
}

// Turns group numbers into the positions to keep: groups 2, 0, 1 give positions 1 and 3.
tivec taking_part(const tivec& groups) {
    tivec positions;
    for (int i = 1; i <= groups.n(); ++i) {
        if (groups[i] != 0) positions.append(i);
    }
    return positions;
}

// The result follows the order of the positions, so it lines up with a submatrix cut by the same
// positions; groups 2, 0, 1 at positions 1 and 3 give 2, 1.
tivec groups_of(const tivec& groups, const tivec& positions) {
    tivec chosen;
    for (const int i : positions) chosen.append(groups[i]);
    return chosen;
}

/// A check list of groups, which the form opens by a hidden button.
class TSelectGroupsDlg final : public ui::Form {
public:
    TSelectGroupsDlg() : Form("") {
        add(SelectedGroups, CheckBox1);
        SelectedGroups.on_change([this] { anyselected = true; });
        CheckBox1.on_click([this] {
            anyselected = true;
            SelectedGroups.set_all_checked(CheckBox1.checked());
        });
    }

    // Clearing the flag on activation makes it tell only of changes made since the form was last
    // activated.
    void activate() override { anyselected = false; }

    bool anyselected = false;
    ui::CheckList SelectedGroups{"SelectedGroups", "Select groups:"};
    ui::CheckBox CheckBox1{"CheckBox1", " All"};
};

/// One side of the form: the partition's dataset, its dimension and which row or column holds it.
struct PartitionSide {
    ui::AttributeChooser chooser;
    ui::Button complete;
    ui::Button identity;
    ui::Button value_labels;
    // Group names read from a text file, one per line in the order of the group numbers; while
    // empty, the partition's own group labels are used.
    std::vector<std::string> labels;

    // A keyword needs no dimension and no row or column, so the two pickers are hidden while one
    // is entered.
    void show_chooser() {
        const bool keyword = is_keyword(chooser.dataset.text());
        chooser.dimension_combo.set_visible(!keyword);
        chooser.attribute.set_visible(!keyword);
    }

    // Compares the settings, not the groups they lead to. The dataset texts must be equal to the
    // letter; when they are empty or a keyword, the dimension and the number play no part.
    bool same_as(const PartitionSide& other) const {
        if (chooser.dataset.text() != other.chooser.dataset.text()) return false;
        if (Trim(chooser.dataset.text()).empty() || is_keyword(chooser.dataset.text())) return true;
        return chooser.dimension() == other.chooser.dimension() && chooser.number() == other.chooser.number();
    }
};

// The two sides are separate settings, with the row side leading the column side for square
// networks. A run reads the controls afresh, but it may also change one: MatchBy falls back to
// positions when labels cannot be used.
class TNetworkDensityByGroups final : public ui::Form {
public:
    TNetworkDensityByGroups() : Form(" Density Within/Between Groups", 3990) {
        rows.chooser.dataset.echoes("Row partition:");
        columns.chooser.dataset.echoes("Column partition:");
        InputFn.echoes("Input dataset: ");
        add(group("Files", InputFn.button("inputfnspeedbutton"),
                  row(rows.chooser, rows.complete, rows.identity, rows.value_labels),
                  row(columns.chooser, columns.complete, columns.identity, columns.value_labels), Prefix),
            group("Options", MatchBy, Diagonal.echoes("Diagonal valid?")), ProgressBar1);
        add_button(Button1);
        Button1.set_visible(false);
        Button1.on_click([] { ui::show<TSelectGroupsDlg>(); });
        Prefix.follow(InputFn, "");
        InputFn.on_change([this] {
            // Partitions picked for another network are cleared only once the text names a dataset
            // whose dimensions can be read; until then they are left as they are.
            if (!DatasetDimensions(InputFn.text())) return;
            rows.chooser.dataset.set_text("");
            columns.chooser.dataset.set_text("");
        });

        // Each handler holds its own copy of the pointer, which refers to a member of this form
        // and not to the loop variable, so it stays good for as long as the form exists.
        for (PartitionSide* side : {&rows, &columns}) {
            side->complete.on_click([side] { side->chooser.dataset.set_text("COMPLETE"); });
            side->identity.on_click([side] { side->chooser.dataset.set_text("IDENTITY"); });
            side->chooser.dataset.on_change([side] { side->show_chooser(); });
            side->chooser.dataset.on_activate([side] { side->show_chooser(); });
        }
        rows.chooser.dataset.on_change([this] { copy_rows_to_columns(); });
        rows.chooser.dimension_combo.on_change([this] { copy_rows_to_columns(); });
        rows.chooser.attribute.on_change(
            [this] { columns.chooser.attribute.set_index(rows.chooser.attribute.index()); });
        rows.value_labels.on_click([this] {
            if (!load_value_labels(rows)) return;
            // When both sides have the same settings, one file of names serves both. The copy is
            // made at loading time only.
            if (rows.same_as(columns)) columns.labels = rows.labels;
        });
        columns.value_labels.on_click([this] { load_value_labels(columns); });
    }

private:
    // Returns false and keeps the earlier names when the user picks no file.
    static bool load_value_labels(PartitionSide& side) {
        const auto picked = ui::pick_file_to_open({.filter = "Text files|*.txt|All files|*.*"});
        if (!picked) return false;
        side.labels = read_lines(picked->path);
        return true;
    }

    /// A square network has the same nodes on both sides, so the column side starts as the row side.
    void copy_rows_to_columns() {
        const std::string name = rows.chooser.dataset.text();
        // Keywords are not carried over, nor is a text without a header file, such as a name that
        // is still being typed.
        if (is_keyword(name) || !HeaderFileExists(name)) return;
        const auto shape = DatasetDimensions(InputFn.text());
        // Rows and columns that differ in number cannot share a partition, and a network that
        // cannot be read gives no shape to judge by.
        if (!shape || shape->nr != shape->nc) return;
        columns.chooser.dataset.set_text(name);
        columns.chooser.dimension_combo.set_index(rows.chooser.dimension_combo.index());
        columns.chooser.attribute.set_items(rows.chooser.attribute.items(), rows.chooser.attribute.index());
    }

    void run() override {
        const std::string prefix = Prefix.text();
        logfile log("Densities or Average Tie Strengths Within/Between Groups");
        ui::echo(log, InputFn, rows.chooser.dataset, columns.chooser.dataset, Diagonal);
        // The names are logged before the analysis starts. The -grpden dataset is written only
        // when both sides have the same partition.
        log.putfn("Density table:", prefix + "-den");
        log.putfn("Sum of ties able:", prefix + "-sum");
        log.putfn("Std dev table:", prefix + "-sd");
        log.putfn("Group densities:", prefix + "-grpden");
        log.lf();
        log.report_despite_error([&] { analyse(log, prefix); });
    }

    GroupPartition partition_of(const PartitionSide& side, int n, const tstrvec& labels) const {
        return LoadGroupPartition(side.chooser.dataset.text(), side.chooser.dimension_combo.text(),
                                  side.chooser.number(), n, labels);
    }

    /// Label matching, unless labels are missing or disagree with those of the network; the fallback to positions
    /// stays chosen for later runs.
    bool match_by_label(Log& log, const tsmat& network, const GroupPartition& row, const GroupPartition& column) {
        // Index 1 is the choice of matching by label, which is also the one the form starts with.
        if (MatchBy.index() != 1) return false;
        // All four label lists are needed, because rows and columns are always matched by the same
        // method. A side set to COMPLETE has no node labels and so brings both sides to positions.
        if (!network.rdvn.hasval() || !row.node_labels.hasval() || !network.cdvn.hasval() ||
            !column.node_labels.hasval()) {
            MatchBy.set_index(0);
            log.put("One or both datasets are missing labels. Nodes matched by position.");
            return false;
        }
        // The same nodes in another order are still matched by their labels.
        const auto disagree = [](const tstrvec& ours, const tstrvec& theirs) {
            // Network labels A, B, C against partition labels C, A, B differ in place but are all
            // found, so labels still serve; against A, B, D the label C is not found and positions
            // are used. Lists of unequal length never disagree here, and nodes without an entry
            // then get group 0.
            return differ_in_place(ours, theirs) && !all_found(ours, theirs);
        };
        if (disagree(network.rdvn, row.node_labels) || disagree(network.cdvn, column.node_labels)) {
            MatchBy.set_index(0);
            log.put("IMPORTANT. Matrix labels don't agree with attribute labels");
            return false;
        }
        return true;
    }

    void analyse(Log& log, const std::string& prefix) {
        tsmatds network = open_dataset(InputFn.text());
        const GroupPartition row = partition_of(rows, network.nr(), network.rdvn);
        const GroupPartition column = partition_of(columns, network.nc(), network.cdvn);
        const bool by_label = match_by_label(log, network, row, column);
        const tivec row_groups =
            by_label ? groups_by_label(network.rdvn, row) : groups_by_position(row, network.nr(), "row", "rows");
        const tivec column_groups = by_label ? groups_by_label(network.cdvn, column)
                                             : groups_by_position(column, network.nc(), "column", "columns");
        print_blocks(log, row, row_groups, network.rdvn, "Row Partition");
        print_blocks(log, column, column_groups, network.cdvn, "Column Partition");

        const int kr = row.groups.k(), kc = column.groups.k();
        // The check box matters only for a square network; in any other, cell (i, i) does not join
        // a node to itself and is counted.
        const bool include_diagonal = !network.IsSquare() || Diagonal.checked();
        // Equal settings can still give different groups: IDENTITY on a network of 8 rows and 5
        // columns gives kr = 8 and kc = 5, and the blocks (g, g) read below would not exist for g
        // above 5.
        const bool same_partitions = rows.same_as(columns) && kr == kc;
        const tivec shown_rows = taking_part(row_groups), shown_columns = taking_part(column_groups);
        const int nm = network.ds.infile().header().nm();

        // All three writers stay open across the loop, gain one matrix per relation and are
        // finished together after it.
        DatasetWriter sums_out(prefix + "-sum"), densities_out(prefix + "-den"), deviations_out(prefix + "-sd");
        // One level per relation. The number of levels comes last here, whereas the cells are
        // addressed with the level first, as in within(t, g, 1).
        tsmat3 within(kr, 2, nm);
        within.title = "Ties within each group";
        within.rdvn = row.group_labels;
        within.cdvn = tstrvec{"Number", "Density"};
        within.mdvn = network.mdvn;
        bool valued = false;

        for (const int t : network.matrices()) {
            log.lf();
            if (nm > 1) log.put("Relation: " + network.mdvn.labelget(t));
            log.lf();
            // The blocked listing is given only when neither side is a single group and both
            // dimensions are below 200.
            if (kr != 1 && kc != 1 && network.nr() < 200 && network.nc() < 200) {
                DisplayMatrixBlocked(log, submatrix(network, shown_rows, shown_columns),
                                     groups_of(row_groups, shown_rows), groups_of(column_groups, shown_columns),
                                     {.w = 0, .zero = ""});
            }
            GroupDensities result = group_densities(network, row_groups, column_groups, kr, kc, include_diagonal);
            // Once a relation has a valued cell, the later relations are also printed as valued,
            // even if their own cells are all 0 or 1; those already printed keep their wording.
            valued = valued || result.valued;
            for (tsmat* table : {&result.sums, &result.densities, &result.deviations}) {
                // Names loaded from a file take the place of the partition's labels; the first
                // line names group 1, the group with the lowest value.
                table->rdvn = rows.labels.empty() ? row.group_labels : labels_of(rows.labels);
                table->cdvn = columns.labels.empty() ? column.group_labels : labels_of(columns.labels);
            }
            print(log, result, valued);
            const std::string relation = network.mdvn.labelget(t);
            // These titles are for the saved datasets. They must be set after print, which gives
            // the same tables titles of its own for the log.
            result.sums.title = "Number of ties (sum of tie-strengths)";
            result.densities.title = "Density (prop of ties or average tie strength)";
            result.deviations.title = "Standard Deviations within blocks";
            sums_out.append(result.sums, relation);
            densities_out.append(result.densities, relation);
            deviations_out.append(result.deviations, relation);
            if (same_partitions) {
                // Ties within group g are the diagonal block (g, g), which is one group on both
                // sides only because the partitions are the same.
                for (int g = 1; g <= kr; ++g) {
                    within(t, g, 1) = result.sums(g, g);
                    within(t, g, 2) = result.densities(g, g);
                }
            }
            const float r = result.autocorrelation;
            log.println("Autocorrelation: {}\n", is_missing(r) ? PadLeft("", 8) : FloatToStrPad(r, 8, 3));
            checkpoint(t, nm);
            if (same_partitions) {
                // The title and labels belong to the whole of within, so they are handed to the
                // single level before it is shown.
                tsmat shown = within.level(t);
                shown.title = within.title;
                shown.rdvn = within.rdvn;
                shown.cdvn = within.cdvn;
                DisplayMatrix(log, shown);
            }
        }
        // Reached only when every relation has been appended; an error inside the loop skips these
        // calls.
        sums_out.finish();
        densities_out.finish();
        deviations_out.finish();
        if (same_partitions) save_dataset(prefix + "-grpden", within);
    }

    // Sets the titles on the result itself, which the caller then replaces before saving. A table
    // of one block is written as three lines of text, with nothing after the equals sign for a
    // missing value.
    static void print(Log& log, GroupDensities& result, bool valued) {
        result.sums.title = valued ? "Sum of tie strengths" : "Number of ties";
        result.densities.title = valued ? "Average tie strength" : "Density of ties";
        if (result.sums.nr() * result.sums.nc() == 1) {
            const auto value = [](float x) { return is_missing(x) ? std::string() : FloatToStrDecimals(x, 4); };
            log.put(result.sums.title + " = " + value(result.sums(1, 1)));
            log.put(result.densities.title + " = " + value(result.densities(1, 1)));
            log.put("Standard deviation = " + value(result.deviations(1, 1)));
        } else {
            DisplayMatrix(log, result.sums, {.w = 0});
            DisplayMatrix(log, result.densities, {.w = 0});
            // With cells of only 0 and 1 the deviation follows from the density: 0.25 gives the
            // root of 0.25 * 0.75, about 0.433. The table is then left out of the log but still
            // saved.
            if (valued) DisplayMatrix(log, result.deviations, {.w = 0});
        }
        log.lf();
    }

    ui::InputDataset InputFn{"InputFn", "Network Dataset:"};
    PartitionSide rows{
        {{"RowFn", "Dataset containing Row Partition (defining groups of nodes):"}, {"RowDim", ""}, {"RowLabels", ""}},
        {"SpeedButton2", "C"},
        {"SpeedButton4", "I"},
        {"Button2", "Value Labels"},
        {}};
    PartitionSide columns{{{"ColFn", "Dataset containing Column Partition (defining groups of nodes):"},
                           {"ColDim", ""},
                           {"ColLabels", ""}},
                          {"SpeedButton5", "C"},
                          {"SpeedButton6", "I"},
                          {"Button4", "Value Labels"},
                          {}};
    ui::Edit Prefix{"Prefix", "Common prefix for all output datasets:"};
    ui::RadioGroup MatchBy{"MatchBy", "Match attributes by ...", {"Position", "Row/Column label"}, 1};
    ui::CheckBox Diagonal{"Diagonal", "Utilize diagonal (reflexive ties)"};
    ui::Button Button1{"Button1", "Select groups"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowDensityByGroups() { ui::show<TNetworkDensityByGroups>(); }

}  // namespace kovalt
