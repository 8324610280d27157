/*
 * Doubles the columns of a dataset: the right half repeats the left, reversed if the user asks for
 * it. The run method settles the two bases of the reversal, from the data or from the typed
 * fields, and hands them to doubled, which builds the wide matrices and their labels. With no
 * bases, the second half is a plain copy. The validate method must accept the typed bases first,
 * since run reads them without testing the result again.
 */
#include "base/strings.h"
#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "transform/recode/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The ends of the scale that a reversal swaps: minimum turns into maximum and the other way round.
struct Bases {
    double minimum;
    double maximum;
};

/// Each matrix gets a second copy of its columns, reversed against the bases as maximum - value + minimum, or not.
tsmat3 doubled(const tsmat3& m, std::optional<Bases> reversal, const std::string& suffix) {
    const int c = m.nc();
    tsmat3 wide(m.nr(), 2 * c, m.nm());
    wide.rdvn = m.rdvn;
    wide.mdvn = m.mdvn;
    for (int k = 1; k <= m.nm(); ++k) {
        for (int i = 1; i <= m.nr(); ++i) {
            // Matrices and rows count from 1, but the cells within a row from 0, so the copy of
            // cell j is at c + j.
            const auto from = m.level(k).row(i);
            const auto to = wide.level(k).row(i);
            for (int j = 0; j < c; ++j) {
                to[j] = from[j];
                // A missing cell stays missing in the copy; reversing it would turn its code into
                // an ordinary number.
                const bool reverse = reversal && !is_missing(from[j]);
                // With bases 1 and 5, a 2 becomes 5 - 2 + 1 = 4 and a 5 becomes 1. A value outside
                // typed bases lands outside them on the other side: 6 becomes 0.
                to[c + j] = reverse ? static_cast<float>(reversal->maximum - from[j] + reversal->minimum) : from[j];
            }
        }
    }
    if (!m.cdvn.isempty()) {
        wide.cdvn = m.cdvn;
        // Labels A and B with suffix "-" give A, B, A-, B-.
        for (int j = 1; j <= c; ++j) wide.cdvn.append(m.cdvn[j] + suffix);
    } else {
        // Without labels, the first half gets blanks and the second half the bare suffix, which
        // still tells the halves apart.
        for (int j = 1; j <= 2 * c; ++j) wide.cdvn.append(j > c ? suffix : "");
    }
    return wide;
}

/// The extremes of the valid cells of all matrices.
Bases data_bases(const tsmat3& m) {
    // The extremes start the wrong way round, so the first valid cell replaces both. If there is
    // none they stay so, but then doubled finds no cell to reverse either.
    Bases bases{3.4028235E38, -3.4028235E38};
    for (int k = 1; k <= m.nm(); ++k) {
        for (const float cell : m.level(k).cells()) {
            if (is_missing(cell)) continue;
            bases.minimum = std::min<double>(bases.minimum, cell);
            bases.maximum = std::max<double>(bases.maximum, cell);
        }
    }
    return bases;
}

class TDoubleDlg final : public ui::Form {
public:
    TDoubleDlg() : Form("Double Values in Matrix") {
        inputfn.echoes("Input dataset: ");
        add(group("Parameters", inputfn, outputfn), pDimension,
            group("Transform doubled values", pReverse.echoes("Reverse values on doubling:")),
            group("Bases for Reversal:", pMinVal.hint("If blank, actual minimum in data is used"),
                  pMaxVal.hint("if left blank, actual maximum in data is used")),
            pSuffix);
        outputfn.follow(inputfn, "-dbl", ui::Stem::with_folder);
    }

private:
    void validate() override {
        for (const ui::Edit* base : {&pMinVal, &pMaxVal}) {
            // Blank is allowed and means that the data's own extreme is used.
            if (!Trim(base->text()).empty() && !parse_real(base->text()))
                throw Error("ERROR: " + base->text() + " is not a number.");
        }
    }

    void run() override {
        logfile log("Double Values");
        ui::echo(log, pDimension, pReverse, inputfn, outputfn);
        log.lf();

        const tsmat3 input = load_dataset<tsmat3>(inputfn.text());
        std::optional<Bases> reversal;
        if (pReverse.checked()) {
            // The data's extremes come first and a typed base replaces its own side only. For data
            // from 1 to 5 and the initial minimum of "0", a 2 becomes 5 - 2 + 0 = 3; with that
            // field cleared it becomes 4.
            reversal = data_bases(input);
            if (!Trim(pMaxVal.text()).empty()) reversal->maximum = *parse_real(pMaxVal.text());
            // The dereference relies on validate having parsed this same text.
            if (!Trim(pMinVal.text()).empty()) reversal->minimum = *parse_real(pMinVal.text());
        }
        tsmat3 wide = doubled(input, reversal, pSuffix.text());
        wide.title = "Doubling of " + inputfn.text();
        save_dataset(outputfn.text(), wide);
        print_unless_large(log, wide, {Measured::nodes}, {}, [&] { DisplayDataset(log, wide, {.w = 0}); });
        log.browse();
    }

    ui::InputDataset inputfn{"inputfn", "Input dataset:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "dbl"};
    ui::RadioGroup pDimension{"pDimension", "Dimension to double:", {"Columns"}};
    ui::CheckBox pReverse{"pReverse", "Reverse values", true};
    ui::Edit pMinVal{"pMinVal", "Minimum Value:", "0"};
    ui::Edit pMaxVal{"pMaxVal", "Maximum Value:"};
    ui::Edit pSuffix{"pSuffix", "Suffix for doubled labels:", "-"};
};

}  // namespace

void ShowDoubleValues() { ui::show<TDoubleDlg>(); }

}  // namespace kovalt
