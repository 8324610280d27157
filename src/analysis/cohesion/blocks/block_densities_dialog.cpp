/*
 * Averages the cells of a network within blocks of rows and columns, and finds their standard
 * deviations, for each matrix of a dataset. analyse turns the row and column texts into partitions
 * once, and these serve every matrix. For each matrix both tables come from the same block sums,
 * and on request a copy is written in which cells hold the average of their block. Block numbers
 * start at 1, so they index the tables directly. Each output has its own writer, finished after
 * the last matrix.
 */
#include "analysis/cohesion/blocks/commands.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/dataset_writer.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "numeric/blocks/block_density.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/dataset_choosers.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Gives each row or column of the data a block number from 1 to k. Without a list old_codes stays
// empty, which leaves that side of the tables without labels.
struct BlockPartition {
    tivec blocks;
    int k = 1;
    /// The value of each block before recoding.
    tstrvec old_codes;
};

/// The blocks 1..k in ascending order of the values of the list; an empty text makes one block of all n.
BlockPartition read_block_partition(Log& log, const std::string& text, int n, const tstrvec& labels,
                                    std::string_view dimension) {
    if (text.empty()) return {tivec(n, 1), 1, {}};
    const tvec<double> values = ParseValueList<double>(text, n);
    // A list of the wrong length would leave nodes without a block or name nodes that do not
    // exist, so it is refused before the listing starts.
    if (values.n() != n) {
        throw Error(fmt::format("ERROR: {} partition refers to {} nodes but the data matrix has {}.",
                                dimension == "row" ? "Row" : "Column", values.n(), n));
    }
    // The values 3 1 3 5 become the blocks 2 1 2 3 with k = 3, and old_codes receives 1, 3 and 5,
    // so the tables can name blocks by the user's own codes.
    const Renumbering<double> recoded = renumber(values);
    BlockPartition partition{recoded.codes, recoded.k()};
    log.println("{}{}", static_cast<char>(std::toupper(dimension[0])), dimension.substr(1));
    log.println("{}{}{}", PadLeft("Block", 5), PadLeft("Old Code", 9), PadLeft("  Members:", 15));
    log.println("{} {}   {}", DashLine(5), DashLine(8), DashLine(15));
    for (int block = 1; block <= partition.k; ++block) {
        const std::string code = FloatToStr(recoded.values[block]);
        partition.old_codes.append(code);
        std::string line = PadLeft(std::to_string(block), 5) + PadLeft(code, 8) + "   ";
        for (int node = 1; node <= n; ++node) {
            if (partition.blocks[node] == block) line += ' ' + labels.labelget(node);
        }
        log.put(line);
    }
    log.lf();
    return partition;
}

class TDensityDlg final : public ui::Dialog {
public:
    TDensityDlg() : Dialog("Density", 4350) {
        InputFn.echoes("Input dataset: ");
        add(group("Parameters", InputFn, Diagonal, row(RowP, RowIdentity), row(ColP, ColIdentity), OutputDen, OutputStd,
                  OutputPre));
        OutputDen.notes_saved("Density table(s) saved as dataset ");
        OutputStd.notes_saved("Standard deviations saved as dataset ");
        OutputPre.notes_saved("Actor-by-actor pre-image matrix saved as dataset ");
        hand_back(InputFn);
        RowP.after_browse_append(" col 1");
        ColP.after_browse_append(" col 1");
        RowIdentity.on_click([this] { RowP.set_text("Identity"); });
        ColIdentity.on_click([this] { ColP.set_text("Identity"); });
        // A change of the row text overwrites the column text, so a different column partition has
        // to be entered after the row partition.
        RowP.on_change([this] { ColP.set_text(RowP.text()); });
        ask_again_after_error();
    }

private:
    void run() override {
        bool diagonal = Diagonal.settle();
        logfile log("Block densities or averages");
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log, diagonal); });
    }

    // With Identity, in upper or lower case, each node is meant to be its own block, so the node
    // labels name the tables' rows or columns. Any other text takes the old codes.
    tstrvec block_labels(const BlockPartition& partition, const std::string& text, const tstrvec& nodes) const {
        return UpperCaseStr(text) == "IDENTITY" ? nodes : partition.old_codes;
    }

    void analyse(Log& log, bool diagonal) {
        auto network = open_dataset<smatrix>(InputFn.text());
        const BlockPartition rows = read_block_partition(log, RowP.text(), network.nr(), network.rdvn, "row");
        const BlockPartition columns = read_block_partition(log, ColP.text(), network.nc(), network.cdvn, "column");
        // When the sides differ, cell (i, i) is no tie of a node to itself, and leaving it out
        // would drop ordinary data. The dialog's own setting is changed too, which is why analyse
        // is not const.
        if (!network.IsSquare() && !diagonal) {
            Diagonal.set_text("YES");
            diagonal = true;
        }
        // An empty name or NONE means that no pre-image is wanted, and then no writer is created
        // for it.
        const bool pre_image = !OutputPre.text().empty() && UpperCaseStr(OutputPre.text()) != "NONE";
        // The writers come after both partitions, so an error in a partition ends the run before
        // any output is started.
        DatasetWriter densities(OutputDen.text(), older_conventions());
        DatasetWriter deviations(OutputStd.text(), older_conventions());
        std::optional<DatasetWriter> image;
        if (pre_image) image.emplace(OutputPre.text(), older_conventions());
        for (const int k : network.matrices()) {
            log.println("\nRelation: {}\n", network.mdvn.labelget(k));
            const bool blocked = rows.k > 1 || columns.k > 1;
            // The listing is limited to fewer than 200 rows and columns; the densities below are
            // computed at any size.
            if (blocked && network.nr() < 200 && network.nc() < 200) {
                DisplayMatrixBlocked(log, network, rows.blocks, columns.blocks, {.w = 0, .zero = " "});
            }
            const BlockSums sums =
                block_sums(network, rows.blocks, columns.blocks, rows.k, columns.k, {.include_diagonal = diagonal});
            smatrix means, spreads;
            means = block_means(sums);
            spreads = block_deviations(sums);
            for (smatrix* table : {&means, &spreads}) {
                table->rdvn = block_labels(rows, RowP.text(), network.rdvn);
                table->cdvn = block_labels(columns, ColP.text(), network.cdvn);
                table->mdvn = network.mdvn;
            }
            means.title = "Density / average value within blocks";
            spreads.title = "Standard Deviations within blocks";
            // With one block on each side the tables are 1 by 1, so their only cell is printed
            // within the text.
            if (!blocked) {
                log.println("Density (matrix average) = {}", FloatToStrPad(means(1, 1), 0, 4));
                log.println("Standard deviation = {}", FloatToStrPad(spreads(1, 1), 0, 4));
            } else {
                DisplayOldMatrix(log, means, {.d = 4});
                DisplayOldMatrix(log, spreads, {.d = 4});
            }
            log.lf();
            densities.append(means);
            deviations.append(spreads);
            if (image) {
                // Taken only now, because the listing and block_sums above read the cells from
                // network.
                smatrix replaced = network.take_matrix();
                for (int i = 1; i <= replaced.nr(); ++i) {
                    for (int j = 1; j <= replaced.nc(); ++j) {
                        // Missing cells stay missing, and diagonal cells keep their own value when
                        // they took no part in the averages. If row 2 is in block 1 and column 5
                        // in block 3, cell (2, 5) becomes means(1, 3).
                        if ((i != j || diagonal) && !is_missing(replaced(i, j))) {
                            replaced(i, j) = means(rows.blocks[i], columns.blocks[j]);
                        }
                    }
                }
                replaced.rdvn = network.rdvn;
                replaced.cdvn = network.cdvn;
                replaced.mdvn = network.mdvn;
                replaced.title = "Matrix values replaced with block densities/averages";
                image->append(replaced);
            }
        }
        densities.finish();
        deviations.finish();
        if (image) image->finish();
        log.put("Use MATRIX>TRANSFORM>DICHOTOMIZE procedure to get binary image matrix.");
        OutputDen.saved(log);
        OutputStd.saved(log);
        if (image) OutputPre.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Diagonal{"Diagonal", "Utilize diagonal values?:", "NO", ui::FirstItem::no};
    ui::SelectionEdit RowP{"RowP", "Row partitioning/blocking (if any):", "", InputFn, Dimension::rows};
    ui::Button RowIdentity{"RowIdentity", "*"};
    ui::SelectionEdit ColP{"ColP", "Col partitioning/blocking (if any):", "", InputFn, Dimension::columns};
    ui::Button ColIdentity{"ColIdentity", "*"};
    ui::OutputDataset OutputDen{"OutputDen", "Output densities:", "Density"};
    ui::OutputDataset OutputStd{"OutputStd", "Output standard deviations:", "DensitySD"};
    ui::OutputDataset OutputPre{"OutputPre", "Output pre-image matrix:", "DensityModel"};
};

}  // namespace

void RunDensityByBlocks() { ui::show<TDensityDlg>(); }

}  // namespace kovalt
