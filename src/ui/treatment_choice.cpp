/*
 * Builds the radio group with its three captions, the button numbered as `initial` being chosen
 * first.
 */
#include "ui/treatment_choice.h"

namespace kovalt::ui {

TreatmentChoice::TreatmentChoice(std::string_view name, std::string_view caption, Treatment initial)
    : RadioGroup(name, caption, items_for<Treatment>("Directed", "Undirected", "Auto-detect"),
                 static_cast<int>(initial)) {}

}  // namespace kovalt::ui
