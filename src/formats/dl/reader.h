#pragma once

#include "base/random.h"
#include "formats/dl/data.h"
#include "storage/cell_codec.h"

// The reader of every DL layout. It touches no file, and reaches the user only through message boxes. A text that
// cannot be read throws Error; Cancel in a box throws DLCancelled.

namespace kovalt {

/// The message of a failure that has no better explanation.
inline constexpr std::string_view dl_data_problem = "Problems reading data portion of input file.";

struct DLReadOptions {
    /// The newer generation starts every matrix at zero, collects its complaints about a NODELIST1 instead of showing
    /// them, knows NODES and DENSITY in a BLOCKMATRIX, and keeps no names of a PILESORT's respondents.
    Generation generation = Generation::older;
    /// A file that asks for more is refused.
    std::int64_t most_cells = largest_import;
    /// What questionnaires and random blocks draw from. A questionnaire's seed restarts it, and its state carries on
    /// to whatever draws from it next.
    SystemGenerator* generator = &system_generator;
};

/// Reads all matrices from where the header left the text. Lists of labelled nodes shrink to the nodes they name.
[[nodiscard]] DLData ReadDLData(const DLHeader& header, TextReader& text, const DLReadOptions& options = {});

// Its steps, for files that share their labels; settle_labels() ends them.

/// The result has the declared size and every label met, as it is held while labels are matched.
[[nodiscard]] DLData read_dl_matrices(const DLHeader& header, TextReader& text, const DLReadOptions& options);
/// Holds the labels against the size, tells the user where they differ, and shrinks the size or cuts the labels.
void check_label_counts(DLData& data, const DLReadOptions& options);

/// Whether the data name their rows, or their columns, by labels that are looked up in a growing list.
bool ids_are_labels(const dlrecord& record, Dimension d);

}  // namespace kovalt
