#pragma once

#include <cstdint>

namespace kovalt {

/// The type of a dataset's cells. Headers store the ordinal.
enum class datatype : std::uint8_t {
    nodt,
    bytedt,
    booleandt,
    shortintdt,
    worddt,
    smallintdt,
    longintdt,
    singledt,
    realdt,
    doubledt,
    compdt,
    extendeddt,
    labeldt,
    setdt,
    stringdt,
    pointerdt,
    chardt,
    integerdt,
    nodelistdt,
    sparsedt,
    int64dt,
};

}  // namespace kovalt
