/*
 * Stores named columns in a stack of matrices, and reads or writes single cells by label. A label
 * that is not found has position 0, which inrange rejects, so a read falls back to missing and a
 * write is dropped.
 */
#include "core/columns.h"

#include <fmt/format.h>

#include "base/number_text.h"
#include "core/label_ops.h"
#include "platform/error.h"

namespace kovalt {

int storecolumn(tsmat3& table, int k, const std::string& name, const tsvec& values) {
    // Comes before the label is added, so a refused call leaves the table unchanged. Empty values
    // pass, as they only provide the column.
    if (k < 1 || k > table.nm() || (!values.isempty() && values.n() < table.nr()))
        throw Error(fmt::format("Unable to store results for {} for matrix {}", name, k));
    const int j = table.cdvn.appendifnew(name);
    const int nr = table.nr() > 0 ? table.nr() : values.n();
    // A new label need not mean a new column: the third label of a table with five columns takes
    // the column already there.
    if (!table.hasval() || nr > table.nr() || j > table.nc())
        table.reallocsize(nr, std::max(table.nc(), table.cdvn.n()), table.nm());
    for (int i = 1; i <= std::min(nr, values.n()); ++i) table(k, i, j) = values[i];
    return j;
}

std::optional<int> trygetcol(const tmat& m, std::string_view word) {
    // Labels win over numbers, so the word "2" finds a column labelled "2" before the second
    // column.
    const int labelled = lookupstr(m.cdvn, word, Case::ignored);
    if (labelled != 0) return labelled;
    if (MatchKeywords(word, "alpha|row|lab")) return 0;
    const std::optional<int> number = parse_integer(word);
    // An empty optional is not >= 1, so a word that is no number gives no column either.
    return number >= 1 && number <= m.nc() ? number : std::nullopt;
}

double getvbcn(const tmat& m, int i, const std::string& column) {
    const int j = m.cdvn.lookup(column);
    return m.inrange(i, j) ? m.fget(i, j) : missing;
}

void setvbcn(tmat& m, int i, const std::string& column, double x) {
    const int j = m.cdvn.lookup(column);
    if (m.inrange(i, j)) m.fput(i, j, x);
}

double getvbrn(const tmat& m, const std::string& row, int j) {
    const int i = m.rdvn.lookup(row);
    return m.inrange(i, j) ? m.fget(i, j) : missing;
}

void setvbrn(tmat& m, const std::string& row, int j, double x) {
    const int i = m.rdvn.lookup(row);
    if (m.inrange(i, j)) m.fput(i, j, x);
}

double getbyname(const tsmat3& m, int k, int i, const std::string& column) {
    const int j = m.cdvn.lookup(column);
    return m.inrange(i, j) ? m.level(k).fget(i, j) : missing;
}

void setbyname(tsmat3& m, int k, int i, const std::string& column, double x) {
    const int j = m.cdvn.lookup(column);
    if (m.inrange(i, j)) m.level(k).fput(i, j, x);
}

}  // namespace kovalt
