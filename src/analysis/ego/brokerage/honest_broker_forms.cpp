/*
 * Puts two dialogs in front of the honest broker computations, one for a single network and one
 * for two periods. Each constructor lays out the controls and ties the output names to the input;
 * run then echoes the choices to a log and does the work inside log.report. That work loads the
 * data, calls the computation, and saves and prints the resulting tables. The two functions at the
 * end are how other code opens the dialogs.
 */
#include "analysis/ego/brokerage/commands.h"
#include "analysis/ego/brokerage/honest_broker.h"
#include "analysis/ego/two_periods.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Shared by both forms so that the same option reads the same in each.
constexpr std::string_view trust_caption = "Ego must send tie to alters as well as receive";

// The form for one network, with one output table that has a row for each node.
class THonestBrokerIndex final : public ui::Form {
public:
    THonestBrokerIndex() : Form("Honest Broker Index") {
        InputFn.echoes("Input Network:");
        EgoTrust.echoes("Ego must trust alters?");
        NodeOutputFn.echoes("Output dataset:");
        Memo1.set_read_only(true);
        Memo1.set_enabled(false);
        add(group("Files", InputFn.button("SpeedButton1"), NodeOutputFn.button("SpeedButton5")),
            group("Options:", EgoTrust), Memo1);
        // Gives the output a name built from the input's with this suffix, which must stay
        // distinct from those of the longitudinal form.
        NodeOutputFn.follow(InputFn, "-HBI", ui::Stem::with_folder);
    }

private:
    void run() override {
        logfile log("Honest Broker Index");
        ui::echo(log, InputFn, EgoTrust, NodeOutputFn);
        log.lf();
        // Loading and checking also happen inside the callable, so a Refusal thrown there passes
        // through log.report.
        log.report([&] {
            const tsmat network = load_dataset(InputFn.text());
            // The computation reads both network(i, j) and network(j, i) for indices up to the row
            // count, so a network with fewer columns than rows would be read out of bounds.
            if (!network.IsSquare()) throw Refusal("Input dataset is not square.");
            const tsmat indices = honest_broker_indices(network, EgoTrust.checked());
            save_dataset(NodeOutputFn.text(), indices);
            DisplayMatrix(log, indices, {.pw = 32000, .w = 0});
            // Explains the columns by the names honest_broker_indices gives them, so a change to
            // those labels has to be made here too.
            for (const char* line :
                 {"Ego networks are defined by incoming ties.",
                  "After Size and Pairs, there are three raw HBI indices and three normalized ones.", "",
                  "HBI0 is pure brokerage: No tie between any pair of alters joined by broker.",
                  "HBI1 is weak brokerage: One directed tie allowed between pairs of alters joined by broker.",
                  "HBI2 is non-brokerage: Alters who have tie to broker have 2-way tie with each other as well."}) {
                log.put(line);
            }
        });
    }

    // The controls are built by these initializers before the constructor body runs, which is why
    // the body can already configure them.
    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset NodeOutputFn{"NodeOutputFn", "(Output) Node level statistics:", "NodeLevelCounts"};
    ui::CheckBox EgoTrust{"EgoTrust", trust_caption, true};
    ui::Memo Memo1{
        "Memo1",
        "",
        {"Honest broker is the object of trust-like ties from alters who do ", "not necessarily trust each other."}};
};

// The form for two periods, which writes a simple and a detailed table from one computation.
class THonestBrokerLong final : public ui::Form {
public:
    THonestBrokerLong() : Form(" Honest Broker Longitudinal") {
        InputFn.echoes("Input Network:");
        EgoTrust.echoes("Ego must trust alters?");
        SimpleFn.echoes("(Output) Simple stats:");
        DetailedFn.echoes("(Output) Detailed stats:");
        Memo1.set_read_only(true);
        add(group("Files", InputFn.button("SpeedButton1"), SimpleFn.button("SpeedButton5"),
                  DetailedFn.button("SpeedButton2")),
            group("Options:", EgoTrust), Memo1);
        // The two suffixes differ so that the outputs of one input do not overwrite each other.
        SimpleFn.follow(InputFn, "-SimpHBI", ui::Stem::with_folder);
        DetailedFn.follow(InputFn, "-DetHBI", ui::Stem::with_folder);
    }

private:
    void run() override {
        logfile log("Honest Broker Index");
        ui::echo(log, InputFn, EgoTrust, SimpleFn, DetailedFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const auto [first, second] = open_two_periods(log, InputFn.text()).dense();
        // The check box affects only T1Size, T2Size and DiffSize here; opportunities and brokerage
        // come out the same either way.
        const HonestBrokerChange change = honest_broker_change(first, second, EgoTrust.checked());
        // Each table is saved and then printed before the next is begun, so the log shows the
        // simple one first.
        save_dataset(SimpleFn.text(), change.simple);
        DisplayMatrix(log, change.simple, {.w = 9});
        log.lf();
        save_dataset(DetailedFn.text(), change.detailed);
        DisplayMatrix(log, change.detailed, {.w = 9});
        log.put("Ego networks are defined by incoming ties.");
    }

    ui::InputDataset InputFn{"InputFn", "(Input) Network dataset:"};
    ui::OutputDataset SimpleFn{"SimpleFn", "(Output) Simple statistics:"};
    ui::OutputDataset DetailedFn{"DetailedFn", "(Output) Detailed statistics:"};
    ui::CheckBox EgoTrust{"EgoTrust", trust_caption, true};
    ui::Memo Memo1{"Memo1",
                   "",
                   {"The Honest Broker is the object of trust-like ties from alters ",
                    "who do not necessarily trust each other.The longitudinal ",
                    "analysis measures changes in brokerage over time (just two ", "time periods)."}};
};

}  // namespace

// The form classes are local to this source file, so callers reach them through these two
// functions.
void ShowHonestBrokerIndex() { ui::show<THonestBrokerIndex>(); }
void ShowHonestBrokerLongitudinal() { ui::show<THonestBrokerLong>(); }

}  // namespace kovalt
