#pragma once

#include <string>
#include <string_view>

namespace kovalt::test {

/// A workbook kept in support/workbooks as a spreadsheet program saved it, for the test programs that are told
/// where that folder is (WORKBOOK_FILES).
inline std::string kept_workbook(std::string_view name) {
    return std::string(WORKBOOK_FILES) + "/" + std::string(name);
}

}  // namespace kovalt::test
