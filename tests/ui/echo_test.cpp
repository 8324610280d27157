/*
 * Plays short scripts against three small forms and compares the log that each run leaves with the
 * text expected from ui::echo. A form chooses its echo captions in its constructor and writes the
 * log in run, and the tests get that log back from play_on. Expected lines are built from captions
 * padded to 40 columns and from the current folder, so no absolute path is fixed here.
 */
#include "ui/echo.h"

#include "base/strings.h"
#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "ui/form.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

/// Echoes its controls and saves its output as a form's run does.
struct Echoing : ui::Form {
    Echoing() : Form("Echoing") {
        // The echo captions differ from those on the form: Input shows "Network:" but is logged as
        // "Input dataset:". Output, Method and Size are given none, so they are logged under their
        // own captions.
        add(group("Files", Input.echoes("Input dataset:"), Output), row(Method, Weights.echoes("Use weights:"), Size));
        Output.notes_saved("Result saved as dataset ");
    }

    void run() override {
        tlogfile log("ECHO");
        ui::echo(log, Input, Output, Method, Weights, Size);
        // The save runs inside report on the log that already holds the echo, which is why the
        // test finds the saved line directly after the line for Size.
        log.report([&] {
            tsmat m = load_dataset(Input.text());
            Output.save(log, m);
        });
    }

    ui::InputDataset Input{"Input", "Network:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Result"};
    ui::RadioGroup Method{"Method", "Method:", {"Exact", "Quick"}, 1};
    ui::CheckBox Weights{"Weights", "Weights", true};
    ui::Edit Size{"Size", "Size:", "3"};
};

class Echoes : public CommandTest {};

TEST_F(Echoes, ControlsEchoUnderTheirCaptionsAndAnOutputSaysItWasSaved) {
    write_dataset("net", {{0, 1}, {1, 0}});
    const std::string here = current_folder();
    const auto line = [](std::string_view label, std::string_view value) {
        return PadRight(label, 40) + std::string(value);
    };
    // Only Input is set, so the other lines show initial values: index 1 of Method reads "Quick"
    // and the ticked box reads "YES".
    const std::string log = play_on<Echoing>("set Input = net\nok").log();
    EXPECT_THAT(log, HasSubstr(line("Input dataset:", "net (" + here + "/net)") + "\n" +
                               line("Output dataset:", "Result (" + here + "/Result)") + "\n" +
                               line("Method:", "Quick") + "\n" + line("Use weights:", "YES") + "\n" +
                               line("Size:", "3") + "\nResult saved as dataset Result\n"));
    // The two rows written as "net" come back from "Result", which shows that the dataset was
    // really saved and not just announced.
    EXPECT_EQ(read_dataset("Result").nr(), 2);
}

/// A dataset's edit that echoes the name as typed, beside one that echoes its path.
struct EchoingNames : ui::Form {
    EchoingNames() : Form("Echoing names") {
        Typed.echoes("Scores:", ui::EchoedAs::typed);
        add(Typed, Full);
    }

    void run() override {
        tlogfile log("ECHO");
        ui::echo(log, Typed, Full);
        log.browse();
    }

    ui::OutputDataset Typed{"Typed", "Output scores:", "sub/Scores"};
    ui::InputDataset Full{"Full", "Input:", "sub/Net"};
};

TEST_F(Echoes, ADatasetEchoedAsTypedShowsNoPath) {
    const std::string log = play_on<EchoingNames>("ok").log();
    // Typed keeps "sub/Scores" whole. Full splits "sub/Net" into the bare name "Net" and a path in
    // brackets that carries the folder.
    EXPECT_THAT(log, HasSubstr(PadRight("Scores:", 40) + "sub/Scores\n" + PadRight("Input:", 40) + "Net (" +
                               current_folder() + "/sub/Net)\n"));
}

/// The same two datasets listed in each of the three ways.
struct EchoingLists : ui::Form {
    EchoingLists() : Form("Echoing lists") {
        Beside.echoes("Inputs:", ui::ListEcho::beside_caption);
        Under.echoes("Inputs:", ui::ListEcho::under_heading);
        Names.echoes("Inputs:", ui::ListEcho::names);
        add(Beside, Under, Names);
    }

    void run() override {
        tlogfile log("ECHO");
        ui::echo(log, Beside, Under, Names);
        log.browse();
    }

    ui::DatasetList Beside{"Beside"}, Under{"Under"}, Names{"Names"};
};

TEST_F(Echoes, AListOfDatasetsSkipsBlankLinesAndPutsItsCaptionOnce) {
    const std::string here = current_folder();
    // In a script "|" parts the lines of a list, so "a| |b" enters three lines of which the middle
    // one holds just a space. Each way of listing must drop it and give two datasets.
    const std::string log = play_on<EchoingLists>("set Beside = a| |b\nset Under = a| |b\nset Names = a| |b\nok").log();
    const std::string inputs = PadRight("Inputs:", 40);
    EXPECT_THAT(log, HasSubstr(inputs + "a (" + here + "/a)\n" + here + "/b\n" +  // beside the caption
                               "Inputs:\n" + here + "/a\n" + here + "/b\n" +      // under a heading
                               inputs + "a\n" + std::string(40, ' ') + "b\n"));   // as typed
}

}  // namespace
}  // namespace kovalt::test
