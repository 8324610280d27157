#pragma once

namespace kovalt {

void RunAffiliationsOld();

}  // namespace kovalt
