#include "table/workbook.h"

#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "target.h"

// The readers of compound documents work on files, so each input is written to one first: a file in memory, which
// has no name to leave behind in a folder however the run ends.
void kovalt::fuzz::try_input(std::string_view input) {
    static const int file = memfd_create("fuzz-workbook", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    if (ftruncate(file, 0) != 0 || pwrite(file, input.data(), input.size(), 0) != std::ssize(input)) return;
    (void)Workbook::read(path);
}
