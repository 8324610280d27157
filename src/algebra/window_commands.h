#pragma once

#include "algebra/call.h"
#include "algebra/line.h"

// The commands that show datasets, change the folder and the print settings, and run analyses under fixed names.

namespace kovalt::algebra {

/// dsp X and dir X print every matrix of X; without a name, or with "*", the dataset picker chooses.
void DisplayCommand(Call& call);
/// cd FOLDER
void ChangeFolderCommand(Call& call);
/// dec N and wid N set the Decimals and ColumnWidth settings from the digits that N begins with.
void DecimalsCommand(Line& line);
void WidthCommand(Line& line);
/// time: the date and time, and the milliseconds since the previous time.
void TimeCommand(Line& line);
/// lookup SMALL MASTER [CUTDOWN]: the rows of MASTER whose labels SMALL has, and the indicator "selected".
void LookupCommand(Call& call);
/// lambda4: a ring of 35 nodes, each tied two and three steps ahead with random strengths.
void Lambda4Command(Call& call);
/// qap, rqap and regr run their functions into "qapout" and "regressout".
void QapCommand(Call& call);
void RestrictedQapCommand(Call& call);
void RegressCommand(Call& call);
/// unpack X: each matrix as a dataset named by its label, made safe and distinct from the input's and each other's.
void UnpackCommand(Line& line);
/// grid FILE (and its synonyms) loads the file into the grid matrix editor by its extension and shows the editor;
/// loadexcel FILE does so with a workbook, ".xls" when the name has no extension.
void GridCommand(Line& line);
void LoadExcelCommand(Line& line);
/// ci X: the clumpiness index.
void ClumpinessCommand(Call& call);

}  // namespace kovalt::algebra
