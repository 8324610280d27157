/*
 * Prints the outcome of a QAP regression as text tables, in a long form with permutation results
 * and a short form without them. Both writers put the model fit first and then the coefficients,
 * whose rows come from one shared helper that calls back for the cells. Nothing is estimated here,
 * so the results must be filled in before a writer is called.
 */
#include "analysis/hypotheses/regression/mrqap_results.h"

#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/ruled_table.h"

namespace kovalt {
namespace {

// The intercept goes first, then the independents, paired with their names by position. The names
// set the length of the loop, so `results.independents` must hold at least as many entries.
template <class PrintRow>
void print_coefficients(const MrqapResults& results, const IndependentNames& labels, PrintRow print_row) {
    print_row("Intercept", results.intercept);
    for (std::size_t l = 0; l < labels.names.size(); ++l) print_row(labels.names[l], results.independents[l]);
}

}  // namespace

// The qualified call is needed, because inside the member the bare name finds the member itself.
// With the rank, four independents of which the others determine one count as three.
double MrqapResults::adjusted_rsquare() const { return kovalt::adjusted_rsquare(rsquare, observations, rank); }

void write_collinearity_note(TextSink& out, const MrqapResults& results, const IndependentNames& labels) {
    std::vector<bool> determined;
    for (const MrqapCoefficient& c : results.independents) determined.push_back(c.determined);
    if (const std::string note = collinearity_note(labels.names, determined); !note.empty()) out.println("{}", note);
}

void writesignificances(TextSink& out, const MrqapResults& results, const IndependentNames& labels) {
    out.println("\nNumber of permutations performed: {}\n\n\nMODEL FIT\n", results.permutations);
    RuledTable(out, {{"", "R-square", 8, 8}, {"", "Adj R-Sqr", 10}, {"", "Probability", 12}, {"", "# of Obs", 12}})
        .row({fixed(results.rsquare, 3), fixed(results.adjusted_rsquare(), 3), fixed(results.rsquare_probability, 3),
              std::to_string(results.observations)});

    out.put("\n\nREGRESSION COEFFICIENTS\n");
    std::vector<RuledColumn> columns{{"", "Independent", labels.width}, {"Un-stdized", "Coefficient", 12},
                                     {"Stdized", "Coefficient", 12},    {"", "Significance", 13},
                                     {"Proportion", "As Large", 12},    {"Proportion", "As Small", 12}};
    // The intercept alone decides for the whole table, whatever deviations the independents have.
    if (!is_missing(results.intercept.sd)) columns.push_back({"", "Std Dev", 12});
    const RuledTable table(out, columns);
    print_coefficients(results, labels, [&](const std::string& name, const MrqapCoefficient& c) {
        // The significance repeats one of the two shares after it: As Small for a coefficient of
        // -0.2, As Large for 0.2 or 0.
        table.row({name, fixed(c.value, 6), fixed(c.standardized, 6), fixed(c.significance(), 3), fixed(c.as_large, 3),
                   fixed(c.as_small, 3), fixed(c.sd, 3)});
    });
    out.lf();
}

void writesimpleresults(TextSink& out, const MrqapResults& results, const IndependentNames& labels) {
    out.put("\nMODEL FIT\n");
    RuledTable(out, {{"", "R-square", 8, 8}, {"", "Adj R-Sqr", 12}, {"", "# of Obs", 12}})
        .row({fixed(results.rsquare, 3), fixed(results.adjusted_rsquare(), 3), std::to_string(results.observations)});

    out.put("\n\nREGRESSION COEFFICIENTS\n");
    const RuledTable table(out, {{"", "Independent", labels.width, 11},
                                 {"Un-stdized", "Coefficient", 12},
                                 {"Standardized", "Coefficient", 13}});
    print_coefficients(results, labels, [&](const std::string& name, const MrqapCoefficient& c) {
        table.row({name, fixed(c.value, 6), fixed(c.standardized, 6)});
    });
    out.lf();
}

}  // namespace kovalt
