/*
 * Checks how a typed line becomes a tree of calls and words, which lines count as assignments, and
 * which table entry a function name picks. The parser's tree is turned back into a compact text,
 * so a case is one line of input beside one line of expected structure. No dataset is involved.
 */
#include "algebra/syntax.h"

#include "algebra/function_table.h"
#include "platform/error.h"

namespace kovalt::algebra {
namespace {

// Writes a word in angle brackets and a call as its name with its arguments in parentheses,
// recursing into nested calls. The two marks differ so that a word that itself contains
// parentheses, as in TRA(<(X)>) style input, cannot pass for a call.
std::string text_of(const Term& term) {
    if (!term.is_call) return "<" + term.word + ">";
    std::string text = term.word + "(";
    for (const Term& argument : term.arguments) text += text_of(argument);
    return text + ")";
}

std::string parsed(std::string_view line) {
    const std::optional<Statement> statement = parse_statement(line);
    return statement ? statement->output + ":" + text_of(statement->call) : "nothing";
}

// Builds the calls from outside in and closes them at once: depth 2 gives y = neg(neg(x)).
std::string nested(int depth) {
    std::string line = "y = ";
    for (int level = 0; level < depth; ++level) line += "neg(";
    return line + "x" + std::string(depth, ')');
}

TEST(AlgebraSyntax, ReadsEveryFormOfStatement) {
    // Words come out in capitals unless nothing is left to read. A leading let is skipped, but let
    // before an equals sign is itself the output name. Empty arguments and text after the closing
    // bracket are dropped. A space before a bracket makes the bracketed part a word, and quotes
    // keep spaces, commas and brackets inside one word.
    const std::pair<const char*, const char*> cases[] = {
        {"y = prod(a, b)", "Y:PROD(<A><B>)"},
        {"let y prod(a,,b) and so on", "Y:PROD(<A><B>)"},
        {"y=tra a", "Y:TRA(<A>)"},
        {"y = x", "Y:X()"},
        {"let = x", "LET:X()"},
        {"a = add(prod(x, tra[y]), z)", "A:ADD(PROD(<X>TRA(<Y>))<Z>)"},
        {"y = tra (x)", "Y:TRA((<X>))"},
        {R"x("my out" = add("a/b (1), c", 'd e', f/g))x", "MY OUT:ADD(<A/B (1), C><D E><F/G>)"},
        {"y = ipf(x crit:1e-3 -5)", "Y:IPF(<X><CRIT:1E-3><-5>)"},
        {"y", "Y:()"},
        {" let ", "nothing"},
        {"", "nothing"},
    };
    for (const auto& [line, tree] : cases) EXPECT_EQ(parsed(line), tree) << line;
}

TEST(AlgebraSyntax, RefusesUnbalancedAndEndlessBrackets) {
    for (const char* line : {"y = add(a b", "y = add(a b))", "y = add)a b(", "y = add(tra[a b)"})
        EXPECT_THROW(parsed(line), Error) << line;
    // The limit itself is still accepted. Far beyond it the parser must answer with an Error
    // instead of recursing until the stack runs out.
    EXPECT_NO_THROW(parsed(nested(deepest_nesting)));
    EXPECT_THROW(parsed(nested(100'000)), Error);
}

TEST(AlgebraSyntax, AnEqualsSignMakesAStatementUnlessANumberFollows) {
    // A number has to be the whole of what follows: 3d(x) starts with a digit and inf can be read
    // as a number elsewhere, yet both make assignments.
    for (const char* line : {"decay = prod(a, b)", "w=x", "d = 3d(x)", "times = inf"})
        EXPECT_TRUE(is_assignment(line)) << line;
    for (const char* line : {"dec = 3", "w=-1", "dec 3", "forfiles * y = x"}) EXPECT_FALSE(is_assignment(line)) << line;
}

TEST(FunctionTable, TheLastMatchingEntryDecides) {
    // Several entries can match the start of a word, and the later one wins: TRANSPOSE stops at
    // 22, TRANSIT reaches 122 and TRANSITION 137. Not every name may be lengthened, as COS is
    // found and COSINE is not. Entry 0 means no function.
    const std::pair<const char*, int> cases[] = {
        {"ABSOLUTE", 1},   {"COS", 3},         {"COSINE", 0},       {"SQR", 20},    {"SQRT", 21},     {"SQRDIF", 36},
        {"TRANSPOSE", 22}, {"TRANSIT", 122},   {"TRANSITION", 137}, {"SUM", 44},    {"SUMMARY", 151}, {"DISPLAY", 46},
        {"CNT", 75},       {"DIM", 117},       {"BONAMAT", 107},    {"MARCH", 160}, {"EXTRACTC", 53}, {"EXTRACT", 62},
        {"LEVTOR", 65},    {"LEVELSTOR", 65},  {"LEVSTOR", 65},     {"LEVELS", 85}, {"LE", 65},       {"X", 0},
        {"", 0},           {"ADDRESSES/X", 0}, {"MUL DATA", 0},
    };
    for (const auto& [word, entry] : cases) EXPECT_EQ(FindAlgebraFunction(word), entry) << word;
    // The second argument changes the choice: LE alone is entry 65, but with 2 it is 31.
    EXPECT_EQ(FindAlgebraFunction("LE", 2), 31);
}

}  // namespace
}  // namespace kovalt::algebra
