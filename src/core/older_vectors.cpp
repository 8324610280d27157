/*
 * Searches, rescales, relabels and reads the older vectors. The functions do not call one another
 * and keep no state between calls.
 */
#include "core/older_vectors.h"

#include "base/number_text.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "core/label_ops.h"
#include "core/vector_math.h"

namespace kovalt {

int largest(const svector& v, int low, int high) {
    return index_of_best(v, low, high == 0 ? v.n() : high, std::greater());
}

int smallest(const svector& v, int low, int high) {
    return index_of_best(v, low, high == 0 ? v.n() : high, std::less());
}

bool standardize(svector& v, double mean, double deviation) {
    // Taken before any value changes, because the shift below needs the old mean and spread.
    const tstatsrec before = getstats(v);
    const bool has_spread = before.n > 0 && before.sd >= 1e-7;
    // With an old mean of 10 and sd of 2, a target of 0 and 1 gives scale 0.5, so 14 becomes 0 +
    // 0.5 * (14 - 10) = 2.
    const double scale = has_spread ? deviation / before.sd : 1;
    change_values(v, [&](double x) { return mean + scale * (x - before.mean); });
    return has_spread;
}

void removenumericlabels(lvector& labels) {
    if (!std::ranges::all_of(labels, [](const std::string& label) { return parse_integer(label).has_value(); })) return;
    // This test comes before the prefixing, since a label such as "N1" is no longer a number.
    if (ordinal(labels)) return labels.dealloc();
    for (std::string& label : labels) label = 'N' + label;
}

lvector readtextfile(std::string_view path) {
    lvector labels;
    for (TextReader file(path); !file.only_space_remains();) labels.append(RemoveChar(file.read_line(), '\t'));
    return labels;
}

}  // namespace kovalt
