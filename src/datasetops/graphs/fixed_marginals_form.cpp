/*
 * Makes random matrices from an input matrix by many small swaps that keep its row and column
 * totals, and writes them as one dataset. Choosing an input file proposes the output name and the
 * type of data. run() echoes the settings and calls randomize(), which turns them into
 * SwapOptions, works out a number of steps if none is given, and then alternates swapping and
 * writing. The one matrix m is changed in place throughout and finally supplies the header.
 */
#include "base/random.h"
#include "base/strings.h"
#include "core/matrix_tests.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "datasetops/graphs/commands.h"
#include "graph/fixed_marginals.h"
#include "platform/progress.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Trandomfixedmarginals final : public ui::Form {
public:
    Trandomfixedmarginals() : Form("  Random Matrices with Fixed Marginals", 2040) {
        add(Note, group("Files", InputFn, OutputFn),
            group("Algorithm", Steps.echoes("# of steps:"), Rectangles.echoes("Prob(Rectangles):")),
            typeofdata.echoes("Type of data:"), ExcludeDiagonals.echoes("Exclude diagonals:"),
            group("Output Matrices", Matrices.echoes("# of matrices to create:")));

        Steps.hint("Number of iterations. More steps yields greater randomness.");
        Rectangles.hint(
            "Proportion of time spent alternating rectangles versus reversing triads. Used only with directed graphs.");
        InputFn.on_change([this] {
            OutputFn.set_text(StripExtension(InputFn.text()) + "-rand");
            // A square matrix is taken for 1-mode and any other for 2-mode: 10 by 10 selects item
            // 0, 10 by 4 item 1. If the dimensions cannot be had, the choice stays.
            if (const auto shape = DatasetDimensions(InputFn.text()))
                typeofdata.set_index(shape->nr == shape->nc ? 0 : 1);
        });
    }

private:
    void run() override {
        tlogfile log("Random Matrices with Fixed Marginals", standard_footer);
        ui::echo(log, InputFn, typeofdata, Matrices, Steps, Rectangles, ExcludeDiagonals);
        log.lf();
        log.report([&] { randomize(log); }, AfterFailure::show);
    }

    void randomize(Log& log) const {
        const bool two_mode = typeofdata.index() == 1;
        const int count = Matrices.integer_or(1);
        // Commas may group the digits, as in 100,000. Text that is no integer falls back to
        // 100000, whereas 0 or a negative number is kept and asks for the count worked out below.
        std::int64_t steps = parse_integer(RemoveChar(Steps.text(), ',')).value_or(100000);
        SwapOptions options{.rectangle_probability = static_cast<float>(Rectangles.real_or(0.95)),
                            .diagonal = diagonal_if(two_mode || !ExcludeDiagonals.checked())};
        // Cells beyond the integer range load at its limits, and stay where they stand.
        timat m = load_dataset<lmatrix>(InputFn.text());
        // Has to be found from the input before the first swap. A 2-mode matrix is not treated as
        // symmetric, even if it happens to be.
        options.symmetric = !two_mode && IsSymmetric(m);
        if (steps <= 0) {
            std::int64_t ties = 0, others = 0;
            for (int i = 1; i <= m.nr(); ++i) {
                for (int j = 1; j <= m.nc(); ++j) {
                    // Leaves self-ties of 1-mode data out of the count.
                    if (!two_mode && i == j) continue;
                    (m(i, j) == 1 ? ties : others) += 1;
                }
            }
            // Five steps for each cell of the rarer sort. A 1-mode 5 by 5 matrix with 6 ones off
            // the diagonal has 14 other cells, which gives 5 * 6 = 30 steps.
            steps = 5 * std::min(ties, others);
            log.println("Number of steps = {}", steps);
        }
        options.steps = steps;
        system_generator.randomize();
        DatasetWriter writer(OutputFn.text(), datatype::integerdt);
        for (int k = 1; k <= count; ++k) {
            checkpoint(k, count);
            // Goes on from the matrix before and not from the input again, so with 100000 steps
            // the second matrix lies 200000 steps from the input.
            RandomizeFixedMarginals(m, options, system_generator);
            writer.append(m);
        }
        // m was loaded as a single matrix. Its header must state the number written, and drop the
        // input's matrix labels, before finish() receives it.
        m.setnm(count);
        m.mdvn = {};
        writer.finish(m);
        log.println("\nUse the DISPLAY command to view the random matrices.\n");
    }

    ui::Label Note{"Note",
                   "NOTE: Random matrices will be symmetric if the input matrix was symmetric, and non-symmetric "
                   "otherwise.  "};
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
    ui::Edit Steps{"Steps", "Steps: ", "100000"};
    ui::Edit Rectangles{"Rectangles", "Rectangles: ", "0.95"};
    ui::RadioGroup typeofdata{"typeofdata", "Type of Data:", {"1-mode", "2-mode"}};
    ui::CheckBox ExcludeDiagonals{"ExcludeDiagonals", "Exclude diagonal values", true};
    ui::Edit Matrices{"Matrices", "Number to create:", "1"};
};

}  // namespace

void ShowFixedMarginals() { ui::show<Trandomfixedmarginals>(); }

}  // namespace kovalt
