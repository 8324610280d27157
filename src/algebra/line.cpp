/*
 * Evaluates a statement from the inside out: each nested call runs first and saves into a scratch
 * dataset, whose name then stands as a word among the arguments of the outer call.
 * EvaluateStatement and CollectArguments call each other for this, one level for each level of
 * nesting. Each call writes to a log of its own through report.
 */
#include "algebra/line.h"

#include "algebra/function_table.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"
#include "storage/scratch_datasets.h"

namespace kovalt::algebra {
namespace {

void remove_dataset(const std::string& name) {
    for (const std::string& file : files_to_write(name).paths()) remove_file(file);
}

}  // namespace

Line::Line(Interpreter& interpreter, std::string_view text, Origin origin)
    : interpreter(interpreter), origin(origin), first(split_first_word(text)) {}

Line::~Line() { std::ranges::for_each(temporaries_, remove_dataset); }

void Line::EvaluateStatement(const std::string& output, const Term& call) {
    // This comes before report, so in f(g(x)) the log of g reaches the transcript ahead of that of
    // f.
    Arguments arguments = CollectArguments(call.arguments);
    const int entry = FindAlgebraFunction(call.word, arguments.remaining());
    report([&](Log& log) {
        log.addclosing = false;
        if (call.word.empty()) throw Refusal("ERROR:  Function not specified.");
        if (output.empty()) throw Refusal("ERROR:  Destination not specified.");
        Call frame{std::move(arguments), call.word, output, log, interpreter.in_batch()};
        run_function(entry, frame);
    });
}

Arguments Line::CollectArguments(const std::vector<Term>& terms) {
    std::vector<std::string> words, gaps;
    for (const Term& term : terms) {
        // The name is taken before the nested call runs, as that call needs it for its output. In
        // f(g(h(x))) the result of g is therefore temp#1 and that of h temp#2, if both numbers are
        // free.
        words.push_back(term.is_call ? tempname() : term.word);
        gaps.push_back(term.gap);
        if (term.is_call) EvaluateStatement(words.back(), term);
    }
    return Arguments(words, gaps);
}

std::string Line::tempname() {
    const std::string prefix = absolute_path(join_path(settings.ScratchPath, "temp#"));
    last_temporary_ = take_numbered_scratch_dataset(prefix, last_temporary_ + 1);
    std::string name = prefix + std::to_string(last_temporary_);
    // What an interrupted run left must not pass for the result of a call that saves nothing.
    remove_dataset(name);
    return temporaries_.emplace_back(std::move(name));
}

void Line::report(const std::function<void(Log&)>& body) {
    AlgebraLog log;
    const auto show = [&] { interpreter.transcript.add_log(log.algebra_browse()); };
    try {
        body(log);
    } catch (const Refusal& refusal) {
        log.put(refusal.what());
        show();
        throw Refused();
    } catch (const std::exception&) {
        log.addclosing = false;
        show();
        throw;
    }
    show();
}

}  // namespace kovalt::algebra
