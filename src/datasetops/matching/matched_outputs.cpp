/*
 * Filters a list of dataset names down to those with a header file, names their matched copies and
 * writes them. A copy keeps the input's matrices but takes rows and columns at the matched
 * positions. The matrices go through write_matched() one at a time, and the labels follow at the
 * end.
 */
#include "datasetops/matching/matched_outputs.h"

#include "base/strings.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "storage/dataset_names.h"

namespace kovalt {

Names existing_datasets(Log& log, const Names& lines) {
    Names found;
    for (const std::string& line : lines) {
        const std::string name = Trim(line);
        if (name.empty()) continue;
        if (HeaderFileExists(name)) {
            found.push_back(name);
        } else {
            log.println("WARNING: Dataset {} does not exist and is left out.", name);
        }
    }
    return found;
}

std::string matched_name(const std::string& input, const std::string& suffix) { return StripExtension(input) + suffix; }

std::vector<tsmat> headers_of(const Names& names) {
    std::vector<tsmat> headers;
    for (const std::string& name : names) headers.push_back(load_header(name));
    return headers;
}

void write_matched(const std::string& input, const std::string& output, const MatchedPositions& at,
                   const tstrvec& row_labels, const tstrvec& column_labels, float fill) {
    tsmatds m = open_dataset(input);
    tsmat matched;
    DatasetWriter writer(output);
    for (const int k : m.matrices()) {
        checkpoint(k, m.nm());
        copyvaldsl(matched, static_cast<const tsmat&>(m), at.rows, at.columns, fill);
        writer.append(matched);
    }
    // The last copy now stands for the whole dataset: it gets the input's matrix count and the
    // labels before finish() takes it, so these lines have to come first.
    matched.setnm(m.nm());
    matched.mdvn = m.mdvn;
    matched.rdvn = row_labels;
    matched.cdvn = column_labels;
    writer.finish(matched);
}

void list_outputs(Log& log, const Names& outputs) {
    for (const std::string& output : outputs) log.putfn("  ", output);
}

}  // namespace kovalt
