#pragma once

#include "numeric/random/generators.h"

namespace kovalt {

/// ln Γ(x) for x > 0, to about 1E-10 ("A precision approximation of the gamma function", SIAM Journal on Numerical
/// Analysis B 1, 1964). The deviates' streams depend on its last digits.
double LogGamma(double x);
/// The continued fraction of the incomplete beta function, to 3E-7. If 100 terms do not reach that, the user is told
/// and the last value is returned.
double BetaContinuedFraction(double a, double b, double x);
/// The two-tailed probability of z, taken as t with 1000 degrees of freedom.
double TwoTailedZProbability(double z);

// Deviates. All draw from the first subtractive generator.

/// With mean 1.
double ExponentialDeviate(Seed& seed);
/// Standard normal, by the polar method ("A convenient method for generating normal variables", SIAM Review 6,
/// 1964). Every second call draws nothing, unless its seed restarts the generator.
double NormalDeviate(Seed& seed);
/// Drops the deviate that NormalDeviate saved, as reset_generators does.
void forget_saved_deviate();
/// The waiting time to that many events at rate 1. An order below 1 gives an error box and 0.
double GammaDeviate(int order, Seed& seed);
/// An infinite mean, or not-a-number, is returned as it is, without a draw.
double PoissonDeviate(double mean, Seed& seed);
/// Not-a-number for p is returned as it is, without a draw.
double BinomialDeviate(double p, int n, Seed& seed);

}  // namespace kovalt
