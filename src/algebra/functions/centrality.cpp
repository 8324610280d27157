/*
 * Turns networks into node scores and saves them as datasets. Each entry point takes its words
 * from the `Call` one after another, so the order of the reads is the order of the syntax. It then
 * opens the network, walks its matrices and writes the result to `call.output`. Beta and PN
 * centrality share one driver that steps over a range of betas and gathers a column for each. The
 * NWC functions share a loop that repeats passes until the scores settle, and the two alignment
 * functions differ in option order and solver. Centralization compares a network's scores with
 * those of star networks of the same size.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "analysis/centrality/spectral/centrality_form_choices.h"
#include "base/arithmetic.h"
#include "base/keywords.h"
#include "core/columns.h"
#include "core/node_list_conversion.h"
#include "core/node_list_queries.h"
#include "core/recode.h"
#include "core/value_index.h"
#include "graph/alignment.h"
#include "graph/beta_centrality.h"
#include "graph/centrality_measures.h"
#include "graph/centralization.h"
#include "graph/nwc.h"
#include "platform/progress.h"
#include "storage/dataset_names.h"
#include "ui/remembered.h"

namespace kovalt::algebra {
namespace {

// Node 1 is the centre. With n = 4, `in` gives the arcs 2-1, 3-1 and 4-1, `out` gives 1-2, 1-3 and
// 1-4, and `either` gives all six. With n below 2 there are no arcs.
tnodelist star(int n, TieDirection direction) {
    tnodelist list(n, n);
    for (int leaf = 2; leaf <= n; ++leaf) {
        if (direction != TieDirection::in) list.addarc(1, leaf);
        if (direction != TieDirection::out) list.addarc(leaf, 1);
    }
    return list;
}

tsmat measures_of(const tnodelist& list, bool directed, bool normalized) {
    return CentralityMeasures(list, {.directed = directed, .scaling = normalized_if(normalized)});
}

/// n times the largest score less the sum of the scores.
double spread(const tsmat& table, int column) { return shortfall_from_largest(extractcolumn<float>(table, column)); }

// Beta and PN centrality for one beta or a range of them.

struct BetaRange {
    /// Missing until derived from the network.
    double min = missing, max = missing, increment = missing;
    // When true, only `min` is read from the call, and `derive_range` sets `max` to it.
    bool single = true;
};

// Takes all the words that are left, so it must run after the dataset name has been read. What
// stays missing here is filled in by `derive_range` once a matrix is at hand.
BetaRange beta_range(Call& call) {
    BetaRange range;
    const std::vector<std::string> words = call.rest();
    // No word or one word means a single beta, which is derived from the network when there is no
    // word.
    range.single = words.size() < 2;
    const auto number = [&](std::size_t k, double fallback) {
        return k < words.size() ? StrToFloatDefault(words[k], fallback) : fallback;
    };
    if (range.single) {
        range.min = number(0, missing);
    } else {
        // In a range the minimum falls back to 0 and is not derived, while the other two stay
        // missing. The words "0 0.2" thus give 0 to 0.2 with the increment still to be derived.
        range.min = number(0, 0);
        range.max = number(1, missing);
        range.increment = number(2, missing);
    }
    return range;
}

// Where no beta can be had from the eigenvalue, 0 stands in, so callers always get a number to
// work with.
double beta_of_network(const tsmat& network) { return BetaFromMaxEigenvalue(network, 0.995).value_or(0); }

/// Derives from the network what the range leaves open. The range keeps what is derived, so the first matrix decides
/// for the later ones.
void derive_range(BetaRange& range, const tsmat& network) {
    if (is_missing(range.min)) range.min = beta_of_network(network);
    if (range.single) {
        range.max = range.min;
        // Nothing steps by this 1: `beta_count` and `for_each_beta` both return early when the
        // maximum equals the minimum.
        range.increment = 1;
    } else {
        if (is_missing(range.max)) range.max = beta_of_network(network);
        // Ten steps from minimum to maximum make eleven betas: 0 to 0.5 gives an increment of
        // 0.05. The maximum must be settled before this line.
        if (is_missing(range.increment)) range.increment = (range.max - range.min) / 10;
    }
}

/// The last beta of a range is at most its maximum and a small tolerance beyond, for the error of the sums.
constexpr double beyond_max = 0.0001;

/// The cells that a column's label takes, roughly, beside those of its scores.
constexpr int label_cells = 8;

/// The number of betas in the range, at least 1. Refuses, before anything is computed, a range whose columns of
/// scores, one for each beta, could not be held for `nodes` nodes and `matrices` matrices, and one whose increment is
/// too small to move beta on.
int beta_count(const BetaRange& range, int nodes, int matrices) {
    // Comes before the check of the increment, because a range derived with equal ends has an
    // increment of 0 and is still a valid single beta.
    if (range.max == range.min) return 1;
    // Written as a negation so that a NaN is refused along with zero and negative increments.
    if (!(range.increment > 0)) throw Refusal("ERROR: The increment of beta must be positive.");
    const double top = range.max + beyond_max;
    // Counts the steps that fit below the tolerance, plus the minimum itself. From 0 to 0.2 by
    // 0.05, 0.2001 / 0.05 is 4.002, so the count is 4 + 1 = 5. It stays a double here because a
    // tiny increment can give a count beyond any int.
    const double count = std::max(0.0, std::floor((top - range.min) / range.increment) + 1);
    // The comparison with the largest int comes first, so that the casts after it are reached only
    // by counts that fit. The negated form also sends a NaN to the refusal. The second `holdable`
    // allows for the labels, which can outweigh the scores when there are few nodes.
    if (!(count <= std::numeric_limits<int>::max() && holdable(nodes, static_cast<int>(count), matrices) &&
          holdable(label_cells, static_cast<int>(count), 1))) {
        // Writes counts below 1E15 in full and larger ones with three significant digits, which
        // keeps the message short.
        const std::string betas = count < 1e15 ? fmt::format("{:.0f}", count) : fmt::format("{:.3g}", count);
        throw Refusal(
            fmt::format("ERROR: The range of beta from {} to {} by {} has {} betas, too many to hold for {} nodes.",
                        FloatToStr(range.min), FloatToStr(range.max), FloatToStr(range.increment), betas, nodes));
    }
    // An increment lost in rounding would leave beta where it is, and the loop of `for_each_beta`
    // would never end. Both ends are tried because doubles lie further apart the larger they are,
    // and the largest magnitude in a range is at one of its ends.
    for (const double beta : {range.min, top}) {
        if (beta <= top && beta + range.increment == beta)
            throw Refusal(fmt::format("ERROR: The increment of beta, {}, is too small to move beta past {}.",
                                      FloatToStr(range.increment), FloatToStr(beta)));
    }
    return static_cast<int>(count);
}

/// Calls `each` for every beta of the range, from its minimum up.
template <class Each>
void for_each_beta(const BetaRange& range, Each each) {
    // A single beta must not enter the loop, since its increment may be 0 and the loop would then
    // not end.
    if (range.max == range.min) return each(range.min);
    // Beta is a running sum, so rounding errors add up. Without the tolerance the last beta could
    // land a hair above the maximum and be left out.
    for (double beta = range.min; beta <= range.max + beyond_max; beta += range.increment) {
        // Gives a long range a point before each beta at which it can be stopped.
        checkpoint();
        each(beta);
    }
}

/// The scores of each beta, one column of each matrix, labelled by the beta. A beta that reads as an earlier one
/// takes its column. The table grows geometrically, up to about the count of betas, so that a long range costs what
/// its cells cost.
class BetaColumns {
public:
    // Keeps a reference, so the table must outlive this object. `betas` only limits how far the
    // table grows ahead of need; it does not limit the columns.
    BetaColumns(tsmat3& table, int betas) : table_(table), betas_(betas) {}
    ~BetaColumns() = default;
    // A copy would hand out columns of the same table from labels of its own, and the two would
    // overwrite each other.
    BetaColumns(const BetaColumns&) = delete;
    BetaColumns& operator=(const BetaColumns&) = delete;

    // Puts the scores of one beta into matrix k. Columns are added by doubling: with 100 betas the
    // table becomes 2, 6, 14, 30, 62 and then 100 columns wide. A 101st label still gets its
    // column, because the new width is never less than j.
    void store(int k, double beta, const tsvec& scores) {
        // The label decides the column, so the same beta in a later matrix lands in the same
        // column as in the first. Two betas with the same text share one, and the later scores
        // replace the earlier.
        const int j = labels_.appendifnew("B" + FloatToStr(beta));
        // The sums of the increments may add a beta to those counted.
        if (j > table_.nc()) table_.reallocsize(table_.nr(), std::max(j, std::min(betas_, 2 * j)), table_.nm());
        // Bounded by the shorter of the two, so a score vector of another length neither reads nor
        // writes out of range.
        for (int i = 1; i <= std::min(table_.nr(), scores.n()); ++i) table_(k, i, j) = scores[i];
    }

    /// Gives the table its labels and cuts off the columns that no beta took.
    void finish() {
        // Must come after the last `store`: the labels then number exactly the columns in use, and
        // the spare ones from doubling go.
        table_.reallocsize(table_.nr(), labels_.n(), table_.nm());
        table_.cdvn = labels_.values();
    }

private:
    tsmat3& table_;
    int betas_;
    // Position in this index equals column number in the table.
    LabelIndex labels_;
};

using BetaScores = std::function<tsvec(const tsmat& network, double beta)>;

/// The announcement follows the checks of the input.
void centrality_range(Call& call, std::string_view word, std::string_view kind, const std::string& announcement,
                      const BetaScores& scores) {
    // Shared by beta and PN centrality, which differ in the words shown and in the `scores`
    // function that is called for each matrix and beta.
    const std::string syntax =
        fmt::format("Syntax is <outfile> = {}(<datamatrix> <minbeta> <maxbeta> <increment>)", word);
    const std::string source = word_or_syntax(call, {syntax, "  <datamatrix> refers to the input network"});
    // Without a dataset name there is nothing to compute, and the caller finds that no scores were
    // made.
    if (source.empty()) return;
    BetaRange range = beta_range(call);
    tsmatds m;
    try {
        m.loadhdr(source);
    } catch (const FileError&) {
        throw Error("Unable to open " + source);
    }
    // Shape and size are settled before the loop, so an unsuitable network fails before any scores
    // are computed.
    if (!m.IsSquare()) throw Error("Matrix must be square");
    // The inverse needs a work matrix of the network's size.
    if (!holdable(m.nr(), m.nr(), 1)) throw Error("Unable to allocate space for inverse");
    call.log.put(announcement);

    // Starts with no columns, as the number of betas is known only after the first matrix has
    // completed the range.
    tsmat3 result(m.nr(), 0, m.nm());
    std::optional<BetaColumns> columns;
    // A range may be long: the waiting window lets STOP end it.
    const Waiting waiting("Calculating ...", Gauge::hidden);
    // Each step brings matrix k into `m` itself, which is why `m` is passed on as the network.
    for (const int k : m.matrices()) {
        derive_range(range, m);
        // Runs for the first matrix only, after `derive_range`, since `beta_count` needs a
        // complete range. An impossible range is therefore refused before the first score is
        // computed.
        if (!columns) columns.emplace(result, beta_count(range, m.nr(), m.nm()));
        for_each_beta(range, [&](double beta) { columns->store(k, beta, scores(m, beta)); });
    }
    // Still empty if the dataset had no matrices to go through.
    if (columns) columns->finish();
    // Logged after the loop because only then does the range hold the values that were used,
    // including those derived from the network.
    if (range.single) {
        call.log.put("Beta = " + FloatToStr(range.min));
    } else {
        call.log.put("Min beta = " + FloatToStr(range.min));
        call.log.put("Max beta = " + FloatToStr(range.max));
        call.log.put("Increment = " + FloatToStr(range.increment));
    }
    result.title = fmt::format("{} centrality for dataset {}", kind, BaseFileName(source));
    result.rdvn = m.rdvn;
    result.mdvn = m.mdvn;
    save_dataset(call.output, result);
}

// The NWC family: a first pass, then passes until no score moves by 1E-5.

enum class NwciPass { same, opposite };

// Settings of one run. `passes` includes the first pass, so 1 means the initial scores alone.
// Unless `valued` is set, the ties are dichotomized first.
struct NwcRun {
    std::string_view name;
    int passes;
    bool valued;
    Scaling first_pass;
    /// None for NWC itself.
    std::optional<NwciPass> nwci;
};

// Scores each matrix by itself and appends a table of two columns to the output. The title and
// labels go in at the end through `description`, whose cells are not filled.
void run_nwc(Call& call, tsmatds& m, const NwcRun& run) {
    // Declared outside the loop over matrices because the title needs it afterwards. Each matrix
    // restarts it, so the title tells of the last matrix.
    int pass = 1;
    tsmat description(m.nr(), 2);
    DatasetWriter writer(call.output);
    for ([[maybe_unused]] const int k : m.matrices()) {
        // Works on a copy, so that dichotomizing leaves the opened dataset as it is.
        tsmat network = m;
        if (!run.valued) dichotomize(network, {.diagonal = DiagonalValue::zero});
        NwcScores scores = NwcInitialScores(network, run.first_pass);
        // Starts at 1 because the initial scores are the first pass: 17 passes mean at most 16
        // rounds here, and 1 means none.
        for (pass = 1; pass < run.passes; ++pass) {
            checkpoint(pass, run.passes);
            // Each round starts from the scores of the round before. Only plain NWC is given the
            // scaling again; for the two NWCI forms it affects the initial scores alone.
            NwcScores next = !run.nwci                         ? NwcIterate(network, scores, run.first_pass)
                             : *run.nwci == NwciPass::opposite ? NwciIterateOpp(network, scores)
                                                               : NwciIterateSame(network, scores);
            const auto moved = [](const tdvec& a, const tdvec& b) {
                for (int i = 1; i <= a.n(); ++i) {
                    if (DiffersByAtLeast(a[i], b[i], 1e-5)) return true;
                }
                return false;
            };
            // Row and column scores must both have settled, as either can still change the other
            // in the next round.
            const bool settled = !moved(next.rows, scores.rows) && !moved(next.columns, scores.columns);
            // Taken over before the test for leaving, so the newest scores are the ones stored
            // even in the settling round.
            scores = std::move(next);
            if (settled) break;
        }
        tsmat table(m.nr(), 2);
        // Column scores go first, to match the labels InNwc and OutNwc given to the description
        // below.
        storecol(table, 1, scores.columns);
        storecol(table, 2, scores.rows);
        writer.append(table);
    }
    description.title = fmt::format("{} measure with {} iterations.", run.name, pass);
    description.rdvn = m.rdvn;
    description.cdvn = tstrvec{"InNwc", "OutNwc"};
    description.mdvn = m.mdvn;
    description.setnm(m.nm());
    writer.finish(description);
}

/// The number of passes, whose sign says whether tie values count.
std::pair<int, bool> passes_and_values(int passes) { return {std::abs(passes), passes < 0}; }

// Normalizes unless the word begins with a capital F, so leaving the word out keeps normalization
// on.
Scaling first_pass_scaling(const std::string& flag) { return normalized_if(flag.empty() || flag.front() != 'F'); }

// `scores` maps a matrix to a list of score vectors, and `columns` must name at least as many, in
// the same order, since names are taken by position.
template <class Scores>
void save_katz(Call& call, const std::string& title, const std::vector<std::string>& columns, Scores scores) {
    const std::string source =
        word_or_syntax(call, {"Syntax is <outfile> = nwcikatz(<infile>)", "Example:  cent = nwcikatz(orchard)"});
    if (source.empty()) return;
    tsmatds m = open_dataset(source);
    transform_matrices(m, call.output, [&](tsmat& x) {
        tsmat table;
        const std::vector<tdvec> found = scores(x);
        // The vectors count from 0 and the table's columns from 1, hence the added 1.
        for (std::size_t j = 0; j < found.size(); ++j) storecol(table, static_cast<int>(j) + 1, found[j], columns[j]);
        // The row labels must be copied before the move below replaces `x`, the matrix they come
        // from.
        table.rdvn = x.rdvn;
        table.title = title;
        x = std::move(table);
    });
}

// Alignment: the network, a vector of given scores, and options in an order of each function's own.

enum class AlignmentKind { cpa, italign };

// Reads the network, the vector and the options, then scores each matrix with the same given
// vector. Each matrix becomes one column of the result.
void align(Call& call, AlignmentKind kind) {
    const bool cpa = kind == AlignmentKind::cpa;
    const std::string source =
        cpa ? word_or_syntax(call, {"Syntax is <outfile> = italign(<network> <vector> [<numiterations>] "
                                    "[none|row|col|mat] [<crit>])",
                                    "-- the input vector has zeros for values the program calculates",
                                    "If <numiterations> is left out, it is set to the number of nodes",
                                    "Next parameter is normalization. Default value is COL",
                                    "Example:  alignmentscores = cpa(orchard leaders)"})
            : word_or_syntax(call,
                             {"Syntax is <outfile> = italign(<network> <vector> [<normcode>] [<numiterations>])",
                              "-- the input vector has zeros for values the program calculates",
                              "If <numiterations> is left out, it is given a value of 9",
                              "<normcode> = 0 for no normalization, 1 for columns, 2 for rows, 3 for whole matrix",
                              "Example:  alignmentscores = cpa(orchard leaders)"});
    if (source.empty()) return;
    tsmatds network = open_dataset(source);
    const tsmat vector = load_dataset(call.required());
    // Checked before any option is read, because the given scores are matched to nodes by
    // position.
    if (vector.nr() != network.nr()) throw Refusal("Vector needs to have same number of cells as the matrix has");
    const tdvec given = extractcolumn<double>(vector, 1);

    // Consumes the next word when called. If it yields no integer, the limit is the `calcn()` of
    // the network.
    const auto passes = [&] { return parse_integer(call.word()).value_or(network.calcn()); };
    std::string shares_word;
    // Also consumes a word, and keeps it for the log of italign. A word that matches none of the
    // patterns means shares of the column, and so does no word, which is logged as "column".
    const auto shares = [&] {
        shares_word = call.word();
        if (MatchKeywords(shares_word, "none")) return TieShares::none;
        if (MatchKeywords(shares_word, "row")) return TieShares::of_row;
        if (MatchKeywords(shares_word, "mat|lev|lay")) return TieShares::of_matrix;
        if (shares_word.empty()) shares_word = "column";
        return TieShares::of_column;
    };
    AlignmentOptions options{.maxpasses = 0};
    // The order of these calls is the syntax: cpa reads "20 row", while italign reads "row 20".
    // Swapping them would make each take the other's word.
    if (cpa) {
        options.maxpasses = passes();
        options.shares = shares();
    } else {
        options.shares = shares();
        options.maxpasses = passes();
    }
    // Comes after both branches, so the tolerance is the last word in either syntax.
    options.tolerance = StrToFloatDefault(call.word(), 0.001);

    tsmat result(network.nr(), network.nm());
    for (const int k : network.matrices()) {
        const Alignment alignment =
            cpa ? AlignmentScores(network, given, options) : AlignmentScoresItalign(network, given, options);
        call.log.put(std::to_string(alignment.passes) + " iterations.");
        if (!cpa) call.log.put("Normalization: " + shares_word);
        storecol(result, k, alignment.scores);
    }
    result.rdvn = network.rdvn;
    // With one matrix the column is named for the measure; with several, the matrix labels tell
    // the columns apart.
    result.cdvn = network.nm() == 1 ? tstrvec{cpa ? "CPA" : "Align"} : network.mdvn;
    result.title = cpa ? "Varnes' Political Alignment measure (CPA)" : "Alignment scores";
    save_dataset(call.output, result);
}

}  // namespace

// The two option words may come in either order, as each pattern is tried on both.
void AlgCentrality(Call& call) {
    const std::string source = call.required("Example syntax: orchard-cent = centrality(orchard directed normalized)");
    const std::string first = call.word(), second = call.word();
    const auto either = [&](std::string_view patterns) {
        return MatchKeywords(first, patterns) || MatchKeywords(second, patterns);
    };
    const bool normalized = either("nor");
    std::optional<bool> directed;
    if (either("dir")) directed = true;
    // Comes second, so a match here overrides one for "dir".
    if (either("undir")) directed = false;

    tsmatds m = open_dataset(source);
    tsmat3 result(m.nr(), 0, m.nm());
    for (const int k : m.matrices()) {
        const tnodelist list = nodelist_of(m);
        const bool symmetric = issymmetric(list);
        // Without a choice by the user, the first matrix decides and the later ones follow, so
        // that all are measured by the same algorithm. A later matrix of the other kind then gets
        // one of the messages below.
        if (!directed) directed = !symmetric;
        if (*directed && symmetric)
            call.log.put("Matrix is symmetric but you have chosen directed algorithm. Results nonsense.");
        if (!*directed && !symmetric)
            call.log.put("Matrix is not symmetric but you have chosen undirected algorithm. Results nonsense.");
        const tsmat table = measures_of(list, *directed, normalized);
        for (int j = 1; j <= table.nc(); ++j)
            storecolumn(result, k, table.cdvn.labelget(j), extractcolumn<float>(table, j));
    }
    result.rdvn = m.rdvn;
    result.mdvn = m.mdvn;
    result.title = "Centrality Measures";
    save_dataset(call.output, result);
}

// Divides the spread of each measure by the spread of the same measure in a star of equal size.
// Scores of 4, 1, 1, 1 and 1 have a spread of 5 * 4 - 8 = 12. An observed spread of 6 against that
// star gives 0.5.
void AlgCentralization(Call& call) {
    const tsmat m = call.load("Example syntax: cz = centralization(orchard)");
    const bool raw = MatchKeywords(call.word(), "raw");
    const tnodelist list = nodelist_of(m);
    const int n = list.calcn();
    const bool symmetric = issymmetric(list);
    // Left unnormalized, like the stars below, so that both spreads are on the same scale.
    const tsmat observed = measures_of(list, !symmetric, false);

    tsmat result(observed.nc(), 1);
    result.rdvn = observed.cdvn;
    result.title = "Centralization Measures";
    const auto store = [&](int row, double reference) {
        const double own = spread(observed, row);
        // A star without spread gives a missing value instead of a division by zero. With raw the
        // reference plays no part.
        result(row, 1) = static_cast<float>(raw ? own : reference == 0 ? missing : own / reference);
    };
    if (symmetric) {
        // Both tables are undirected and so have the same columns, which lets one index serve for
        // both.
        const tsmat reference = measures_of(star(n, TieDirection::either), false, false);
        for (int row = 1; row <= observed.nc(); ++row) store(row, spread(reference, row));
    } else {
        // Each direction has its own star: the inward measures are compared with arcs pointing at
        // the centre, the outward ones with arcs leaving it. Betweenness needs arcs both ways,
        // since otherwise no path would run through the centre from leaf to leaf.
        const tsmat in = measures_of(star(n, TieDirection::in), true, false);
        const tsmat out = measures_of(star(n, TieDirection::out), true, false);
        const tsmat both = measures_of(star(n, TieDirection::either), true, false);
        const std::pair<const char*, const tsmat*> references[] = {
            {"InDegree", &in},     {"InBetaCent", &in}, {"InKStep", &in}, {"Inclo", &in},     {"OutDegree", &out},
            {"OutBetaCent", &out}, {"OutKStep", &out},  {"Outclo", &out}, {"Between", &both},
        };
        for (const auto& [name, reference] : references) {
            const int row = observed.cdvn.lookup(name);
            const int column = reference->cdvn.lookup(name);
            // A lookup gives 0 for a name that is not there, and such a measure is skipped.
            if (row != 0 && column != 0) store(row, spread(*reference, column));
        }
    }
    save_dataset(call.output, result);
}

void AlgBetaRange(Call& call) {
    const CentralityFormChoices& choices = ui::remembered<CentralityFormChoices>();
    const int normalization = choices.normalization;
    const std::string announcement =
        fmt::format("Normalization method = {}", CentralityFormChoices::normalizations.at(normalization));
    // Overwritten for every beta of every matrix, so what is left is the inverse of the last beta
    // of the last matrix.
    tsmat inverse;
    centrality_range(call, "betacent", "Beta", announcement, [&](const tsmat& network, double beta) {
        BetaCentralityWithInverse found =
            BetaCentralityAndInverse(network, beta, static_cast<ScoreNormalization>(normalization));
        inverse = std::move(found.inverse);
        // The move is needed: a member of a local object is copied when returned plainly.
        return std::move(found.scores);
    });
    // Has no rows if the call ended without computing, and then nothing is saved.
    if (inverse.nr() > 0) save_dataset("bonamat", inverse);
}

// The weight of negative ties comes from the remembered form, not from the call, and is 2 when its
// text gives no number.
void AlgPnRange(Call& call) {
    const std::string weight_text = ui::remembered<CentralityFormChoices>().negative_tie_weight;
    const double weight = StrToFloatDefault(weight_text, 2);
    centrality_range(call, "pncent", "PN", "Negative tie weight = " + weight_text,
                     [&](const tsmat& network, double beta) { return PNCentralityByInverse(network, beta, weight); });
}

void AlgNwc(Call& call) {
    const std::string source =
        word_or_syntax(call, {"Syntax is <outfile> = nwc(<infile> [<numiterations>])",
                              "If <numiterations> is left out, it is given a value of 1",
                              "If <numiterations> is negative, the routine will allow valued ties.",
                              "Example:  cent = nwc(orchard 17)"});
    if (source.empty()) return;
    tsmatds m = open_dataset(source);
    const std::string passes_word = call.word();
    // Leaving the word out means one pass, but a word that is no integer is an error and does not
    // fall back to 1.
    const std::optional<int> typed = passes_word.empty() ? 1 : parse_integer(passes_word);
    if (!typed) throw Error(fmt::format("'{}' is not a valid integer value", passes_word));
    // The sign and the size are used apart: -17 means up to 17 passes with tie values kept, 17 the
    // same with ties dichotomized.
    const auto [passes, valued] = passes_and_values(*typed);
    run_nwc(call, m, {"NWC", passes, valued, first_pass_scaling(call.word()), std::nullopt});
}

void AlgNwci(Call& call) {
    const std::string source = word_or_syntax(
        call, {"Syntax is <outfile> = nwci(<infile> [<numiterations>] [SAME|OPP])",
               "If <numiterations> is left out, it is given a value of 1",
               "If <numiterations> is negative, the routine will allow valued ties.",
               "If [SAME|OPP] is left out, OPP is assumed, which makes row scores a function of column scores.",
               "Example:  cent = nwci(orchard 17)"});
    if (source.empty()) return;
    tsmatds m = open_dataset(source);
    // Unlike in `AlgNwc`, a word that gives no integer is accepted here and replaced by `calcn()`,
    // which is positive for a network with nodes and so dichotomizes the ties.
    const auto [passes, valued] = passes_and_values(parse_integer(call.word()).value_or(m.calcn()));
    const std::string kind = call.word();
    // Any word other than OPP selects the pass for SAME; it is not checked further.
    const NwciPass pass = kind.empty() || MatchKeywords(kind, "OPP") ? NwciPass::opposite : NwciPass::same;
    run_nwc(call, m, {"NWCI", passes, valued, first_pass_scaling(call.word()), pass});
}

void AlgNwciKatz(Call& call) {
    save_katz(call, "NWCIKatz measure", {"NwciKatz"},
              [](const tsmat& x) { return std::vector<tdvec>{NwciKatzScores(x)}; });
}

void AlgNwciKatzDirected(Call& call) {
    save_katz(call, "Directed NWCIKatz measures", {"RowNwci", "ColNwci"}, [](const tsmat& x) {
        NwcScores scores = NwciKatzRowColumnScores(x);
        // Rows before columns, in the order of the names given above.
        return std::vector<tdvec>{std::move(scores.rows), std::move(scores.columns)};
    });
}

void AlgCpa(Call& call) { align(call, AlignmentKind::cpa); }
void AlgItalign(Call& call) { align(call, AlignmentKind::italign); }

}  // namespace kovalt::algebra
