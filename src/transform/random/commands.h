#pragma once

namespace kovalt {

void RunRandomMatrix();

}  // namespace kovalt
