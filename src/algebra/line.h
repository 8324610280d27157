#pragma once

#include <functional>

#include "algebra/call.h"
#include "algebra/interpreter.h"
#include "algebra/syntax.h"

namespace kovalt::algebra {

/// One line while it runs, and all that a command word gets. The results of nested calls are temporary datasets,
/// temp#1, temp#2 and so on in the scratch folder, which live as long as this object; a number that another running
/// program has taken is passed over.
class Line {
public:
    /// Ends the line once a Refusal has reached the transcript.
    struct Refused {};

    Line(Interpreter& interpreter, std::string_view text, Origin origin);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    void EvaluateStatement(const std::string& output, const Term& call);

    /// What follows the first word: with nested calls evaluated, or as plain words.
    Arguments arguments() { return CollectArguments(parse_arguments(first.rest)); }
    Arguments words() const { return Arguments(parse_words(first.rest)); }

    /// Runs the body with a fresh log, whose lines then go to the transcript, also when the body fails.
    void report(const std::function<void(Log&)>& body);

    Interpreter& interpreter;
    const Origin origin;
    const FirstWord first;

private:
    /// Depth first, from left to right.
    Arguments CollectArguments(const std::vector<Term>& terms);
    std::string tempname();

    std::vector<std::string> temporaries_;
    int last_temporary_ = 0;
};

}  // namespace kovalt::algebra
