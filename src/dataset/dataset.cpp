#include "dataset/dataset.h"

#include "platform/error.h"

namespace kovalt {

tsmat load_header(std::string_view name) { return open_dataset(name); }

void require_square(const tmat& m) {
    if (!m.IsSquare()) throw Refusal("ERROR: Matrix is not square.");
}

}  // namespace kovalt
