#pragma once

#include <functional>
#include <string>

namespace kovalt {

/// What `work` returns, computed in a child process while this one polls for STOP, which ends the child at once and
/// throws Stopped. For a long call into a library that never polls.
///
/// The child works on a copy of this process's memory, so it must hand back through its result all that it makes, and
/// must not touch the windows (its polls hear no STOP). An Error, FileError, Refusal or bad_alloc that `work` throws is
/// thrown here again with its message; a child that ends otherwise is an Error. Where no child can be made, `work`
/// runs here, without STOP. The child never outlives this process.
[[nodiscard]] std::string computed_apart(const std::function<std::string()>& work);

}  // namespace kovalt
