/*
 * Turns a partition, one class value per node, into a node-by-class matrix of 0s and 1s, and lists
 * the members of the classes in the log. The text in Input names both the dataset and the row or
 * column that holds the partition. The run method reads the classes from that text, takes the node
 * labels from the dataset's header, and fills matrix and listing in the same loop. Wrong syntax or
 * a failed save shows a message and asks again.
 */
#include <fmt/format.h>

#include "base/parser.h"
#include "base/settings.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "transform/partitions/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TPartitionDlg final : public ui::Dialog {
public:
    TPartitionDlg() : Dialog("Convert Partition to Sets", 1200) {
        add(Input, Output);
        Input.on_browse([this] { Input.set_text(Input.text() + " Col 1"); });
        Output.follow(Input, "-Sets", ui::Stem::with_folder);
        Output.notes_saved("actor-by-class indicator matrix saved as dataset ", SavedAs::path_column);
    }

private:
    /// Without full path names the field offers the first row of the dataset named last, by its file name alone.
    void activate() override {
        if (settings.DisplayFullPathnames || CountTokens(Input.text()) == 0) return;
        // Output follows Input, so its text is kept here and put back once Input has changed. An
        // Input of "data/camp ROW 3" becomes "camp ROW 1".
        const std::string output = Output.text(), text = Trim(Input.text());
        Input.set_text(FileNameOnly(text.substr(0, text.find_first_of(" \t"))) + " ROW 1");
        Output.set_text(output);
    }

    void run() override {
        logfile log("Partition to sets");
        ui::echo(log, Input);
        log.lf();
        if (CountTokens(Input.text()) < 2) {
            ErrorMessage("ERROR: Syntax is <DATASETNAME> <ROW|COL> <#>");
            ask_again();
            return;
        }
        const DatasetReference reference = SplitDatasetReference(Input.text());
        // The class values become codes 1 to k, with the originals kept in values. The partition
        // 5, 5, 9 gives k = 2: nodes 1 and 2 share column G5, and node 3 is alone in G9.
        const Renumbering<double> classes = renumber(ParseDatasetVector<double>(Input.text()));
        const tsmat header = load_header(reference.name);
        // A row holds a value for each column, so its nodes are the columns.
        const tstrvec& labels = reference.letter == 'R' ? header.cdvn : header.rdvn;

        const int n = classes.codes.n();
        tsmat sets(n, classes.k());
        sets.title = header.title;
        sets.rdvn = all_labels(labels, n);
        log.println("Class  Members:");
        log.println("-----  {}", std::string(15, '-'));
        for (int c = 1; c <= classes.k(); ++c) {
            sets.cdvn.append(fmt::format("G{}", classes.values[c]));
            std::string line = fmt::format("{:>5}: ", classes.values[c]);
            for (int j = 1; j <= n; ++j) {
                if (classes.codes[j] != c) continue;
                line += " " + label_or_number(labels, j);
                // Only the members' cells are written; the others keep the 0 they start with.
                sets(j, c) = 1;
            }
            log.println("{}", line);
        }
        log.lf();
        try {
            save_dataset(Output.text(), sets, datatype::bytedt);
        } catch (const FileError& failure) {
            ErrorMessage(failure.what());
            ask_again();
            return;
        }
        Output.saved(log);
        log.browse();
    }

    ui::InputDataset Input{"Input", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "PartitionToSets"};
};

}  // namespace

void RunPartitionToSets() { ui::show<TPartitionDlg>(); }

}  // namespace kovalt
