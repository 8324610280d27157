#include <fmt/format.h>

#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/matching/commands.h"
#include "transform/matching/node_keys.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Ttimestackdlg final : public ui::Form {
public:
    Ttimestackdlg() : Form("  Time Stack -- Each input matrix treated as a slice in time", 2015) {
        add(row(Memo1, Memo1.browse_button), Outputfn, IdFn, MatchLabels,
            Nodes.hint("Intersection = nodes present in all time periods; Union = nodes present in any time period"),
            OutputShape, Absent);
        Memo1.browse_button.set_caption("..");
        Nodes.set_enabled(false);
        Outputfn.on_change([this] { IdFn.set_text(StripExtension(Outputfn.text()) + "-id"); });
    }

private:
    void run() override {
        Outputfn.set_text(OutputPath(Outputfn.text()));
        const bool missing_links = Absent.index() == 0;
        tlogfile log("Time Stack", standard_footer);
        const std::vector<std::string> names = Memo1.names();
        for (std::size_t i = 0; i < names.size(); ++i) log.putfn(i == 0 ? "Input datasets:" : "", names[i]);
        log.putfn("Output dataset:", Outputfn.text());
        log.putfn("Output ID vector:", IdFn.text());
        log.putstr("For absent nodes:", Absent.text());
        log.lf();

        std::vector<ListedNetwork> periods = read_listed(names, log);
        for (const ListedNetwork& period : periods) {
            if (!period.network.IsSquare()) throw Error("Matrix " + period.name + " is not square.");
        }
        ValueIndex<std::string> nodes;
        std::vector<tivec> maps;
        for (const ListedNetwork& period : periods) {
            tivec& map = maps.emplace_back();
            for (int j = 1; j <= period.network.nr(); ++j) {
                const std::string key =
                    MatchLabels.checked() ? node_key(period.network, BaseFileName(period.name), j) : std::to_string(j);
                map.append(nodes.appendifnew(key));
            }
        }
        const int n = nodes.n(), t = static_cast<int>(periods.size());
        const tstrvec keys = nodes.values();

        timat ids(n, t);
        ids.rdvn = keys;
        ids.title = "Xij indicates what node i's original node id is in original matrix j";
        tsmat3 stack(n, n, t);
        stack.rdvn = stack.cdvn = keys;
        stack.title = "Stacked time slices";
        for (int p = 1; p <= t; ++p) {
            const tsmat& x = periods[p - 1].network;
            const tivec& map = maps[p - 1];
            tsmat& slice = stack.level(p);
            // A node absent in a period has no ties then, its self-tie included.
            for (float& cell : slice.cells()) cell = missing_links ? missing : 0;
            for (int j = 1; j <= x.nr(); ++j) {
                ids(map[j], p) = j;
                for (int l = 1; l <= x.nc(); ++l) slice(map[j], map[l]) = x(j, l);
            }
            stack.mdvn.append(BaseFileName(periods[p - 1].name));
            ids.cdvn.append(BaseFileName(periods[p - 1].name));
        }
        if (OutputShape.index() == 1) {
            tsmat rows(n * t, n);
            rows.cdvn = keys;
            rows.title = stack.title;
            for (int p = 1; p <= t; ++p) {
                for (int k = 1; k <= n; ++k) {
                    std::ranges::copy(stack.level(p).row(k), rows.row((p - 1) * n + k).begin());
                    rows.rdvn.append(fmt::format("{}-{}", p, keys[k]));
                }
            }
            save_dataset(Outputfn.text(), rows);
        } else {
            save_dataset(Outputfn.text(), stack);
        }
        save_dataset(IdFn.text(), ids, datatype::integerdt);
        if (n < tmat::display_limit) {
            DisplayDataset(log, stack, {.w = 0});
        } else {
            log.println("Display suppressed due to size. Use Data|Display to view results.");
        }
        log.browse();
    }

    ui::DatasetList Memo1{"Memo1", "Input Datasets:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output Dataset:", "StackedMatrices"};
    ui::OutputDataset IdFn{"IdFn", "Output Vector (identifies source net for each node):", "NetworkId"};
    ui::CheckBox MatchLabels{"MatchLabels", "Match on labels", true};
    ui::RadioGroup Nodes{"Nodes", "Nodes to keep", {"Intersection", "Union"}, 1};
    ui::RadioGroup OutputShape{"OutputShape", "Output", {"Multiple matrices", "Append as rows"}};
    ui::RadioGroup Absent{"Absent", "Links w/ absent nodes", {"Use missing values", "Use zeros"}};
};

class TUnionDlg final : public ui::Form {
public:
    TUnionDlg() : Form("Graph Union") {
        add(row(Memo1, Memo1.browse_button), pOutputfn, pnetworkidfn,
            group("Options", pMatchLabels, ui::note("For links between graphs:"), pUseMissing, pUseZeros,
                  pAddDuplicates),
            PrefixType);
        Memo1.browse_button.set_caption("..");
        pMatchLabels.on_change([this] { PrefixType.set_enabled(!pMatchLabels.checked()); });
    }

private:
    void activate() override { PrefixType.set_enabled(!pMatchLabels.checked()); }

    std::string union_label(const ListedNetwork& input, int j) const {
        const std::string file = BaseFileName(input.name);
        if (pMatchLabels.checked()) return node_key(input.network, file, j);
        const std::string label = input.network.rdvn.isempty() ? std::to_string(j) : input.network.rdvn.labelget(j);
        switch (PrefixType.index()) {
            case 1: return file + "-" + label;
            case 2: return (input.network.mdvn.isempty() ? file + "-1" : input.network.mdvn[1]) + label;
            default: return label;
        }
    }

    void run() override {
        const std::string output = OutputPath(pOutputfn.text());
        logfile log("Graph Union");
        const std::vector<std::string> names = Memo1.names();
        const std::vector<ListedNetwork> inputs = read_listed(names, log);

        // Matched nodes merge by label; otherwise every node is a node of its own.
        ValueIndex<std::string> matched;
        tstrvec labels;
        std::vector<tivec> maps;
        for (const ListedNetwork& input : inputs) {
            tivec& map = maps.emplace_back();
            for (int j = 1; j <= input.network.nr(); ++j) {
                const std::string label = union_label(input, j);
                if (!pMatchLabels.checked()) {
                    map.append(labels.append(label));
                    continue;
                }
                const int before = matched.n();
                map.append(matched.appendifnew(label));
                if (matched.n() > before) labels.append(label);
            }
        }
        const int n = labels.n(), lines = static_cast<int>(names.size());
        tsmat graph(n, n);
        // What each cell of the union has met: nothing, only missing cells, or a value.
        enum Met : char { none, only_missing, value };
        std::vector<Met> met(static_cast<std::size_t>(n) * n, none);
        timat membership(n, lines + 1);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const ListedNetwork& input = inputs[i];
            const tivec& map = maps[i];
            const int size = std::min(input.network.nr(), input.network.nc());
            for (int j = 1; j <= size; ++j) {
                membership(map[j], input.line) = 1;
                membership(map[j], lines + 1) = input.line;
                for (int k = 1; k <= size; ++k) {
                    const float x = input.network(j, k);
                    Met& state = met[static_cast<std::size_t>(map[j] - 1) * n + map[k] - 1];
                    float& cell = graph(map[j], map[k]);
                    if (is_missing(x)) {
                        if (state == none) state = only_missing;
                    } else if (state != value) {
                        cell = x;
                        state = value;
                    } else if (pAddDuplicates.checked()) {
                        cell = static_cast<float>(static_cast<double>(cell) + x);
                    } else if (cell <= 0) {
                        cell = x;
                    }
                }
            }
        }
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                const Met state = met[static_cast<std::size_t>(i - 1) * n + j - 1];
                if (state == only_missing || (state == none && pUseMissing.checked() && i != j)) graph(i, j) = missing;
            }
        }
        graph.rdvn = graph.cdvn = membership.rdvn = labels;
        graph.title = "Union Graph";
        for (const std::string& name : names) membership.cdvn.append(BaseFileName(name));
        membership.cdvn.append("Partition");
        save_dataset(pnetworkidfn.text(), membership, datatype::integerdt);
        save_dataset(output, graph);
        if (n < tmat::display_limit) {
            DisplayMatrix(log, graph);
        } else {
            log.println("Display suppressed due to size. Use Data|Display to view results.");
        }
        log.browse();
    }

    ui::DatasetList Memo1{"Memo1", "Input Datasets:"};
    ui::OutputDataset pOutputfn{"pOutputfn", "Output Network:", "UnionGraph"};
    ui::OutputDataset pnetworkidfn{"pnetworkidfn", "Output Vector (identifies source net for each node):", "NetworkId"};
    ui::CheckBox pMatchLabels{"pMatchLabels", "Match on labels", true};
    ui::RadioButton pUseMissing{"pUseMissing", "Use missing values"};
    ui::RadioButton pUseZeros{"pUseZeros", "Use zeros", true};
    ui::CheckBox pAddDuplicates{"pAddDuplicates", "Add up duplicate ties", true};
    ui::RadioGroup PrefixType{"PrefixType", "Prefix labels with:", {"Nothing", "Filename", "Relation name"}};
};

class Tintersectiondlg final : public ui::Form {
public:
    Tintersectiondlg() : Form("Intersection Graph") {
        add(row(Memo1, Memo1.browse_button),
            ui::note("Note: Node labels are used to match nodes across different datasets."), pOutputfn);
        Memo1.browse_button.set_caption("..");
    }

private:
    void run() override {
        logfile log("Intersection Graph");
        const std::vector<std::string> names = Memo1.names();
        const std::vector<ListedNetwork> inputs = read_listed(names, log);
        ValueIndex<std::string> nodes;
        std::vector<int> counts;
        std::vector<tivec> maps;
        for (const ListedNetwork& input : inputs) {
            tivec& map = maps.emplace_back();
            std::vector<char> counted(nodes.n() + input.network.nr() + 1, 0);
            for (int j = 1; j <= input.network.nr(); ++j) {
                const int node = nodes.appendifnew(node_key(input.network, names[input.line - 1], j));
                counts.resize(nodes.n(), 0);
                if (!counted[node]) ++counts[node - 1];
                counted[node] = 1;
                map.append(node);
            }
        }
        // Only the nodes that every line has: the result is as large as they are, not as all nodes.
        tivec common;
        for (int node = 1; node <= nodes.n(); ++node) {
            if (counts[node - 1] == static_cast<int>(names.size())) common.append(node);
        }
        if (common.isempty()) {
            log.println("No node is in every dataset of the list, so no dataset is written.");
            log.browse();
            return;
        }
        std::vector<int> place(nodes.n() + 1, 0);
        for (int c = 1; c <= common.n(); ++c) place[common[c]] = c;

        tsmat3 result(common.n(), common.n(), static_cast<int>(names.size()));
        result.rdvn = result.cdvn = tstrvec(nodes.values()).subset(common);
        result.title = "Intersection Graph";
        for (int line = 1; line <= result.nm(); ++line) result.mdvn.append("");
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const ListedNetwork& input = inputs[i];
            result.mdvn[input.line] = BaseFileName(input.name);
            const int size = std::min(input.network.nr(), input.network.nc());
            for (int j = 1; j <= size; ++j) {
                const int row = place[maps[i][j]];
                if (row == 0) continue;
                for (int k = 1; k <= size; ++k) {
                    if (const int column = place[maps[i][k]]; column != 0)
                        result.level(input.line)(row, column) = input.network(j, k);
                }
            }
        }
        save_dataset(pOutputfn.text(), result);
        if (nodes.n() < tmat::display_limit) {
            DisplayDataset(log, result);
        } else {
            log.println("Display suppressed due to size. Use Data|Display to view results.");
        }
        log.browse();
    }

    ui::DatasetList Memo1{"Memo1", "Input Datasets:"};
    ui::OutputDataset pOutputfn{"pOutputfn", "Output Dataset:", "IntersectionGraph"};
};

}  // namespace

void ShowTimeStack() { ui::show<Ttimestackdlg>(); }
void ShowGraphUnion() { ui::show<TUnionDlg>(); }
void ShowIntersectionGraph() { ui::show<Tintersectiondlg>(); }

}  // namespace kovalt
