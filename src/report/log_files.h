#pragma once

#include <string>

#include "base/settings.h"
#include "platform/descriptor.h"

namespace kovalt {

/// The number of the latest log; 0 before the first.
inline int log_counter = 0;

/// The file of a log, in the scratch folder.
std::string log_path(int number);

/// The number for a new log: the first from `first` on that is this program's already, or else that no other running
/// program has taken and no file has, whose file it then creates (take_scratch_name).
int take_log_number(int first);
/// Whether this program has taken the log's number, so that the log is one of its own.
bool is_own_log(int number);

/// Keeps the file that the log `number` at `path` wrote open, in place of the log kept before, for copy_log.
void keep_log(int number, std::string path, Descriptor file);

/// Copies the latest log of this program, byte for byte, over another file or after an empty line at its end. It
/// copies the file that the log wrote, as it kept it open, whatever another user who may write the scratch folder
/// has put at its name since. Throws FileError, leaving the target alone, where `number` is not of that log, that
/// log was not written, or its file is empty.
void copy_log(int number, const std::string& target, OutputMode mode);

}  // namespace kovalt
