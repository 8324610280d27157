#pragma once

#include "algebra/call.h"

// The commands that decompose the first matrix of a dataset, in which missing cells count as 0. The names of the
// outputs follow that of the input, and each has a default.

namespace kovalt::algebra {

/// svd X [U D V]
void SvdCommand(Call& call);
/// eigen X [VECTORS VALUES], of a symmetric matrix.
void EigenCommand(Call& call);
/// reigen X [VECTOR] and leigen X [VECTOR], by the power method.
void RightEigenCommand(Call& call);
void LeftEigenCommand(Call& call);
/// reigenqr X [VECTORS VALUES], of any square matrix.
void RightEigenQrCommand(Call& call);

}  // namespace kovalt::algebra
