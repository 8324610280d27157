/*
 * Finds the number of edges on the best path between each pair of nodes, summarizes these
 * distances and turns them into nearness if asked. The typed keywords for the type of data and the
 * transformation are looked up in two tables, on which `activate`, `validate` and `run` all rely.
 * In `run`, `report_distances` picks the algorithm, `report_summary` prints and saves the
 * frequencies, and `report_nearness` transforms, prints and saves the matrix. The summary comes
 * from the untransformed distances, so it does not depend on the transformation.
 */
#include <array>

#include "analysis/centrality/paths/commands.h"
#include "analysis/centrality/paths/nearness.h"
#include "base/keywords.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/path_data_types.h"
#include "graph/valued_paths.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr auto data_types = path_data_types({
    .adjacency = "For each pair of nodes, the algorithm finds the # of edges in the shortest path\nbetween them.",
    .strengths = "The strength of a path is equal to the strength of its weakest link.\n"
                 "The algorithm finds the # of edges in the strongest path between each pair of nodes.",
    .costs = "The cost of a path is equal to the sum of the costs of all its edges.\n"
             "The algorithm finds the # of edges in the lowest cost path between each pair of nodes.",
    .probabilities = "The probability of a path is equal to the product of the probabilities of its edges.\n"
                     "The algorithm finds the # of edges in the most probable path between each pair of nodes.",
});

struct Transformation {
    std::string_view name;
    NearnessTransform kind;
};

// The first entry also stands for an empty field, so NONE has to stay in front.
constexpr std::array<Keyword<Transformation>, 6> transformations{{
    {"n", {"NONE", NearnessTransform::none}},
    {"m", {"MULTIPLICATIVE", NearnessTransform::multiplicative}},
    {"a", {"ADDITIVE", NearnessTransform::additive}},
    {"l", {"LINEAR", NearnessTransform::linear}},
    {"e|fi", {"EXPONENTIAL", NearnessTransform::exponential}},
    {"fr", {"FREQ DECAY", NearnessTransform::frequency_decay}},
}};

timat report_distances(Log& log, const tsmat& network, const PathDataType& type) {
    log.put(type.explanation);
    // The algebra decides which path is best, but the result still counts edges: with costs, a
    // route of 1 + 1 + 1 beats a direct tie of 5 and gives 3.
    if (type.algebra) return OptimalPathEdgeCounts(network, *type.algebra);
    // Tells the user only if a value is lost: a matrix of 0 and 1 passes without the note, one
    // with a cell of 3 does not.
    if (std::ranges::any_of(network.cells(), [](float cell) { return NotNearlyEqual(cell, is_tie(cell)); }))
        log.note("Data were dichotomized.");
    return getdistances(Graph(network)).d;
}

void print_cohesion(Log& log, const DistanceSummary& summary) {
    // Without a reachable pair the average is missing, so its line is left out.
    if (summary.frequencies.readn() > 0) {
        log.println("{:<44}= {}", summary.connected ? "Average distance" : "Average distance (among reachable pairs)",
                    FloatToStrPad(summary.average, 0, 3));
    }
    log.println("Distance-based cohesion (\"Compactness\")     = {}", FloatToStrPad(summary.compactness, 0, 3));
    log.put("  (range 0 to 1; larger values indicate greater cohesiveness)");
    // A single node makes no pairs and so has no compactness; the breadth must then be missing as
    // well, not 1 minus that.
    log.println("Distance-weighted fragmentation (\"Breadth\") = {}",
                FloatToStrPad(is_missing(summary.compactness) ? missing : 1 - summary.compactness, 0, 3));
    log.lf(2);
}

class TConnectionsDlg final : public ui::Dialog {
public:
    TConnectionsDlg() : Dialog("Geodesic Distance", 4000) {
        InputFn.echoes("Input dataset: ");
        Output.echoes("Output distance:", ui::EchoedAs::typed);
        add(group("Parameters:", InputFn, TypeData, NearnessTrans, AttFactor.hint("Larger values gives slower decay."),
                  Output, pFreqFn));
        // Only the distances take a name from the input; the frequencies keep their fixed
        // proposal.
        Output.follow(InputFn, "-Geo", ui::Stem::with_folder);
        Output.notes_saved("Distance matrix saved as dataset ");
        propose(InputFn, Output);
        NearnessTrans.on_change([this] { offer_attenuation(); });
        ask_again_after_error();
    }

private:
    // A network of 99 nodes is printed, one of 100 is only saved.
    static constexpr int printed_below = 100;

    PathDataType type() const {
        if (const auto type = TypeData.read()) return *type;
        throw Error("Not a valid type of data: " + TypeData.text());
    }
    // An empty field counts as no transformation, while text that matches no keyword is refused.
    Transformation transformation() const {
        if (NearnessTrans.empty()) return transformations.front().value;
        if (const auto transformation = NearnessTrans.read()) return *transformation;
        throw Error("Not a valid nearness transformation: " + NearnessTrans.text());
    }
    bool attenuates() const { return transformation().kind == NearnessTransform::exponential; }
    double attenuation() const { return StrToFloatOrMissing(AttFactor.text()); }

    void offer_attenuation() {
        // Compares a place in the list with an enumerator: Exponential is the fifth caption and
        // the fifth enumerator, both 4 when counted from 0, so the two orders must agree.
        AttFactor.set_enabled(NearnessTrans.index() == static_cast<int>(NearnessTransform::exponential));
    }

    void activate() override {
        TypeData.set_text(type().name);
        NearnessTrans.set_text(transformation().name);
        AttFactor.set_text(FloatToStrPad(attenuation(), 0, 5));
        offer_attenuation();
    }

    void validate() override {
        // Called for its error alone; the type itself is read again in `run`.
        type();
        // `attenuates` reads the transformation first, so an unknown one is refused here too, even
        // when no attenuation applies.
        if (attenuates() && is_missing(attenuation()))
            throw Error("Not a valid floating point value: " + AttFactor.text());
        // Runs under each transformation, also where the field is disabled and its factor has no
        // effect.
        StrToFloatChecked(AttFactor.text());
    }

    void run() override {
        logfile log("Geodesic Distance");
        log.putstr("Type of data:", type().name);
        log.putstr("Nearness transform:", transformation().name);
        if (attenuates()) log.putstr("Attenuation factor:", attenuation(), 7);
        ui::echo(log, InputFn, Output);
        log.lf();

        auto network = load_square(InputFn.text());
        const timat distances = report_distances(log, network, type());
        // Only the labels are needed from here on, and the cells take as much room as the distances.
        tsmat labels;
        // Must come before the network is replaced, which drops its labels along with its cells.
        labels.copydef(network);
        network = tsmat();
        report_summary(log, summarize_distances(distances));
        report_nearness(log, distances, labels);
        log.browse();
        settings.LastDataset = Output.text();
    }

    void report_summary(Log& log, const DistanceSummary& summary) const {
        print_cohesion(log, summary);
        tsmat frequencies = saveasmatrix(summary.frequencies);
        frequencies.title = "Frequencies of Geodesic Distances";
        DisplayMatrixDefault(log, frequencies);
        save_dataset(pFreqFn.text(), frequencies);
        log.lf();
    }

    // `network` serves for its labels alone, so the emptied copy from `run` will do.
    void report_nearness(Log& log, const timat& distances, const tmat& network) const {
        const NearnessTransform transform = transformation().kind;
        // The attenuation is passed along whatever the transformation, but only the exponential
        // one reads it.
        smatrix nearness = transform_distances(distances, transform, attenuation());
        nearness.copylabels(network);
        nearness.title = transform == NearnessTransform::none ? "Geodesic Distances" : "Transformed Geodesic Distances";
        if (nearness.nr() < printed_below) {
            display(log, nearness);
        } else {
            log.put("To display distances, run Data|Display");
        }
        Output.save(log, nearness);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::KeywordCombo<PathDataType> TypeData{"TypeData",
                                            "Type of data:",
                                            {"Adjacency", "Strengths/Capacities", "Costs/Distances", "Probabilities"},
                                            "Adjacency",
                                            {data_types.begin(), data_types.end()}};
    ui::KeywordCombo<Transformation> NearnessTrans{
        "NearnessTrans",
        "Nearness Transformation:",
        {"None", "Multiplicative", "Additive", "Linear", "Exponential", "Freq Decay"},
        "None",
        {transformations.begin(), transformations.end()}};
    ui::Edit AttFactor{"AttFactor", "Attenuation Factor:", "0.5"};
    ui::OutputDataset Output{"Output", "Output Distances:", "GeodesicDistance"};
    ui::OutputDataset pFreqFn{"pFreqFn", "Output Frequencies:", "Geodesic Frequencies"};
};

}  // namespace

void RunGeodesicDistance() { ui::show<TConnectionsDlg>(); }

}  // namespace kovalt
