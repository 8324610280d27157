/*
 * Turns a filter expression into a tree of nodes and evaluates that tree for one record at a time.
 * tokens_of() cuts the text into tokens, and Parser works through them by recursive descent, one
 * method per level of precedence, appending nodes to the vector that RowFilter owns. Nodes name
 * their children by index, and parse() returns the index of the root. Evaluator then walks from
 * the root with three-valued logic, reading fields through FilterRecord. Type errors are found
 * while parsing, and the evaluator relies on that.
 */
#include "datasetops/filter/row_filter.h"

#include <cctype>
#include <optional>

#include "base/number_text.h"
#include "base/strings.h"
#include "base/values.h"
#include "platform/encoding.h"
#include "platform/error.h"

namespace kovalt {

// The result of a condition. Unknown comes from a missing value and has to be kept apart from no,
// because NOT would turn a no into a yes.
enum class Truth { no, yes, unknown };

enum class NodeKind { number, text, field, compare, like, and_, or_, not_ };

enum class Relation { equal, not_equal, less, less_or_equal, greater, greater_or_equal };

// One node of the tree; kind decides which members count. Defined here only, so the header can
// leave it incomplete.
struct RowFilter::Node {
    NodeKind kind;
    double number = 0;
    std::string text;
    int field = 0;
    // Copied from the field list while parsing, so evaluation does not need that list, which may
    // be gone by then.
    FieldType type = FieldType::single;
    Relation relation = Relation::equal;
    // Indexes into the node vector, -1 where there is no child. A not_ node uses left alone.
    int left = -1;
    int right = -1;
};

namespace {

using Node = RowFilter::Node;

enum class TokenKind { number, text, name, symbol, end };

struct Token {
    TokenKind kind;
    std::string text;
};

// Bytes with the high bit set count as letters, which keeps multibyte characters whole within a
// name. The cast matters because isalpha is undefined for negative values.
bool starts_name(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool continues_name(char c) { return starts_name(c) || std::isdigit(static_cast<unsigned char>(c)); }

// The list ends with an end token, so the parser can look at the next token without a bounds
// check.
std::vector<Token> tokens_of(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == '\'' || c == '"') {
            std::string quoted;
            for (++at;; ++at) {
                if (at >= text.size()) throw Error("A quoted text has no closing quote.");
                if (text[at] == c) {
                    // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote
                    // is an ordinary character, so "it's" gives the same text.
                    if (at + 1 < text.size() && text[at + 1] == c) {
                        quoted += c;
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                quoted += text[at];
            }
            tokens.push_back({TokenKind::text, std::move(quoted)});
        } else if (c == '[') {
            const std::size_t close = text.find(']', at);
            if (close == std::string_view::npos) throw Error("A bracketed name has no closing bracket.");
            tokens.push_back({TokenKind::name, Trim(text.substr(at + 1, close - at - 1))});
            at = close + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t end = at;
            // A sign belongs to the number only right after an E, so 1e-5 is one token while 2-1
            // breaks off after the 2. Letters are swallowed too: 12abc becomes one token, left for
            // parse_real() to judge.
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                    ((text[end] == '+' || text[end] == '-') && std::toupper(text[end - 1]) == 'E')))
                ++end;
            tokens.push_back({TokenKind::number, std::string(text.substr(at, end - at))});
            at = end;
        } else if (starts_name(c)) {
            std::size_t end = at;
            while (end < text.size() && continues_name(text[end])) ++end;
            tokens.push_back({TokenKind::name, std::string(text.substr(at, end - at))});
            at = end;
        } else {
            static constexpr std::string_view two[] = {"<>", "<=", ">="};
            std::string symbol(1, c);
            // Two-character symbols take precedence, or <= would come out as < and =. In a<-1 no
            // pair fits, so < and - become separate tokens, and operand() joins the minus to the
            // number.
            for (const std::string_view pair : two)
                if (text.substr(at).starts_with(pair)) symbol = pair;
            if (std::string_view("=<>()-").find(c) == std::string_view::npos)
                throw Error(fmt::format("{} has no meaning here.", symbol));
            tokens.push_back({TokenKind::symbol, symbol});
            at += symbol.size();
        }
    }
    tokens.push_back({TokenKind::end, ""});
    return tokens;
}

// Each method takes the tokens of its own construct, leaves at_ on the first one after it and
// returns the index of the node it built.
class Parser {
public:
    Parser(std::string_view expression, std::span<const FilterField> fields, std::vector<Node>& nodes)
        : tokens_(tokens_of(expression)), fields_(fields), nodes_(nodes) {}

    int parse() {
        const int root = disjunction();
        // Leftover tokens are an error. In 1 < age < 5 the comparison ends after age, and the
        // second < is reported here.
        if (peek().kind != TokenKind::end)
            throw Error(fmt::format("{} comes where the condition should end.", peek().text));
        return root;
    }

private:
    const Token& peek() const { return tokens_[at_]; }
    // The reference stays valid because tokens_ does not change after construction.
    const Token& take() { return tokens_[at_++]; }
    bool is_word(std::string_view word) const {
        return peek().kind == TokenKind::name && EqualNoCase(peek().text, word);
    }
    bool is_symbol(std::string_view symbol) const { return peek().kind == TokenKind::symbol && peek().text == symbol; }

    // Callers keep the index and not a reference, since a later push_back may move the nodes.
    // Children are added before their parent.
    int add(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    // The loosest level: a OR b AND c is read as a OR (b AND c). The loop groups repeated ORs from
    // the left.
    int disjunction() {
        int left = conjunction();
        while (is_word("OR")) {
            take();
            left = add({.kind = NodeKind::or_, .left = left, .right = conjunction()});
        }
        return left;
    }

    int conjunction() {
        int left = negation();
        while (is_word("AND")) {
            take();
            left = add({.kind = NodeKind::and_, .left = left, .right = negation()});
        }
        return left;
    }

    // NOT binds tighter than AND: NOT a = 1 AND b = 2 negates the first comparison only. The
    // recursion permits NOT NOT.
    int negation() {
        if (is_word("NOT")) {
            take();
            return add({.kind = NodeKind::not_, .left = negation()});
        }
        // Parentheses enclose a whole condition, not a value, so (age) > 3 fails at the closing
        // parenthesis, where a comparison is expected.
        if (is_symbol("(")) {
            take();
            const int inner = disjunction();
            if (!is_symbol(")")) throw Error("A parenthesis is not closed.");
            take();
            return inner;
        }
        return comparison();
    }

    static bool holds_text(const Node& operand) {
        return operand.kind == NodeKind::text || (operand.kind == NodeKind::field && operand.type == FieldType::text);
    }

    // Takes exactly one relation between two operands. NOT is not accepted after the left operand,
    // so a negated LIKE is written NOT name LIKE 'B%'.
    int comparison() {
        const int left = operand();
        if (is_word("LIKE")) {
            take();
            const int pattern = operand();
            if (!holds_text(nodes_[left]) || !holds_text(nodes_[pattern])) throw Error("LIKE compares texts.");
            return add({.kind = NodeKind::like, .left = left, .right = pattern});
        }
        static constexpr std::pair<std::string_view, Relation> relations[] = {
            {"=", Relation::equal},          {"<>", Relation::not_equal}, {"<", Relation::less},
            {"<=", Relation::less_or_equal}, {">", Relation::greater},    {">=", Relation::greater_or_equal}};
        for (const auto& [symbol, relation] : relations) {
            if (!is_symbol(symbol)) continue;
            take();
            const int right = operand();
            // Ensures that both sides are texts or both are numbers; Evaluator::compare() looks at
            // the left side alone to choose.
            if (holds_text(nodes_[left]) != holds_text(nodes_[right])) throw Error("A text is compared with a number.");
            return add({.kind = NodeKind::compare, .relation = relation, .left = left, .right = right});
        }
        throw Error(peek().kind == TokenKind::end ? "The condition is incomplete."
                                                  : fmt::format("{} is no comparison.", peek().text));
    }

    // A minus is folded into the number, so -5 is a single node. It is refused before a field or a
    // text. The end token is refused as well, so at_ is not read after passing it.
    int operand() {
        const Token& token = take();
        const bool negative = token.kind == TokenKind::symbol && token.text == "-";
        const Token& word = negative ? take() : token;
        if (word.kind == TokenKind::number) {
            const std::optional<double> value = parse_real(word.text);
            if (!value) throw Error(fmt::format("{} is not a number.", word.text));
            return add({.kind = NodeKind::number, .number = negative ? -*value : *value});
        }
        if (negative) throw Error("A minus sign stands before no number.");
        if (word.kind == TokenKind::text) return add({.kind = NodeKind::text, .text = word.text});
        if (word.kind == TokenKind::name) {
            for (std::size_t f = 0; f < fields_.size(); ++f) {
                if (EqualNoCase(fields_[f].name, word.text))
                    return add({.kind = NodeKind::field, .field = static_cast<int>(f), .type = fields_[f].type});
            }
            throw Error(fmt::format("There is no field {}.", word.text));
        }
        throw Error(word.kind == TokenKind::end ? "The condition is incomplete."
                                                : fmt::format("{} is no value.", word.text));
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    std::span<const FilterField> fields_;
    std::vector<Node>& nodes_;
};

/// % matches any run of characters, _ any one.
bool like(std::u32string_view text, std::u32string_view pattern) {
    // star is the place of the latest % in the pattern and resume the place in the text where its
    // run currently ends.
    std::size_t t = 0, p = 0, star = std::u32string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'%') {
            star = p++;
            // The run is tried as empty at first.
            resume = t;
        } else if (star != std::u32string_view::npos) {
            // On a mismatch the latest run grows by one character and matching starts again behind
            // its %. For abcb against %b, the b at 1 fits but leaves text over, so the run grows
            // until the last b fits.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'%') ++p;
    // The text is used up here, so what remains of the pattern may only be % signs; a% matches a,
    // but ab does not.
    return p == pattern.size();
}

Truth truth(bool value) { return value ? Truth::yes : Truth::no; }

// Texts are ordered byte by byte and with regard to case, unlike field names: 'Z' < 'a' holds.
template <class T>
bool holds(Relation relation, const T& a, const T& b) {
    switch (relation) {
        case Relation::equal: return a == b;
        case Relation::not_equal: return a != b;
        case Relation::less: return a < b;
        case Relation::less_or_equal: return a <= b;
        case Relation::greater: return a > b;
        case Relation::greater_or_equal: return a >= b;
    }
    return false;
}

// Lives for a single test and keeps references to the nodes and the record.
class Evaluator {
public:
    Evaluator(const std::vector<Node>& nodes, const FilterRecord& record) : nodes_(nodes), record_(record) {}

    Truth condition(int n) const {
        const Node& node = nodes_[n];
        switch (node.kind) {
            case NodeKind::and_: {
                const Truth a = condition(node.left), b = condition(node.right);
                // One no settles an AND even if the other side is unknown; otherwise an unknown
                // side makes the whole unknown.
                if (a == Truth::no || b == Truth::no) return Truth::no;
                return a == Truth::yes && b == Truth::yes ? Truth::yes : Truth::unknown;
            }
            case NodeKind::or_: {
                const Truth a = condition(node.left), b = condition(node.right);
                // One yes settles an OR: with age missing, age > 40 OR dept = 'x' still passes a
                // record whose dept is x.
                if (a == Truth::yes || b == Truth::yes) return Truth::yes;
                return a == Truth::no && b == Truth::no ? Truth::no : Truth::unknown;
            }
            case NodeKind::not_: {
                const Truth a = condition(node.left);
                // Unknown stays unknown, so NOT (age > 40) does not let through a record without
                // an age.
                return a == Truth::unknown ? a : truth(a == Truth::no);
            }
            // Works on code points, so that _ takes a whole character and not one byte of it.
            case NodeKind::like: return truth(like(to_code_points(text(node.left)), to_code_points(text(node.right))));
            case NodeKind::compare: return compare(node);
            // Bare operands do not get here as conditions, because comparison() demands a relation
            // or LIKE.
            default: return Truth::unknown;
        }
    }

private:
    std::string_view text(int n) const {
        const Node& node = nodes_[n];
        return node.kind == NodeKind::field ? record_.text(node.field) : std::string_view(node.text);
    }

    double number(int n) const {
        const Node& node = nodes_[n];
        return node.kind == NodeKind::field ? record_.number(node.field) : node.number;
    }

    bool is_single(int n) const { return nodes_[n].kind == NodeKind::field && nodes_[n].type == FieldType::single; }

    Truth compare(const Node& node) const {
        const Node& left = nodes_[node.left];
        if (left.kind == NodeKind::text || (left.kind == NodeKind::field && left.type == FieldType::text))
            return truth(holds(node.relation, text(node.left), text(node.right)));
        const double a = number(node.left), b = number(node.right);
        // Checked before the relation, since a missing value is a large number and would otherwise
        // satisfy > 40.
        if (is_missing(a) || is_missing(b)) return Truth::unknown;
        // A cell holding 0.1 as float widens to about 0.1000000015, which differs from the double
        // 0.1, so both sides are rounded to float. Integer fields and plain numbers are compared
        // as doubles.
        if (is_single(node.left) || is_single(node.right))
            return truth(holds(node.relation, static_cast<float>(a), static_cast<float>(b)));
        return truth(holds(node.relation, a, b));
    }

    const std::vector<Node>& nodes_;
    const FilterRecord& record_;
};

}  // namespace

RowFilter::RowFilter(std::string_view expression, std::span<const FilterField> fields) {
    root_ = Parser(expression, fields, nodes_).parse();
}

// Defined here and not in the header because destroying or moving the vector needs the complete
// Node.
RowFilter::~RowFilter() = default;
RowFilter::RowFilter(RowFilter&&) noexcept = default;
RowFilter& RowFilter::operator=(RowFilter&&) noexcept = default;

bool RowFilter::passes(const FilterRecord& record) const {
    // Unknown is rejected just like no.
    return Evaluator(nodes_, record).condition(root_) == Truth::yes;
}

}  // namespace kovalt
