/*
 * Runs the block image dialog: it turns the typed row and column partitions into block numbers,
 * computes a reduced matrix for each matrix of the dataset, and writes a pre-image in which cells
 * are replaced by their block's value. A partition may be a keyword, empty, or a list of values,
 * and its length is checked against the data before any block is computed. Within each matrix the
 * order is display, reduce, then replace, because the last step overwrites the data that the
 * others read.
 */
#include "analysis/groups/blocks/block_image.h"
#include "analysis/groups/blocks/commands.h"
#include "base/keywords.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// An empty result means that the text matched no method; activate shows that as "Unknown" and run
// refuses it.
std::optional<BlockMethod> ParseBlockMethod(std::string_view text) {
    using enum BlockMethod;
    return find_keyword<BlockMethod>(
        text, {{"a|me", average}, {"su|t", sum}, {"ma", maximum}, {"mi", minimum}, {"st|sd", sd}, {"ss", ssq}});
}

std::string_view BlockMethodName(std::optional<BlockMethod> method) {
    if (!method) return "Unknown";
    constexpr std::string_view names[] = {"Average", "Sum", "Maximum", "Minimum", "Std Dev", "SSQ"};
    // The enum value is used as the index, so the names must stay in the order in which
    // BlockMethod declares its values.
    return names[static_cast<int>(*method)];
}

/// A partition of n rows or columns into blocks 1..k, with the value that each block stands for.
struct BlockPartition {
    Renumbering<int> blocks;
    /// The number of entries that the typed text gave, before any check against n.
    int length = 0;
};

// Puts all n entries into block 1, the result for both an empty specification and @complete.
BlockPartition one_block(int n) {
    Renumbering<int> blocks{tivec(n), tivec{1}, tivec{n}};
    std::ranges::fill(blocks.codes, 1);
    return {std::move(blocks), n};
}

/// The whole text must be the word: a dataset called "identity2" is no keyword.
std::optional<BlockPartition> BlockPartitionKeyword(std::string_view spec, int n) {
    // Numbering 1..n and then renumbering gives each entry a block of its own.
    if (MatchKeywords(Trim(spec), "@id|@identity")) return BlockPartition{renumber(one2n(n)), n};
    if (MatchKeywords(Trim(spec), "@complete")) return one_block(n);
    return std::nullopt;
}

// Members are collected by block code but listed under the value the user gave. Values 5, 9, 5
// with labels a, b, c print block 5 with a and c, and block 9 with b.
void print_block_table(Log& log, const Renumbering<int>& partition, std::string_view title, const tstrvec& labels) {
    tstrvec members(partition.k());
    for (int j = 1; j <= partition.codes.n(); ++j) members[partition.codes[j]] += ' ' + labels.labelget(j);
    log.put(title);
    log.put("Block  Members:");
    log.put("-----  ---------------");
    for (int block = 1; block <= partition.k(); ++block) {
        log.println("{:5}: {}", partition.values[block], members[block]);
    }
    log.lf();
}

// Tries the keywords first, then empty text, and only then reads values. The result may have a
// length other than n; the caller must pass it to require_length before using the codes on the
// matrix.
BlockPartition LoadBlockPartition(Log& log, std::string_view spec, int n, std::string_view title,
                                  const tstrvec& labels) {
    if (auto keyword = BlockPartitionKeyword(spec, n)) return *std::move(keyword);
    if (Trim(spec).empty()) return one_block(n);
    tivec values;
    try {
        values = ParseValueList<int>(spec, n);
    } catch (const Error&) {
        // Whatever error the reading raised, the user sees one message that repeats the text as
        // typed.
        throw Error(fmt::format("Unable to open {}", spec));
    }
    BlockPartition partition{renumber(values), values.n()};
    // A partition of the wrong length is not printed, since its entries would not line up with the
    // labels; require_length reports it afterwards.
    if (partition.length == n) print_block_table(log, partition.blocks, title, labels);
    return partition;
}

void require_length(const BlockPartition& partition, std::string_view side, std::string_view dimension, int n) {
    if (partition.length == n) return;
    throw Error(fmt::format("ERROR: {} partition refers to {} nodes but the data matrix has {} {}.", side,
                            partition.length, n, dimension));
}

class TBlockImageDlg final : public ui::Dialog {
public:
    TBlockImageDlg() : Dialog("Block Image", 2000) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.button("SpeedButton2"),
            RowB.button("SpeedButton4").hint("Enter block # for each row, or give <Partition dataset> <partition #>"),
            ColB.button("SpeedButton5").hint("Enter block # for each col, or give <Partition dataset> <partition #>"),
            Method, Diagonals, RedDs.button("SpeedButton1"), PreDs.button("SpeedButton3"));
        RedDs.notes_saved("Reduced blockmodels saved as dataset ");
        PreDs.notes_saved("Actor-by-actor pre-image matrix saved as dataset ");
        // Each change of the row text overwrites the column text, so a different column partition
        // has to be entered after the row one.
        RowB.on_change([this] { ColB.set_text(RowB.text()); });
    }

private:
    void activate() override {
        ui::ShowFileName(InputFn, InputFn.text());
        // Rewrites an abbreviated or differently typed method as its full name, so the field shows
        // what will be run.
        Method.set_text(BlockMethodName(ParseBlockMethod(Method.text())));
    }

    void run() override {
        const std::optional<BlockMethod> method = ParseBlockMethod(Method.text());
        // A word that is not yes or no warns and falls back to no; the names typed beside it still count.
        const bool diagonal = Diagonals.settle();
        // The method is checked before the log is opened, so a bad one leaves no started report.
        if (!method) throw Error("ERROR: Unknown method");

        logfile log("Network block densities");
        log.putstr("Method:", BlockMethodName(method));
        ui::echo(log, InputFn);
        log.lf();
        analyse(log, {.method = *method, .include_diagonal = diagonal});
        log.browse();
    }

    void analyse(Log& log, BlockImageOptions options) {
        tsmatds network = open_dataset(InputFn.text());
        const BlockPartition rows = LoadBlockPartition(log, RowB.text(), network.nr(), "Row", network.rdvn);
        const BlockPartition columns = LoadBlockPartition(log, ColB.text(), network.nc(), "Column", network.cdvn);
        // Both partitions are loaded, and their tables printed, before either length is checked.
        // From here on, the codes cover every row and column of the matrix.
        require_length(rows, "Row", "rows", network.nr());
        require_length(columns, "Column", "columns", network.nc());
        // A rectangular matrix has no self-ties to leave out. The field is changed as well as the
        // option, so the dialog shows the setting that was used.
        if (!network.IsSquare()) {
            Diagonals.set_text("YES");
            options.include_diagonal = true;
        }
        const tivec& row_blocks = rows.blocks.codes;
        const tivec& column_blocks = columns.blocks.codes;
        const int kr = rows.blocks.k(), kc = columns.blocks.k();

        DatasetWriter reduced(RedDs.text(), older_conventions());
        DatasetWriter pre_image(PreDs.text(), older_conventions());
        // This matrix only lends its shape and title to the reduced dataset when that is finished;
        // the values come from the appended images.
        tsmat description(kr, kc);
        description.title = "Reduced BlockMatrix";
        for (const int k : network.matrices()) {
            DisplayMatrixBlocked(log, network, row_blocks, column_blocks, {.w = 0, .zero = ""});
            tsmat image = block_image(network, row_blocks, column_blocks, kr, kc, options);
            display(log, image, {.w = 0, .d = 3});
            reduced.append(image);
            // Overwrites the network in place, so it must follow the display and block_image,
            // which need the original cells. Diagonal cells left out of the blocks keep their own
            // values in the pre-image.
            replace_by_blocks(network, image, row_blocks, column_blocks, options.include_diagonal);
            pre_image.append(network, network.mdvn.labelget(k));
        }
        // The copy brings along the network's size and labels, so only the title has to be
        // changed.
        tsmat pre_description = network;
        pre_description.title = "Matrix values replaced with block densities";
        pre_image.finish(pre_description);
        reduced.finish(description);

        log.put("Use DICHOTOMIZE procedure to get binary image matrix.");
        RedDs.saved(log);
        PreDs.saved(log);

        // Of the two outputs, the reduced image is the one remembered as the last dataset.
        settings.LastDataset = RedDs.text();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::BrowseEdit RowB{"RowB", "Row partition/blocking (if any):", {}, ui::BrowseDatasetColumn(" Col 1")};
    ui::BrowseEdit ColB{"ColB", "Column partition/blocking (if any):", {}, ui::BrowseDatasetColumn(" Col 1")};
    ui::EditableComboBox Method{
        "Method", "Method:", {"Average", "Sum", "Maximum", "Minimum", "Std Dev", "SSQ"}, "Average"};
    ui::YesNoCombo Diagonals{"Diagonals", "Utilize diagonal values:", "NO"};
    ui::OutputDataset RedDs{"RedDs", "(Output) Reduced image dataset:", "Blocked"};
    ui::OutputDataset PreDs{"PreDs", "(Output) Pre-image dataset:", "PreImage"};
};

}  // namespace

void RunBlockDensities() { ui::show<TBlockImageDlg>(); }

}  // namespace kovalt
