#pragma once

#include "storage/dataset_files.h"

namespace kovalt {

/// Copies header and cells byte for byte, also between a pair of files and the single-file form. Replaces the target
/// as a whole or not at all. Throws FileError.
void copy_dataset_files(const DatasetFiles& from, const DatasetFiles& to);

}  // namespace kovalt
