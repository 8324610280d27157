#pragma once

namespace kovalt {

void ShowAuthorYearMerge();

}  // namespace kovalt
