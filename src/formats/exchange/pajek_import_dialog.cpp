/*
 * Imports a Pajek file as two datasets, one for the network and one for the coordinates of its
 * vertices. The dialog derives both output names from the input name, and run() hands the whole
 * text to ReadPajekNet. The result is saved first; after that the log lists what was left out or
 * cut, the coordinates and the matrices. The warnings are built from counts and vertex numbers
 * that the reader gathered, so nothing is parsed here.
 */
#include <numeric>

#include "base/parser.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "formats/exchange/commands.h"
#include "formats/exchange/pajek_reader.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The handler covers the whole function, so a FileError raised while opening is replaced by one
// message that names the file.
TextReader open_text(const std::string& name) try { return TextReader(name); } catch (const FileError&) {
    throw FileError("Can't seem to open " + name);
}

/// "a", "a and b", "a, b and c".
std::string and_list(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return list;
}

/// Only the first network of a project file is read; the log names the blocks that it holds.
void warn_of_blocks_left_out(logfile& log, const PajekNetwork& read) {
    // The order must follow PajekBlock, since read.blocks is indexed by the same numbers. The
    // singular comes first in each pair.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, pajek_block_kinds> nouns{{
        {"network", "networks"},
        {"partition", "partitions"},
        {"vector", "vectors"},
        {"permutation", "permutations"},
        {"cluster", "clusters"},
        {"hierarchy", "hierarchies"},
    }};
    // The reader counts a *Vertices line without a *Network line as a network too, so a plain file
    // has a total of 1 and gets no warning.
    if (std::accumulate(read.blocks.begin(), read.blocks.end(), 0) <= 1) return;
    std::vector<std::string> counts;
    for (std::size_t kind = 0; kind < nouns.size(); ++kind) {
        const int count = read.blocks[kind];
        if (count > 0)
            counts.push_back(fmt::format("{} {}", count, count == 1 ? nouns[kind].first : nouns[kind].second));
    }
    // The commas belong to the name, so without one the sentence reads "the first network was
    // read".
    const std::string named = read.network_name.empty() ? "" : fmt::format(", \"{}\",", read.network_name);
    log.put(fmt::format("WARNING: this file holds {}; the first network{} was read.\n", and_list(counts), named));
}

/// Labels are kept to longest_token characters; the log names the vertices whose labels were cut.
void warn_of_cut_labels(logfile& log, const std::vector<int>& cut) {
    if (cut.empty()) return;
    // With 23 cut labels, 20 vertex numbers are listed, and the list ends in "and 3 more".
    constexpr std::size_t listed = 20;
    std::vector<std::string> vertices;
    for (std::size_t i = 0; i < std::min(cut.size(), listed); ++i) vertices.push_back(std::to_string(cut[i]));
    if (cut.size() > listed) vertices.push_back(fmt::format("{} more", cut.size() - listed));
    log.put(fmt::format("WARNING: {} longer than {} characters and {} cut to that length: {} {}.\n",
                        cut.size() == 1 ? "a vertex label was" : fmt::format("{} vertex labels were", cut.size()),
                        longest_token, cut.size() == 1 ? "was" : "were", cut.size() == 1 ? "vertex" : "vertices",
                        and_list(vertices)));
}

class TImportPajekDlg final : public ui::Dialog {
public:
    TImportPajekDlg() : Dialog("Import Pajek Net Files", 1055) {
        Outputfn.echoes("Output network dataset:");
        pcfn.echoes("Output coordinates dataset: ");
        add(group("Parameters", pifn.button("SpeedButton3"), Outputfn.button("SpeedButton2"),
                  pcfn.button("SpeedButton4")));
        for (ui::Button* button : {&pifn.browse_button, &Outputfn.browse_button, &pcfn.browse_button})
            button->set_caption("..");
        pifn.on_change([this] { propose_outputs(); });
        require(pifn, "Dataset {} does not exist.");
    }

private:
    void activate() override { propose_outputs(); }

    // "trade.net" gives "trade" and "tradeCrd". Runs on activation and on a change of the input,
    // and then replaces output names that the user typed.
    void propose_outputs() {
        Outputfn.set_text(StripExtension(pifn.text()));
        pcfn.set_text(Outputfn.text() + "Crd");
    }

    void run() override {
        logfile log("Import Pajek file");
        log.dataset(pifn.text());
        ui::echo(log, Outputfn, pcfn);
        log.lf();

        // The temporary TextReader lives until the end of the full expression, so the text it
        // holds is still there while ReadPajekNet works on it.
        PajekNetwork read = ReadPajekNet(open_text(pifn.text()).rest());
        read.coordinates.title = left_chars("Point coordinates from PAJEK file " + pifn.text(), 255);
        // Comes before the warnings and listings, so a failed write ends the run before results
        // are logged that were not stored.
        save(read.relations, read.coordinates);

        if (read.skipped_matrix) log.put("WARNING: *Matrix sections are not read; the ties in them were left out.\n");
        if (read.unplaced_ties > 0) {
            const std::int64_t unplaced = read.unplaced_ties;
            log.put(fmt::format("WARNING: {} {} no vertex of the file and {} left out; the first is on line {}.\n",
                                unplaced, unplaced == 1 ? "tie names" : "ties name", unplaced == 1 ? "was" : "were",
                                read.first_unplaced_line));
        }
        warn_of_blocks_left_out(log, read);
        warn_of_cut_labels(log, read.cut_labels);
        display(log, read.coordinates);
        const RelationMatrices& relations = read.relations;
        for (std::size_t i = 0; i < relations.size(); ++i) {
            if (relations.size() > 1) log.println("Matrix: {}", relations.label(i));
            // The matrix is made inside the callback, so a relation costs that memory only if the
            // callback runs.
            print_unless_large(log, std::max(relations.nr(), relations.nc()), AtLimit::is_large, {},
                               [&] { display(log, titled(relations[i]), {.w = 2, .d = 0}); });
        }
        log.browse();
    }

    // Takes the matrix by value, so the title goes on a matrix of its own and the relations stay
    // as read.
    tsmat titled(tsmat ties) const {
        ties.title = left_chars("Adjacency matrix from PAJEK file " + pifn.text(), 255);
        return ties;
    }

    /// Neither replaces a dataset unless both could be written. The relations are made and written one at a time.
    void save(const RelationMatrices& relations, const tsmat& coordinates) const {
        DatasetWriter network_writer(Outputfn.text(), older_conventions());
        DatasetWriter coordinates_writer(pcfn.text(), older_conventions());
        for (std::size_t i = 0; i < relations.size(); ++i) {
            const tsmat ties = titled(relations[i]);
            network_writer.append(ties, ties.mdvn, 1);
        }
        coordinates_writer.append(coordinates);
        // Both finish calls wait until all data has been appended, so an error while appending to
        // either dataset leaves both unfinished.
        coordinates_writer.finish();
        network_writer.finish();
        // Set last, so that a failed import does not become the last dataset.
        settings.LastDataset = Outputfn.text();
    }

    ui::InputFile pifn{"pifn", "Input Pajek file:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output KOVALT network:"};
    ui::OutputDataset pcfn{"pcfn", "Output coordinates dataset:"};
};

}  // namespace

void ImportPajek() { ui::show<TImportPajekDlg>(); }

}  // namespace kovalt
