#pragma once

#include "dataset/dataset_writer.h"
#include "report/log.h"

namespace kovalt {

/// The labels that a dataset keeps cut, after a WARNING line: for an importer, which reads and tells labels apart
/// whole, so that only the dataset may keep less of them.
void put_cut_labels(Log& log, const CutLabels& cut);

}  // namespace kovalt
