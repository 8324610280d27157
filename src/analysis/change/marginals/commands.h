#pragma once

namespace kovalt {

void ShowMatchMarginals();
void ShowFixedColumnMarginals();
void ShowRandomBinaryFixedMarginals();
/// No menu shows it.
void ShowMarginalsFittedMatrix();

}  // namespace kovalt
