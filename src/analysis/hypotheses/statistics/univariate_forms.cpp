/*
 * Computes descriptive statistics through three forms that share no state. TUnivariateDlg makes a
 * ready-made table for each matrix, TUnivariateStatistics computes the statistics the user ticks
 * and can also work cell by cell across matrices, and TTestBed shows weighted beside plain
 * results. The first two count the diagonal if the user says so or the matrix is not square. Where
 * each matrix gives its own table, the tables are appended to a DatasetWriter inside the loop and
 * finish is called after the last one.
 */
#include "analysis/hypotheses/statistics/commands.h"
#include "base/statistics.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace kovalt {
namespace {

enum class Unit { matrices, rows, columns };

// The name is logged and also written back into the box, so it must begin with a letter that the
// keywords of WhichDim know: M, R or C.
std::string_view unit_name(Unit unit) {
    return unit == Unit::matrices ? "MATRIX" : unit == Unit::rows ? "ROWS" : "COLUMNS";
}

class TUnivariateDlg final : public ui::Dialog {
public:
    TUnivariateDlg() : Dialog("  Univariate Statistics", 3090) {
        add(InputFn.button("SpeedButton1"), WhichDim, Output.button("SpeedButton2"), DiagonalValid);
        Output.notes_saved("Statistics saved as dataset ");
        // A new input renames the output at once, even if its dimensions can't be read. Several
        // matrices switch the choice to Matrices, but a later input with one matrix does not
        // switch it back.
        InputFn.on_change([this] {
            Output.set_text(StripExtension(InputFn.text()) + "-Uni");
            const std::optional<DatasetShape> shape = DatasetDimensions(InputFn.text());
            if (shape && shape->nm > 1) WhichDim.set_text("Matrices");
        });
        ask_again_after_error();
    }

private:
    // run dereferences the answer of WhichDim without a check, so an unreadable one has to be
    // stopped here.
    void validate() override {
        if (!WhichDim.read()) throw Error("Choose Columns, Rows or Matrices.");
        DiagonalValid.settle();
    }

    void run() override {
        const Unit unit = *WhichDim.read();
        WhichDim.set_text(unit_name(unit));
        const std::string input = InputFn.text(), output = Output.text();
        logfile log("Univariate Statistics");
        log.putstr("Dimension:", unit_name(unit));
        tsmatds data = open_dataset(input);
        // A matrix of 3 rows and 5 columns has no diagonal in this sense, so its cells (1,1),
        // (2,2) and (3,3) count even if the answer is NO.
        const Diagonal diagonal = diagonal_if(DiagonalValid.yes() || !data.IsSquare());
        log.putstr("Diagonal valid?", diagonal == Diagonal::included);
        log.dataset(input);
        log.lf();
        // Decides just whether each table gets a heading with its matrix's label.
        const int matrices = data.ds.infile().header().nm();
        DatasetWriter writer(output);
        for (const int k : data.matrices()) {
            const tsmat table = unit == Unit::columns ? DescriptiveStatistics(data, diagonal, Zeros::at_once)
                                : unit == Unit::rows  ? RowDescriptiveStatistics(data, diagonal, Zeros::at_once)
                                                      : MatrixDescriptiveStatistics(data, diagonal, Zeros::at_once);
            if (matrices > 1) log.println("\nMatrix: {}", data.mdvn.labelget(k));
            display(log, table);
            writer.append(table, data.mdvn.labelget(k));
        }
        // Comes after the last append and before the log reports the dataset as saved.
        writer.finish();
        Output.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    // The items stand in another order than the values of Unit, so the answer is found by keyword
    // and not by position.
    ui::KeywordCombo<Unit> WhichDim{"WhichDim",
                                    "Which dimension to analyse:",
                                    {"Columns", "Rows", "Matrices"},
                                    "COLUMNS",
                                    {{"M", Unit::matrices}, {"R", Unit::rows}, {"C", Unit::columns}}};
    ui::OutputDataset Output{"Output", "Output Dataset:", "UnivariateStats"};
    ui::YesNoCombo DiagonalValid{"Diagonal", "(For sqr mats) Diagonal valid?:", "NO"};
};

// The values double as positions in the radio group, so their order must match the items given to
// Dimension_.
enum class Dimension { cells, rows, columns, levels };

// These texts are the items of the check list, the keys given to find_statistic and, for four of
// them, literals in the handler of Dimension_. A changed text must be changed in all these places,
// and find_statistic must know each one, since its result is dereferenced unchecked.
const ui::Texts statistic_items{"N of Obs",
                                "N of Missing",
                                "Minimum",
                                "Maximum",
                                "Sum",
                                "Average",
                                "Sum of Squares (SSQ)",
                                "Standard Deviation",
                                "Variance",
                                "Mean-corrected SSQ",
                                "Euclidean Norm"};

class TUnivariateStatistics final : public ui::Form {
public:
    TUnivariateStatistics() : Form("  Univariate Statistics", 3090) {
        add(InputFn.button("SpeedButton1").echoes("Input dataset"),
            OutputFn.button("SpeedButton2").echoes("Output dataset"));
        add(ui::row(ui::column(Dimension_.echoes("Dimension to analyze"),
                               ui::group("(For square matrices only)", DiagonalValid.echoes("Diagonal valid"))),
                    WhichStats));
        WhichStats.set_all_checked(true);
        // Changing the dimension sets every tick anew, so ticks made by hand before that are lost.
        // Cells leave 4 of the 11 statistics ticked, the other dimensions all 11.
        Dimension_.on_change([this] {
            const bool cells = Dimension_.as<Dimension>() == Dimension::cells;
            for (int k = 0; k < static_cast<int>(statistic_items.size()); ++k) {
                const std::string& item = statistic_items[static_cast<std::size_t>(k)];
                WhichStats.set_checked(k, !cells || item == "Maximum" || item == "Sum" || item == "Average" ||
                                              item == "Standard Deviation");
            }
        });
        // An input whose dimensions can't be read leaves all the other fields as they are.
        InputFn.on_change([this] {
            const std::optional<DatasetShape> shape = DatasetDimensions(InputFn.text());
            if (!shape) return;
            // Ticked exactly when the matrix is not square: 5 by 3 ticks it, 5 by 5 clears it,
            // whatever was chosen before.
            DiagonalValid.set_checked(shape->nr != shape->nc);
            if (shape->nm > 1) Dimension_.set_index(static_cast<int>(Dimension::levels));
            OutputFn.set_text(StripExtension(InputFn.text()) + "-uni");
        });
    }

private:
    void run() override {
        const auto dimension = Dimension_.as<Dimension>();
        tlogfile log("Univariate Statistics", standard_footer);
        ui::echo(log, InputFn, OutputFn, Dimension_, DiagonalValid);
        log.lf();
        Statistics statistics;
        // The order of the checked items becomes the order of the statistics, and the row labels
        // of the table for levels are made from this same list.
        for (const std::string& item : WhichStats.checked_items()) statistics.push_back(*find_statistic(item));
        log.report_despite_error([&] {
            // Each resulting cell draws on the same cell of all matrices, so the whole dataset is
            // loaded at once. This branch returns before the diagonal is looked at, so that
            // setting has no effect on it.
            if (dimension == Dimension::cells) {
                tsmat3 result = StatisticsAcrossMatrices(load_dataset<tsmat3>(InputFn.text()), statistics);
                save_dataset(OutputFn.text(), result);
                DisplayDataset(log, result);
                return;
            }
            tsmatds data = open_dataset(InputFn.text());
            const Diagonal diagonal = diagonal_if(DiagonalValid.checked() || !data.IsSquare());
            if (dimension == Dimension::levels) {
                // One column for each matrix and one row for each statistic: 4 matrices with all
                // 11 statistics give 11 by 4. The result is a single table, so it is saved in one
                // go without a writer.
                tsmat table;
                table.title = "Statistics";
                for (const int k : data.matrices()) {
                    storecol(table, k, MatrixStatisticsVector(data, diagonal, statistics, Zeros::at_once),
                             data.mdvn.labelget(k));
                }
                table.rdvn = StatisticLabels(statistics);
                save_dataset(OutputFn.text(), table);
                DisplayMatrix(log, table);
                return;
            }
            // Rows and columns give a table for each matrix, so these are written one by one. The
            // writer is opened this late because the two branches above save their output
            // themselves.
            DatasetWriter writer(OutputFn.text());
            for (const int k : data.matrices()) {
                tsmat table = dimension == Dimension::rows
                                  ? RowStatistics(data, diagonal, statistics, Zeros::at_once)
                                  : ColumnStatistics(data, diagonal, statistics, Zeros::at_once);
                table.title = "Statistics";
                DisplayMatrix(log, table);
                writer.append(table, data.mdvn.labelget(k));
            }
            writer.finish();
        });
    }

    ui::InputDataset InputFn{"InputFn", "Input Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    // Starts at position 1, which is Rows.
    ui::RadioGroup Dimension_{
        "Dimension", "Dimension to analyze:",
        ui::items_for<Dimension>("Cells (for multi-layered datasets)", "Rows", "Columns", "Levels/Layers/Matrices"), 1};
    ui::CheckBox DiagonalValid{"DiagonalValid", " Diagonal valid?"};
    ui::CheckList WhichStats{"WhichStats", "Statistics to compute:", statistic_items};
};

/// Weighted and plain statistics of the first column, the second giving the weights. No menu shows it.
class TTestBed final : public ui::Form {
public:
    TTestBed() : Form("  Testbed", 4129) {
        add(InputFn.button("SpeedButton1").echoes("Input Network:"),
            OutputFn.button("SpeedButton2").echoes("Output dataset:"), InputAttrFn.button("SpeedButton3"), Dimension_,
            DimensionValue);
        OutputFn.follow(InputFn, "-testbed");
    }

private:
    void run() override {
        tlogfile log("Testbed", standard_footer);
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        log.report_despite_error([&] {
            const tsmat m = load_dataset(InputFn.text());
            // Both take the same values in the same pass, so differences between the two tables
            // come from the weights.
            tunivariate weighted, plain;
            for (int i = 1; i <= m.nr(); ++i) {
                // Without a second column each case weighs 1.
                weighted.addcasewt(m(i, 1), m.nc() >= 2 ? m(i, 2) : 1);
                plain.addcase(m(i, 1));
            }
            // The two tables carry the same labels and no heading, so their order tells them
            // apart: weighted first, then plain.
            for (const tunivariate* u : {&weighted, &plain}) {
                const tstatsrec s = u->calc();
                tsmat table(17, 1);
                // The labels and the values below are matched by position alone. A statistic added
                // or moved must change both lists alike, and their length also stands in the
                // table's size and in the loop that fills it.
                table.rdvn = {"Mean", "StdDev", "Variance", "N",      "Norm",    "Total",   "Ssq",      "MCSSQ", "Max",
                              "Min",  "EstSD",  "EstVAR",   "Binary", "NumNegs", "NumMiss", "WholeNum", "SumWt"};
                // The element type is deduced and all elements must share it, hence the casts and
                // the 1.0 and 0.0 for the flags.
                const std::array values{s.mean,
                                        s.sd,
                                        s.variance,
                                        s.n,
                                        s.nrm,
                                        s.tot,
                                        s.ssq,
                                        s.mcssq,
                                        s.max,
                                        s.min,
                                        s.estsd,
                                        s.estvar,
                                        s.binary ? 1.0 : 0.0,
                                        static_cast<double>(s.numnegs),
                                        static_cast<double>(s.nmiss),
                                        s.whole ? 1.0 : 0.0,
                                        s.sumwt};
                // The table counts from 1 and the array from 0, so row 17 takes values[16].
                for (int r = 1; r <= 17; ++r) table(r, 1) = static_cast<float>(values[r - 1]);
                DisplayMatrix(log, table);
            }
        });
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Strength Dataset:"};
    ui::InputDataset InputAttrFn{"InputAttrFn", "Attribute dataset:"};
    ui::RadioGroup Dimension_{"Dimension", "Dimension:", {"Column", "Row"}};
    ui::Edit DimensionValue{"DimensionValue", "Which one:"};
};

}  // namespace

void RunUnivariateStatsOld() { ui::show<TUnivariateDlg>(); }
void ShowUnivariateStatistics() { ui::show<TUnivariateStatistics>(); }
void ShowTestBed() { ui::show<TTestBed>(); }

}  // namespace kovalt
