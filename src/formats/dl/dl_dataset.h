#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/dl/reader.h"
#include "formats/dl/writer.h"

namespace kovalt {

/// Where a DL file has the labels of a dimension.
enum class LabelPosition { none, listed, embedded, listed_and_embedded };

/// A DL file on disk, read or written like a dataset. A file that cannot be opened throws FileError; one that cannot
/// be understood, what the reader throws.
class tdldataset {
public:
    /// Reads the header. If it names a data file that exists, the data will come from there.
    void loadhdr(std::string_view path);
    /// The same in its three steps.
    void open(std::string_view path);
    void read_header();
    void follow_datafile();

    /// All matrices. As the labels of the last may change the size of the first, they are never read one by one. Data
    /// that end early are accepted with a warning.
    [[nodiscard]] DLData loaddata(const DLReadOptions& options = {.generation = Generation::newer});
    /// The same, leaving check_label_counts and settle_labels to the caller.
    [[nodiscard]] DLData loadunchecked(const DLReadOptions& options);

    /// Starts a file with the header. It appears with closeall().
    void savehdr(std::string_view path);
    /// The same for the shape, the number of matrices and the labels of m.
    void savehdr(std::string_view path, const tmat& m);
    /// Adds the next matrix.
    void savemat(const tmat& m);
    void closeall();
    /// A whole file of one matrix.
    void save(std::string_view path, const tmat& m);

    LabelPosition& position(Dimension d) { return positions_[static_cast<int>(d)]; }

    /// For writing, position() says which labels are embedded.
    DLHeader header;
    DLNumberStyle style;
    /// What to tell the user about a data file that does not exist.
    std::vector<std::string> messages;

private:
    void settle_positions();
    void write_labels(Dimension d, std::string_view word);

    std::array<LabelPosition, 3> positions_{LabelPosition::listed, LabelPosition::listed, LabelPosition::listed};
    TextReader input_;
    std::string input_path_;
    std::optional<TextWriter> output_;
    int matrices_saved_ = 0;
};

}  // namespace kovalt
