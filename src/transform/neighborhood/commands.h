#pragma once

namespace kovalt {

void RunExtractEgonet();

}  // namespace kovalt
