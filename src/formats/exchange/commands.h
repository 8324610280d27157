#pragma once

#include <string>

#include "formats/exchange/krackplot/commands.h"
#include "formats/exchange/launchers.h"
#include "formats/exchange/mage/commands.h"
#include "formats/exchange/merge/commands.h"
#include "formats/exchange/metis/commands.h"
#include "formats/exchange/negopy/commands.h"
#include "formats/exchange/raw/commands.h"
#include "formats/exchange/vna/commands.h"
#include "formats/exchange/workbooks/commands.h"

namespace kovalt {

/// Prints the database of that name if there is one, else the dataset.
void DisplayDatasetOrDb(const std::string& name);
void ExportPajekNetwork();
void ExportPajekPartitions();
void ExportPajekVectors();
void ImportPajek();
void ImportRawMatrixOld();
void ShowSaveAsDb();

}  // namespace kovalt
