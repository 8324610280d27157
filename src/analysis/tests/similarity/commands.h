#pragma once

namespace kovalt {

void RunSimilarities();

}  // namespace kovalt
