#pragma once

#include "base/text_sink.h"
#include "core/matrix.h"
#include "core/matrix3.h"

namespace kovalt {

/// Joins cases of an author and a year with the attributes of authors by year, as comma-separated lines.
///
/// `cases` holds an author in column 1 and a year in column 2 of each row, further columns aside. `data` has a row
/// for each author, labelled with the author as a whole number, a column for each variable, and a matrix for each
/// year, labelled with the year; a label that is no whole number stands for 0. The first line is "AuId,PyId," and
/// the variables' labels; each case gives a line of its author and year and of that author's values in that year,
/// each followed by a comma, in the general format with 7 significant digits, or 1E38 throughout if either is not
/// found. Throws Error before writing anything if a needed column or label is lacking, or two labels of authors or
/// of years are the same number. Cost: linear in the cases times the variables, each look-up by hash.
void merge_author_years(TextSink& out, const timat& cases, const tsmat3& data);

}  // namespace kovalt
