#pragma once

namespace kovalt {

void RunUnivariateStatsOld();
void ShowUnivariateStatistics();
/// No menu shows it.
void ShowTestBed();

}  // namespace kovalt
