#pragma once

#include "dataset/dataset_writer.h"
#include "report/log.h"

namespace kovalt {

/// The labels that a dataset keeps cut, after a WARNING line, each with the length that it had when it was read: for
/// an importer, which tells labels apart by more of them than a dataset may keep.
void put_cut_labels(Log& log, const CutLabels& cut);

}  // namespace kovalt
