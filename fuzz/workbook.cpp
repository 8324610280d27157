#include "table/workbook.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/file.h"
#include "target.h"

// The readers of compound documents work on files, so each input is written to one first.
void kovalt::fuzz::try_input(std::string_view input) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz-workbook-" + std::to_string(getpid()))).string();
    write_file(path, input);
    (void)Workbook::read(path);
}
