#pragma once

namespace kovalt {

void ShowAffiliations();

}  // namespace kovalt
