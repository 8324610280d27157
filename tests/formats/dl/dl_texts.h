/*
 * Reads DL text held in a string, so that tests can look at its header, its cells or its refusal
 * without a file.
 */
#pragma once

#include "formats/dl/reader.h"
#include "support/datasets.h"
#include "support/sandbox.h"

namespace kovalt::test {

inline DLHeader header_in(const std::string& file) {
    TextReader text = TextReader::of_text(file);
    return ReadDLHeader(text);
}

inline DLData data_in(const std::string& file, const DLReadOptions& options = {}) {
    TextReader text = TextReader::of_text(file);
    // Header and data share one reader: reading the header moves it to where the data begin.
    return ReadDLData(ReadDLHeader(text), text, options);
}

inline std::vector<Rows> cells_of(const DLData& data) {
    std::vector<Rows> matrices;
    for (int k = 1; k <= data.description.nm(); ++k) matrices.push_back(rows_of(data.matrix(k)));
    return matrices;
}

/// The message with which the file is refused.
inline std::string refusal_of(const std::string& file) {
    try {
        (void)data_in(file);
    } catch (const Error& error) {
        return error.what();
    }
    // Only an Error counts as a refusal; other exceptions pass through to the test.
    return "accepted";
}

}  // namespace kovalt::test
