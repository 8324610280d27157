#pragma once

#include <stdexcept>
#include <string>

namespace kovalt {

/// A failure whose message is written for the user. Uncaught, it ends the command in a message box.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file could not be found, read, understood or written. The message names it.
class FileError : public Error {
public:
    using Error::Error;
};

/// A write refused for a reason that the user is to hear, as for what another user left at the file's name or holds
/// locked beside it, and so a read, move or removal that goes where a write would not. Its message names the file and
/// says why, and is shown as it is, in place of a caller's own words for a file that cannot be opened.
class RefusedWrite : public FileError {
public:
    using FileError::FileError;
};

/// A file could not be written, or its bookkeeping kept, for want of room on the disk. The message names the file and
/// says that the disk is full.
class DiskFull : public FileError {
public:
    using FileError::FileError;
};

/// STOP, pressed while a save, a rename or a removal of a file waited for another program, before it changed anything.
/// Unlike Stopped, it is told: its message names the file and says that it was not saved, renamed or removed, and is
/// shown as it is, as a RefusedWrite's is.
class StoppedWaiting : public FileError {
public:
    using FileError::FileError;
};

/// The data do not suit the analysis. The message is a line for the report, such as "ERROR: Matrix is not square.".
class Refusal : public Error {
public:
    using Error::Error;
};

/// The user pressed STOP. It ends the command without a message, so it is no Error.
class Stopped : public std::exception {
public:
    const char* what() const noexcept override { return "Stopped."; }
};

}  // namespace kovalt
