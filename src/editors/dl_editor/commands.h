#pragma once

namespace kovalt {

/// The DL editor: network data typed, pasted or loaded into a grid and saved as a dataset.
void ShowDLEditor();

}  // namespace kovalt
