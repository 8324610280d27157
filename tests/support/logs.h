#pragma once

#include <string>

#include "base/text_sink.h"

namespace kovalt::test {

/// A log or other text file of any encoding, as UTF-8 with "\n" line ends.
std::string read_log(const std::string& path);

/// The same without the opening and closing blocks: what the command itself wrote.
std::string read_log_body(const std::string& path);

/// What a printer writes: printed([&](TextSink& out) { display(out, m); }).
template <class Print>
std::string printed(Print print) {
    TextSink out;
    print(out);
    return out.text();
}

}  // namespace kovalt::test
