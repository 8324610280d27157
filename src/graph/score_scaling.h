#pragma once

namespace kovalt {

/// Each measure says what normalizing means for it.
enum class Scaling { raw, normalized };

constexpr Scaling normalized_if(bool normalize) { return normalize ? Scaling::normalized : Scaling::raw; }

}  // namespace kovalt
