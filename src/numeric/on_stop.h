#pragma once

namespace kovalt {

/// What the STOP button does to a computation whose partial result has some worth. To abandon it is to throw Stopped.
enum class OnStop { abandon, keep_what_is_done };

}  // namespace kovalt
