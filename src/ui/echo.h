#pragma once

#include <concepts>

#include "report/log.h"
#include "ui/control.h"

namespace kovalt::ui {

/// The block at the top of a report that repeats the options: each control's line in the order given, its echo
/// caption and its value (a dataset as putfn writes it, a check box as YES or NO, any other control as its text).
///
///     ui::echo(log, InputFn, OutputFn, GraphType, EdgeWeights);
template <std::derived_from<Control>... Controls>
void echo(Log& log, const Controls&... controls) {
    (controls.echo(log), ...);
}

}  // namespace kovalt::ui
