#pragma once

#include "platform/error.h"

namespace kovalt {

/// A decomposition reached its iteration limit, as it does when a cell is infinite or not a number.
class NoConvergence : public Error {
public:
    using Error::Error;
};

}  // namespace kovalt
