#pragma once

namespace kovalt {

// Tools for a persons-by-films dataset "ab" and the files beside it in the current folder.

void CheckFilmLabelCodes();
void CreateFilmSample();
void CreateFilmSequence();
void RunFilmInternalMeasures();
void CreateFilmHeadSample();

}  // namespace kovalt
