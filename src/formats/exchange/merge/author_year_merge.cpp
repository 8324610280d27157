/*
 * Joins by two look-ups: the labels of rows and matrices are indexed as whole numbers, and each
 * case then finds its author's row and its year's matrix there. Both indexes are built before the
 * first write, so unusable labels leave the sink empty.
 */
#include "formats/exchange/merge/author_year_merge.h"

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/values.h"
#include "core/value_index.h"
#include "platform/error.h"

namespace kovalt {
namespace {

/// The labels as whole numbers, each found by hash.
ValueIndex<int> keys_of(const tstrvec& labels, int n, std::string_view what) {
    if (labels.n() < n) throw Error(fmt::format("The dataset to draw from lacks labels of its {}.", what));
    tvec<int> keys(n);
    // Two labels that are no whole numbers both become 0, and so count as duplicates below.
    for (int i = 1; i <= n; ++i) keys[i] = StrToIntDefault(labels[i], 0);
    ValueIndex<int> index(std::move(keys));
    if (index.has_duplicates()) {
        for (int i = 1; i <= n; ++i) {
            // A value leads to one position only, so of the equal labels in 7, 9, 7 one fails this
            // test and is reported.
            if (index.lookup(index.values()[i]) != i) {
                throw Error(fmt::format("The dataset to draw from has two {} labelled {}.", what, index.values()[i]));
            }
        }
    }
    return index;
}

}  // namespace

void merge_author_years(TextSink& out, const timat& cases, const tsmat3& data) {
    if (cases.nc() < 2) throw Error("The au-py cases need an author in column 1 and a year in column 2.");
    if (data.nc() < 1) throw Error("The dataset to draw from has no columns.");
    const ValueIndex<int> authors = keys_of(data.rdvn, data.nr(), "rows");
    const ValueIndex<int> years = keys_of(data.mdvn, data.nm(), "matrices");

    out.write("AuId,PyId");
    for (int j = 1; j <= data.nc(); ++j) out.print(",{}", data.cdvn.labelget(j));
    out.lf();
    for (int i = 1; i <= cases.nr(); ++i) {
        const int author = cases(i, 1), year = cases(i, 2);
        out.print("{},{},", author, year);
        // Positions start at 1, so 0 means not found; a single 0 fills the whole line with missing
        // values.
        const int row = authors.lookup(author), k = years.lookup(year);
        for (int j = 1; j <= data.nc(); ++j) {
            out.write(row != 0 && k != 0 ? FloatToStr(data(k, row, j), 7) : FloatToStr(missing, 7));
            out.write(",");
        }
        out.lf();
    }
}

}  // namespace kovalt
