#include "report/cut_labels.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "storage/header_versions.h"

namespace kovalt {

void warn_of_cut_labels(TextSink& log, const tstrvec& labels, std::string_view named) {
    // Enough of the label to tell it from the others in most files.
    constexpr int shown = 40;
    for (int k = 1; k <= labels.n(); ++k) {
        const int length = stored_label_length(labels[k]);
        if (length <= longest_stored_label) continue;
        log.put(
            fmt::format("WARNING: The label of {} {} has {} characters, of which the dataset keeps the first {}: "
                        "\"{}...\".",
                        named, k, length, longest_stored_label, left_chars(labels[k], shown)));
    }
}

}  // namespace kovalt
