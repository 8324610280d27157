#pragma once

namespace kovalt {

void ShowEgonetConverter();
/// A form that no menu opens: its conversion does nothing.
void ShowProjectConversion();

}  // namespace kovalt
