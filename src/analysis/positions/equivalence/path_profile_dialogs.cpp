/*
 * Measures how unlike nodes are in their distances to others, in two ways, and clusters the
 * result. The geodesic dialog counts path lengths per node and compares the counts by Euclidean
 * distance; the Maxsim dialog compares sorted profiles, of the values themselves or of reciprocal
 * distances. Both cover all relations of the dataset, save one symmetric node-by-node matrix and
 * pass it to cluster_dissimilarities(), which has the partition made.
 */
#include <climits>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "analysis/positions/equivalence/commands.h"
#include "base/number_text.h"
#include "core/matrix3.h"
#include "core/matrix_tests.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/path_profiles.h"
#include "numeric/clustering/clustering_report.h"
#include "numeric/similarity/profile_measures.h"
#include "platform/error.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

const ui::Texts path_data_items = {"Adjacency", "Strengths", "Costs/Ranks", "Probabilities"};

/// Clusters the dissimilarities and says where both results went.
void cluster_dissimilarities(Log& log, const tsmat& distances, const std::string& equivalence,
                             const std::string& partition) {
    log.lf();
    // The kind must be dissimilarity, as both callers pass distances, where 0 means alike. The
    // equivalence name is only logged below, so the caller has to have saved that matrix already.
    JohnsonClustering(log, distances, partition,
                      {.kind = Proximity::dissimilarity,
                       .linkage = Linkage::weighted_average,
                       .title = "Hierarchical Clustering of (Non-)Equivalence Matrix"});
    log.outfile("Output actor-by-actor equivalence matrix saved as dataset ", equivalence);
    log.outfile("Output partition-by-actor indicator matrix saved as dataset ", partition);
}

class TGeodesicDlg final : public ui::Dialog {
public:
    TGeodesicDlg() : Dialog("Geodesic Equivalence") {
        InputFn.echoes("Input dataset: ");
        add(InputFn, TypeData, OutputM, OutputPar);
        propose(InputFn);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void activate() override { TypeData.set_text("Adjacency"); }

    void run() override {
        const auto type = DataTypeFromText(TypeData.text());
        logfile log("Geodesic Equivalence", "");
        if (type) log.putstr("Type of data:", DataTypeName(*type));
        ui::echo(log, InputFn);
        log.lf();
        if (!type) return ask_again();

        const auto relations = load_square<tsmat3>(InputFn.text());
        const int n = relations.nr();
        tsmat frequencies;
        {
            const Waiting waiting("Calculating ...", Gauge::hidden);
            // Valued paths can be longer than there are nodes, so the profiles take the room the lengths need, which
            // their 16-bit cells bound.
            std::vector<timat> lengths;
            // Summed in 64 bits, so that a total beyond INT_MAX can still be compared with it
            // below.
            std::int64_t room = 0;
            for (int r = 1; r <= relations.nm(); ++r) {
                checkpoint();
                lengths.push_back(optimal_path_lengths(relations.level(r), *type));
                const LengthRange range = DistanceSymmetryAndMax(lengths.back());
                // An asymmetric relation takes twice the columns of a symmetric one. A symmetric
                // relation with a longest path of 3 and an asymmetric one with 5 need 3 + 2 * 5 =
                // 13 together.
                room += range.symmetric ? range.largest : 2 * range.largest;
            }
            // The INT_MAX test stands first, because the cast in the second test would otherwise
            // be given a number that an int cannot hold.
            if (room > INT_MAX || !holdable(n, static_cast<int>(room), 1))
                throw Error(
                    fmt::format("ERROR: The path-length profiles of {} nodes need {} columns, more than can be "
                                "held in memory.",
                                n, room));
            frequencies = tsmat(n, static_cast<int>(room));
            int columns = 0;
            // Each call starts at the column where the previous one ended, so the relations sit
            // side by side and their counts are not added together.
            for (const timat& each : lengths) columns += add_length_frequencies(frequencies, columns, each);
        }
        const int columns = frequencies.nc();
        frequencies.title = "Node by pathlength frequency matrix";
        display(log, frequencies, {.w = 4, .d = 0});

        tsmat distances(n, n);
        std::vector<double> a(columns), b(columns);
        for (int j = 2; j <= n; ++j) {
            checkpoint();
            // Only pairs with k below j are computed, then mirrored. Profiles (2, 1, 0) and (1, 1,
            // 1) differ by the root of 1 + 0 + 1, about 1.41.
            for (int k = 1; k < j; ++k) {
                for (int c = 1; c <= columns; ++c) a[c - 1] = frequencies(j, c), b[c - 1] = frequencies(k, c);
                distances(j, k) = distances(k, j) = static_cast<float>(VectorEuclideanDistance(a, b));
            }
        }
        distances.rdvn = relations.rdvn;
        distances.cdvn = relations.cdvn;
        distances.title = "Geodesic Equivalence Matrix (dissimilarities)";
        log.lf();
        display(log, distances, {.w = 0});
        save_dataset(OutputM.text(), distances);
        cluster_dissimilarities(log, distances, OutputM.text(), OutputPar.text());
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox TypeData{"TypeData", "Type of data:", path_data_items, "Adjacency"};
    ui::OutputDataset OutputM{"OutputM", "(Output) Equivalence Matrix:", "GeodesicEquivalence"};
    ui::OutputDataset OutputPar{"OutputPar", "(Output) Partition Dataset:", "GeodesicEquivalencePart"};
};

class TMaxsimDlg final : public ui::Dialog {
public:
    TMaxsimDlg() : Dialog("Maxsim", 4300) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Diagonal, OutputFn, PartitionFn, DiagramType);
        OutputFn.hint("Enter filename to hold sorted matrix");
        PartitionFn.hint("Enter filename to hold sorted matrix");
        propose(InputFn);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void activate() override { ShowDatasetName(InputFn, InputFn.text()); }

    /// A diagonal text that is no answer warns and counts as NO; the run goes on.
    void validate() override { diagonal_ = StrToBoolChecked(Diagonal.text()).value_or(false); }

    void run() override {
        logfile log("Automorphic Equivalence via Maxsim", "");
        ui::echo(log, InputFn);
        log.lf();
        auto relations = load_square<tsmat3>(InputFn.text());
        const int n = relations.nr();
        tsmat sums(n, n);
        bool noted = false;
        const Waiting waiting("Calculating ...");
        for (int r = 1; r <= relations.nm(); ++r) {
            // A reference to the level inside relations, so the conversion below replaces the
            // values loaded in memory, not those of the input dataset.
            tsmat& x = relations.level(r);
            // The diagonal answer also decides this test: a matrix that is binary except for its
            // diagonal is converted under NO but kept as valued under YES. Each relation is tested
            // by itself, while the note is logged only once.
            if (!IsValued(x, diagonal_ ? Diagonal::included : Diagonal::excluded)) {
                to_reciprocal_geodesics(x);
                if (!noted)
                    log.println("NOTE: Binary adjacency matrix converted to reciprocals of geodesic distances.");
                noted = true;
            }
            // The differences of all relations collect in sums, and the root is taken once after
            // the loop. Contributions of 4 and 5 thus give a distance of 3, not 2 plus the root of
            // 5.
            add_sorted_profile_differences(sums, x, diagonal_);
        }
        // The waiting object lives until run() ends, so the gauge is closed by hand before the
        // results are shown.
        CloseWaiting();
        tsmat distances(n, n);
        for (int j = 2; j <= n; ++j) {
            for (int k = 1; k < j; ++k) distances(j, k) = distances(k, j) = std::sqrt(sums(j, k));
        }
        distances.rdvn = relations.rdvn;
        distances.cdvn = relations.cdvn;
        distances.title = "Distances Among Actors";
        save_dataset(OutputFn.text(), distances);
        display(log, distances, {.w = 0, .d = 2});
        cluster_dissimilarities(log, distances, OutputFn.text(), PartitionFn.text());
        log.browse();
        // Draws from the partition dataset, so it has to come after cluster_dissimilarities().
        DiagramType.draw_if_wanted(PartitionFn.text());
    }

    bool diagonal_ = false;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Diagonal{"Diagonal", "Treat diagonal values as valid:", "NO", ui::FirstItem::no};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "MaxSim"};
    ui::OutputDataset PartitionFn{"PartitionFn", "Output partition", "MaxSimPart"};
    DiagramTypeCombo DiagramType;
};

}  // namespace

void RunGeodesicEquivalence() { ui::show<TGeodesicDlg>(); }
void RunMaxSimEquivalence() { ui::show<TMaxsimDlg>(); }

}  // namespace kovalt
