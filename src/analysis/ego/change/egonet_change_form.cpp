/*
 * Compares each period of a network with the next and reports, for every ego, how many ties were
 * gained, lost, kept or absent. run echoes the settings, then analyse checks the dataset, reads
 * the periods in turn and hands each neighbouring pair to a tegochangestats. store copies the
 * results of one ego into a row of the summary and of the four group tables, which are appended to
 * their datasets after each pair.
 */
#include <fmt/format.h>

#include "analysis/ego/change/commands.h"
#include "analysis/ego/change/ego_tie_change.h"
#include "dataset/dataset.h"
#include "numeric/linear/sparse_dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Binds a group's name, used in column labels, dataset suffixes and the legend, to the member of
// tegochangestats that holds it, so one loop can serve all four.
struct GroupTable {
    std::string word;
    std::string title;
    tnodeset tegochangestats::*group;
};

// The position here is the index g shared by the tables, their writers and store, which keeps the
// three in step.
const std::array<GroupTable, 4> group_tables{{
    {"New", "Stats on NEW ties present in T2 but not in T1", &tegochangestats::gained},
    {"Lost", "Stats on LOST ties present in T1 but not in T2", &tegochangestats::lost},
    {"Kept", "Stats on KEPT ties present in both time periods", &tegochangestats::kept},
    {"Never", "Stats on ties ABSENT in both time periods", &tegochangestats::never},
}};

// Must keep the order of TieDirection, since the chosen item is read back as that enum.
const ui::Texts tie_items{"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"};

class TEgonetChange final : public ui::Form {
public:
    TEgonetChange() : Form(" Egonet Change", 4131) {
        SimpleFn.notes_saved("Overall stats saved as as dataset ");
        InputFn.echoes("Input Network:");
        SimpleFn.echoes("(Output) Prefix for output datasets:");
        Memo1.set_read_only(true);
        add(InputFn.button("SpeedButton1"), SimpleFn.button("SpeedButton5"),
            row(Ego2Alter.echoes("Defining ego-alter ties:"), New2Old.echoes("Defining alter-alter ties:")),
            IgnoreReflexive.echoes("Ignore reflexive ties:"), Memo1);
        SimpleFn.follow(InputFn, "-EC", ui::Stem::with_folder);
        focus_first(InputFn);
    }

private:
    void run() override {
        logfile log("Egonet Change");
        ui::echo(log, InputFn, Ego2Alter, New2Old, IgnoreReflexive, SimpleFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        if (!network.IsSquare()) throw Refusal("Input dataset is not square.");
        if (network.nm() < 2) throw Refusal("ERROR: Must have 2 time periods.");
        const int n = network.nr(), pairs = network.nm() - 1;
        // Ego2Alter picks the cells that make a node an alter; New2Old picks those that tie a
        // group member to an old alter, at the earlier period only.
        const auto ego_ties = Ego2Alter.as<TieDirection>(), alter_ties = New2Old.as<TieDirection>();
        // Without the extension, so that a suffix lands at the end of the name: net-EC becomes
        // net-EC-New.
        const std::string prefix = StripExtension(SimpleFn.text());

        // One set of tables serves all pairs without clearing, because store overwrites every cell
        // of every ego's row.
        tsmat summary(n, 8);
        summary.rdvn = network.rdvn;
        summary.cdvn = {"T1Size",   "T2Size",     "NewTies",      "LostTies",
                        "KeptTies", "AbsentTies", "Change Ratio", "Stability Ratio"};
        summary.title = "Summary of changes between T1 and T2";
        std::array<tsmat, 4> groups;
        for (int g = 0; g < 4; ++g) {
            const std::string& word = group_tables[g].word;
            groups[g] = tsmat(n, 5);
            groups[g].rdvn = network.rdvn;
            groups[g].cdvn = {"Num" + word, "NumFoFa", "FoFa/" + word, "NumFoFt", "DenFoFt"};
            groups[g].title = group_tables[g].title;
        }
        DatasetWriter summary_writer(SimpleFn.text());
        std::vector<DatasetWriter> group_writers;
        for (const GroupTable& table : group_tables) group_writers.emplace_back(prefix + "-" + table.word);

        // Each period is read a row at a time into its cells that are not zero.
        const Diagonal diagonal = IgnoreReflexive.checked() ? Diagonal::excluded : Diagonal::included;
        // The first pass only fills earlier; after that each period read is compared with it and
        // then takes its place.
        SparseRows earlier;
        for (int k = 1; k <= network.nm(); ++k) {
            SparseRows later = read_sparse_matrix(network, k, diagonal);
            if (k > 1) {
                // earlier is given away, being no longer needed, while later is copied because it
                // must survive as the next pair's earlier.
                tegochangestats change(std::move(earlier), later, ego_ties, alter_ties);
                for (int ego = 1; ego <= n; ++ego) {
                    // Steps done before this ego: with n = 100 and 3 pairs, the first ego of the
                    // second pair (k = 3) stands at 100 of 300.
                    checkpoint((k - 2) * n + ego - 1, pairs * n);
                    // Counting is enough, as store reads no member list, and it spares writing out
                    // up to n - 1 absent nodes per ego.
                    change.run(ego, tegochangestats::Absent::counted);
                    store(change, ego, summary, groups);
                }
                const std::string label = fmt::format("{} to {}", k - 1, k);
                summary_writer.append(summary, label);
                for (int g = 0; g < 4; ++g) group_writers[g].append(groups[g], label);
            }
            earlier = std::move(later);
        }
        summary_writer.finish();
        for (DatasetWriter& writer : group_writers) writer.finish();

        print_or_suppress(log, summary, pairs);
        for (const char* line : {"T1Size = Number of ties at T1", "T2Size = Number of ties at T2",
                                 "NewTies = Number of NEW ties added at T2",
                                 "LostTies = Number of LOST ties that were present at T1 and not at T2",
                                 "KeptTies = Number of ties present at both time periods",
                                 "AbsentTies = Number of ABSENT at both time periods",
                                 "Change Ratio = (new +lost)/(t1size+t2size)", "Stability Ratio = kept/t1size"}) {
            log.put(line);
        }
        log.lf();
        for (int g = 0; g < 4; ++g) {
            const std::string& w = group_tables[g].word;
            print_or_suppress(log, groups[g], pairs);
            log.println("Num{0} = Number of ties of {0} type.", w);
            log.println("NumFoFa = Number of {} alters with T1 ties to T1 alters.", w);
            log.println("FoFa/{0} = NumFoFa divided by number Num{0}", w);
            log.println("NumFoFt = Number of T1 ties between {} nodes and T1 alters.", w);
            log.println("DenFoFt = NumFoFt divided by max possible (NumT1*Num{})", w);
            log.lf();
        }
        log.lf();
        SimpleFn.saved(log);
        log.println("Stats on NEW ties saved as dataset {}-New", prefix);
        log.println("Stats on LOST ties saved as dataset {}-Lost", prefix);
        log.println("Stats on KEPT ties saved as dataset {}-Kept", prefix);
        log.println("Stats on NEVER ties saved as dataset {}-Never", prefix);
    }

    // Has to be called before the next ego's run resets the sets. The order of the values must
    // match the column labels set in analyse.
    static void store(const tegochangestats& change, int ego, tsmat& summary, std::array<tsmat, 4>& groups) {
        for (int g = 0; g < 4; ++g) {
            const tnodeset& set = change.*group_tables[g].group;
            const std::array<double, 5> row{static_cast<double>(set.size()), static_cast<double>(set.numfofa),
                                            set.fofabyNS, static_cast<double>(set.numfoft), set.foftdensity};
            for (int c = 1; c <= 5; ++c) groups[g](ego, c) = static_cast<float>(row[c - 1]);
        }
        const double t1 = change.T1ns.size(), t2 = change.T2ns.size();
        const double gained = change.gained.size(), lost = change.lost.size(), kept = change.kept.size();
        // With 4 alters at T1, 5 at T2, 3 kept, 1 lost and 2 gained, the change ratio is 3 / 9 and
        // the stability ratio 3 / 4. Without alters to divide by, a ratio is missing, not 0. An
        // alter whose cell at the other period is missing may fall in no group, so kept + lost can
        // be less than t1.
        const std::array<double, 8> row{t1,
                                        t2,
                                        gained,
                                        lost,
                                        kept,
                                        static_cast<double>(change.never.size()),
                                        t1 + t2 >= 1 ? (gained + lost) / (t1 + t2) : missing,
                                        t1 >= 1 ? kept / t1 : missing};
        for (int c = 1; c <= 8; ++c) summary(ego, c) = static_cast<float>(row[c - 1]);
    }

    // With several pairs the tables hold just the last one by now, so a note replaces them; the
    // datasets keep every pair under its label.
    static void print_or_suppress(Log& log, const tsmat& table, int pairs) {
        if (pairs == 1) {
            DisplayMatrix(log, table, {.w = 9});
        } else {
            log.put("Display suppressed due to multiple time periods.");
        }
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset SimpleFn{"SimpleFn", "(Output) Measures:"};
    ui::RadioGroup Ego2Alter{"Ego2Alter", "Define egonet by", tie_items};
    ui::RadioGroup New2Old{"New2Old", "New to old ties", tie_items, 1};
    ui::CheckBox IgnoreReflexive{"IgnoreReflexive", "Ignore reflexive ties", true};
    ui::Memo Memo1{"Memo1",
                   "",
                   {"The input dataset holds the network at two time periods, one matrix each.",
                    "New to old ties are ties from a new (T2) alter back to an old (T1) alter:",
                    "outgoing counts only ties from the new to the old, incoming only ties from old to new."}};
};

}  // namespace

void ShowEgonetChange() { ui::show<TEgonetChange>(); }

}  // namespace kovalt
