/*
 * Packs several relations over the same rows and columns into one matrix of codes, one bit for
 * each relation. For each cell (i, j) the run adds up the bits of the relations present there,
 * stores the sum and collects the distinct codes. It then saves and prints the matrix, followed by
 * a legend that spells each code in binary digits and a list naming the relation behind each
 * digit.
 */
#include "core/sorting.h"
#include "core/value_index.h"
#include "dataset/dataset.h"
#include "datasetops/graphs/commands.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Above this, codes are no longer exact in a single-precision cell.
constexpr int most_relations = 24;

/// The relations present in a dyad as a base-2 numeral, relation 1 as its last digit.
std::string pattern_of(std::int64_t code, int relations) {
    std::string pattern(relations, '0');
    for (int k = 1; k <= relations; ++k) {
        // The shift binds tighter than &, so this tests bit k - 1. With 3 relations, code 6 has
        // the bits of relations 2 and 3 and reads 110.
        if (code >> (k - 1) & 1) pattern[relations - k] = '1';
    }
    return pattern;
}

class TMultiplexityCoder final : public ui::Form {
public:
    TMultiplexityCoder() : Form(" Multiplexity Coder") {
        NetFn.echoes("Input Network dataset:");
        add(group("Files", NetFn, OutputFn));
        OutputFn.follow(NetFn, "-mpx");
    }

private:
    void run() override {
        logfile log("Multiplex Coder");
        ui::echo(log, NetFn);
        log.lf();
        log.report([&] { code(log); }, AfterFailure::show);
    }

    void code(Log& log) const {
        const auto input = load_dataset<tsmat3>(NetFn.text());
        const int relations = input.nm();
        // The largest code, with all 24 bits set, is 16777215, which a float still holds exactly.
        if (relations > most_relations)
            throw Refusal(fmt::format("ERROR: At most {} relations can be coded; this dataset has {}.", most_relations,
                                      relations));
        if (relations < 2) log.println("Running Multiplex Coder on less than 2 relations is kind of silly.\n");
        tsmat codes(input.nr(), input.nc());
        ValueIndex<std::int64_t> seen;
        for (int i = 1; i <= input.nr(); ++i) {
            for (int j = 1; j <= input.nc(); ++j) {
                std::int64_t code = 0;
                for (int k = 1; k <= relations; ++k) {
                    const float cell = input(k, i, j);
                    // Cells of 1e37 or more count as absent, as do zero and negative ones.
                    // Relations 1 and 3 present give 1 + 4 = 5.
                    if (cell > 0 && cell < 1e37f) code += std::int64_t{1} << (k - 1);
                }
                codes(i, j) = static_cast<float>(code);
                seen.appendifnew(code);
            }
        }
        codes.rdvn = input.rdvn;
        codes.cdvn = input.cdvn;
        codes.title = "Multiplex Codes. Each value indicates a different combination of relations";
        save_dataset(OutputFn.text(), codes);
        DisplayMatrix(log, codes, {.pw = 32000, .w = 0});

        tvec<std::int64_t> legend = seen.values();
        sort(legend);
        log.println("\nLegend:\n");
        for (const std::int64_t code : legend) log.println("  {}: {}", code, pattern_of(code, relations));
        log.println("\n\nOrder of relations:\n");
        // Counts digits from the left, where the last relation stands: of 3 relations, digit 1 is
        // relation 3 and digit 3 is relation 1.
        for (int p = 1; p <= relations; ++p) log.println("{} {}", p, input.mdvn.labelget(relations - p + 1));
        log.lf();
    }

    ui::InputDataset NetFn{"NetFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Matrix:"};
};

}  // namespace

void ShowMultiplexCoder() { ui::show<TMultiplexityCoder>(); }

}  // namespace kovalt
