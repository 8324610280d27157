#include "analysis/ego/two_periods.h"

#include "platform/error.h"

namespace kovalt {

tsmatds open_two_periods(Log& log, std::string_view name) {
    tsmatds network = open_dataset(name);
    if (!network.IsSquare()) throw Refusal("Input dataset is not square.");
    if (network.nm() < 2) throw Refusal("ERROR: Must have 2 time periods.");
    if (network.nm() > 2) {
        log.put("Note: procedure currently limited to first two time periods analyzed.");
        log.lf();
    }
    return network;
}

}  // namespace kovalt
