/*
 * Reads the input as a DL file for both generations of datasets, with a new reader and its own
 * guard for each, and takes out matrices and selected cells.
 */
#include "formats/dl/reader.h"
#include "target.h"

void kovalt::fuzz::try_input(std::string_view input) {
    for (const Generation generation : {Generation::older, Generation::newer}) {
        tolerating_errors([&] {
            TextReader text = TextReader::of_text(decode_detected(std::string(input)));
            const DLHeader header = ReadDLHeader(text);
            DLData data = ReadDLData(header, text, {generation, most_cells});
            if (header.record.alpha) data.sort_by_labels();
            // The first and the last matrix.
            for (const int k : {1, data.description.nm()}) {
                (void)data.matrix(k);
                (void)data.selected_cells(k);
            }
        });
    }
}
