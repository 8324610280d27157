#include "dataset/dataset.h"
#include "datasetops/cellwise/cellwise_transformations.h"
#include "datasetops/cellwise/commands.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Twithindatasettransformations final : public ui::Form {
public:
    Twithindatasettransformations() : Form("Within Dataset Cellwise Transformations", 2087) {
        InputFn.echoes("Input dataset: ");
        add(group("Files", InputFn, Output), row(CheckListBox1, column(RadioGroup1, constant1, constant2, Constant3)));
        Output.follow(InputFn, "-wdt", ui::Stem::with_folder);
        for (ui::Edit* constant : {&constant1, &constant2, &Constant3}) require_real(*constant);
    }

private:
    void activate() override {
        constant1.set_text("1.0");
        constant2.set_text("0.0");
        Constant3.set_text("1.0");
    }

    CellTransformations options() const {
        CellTransformations chosen{.multiplier = constant1.plain_real(),
                                   .addend = constant2.plain_real(),
                                   .exponent = Constant3.plain_real(),
                                   .diagonal = diagonal_if(RadioGroup1.index() == 0)};
        for (const int t : CheckListBox1.checked_indices()) chosen.chosen.set(t);
        return chosen;
    }

    void validate() override { options(); }

    void run() override {
        const CellTransformations chosen = options();
        const std::string output = OutputPath(Output.text());
        logfile log("Within-Dataset Cellwise Transformations");
        ui::echo(log, InputFn);
        log.println("Transformations: ");
        std::string line = "   ";
        for (const std::string& item : CheckListBox1.checked_items()) line += item + ", ";
        log.println("{}", line);
        if (chosen.has(CellTransformation::power)) log.println("Power exponent: {}", Constant3.text());
        if (chosen.has(CellTransformation::multiply)) log.println("Multiplicative constant: {}", constant1.text());
        if (chosen.has(CellTransformation::add)) log.println("Additive constant: {}", constant2.text());
        log.println("\n");
        log.report(
            [&] {
                auto m = load_dataset<tsmat3>(InputFn.text());
                transform_cells(m, chosen);
                save_dataset(output, m);
                print_unless_large(log, m, {Measured::rows_or_columns, AtLimit::is_large}, {},
                                   [&] { DisplayDataset(log, m); });
                log.lf();
                log.outfile("Results saved as dataset ", output);
            },
            AfterFailure::show);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output Dataset:"};
    ui::CheckList CheckListBox1{
        "CheckListBox1",
        "Transformations:",
        {"Raise to power (Constant 3)", "Square", "Square root", "Log E", "Log 10", "Absolute value", "Negative",
         "Reciprocal", "Multiply by Constant 1", "Add Constant 2", "Reverse (Y = max - X + min)"}};
    ui::RadioGroup RadioGroup1{"RadioGroup1", "For square matrices:", {"Diagonal valid", "Ignore diagonal"}, 1};
    ui::Edit constant1{"constant1", "Constant 1 (Multiply):", "1.0"};
    ui::Edit Constant3{"Constant3", "Constant 3 (Power):", "1.0"};
    ui::Edit constant2{"constant2", "Constant 2 (Add):", "0.0"};
};

}  // namespace

void ShowCellwiseTransformations() { ui::show<Twithindatasettransformations>(); }

}  // namespace kovalt
