#pragma once

#include "platform/error.h"
#include "platform/user.h"
#include "report/log.h"

namespace kovalt {

/// Log::report for the older commands that show any Error in a message box, and then the log as far as it got.
template <class Body>
void report_despite_error(Log& log, Body body) {
    try {
        body();
    } catch (const Error& error) {
        ErrorMessage(error.what());
    }
    log.browse();
}

}  // namespace kovalt
