/*
 * Counts the sixteen triad types in each matrix of a square dataset and derives a transitivity
 * ratio from each census. The analysis reads one matrix at a time as a graph, fills one column of
 * the census table and one cell of the transitivity row, then prints both with a legend. The
 * census is saved; the transitivity row goes to the log alone.
 */
#include <algorithm>

#include "analysis/cohesion/triads/commands.h"
#include "dataset/dataset.h"
#include "graph/file_graph.h"
#include "graph/triad_census.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The sentence printed after the legend refers to the types by these numbers, so a change of order
// here must be made there too.
constexpr std::array<std::string_view, 16> legend{
    "1. 003 = A,B,C, the empty subgraph.",
    "2. 012 = A->B, C, subgraph with a single directed edge.",
    "3. 102 = A<->B, C, the subgraph with a mutual connection between two vertices.",
    "4. 021D = A<-B->C, the out-star.",
    "5. 021U = A->B<-C, the in-star.",
    "6. 021C = A->B->C, directed line.",
    "7. 111D = A<->B<-C.",
    "8. 111U = A<->B->C.",
    "9. 030T = A->B<-C, A->C.",
    "10. 030C = A<-B<-C, A->C.",
    "11. 201 = A<->B<->C.",
    "12. 120D = A<-B->C, A<->C.",
    "13. 120U = A->B<-C, A<->C.",
    "14. 120C = A->B->C, A<->C.",
    "15. 210 = A->B<->C, A<->C.",
    "16. 300 = A<->B<->C, A<->C, complete subgraph."};

/// Whether every count survives the single-precision cells that a census is saved in when it can be.
bool exact_in_single(const tdmat& census) {
    // From here on whole numbers start to be lost: 16,777,217 would be stored as 16,777,216. An
    // empty network of 467 nodes already passes the bound, with 16,865,705 triads of type 003.
    constexpr double largest_exact_single = 16'777'216;  // 2^24
    return std::ranges::all_of(census.cells(), [](double count) { return count <= largest_exact_single; });
}

class TTriadCensus final : public ui::Form {
public:
    TTriadCensus() : Form(" Triad Counts", 4335) {
        add(group("Files", NetFn.button("SpeedButton1").echoes("Input Network dataset:"),
                  OutputFn.button("SpeedButton3").echoes("Output Measures:")));
        OutputFn.follow(NetFn, "-Tri");
        require(NetFn, "Data file doesn't seem to exist.");
    }

private:
    void run() override {
        logfile log("Triad Census");
        ui::echo(log, NetFn, OutputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(NetFn.text());
        require_square(network);
        const int m = network.nm();
        // The counts are whole numbers of 64 bits: a double holds them exactly up to 2^53, a single up to 2^24.
        tdmat census(16, m);
        // Rows of the census count from 1, while the type names and the counts of a TriadCensus
        // count from 0, hence t - 1 here and in the loop below.
        for (int t = 1; t <= 16; ++t) census.rdvn.append(std::string(triad_type_names[t - 1]));
        census.title = "Triad Census for dataset " + BaseFileName(NetFn.text());
        tsmat transitivity(1, m);
        transitivity.rdvn.append("Transitivity");
        transitivity.cdvn = network.mdvn;
        transitivity.title = "Transitivity";
        // The number of labels is tested before the first one is read, so an empty label list is
        // not indexed. A single matrix without a label gets the file's name as its column heading.
        const bool unlabelled = m == 1 && (network.mdvn.n() < 1 || network.mdvn[1].empty());

        ufile& file = network.ds.infile();
        for (int k = 1; k <= m; ++k) {
            file.seekmatrix(k);
            const TriadCensus counts = triad_census(read_graph<float>(file, network.nr()));
            for (int t = 1; t <= 16; ++t) census(t, k) = static_cast<double>(counts[t - 1]);
            transitivity(1, k) = static_cast<float>(triad_transitivity(counts).ratio());
            census.cdvn.append(unlabelled ? BaseFileName(NetFn.text()) : network.mdvn.labelget(k));
        }

        DisplayMatrix(log, census, {.w = 10});
        for (const std::string_view line : legend) log.println("{}", line);
        // Types 1 to 5 are in neither list because they hold no path through three different
        // nodes. Type 14 is intransitive although A->B->C is closed by A->C, since C->A->B lacks
        // C->B.
        log.println("\n9, 12, 13, 16 are transitive\n6, 7, 8, 10, 11, 14, 15 are intransitive\n");
        displayasmatrix(log, transitivity);
        log.println(
            "\nAlgorithm from: Batagelj V., Mrvar A.: A subquadratic triad census algorithm for large sparse networks "
            "with small maximum degree. Social Networks 23(2001), 237-243\n");
        save_dataset(OutputFn.text(), census, exact_in_single(census) ? datatype::nodt : datatype::doubledt);
    }

    ui::InputDataset NetFn{"NetFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Matrix:", "TriadCensus"};
};

}  // namespace

void ShowTriadCensus() { ui::show<TTriadCensus>(); }

}  // namespace kovalt
