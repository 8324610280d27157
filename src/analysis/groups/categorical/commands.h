/*
 * Declares the entry points that start the categorical attribute analyses.
 */
#pragma once

namespace kovalt {

void RunAnovaDensityModels();
void RunJoinCount();
void RunRelationalContingencyTable();

}  // namespace kovalt
