/*
 * Stacks several square matrices, one per time period, into one dataset over the union of their
 * nodes. The run reads the files, gives each node key a position in an index that the periods
 * share, and keeps a map from each period's own node numbers to those positions. The maps then
 * place the ties of a period in its slice and record the original numbers in a second dataset.
 * Index and maps must be complete before the stack is sized.
 */
#include <fmt/format.h>

#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/matching/commands.h"
#include "transform/matching/node_keys.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Ttimestackdlg final : public ui::Form {
public:
    Ttimestackdlg() : Form("  Time Stack -- Each input matrix treated as a slice in time", 2015) {
        Absent.echoes("For absent nodes:");
        add(row(Memo1, Memo1.browse_button), Outputfn.echoes("Output dataset:"), IdFn.echoes("Output ID vector:"),
            MatchLabels,
            Nodes.hint("Intersection = nodes present in all time periods; Union = nodes present in any time period"),
            OutputShape, Absent);
        Memo1.browse_button.set_caption("..");
        Nodes.set_enabled(false);
        // Each change of the output name resets the ID name, so stack gives stack-id.
        Outputfn.on_change([this] { IdFn.set_text(StripExtension(Outputfn.text()) + "-id"); });
    }

private:
    void run() override {
        Outputfn.set_text(OutputPath(Outputfn.text()));
        const bool missing_links = Absent.index() == 0;
        tlogfile log("Time Stack", standard_footer);
        const std::vector<std::string> names = Memo1.names();
        for (std::size_t i = 0; i < names.size(); ++i) log.putfn(i == 0 ? "Input datasets:" : "", names[i]);
        ui::echo(log, Outputfn, IdFn, Absent);
        log.lf();

        std::vector<ListedNetwork> periods = read_listed(names, log);
        // One map serves both rows and columns of a period, which only works when the two are the
        // same nodes.
        for (const ListedNetwork& period : periods) {
            if (!period.network.IsSquare()) throw Error("Matrix " + period.name + " is not square.");
        }
        // Shared by all periods, so a key met again gets the position it already has.
        ValueIndex<std::string> nodes;
        std::vector<tivec> maps;
        for (const ListedNetwork& period : periods) {
            tivec& map = maps.emplace_back();
            for (int j = 1; j <= period.network.nr(); ++j) {
                // Without label matching the key is the bare number, so node 3 of one period is
                // node 3 of every other.
                const std::string key =
                    MatchLabels.checked() ? node_key(period.network, BaseFileName(period.name), j) : std::to_string(j);
                map.append(nodes.appendifnew(key));
            }
        }
        // n is known only now: periods with nodes A B and B C give n = 3, and the second map is 2,
        // 3.
        const int n = nodes.n(), t = static_cast<int>(periods.size());
        const tstrvec keys = nodes.values();

        timat ids(n, t);
        ids.rdvn = keys;
        ids.title = "Xij indicates what node i's original node id is in original matrix j";
        tsmat3 stack(n, n, t);
        stack.rdvn = stack.cdvn = keys;
        stack.title = "Stacked time slices";
        for (int p = 1; p <= t; ++p) {
            // periods and maps count from 0, slices and columns from 1.
            const tsmat& x = periods[p - 1].network;
            const tivec& map = maps[p - 1];
            tsmat& slice = stack.level(p);
            // A node absent in a period has no ties then, its self-tie included.
            for (float& cell : slice.cells()) cell = missing_links ? missing : 0;
            for (int j = 1; j <= x.nr(); ++j) {
                ids(map[j], p) = j;
                // With the map 2, 3 the cell x(1, 2) lands in slice(2, 3).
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
                    // Period p fills rows (p - 1) * n + 1 to p * n: with n = 4, node 3 of period 2
                    // is row 7.
                    std::ranges::copy(stack.level(p).row(k), rows.row((p - 1) * n + k).begin());
                    rows.rdvn.append(fmt::format("{}-{}", p, keys[k]));
                }
            }
            save_dataset(Outputfn.text(), rows);
        } else {
            save_dataset(Outputfn.text(), stack);
        }
        save_dataset(IdFn.text(), ids, datatype::integerdt);
        print_unless_large(log, n, AtLimit::is_large,
                           "Display suppressed due to size. Use Data|Display to view results.",
                           [&] { DisplayDataset(log, stack, {.w = 0}); });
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

}  // namespace

void ShowTimeStack() { ui::show<Ttimestackdlg>(); }

}  // namespace kovalt
