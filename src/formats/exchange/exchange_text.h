#pragma once

#include <string>
#include <string_view>

#include "base/text_file.h"
#include "core/labels.h"
#include "platform/error.h"

namespace kovalt {

/// Whether a file in UTF-8 starts with a byte-order mark: not where the format's readers take it for text, as those of
/// Pajek files, which must begin with their first keyword.
enum class ByteOrderMark { written, left_out };

/// The 8-bit code page that other programs read, unless that would spoil a label: then UTF-8, with a byte-order mark
/// as the format wants it.
[[nodiscard]] TextFileOptions encoding_for(const tstrvec& labels, ByteOrderMark mark = ByteOrderMark::written);

/// A reader met a word where its file needs a number: "ERROR: File <file> not a valid <kind> file. Line <line>: not
/// a valid number: <word>".
[[noreturn]] void throw_not_a_number(std::string_view file, std::string_view kind, std::int64_t line,
                                     std::string_view word);

}  // namespace kovalt
