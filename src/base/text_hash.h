#pragma once

#include <cstdint>
#include <string_view>

namespace kovalt {

/// A 128-bit FNV-1a hash of a text and the number of its bytes, for a text that may come in pieces: a reader hashes a
/// label that it does not keep whole as the label passes. Each step is a bijection of the state, so two texts of one
/// length that differ in a single byte never share a hash, and texts that were not made to collide share one with a
/// chance of about one in 2^128.
class TextHash {
public:
    void add(std::string_view piece) {
        for (const char c : piece) {
            state_ ^= static_cast<unsigned char>(c);
            // The FNV prime 2^88 + 0x13B, as a shift and a small product.
            state_ = (state_ << 88) + state_ * 0x13B;
        }
        bytes_ += static_cast<std::int64_t>(piece.size());
    }

    std::uint64_t high() const { return static_cast<std::uint64_t>(state_ >> 64); }
    std::uint64_t low() const { return static_cast<std::uint64_t>(state_); }
    std::int64_t bytes() const { return bytes_; }

    friend bool operator==(const TextHash&, const TextHash&) = default;

private:
    __extension__ using State = unsigned __int128;
    State state_ = State{0x6C62272E07BB0142} << 64 | 0x62B821756295C58D;
    std::int64_t bytes_ = 0;
};

}  // namespace kovalt
