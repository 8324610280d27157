#pragma once

namespace kovalt {

void RunBernoulliRandomGraphs();

}  // namespace kovalt
