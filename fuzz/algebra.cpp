/*
 * Puts one decoded line through the parsers of the algebra language; the last three are guarded
 * singly, so a refusal by one leaves the next to run.
 */
#include "algebra/syntax.h"
#include "platform/encoding.h"
#include "target.h"

void kovalt::fuzz::try_input(std::string_view input) {
    const std::string line = algebra::with_plain_blanks(decode_detected(std::string(input)));
    (void)algebra::split_first_word(line);
    (void)algebra::is_assignment(line);
    tolerating_errors([&] { (void)algebra::parse_words(line); });
    tolerating_errors([&] { (void)algebra::parse_arguments(line); });
    tolerating_errors([&] { (void)algebra::parse_statement(line); });
}
