/*
 * Compares the columns, the rows or the whole matrices of a dataset pairwise, saves the
 * similarities and logs Cronbach's alpha for them. The comparison itself works between rows, so
 * run transposes a matrix to compare its columns, and stacked_matrices lays each matrix out as one
 * row to compare matrices. Rows and columns give one result for each input matrix, appended to the
 * output in turn, while matrices give a single result. Cells are read from data without naming a
 * level, so they belong to the matrix the loop over data.matrices() has reached.
 */
#include <array>

#include "analysis/hypotheses/similarity/commands.h"
#include "analysis/hypotheses/similarity/similarities.h"
#include "base/number_text.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "dataset/dataset_writer.h"
#include "numeric/similarity/pair_tables.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

enum class Among { columns = 1, rows, matrices };

// Read with the same index as similarity_measures(), so both lists must keep the same order and
// length.
constexpr std::array measure_log_names{"CORRELATION",  "COVARIANCE",         "CROSS-PRODUCTS", "MATCHES",
                                       "JACCARD",      "AVG CROSS-PRODUCTS", "HAMMING-SIM",    "IDENTITY",
                                       "COHENS KAPPA", "VALUED JACCARD"};
/// Results with this many nodes or more are not printed.
constexpr int largest_printed = 249;

ui::Texts measure_items() {
    ui::Texts items;
    for (const NamedPairMeasure& m : similarity_measures()) items.emplace_back(m.name);
    return items;
}

std::string_view among_name(Among among) {
    return among == Among::columns ? "COLUMNS" : among == Among::rows ? "ROWS" : "MATRICES";
}

// Takes its own copy of the profiles because leaving out the diagonal overwrites cells. A caller
// that needs its matrix no longer can move it in.
tsmat similarities_of(tsmat profiles, PairMeasure measure, Diagonal diagonal) {
    if (diagonal == Diagonal::excluded) {
        for (int i = 1; i <= std::min(profiles.nr(), profiles.nc()); ++i) profiles(i, i) = missing_as<float>;
    }
    // Row numbers go to the memo at every thousandth row, as a sign of progress in long runs.
    return compare_rows(profiles, measure, [](int i) {
        if (i % 1000 == 0) ui::add_to_main_memo(std::to_string(i));
    });
}

class TSimilaritiesDlg final : public ui::Dialog {
public:
    TSimilaritiesDlg() : Dialog("Similarities", 3070) {
        add(InputFn.button("SpeedButton1"), WhichMeasure, RowCols, DiagonalValid, Output.button("SpeedButton3"));
        Output.notes_saved("Similarity matrix saved as dataset ");
        propose(InputFn, Output);
        Output.follow(InputFn, "-Sim", ui::Stem::with_folder);
    }

private:
    void activate() override { Output.set_text(StripExtension(InputFn.text()) + "-Sim"); }

    void run() override {
        // Counts from 1, so an index of -1, with no item chosen, becomes 0 and is turned away
        // below.
        const int code = WhichMeasure.index() + 1;
        const std::optional<Among> among = RowCols.read();
        if (code < 1 || !among) return;
        const std::string input = InputFn.text(), output = Output.text();
        RowCols.set_text(among_name(*among));
        Diagonal diagonal = diagonal_if(DiagonalValid.settle());

        logfile log("Similarities");
        log.putstr("Measure:", measure_log_names[code - 1]);
        log.putstr("Variables are:", among_name(*among));
        tsmatds data = open_dataset(input);
        if (data.nr() != data.nc()) {
            // Only a square matrix has a diagonal to leave out, so the user's answer is overruled
            // here and not logged.
            diagonal = Diagonal::included;
        } else {
            log.putstr("Diagonal:", diagonal == Diagonal::included ? "VALID" : "TREATED AS MISSING");
        }
        log.dataset(input);
        log.putfn("Similarity matrix:", output);
        log.lf();

        const PairMeasure measure = similarity_measures()[code - 1].measure;
        // The result has a row and a column for each thing compared, so one list of labels serves
        // both.
        const auto labelled = [&](tsmat result) {
            const tstrvec& labels = *among == Among::columns ? data.cdvn
                                    : *among == Among::rows  ? data.rdvn
                                                             : data.mdvn;
            result.rdvn = result.cdvn = labels;
            result.title = "Similarity Matrix";
            return result;
        };
        log.report([&] {
            const Waiting waiting("Calculating ...");
            if (*among == Among::matrices) {
                // The diagonal is passed as included because stacked_matrices has already dropped
                // those cells. Excluding it here would blank cell k of the profile of matrix k,
                // which is an ordinary value.
                const tsmat result =
                    labelled(similarities_of(stacked_matrices(data, diagonal), measure, Diagonal::included));
                save_dataset(output, result);
                // A result of 249 rows is still displayed, one of 250 is not. It has been saved by
                // then in either case.
                if (result.nr() <= largest_printed) {
                    DisplayMatrix(log, result, {.tit = ""});
                } else {
                    log.println("Display suppressed due to size.");
                }
                log.println("Cronbach's Alpha = {}", FloatToStrPad(cronbach_alpha(result), 0, 3));
            } else {
                DatasetWriter writer(output);
                for (const int k : data.matrices()) {
                    // A fresh copy for each matrix, since transposing and blanking the diagonal
                    // must not reach data.
                    tsmat profiles = data;
                    if (*among == Among::columns) transpose(profiles);
                    const tsmat result = labelled(similarities_of(std::move(profiles), measure, diagonal));
                    // A large result is left out without a message here, but its alpha is logged
                    // all the same.
                    if (result.nr() <= largest_printed) DisplayMatrix(log, result, {.d = 3, .tit = ""});
                    log.println("Cronbach's Alpha = {}", FloatToStrPad(cronbach_alpha(result), 0, 3));
                    writer.append(result, data.mdvn.labelget(k));
                }
                writer.finish();
            }
            log.lf();
            Output.saved(log);
        });
        settings.LastDataset = output;
    }

    /// A row for each matrix, holding its cells row by row, the diagonal only if it is included.
    static tsmat stacked_matrices(tsmatds& data, Diagonal diagonal) {
        tsmat profiles;
        for (const int k : data.matrices()) {
            // Cells are gathered in the same order for each matrix, so a column of the profiles
            // stands for the same pair i, j throughout. A 3 by 3 matrix gives 9 cells, or 6
            // without the diagonal: (1,2), (1,3), (2,1), (2,3), (3,1), (3,2).
            std::vector<double> cells;
            for (int i = 1; i <= data.nr(); ++i) {
                for (int j = 1; j <= data.nc(); ++j) {
                    if (i != j || diagonal == Diagonal::included) cells.push_back(data(i, j));
                }
            }
            // The width is known once the first matrix has been gathered, so the profiles are
            // sized then. This relies on the loop starting with matrix 1.
            if (k == 1) profiles = tsmat(data.ds.infile().header().nm(), static_cast<int>(cells.size()));
            for (std::size_t c = 0; c < cells.size(); ++c)
                profiles(k, static_cast<int>(c) + 1) = static_cast<float>(cells[c]);
        }
        return profiles;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox WhichMeasure{"WhichMeasure", "Measure of profile similarity:", measure_items(), "Correlation"};
    ui::KeywordCombo<Among> RowCols{"RowCols",
                                    "Compute similarities among:",
                                    {"Columns", "Rows", "Matrices (levels)"},
                                    "COLUMNS",
                                    {{"c", Among::columns}, {"r", Among::rows}, {"l|m", Among::matrices}}};
    ui::YesNoCombo DiagonalValid{"Diagonal", "(For sq. mats) Diagonal valid:", "NO"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Similarities"};
};

}  // namespace

void RunSimilarities() { ui::show<TSimilaritiesDlg>(); }

}  // namespace kovalt
