/*
 * Turns weighted counts into tables, printed lists, indices of diversity and codes for single
 * cases. A tfrequencies object keeps the weights by code, and its calc passes them with their
 * labels to frequency_table, whose result the saving functions then adapt. Sorting such an object
 * renumbers its codes, so codes must be read after any sort.
 */
#include "numeric/statistics/frequencies.h"

#include <numeric>

#include "base/strings.h"
#include "dataset/dataset_writer.h"
#include "platform/encoding.h"

namespace kovalt {
namespace {

// The 0.0 makes the sum a double; an integer 0 would cut off the fraction at each addition.
double total_of(const tdvec& weights) { return std::accumulate(weights.begin(), weights.end(), 0.0); }

tivec row_order(const tstrvec& labels, const tdvec& weights, tsortby sortby) {
    if (sortby == tsortby::sValue) return sort_order(labels);
    if (sortby == tsortby::sFreq) return sort_order(weights, Order::descending);
    return one2n(weights.n());
}

}  // namespace

// Weights 3 and 1 have the shares 0.75 and 0.25, so het is 1 - 0.625 = 0.375 and iqv is 0.375 / (1
// - 1/2) = 0.75. A single category has a maximum of 0, so its iqv is set to 0 without dividing.
Heterogeneity heterogeneity_of(const tdvec& weights) {
    const double total = total_of(weights);
    if (total <= 0) return {};
    double concentration = 0;
    for (const double weight : weights) concentration += (weight / total) * (weight / total);
    const double het = 1 - concentration;
    return {.het = het, .iqv = weights.n() < 2 ? 0 : het / (1 - 1.0 / weights.n())};
}

tsmat frequency_table(const tstrvec& labels, const tdvec& weights, tsortby sortby) {
    const double total = total_of(weights);
    tsmat table(weights.n(), 2);
    table.title = "Frequencies";
    table.cdvn = {"Freq", "Prop"};
    for (const int code : row_order(labels, weights, sortby)) {
        // The row comes from appending the label, so label and figures stay together whatever the
        // order of the codes.
        const int row = table.rdvn.append(labels[code]);
        table.fput(row, 1, weights[code]);
        table.fput(row, 2, total > 0 ? weights[code] / total : 0);
    }
    return table;
}

Tabulation<std::string> codevector(const tstrvec& cases) {
    Tabulation<std::string> result;
    // An empty text still adds a 0 to the map, which keeps one entry for each case: "b", "", "a",
    // "b" give 1, 0, 2, 1.
    for (const std::string& text : cases) result.map.append(build(result.categories, text));
    return result;
}

Tabulation<int> tabulate(const tivec& cases) {
    Tabulation<int> result;
    for (const int value : cases) result.categories.addcase(value);
    result.categories.sortbyvalue();
    // Needs a second pass, since the sort has just renumbered the codes: 7, 3, 7 give 2, 1, 2.
    for (const int value : cases) result.map.append(result.categories.getcode(value));
    return result;
}

// Works on its own copy, so the sort does not renumber the caller's codes.
tsmat saveasmatrix(tifreq counts) {
    counts.sortbyvalue();
    tsmat table = counts.calc();
    table.cdvn = {"Frequency", "Proportion"};
    return table;
}

void save(const tfreq& counts, std::string_view name) {
    tsmat table = counts.calc();
    table.title.clear();
    save_dataset(name, table);
}

void display(TextSink& out, const tfreq& counts, const FrequencyLayout& layout) {
    if (counts.gettotal() == 0) return;
    const int width = layout.width;
    const auto put_line = [&](std::string_view value, std::string_view count, std::string_view share) {
        out.put(PadLeft(value, width) + PadLeft(count, width) + PadLeft(share, width));
    };
    if (layout.empty_line_first) out.lf();
    out.println("{}\n", layout.title);
    put_line(layout.vlab, layout.flab, layout.plab);
    out.put(RepeatStr(' ' + DashLine(width - 1), 3));
    for (int code = 1; code <= counts.readn(); ++code) {
        put_line(counts.values()[code], FloatToStrDecimals(counts.getfreq(code), 0),
                 FloatToStrDecimals(counts.getprop(code), 3));
    }
    out.lf();
}

void tstringcounter::addcase(const std::string& word) {
    // Only a word that is new apart from case gets a code beyond the spellings held, so a code
    // finds its spelling in the same position. An empty text yields 0 and adds nothing.
    if (build(folded_, fold_case(word)) > spellings_.n()) spellings_.append(word);
}

tfreq tstringcounter::sortbyfrequency() const {
    tivec codes = sort_order(folded_.values());
    // Being stable, this sort keeps words of equal frequency in the alphabetical order made just
    // before.
    std::ranges::stable_sort(codes, std::greater(), [&](int code) { return folded_.getfreq(code); });
    tfreq words;
    for (const int code : codes) words.addcase(spellings_[code], folded_.getfreq(code));
    return words;
}

}  // namespace kovalt
