#include "formats/dl/header.h"

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/parser.h"
#include "base/strings.h"
#include "platform/user.h"

namespace kovalt {
namespace {

enum class Key {
    ignored,
    rows,
    columns,
    matrices,
    nodes,
    data,
    datafile,
    format,
    title,
    comment,
    labels,
    all_labels,
    row_labels,
    column_labels,
    matrix_labels,
    diagonal,
    rec2zero,
    symmet,
    undirected,
    alpha,
    stop_words,
    design
};

constexpr Keyword<Key> keywords[] = {
    {"@dl|rlid|clid|llid|dim|emb|ind|typ|que", Key::ignored},
    {"@nr|@nrow|ni", Key::rows},
    {"@nc|@ncol", Key::columns},
    {"@nl|@nm|nmat|nrel|nresp", Key::matrices},
    {"@n", Key::nodes},
    {"@data|@data:|@begin|@start", Key::data},
    {"dataf", Key::datafile},
    {"form|fmt", Key::format},
    {"tit", Key::title},
    {"com|rem", Key::comment},
    {"lab", Key::labels},
    {"all", Key::all_labels},
    {"row|item", Key::row_labels},
    {"col", Key::column_labels},
    {"mat|lev|rel|net|resp", Key::matrix_labels},
    {"diag", Key::diagonal},
    {"rec|na2", Key::rec2zero},
    {"sym", Key::symmet},
    {"undir", Key::undirected},
    {"alph", Key::alpha},
    {"ign|stop", Key::stop_words},
    {"@dsn|@design", Key::design},
};

/// The room for respondents and their items where the header gives none.
constexpr int default_respondents = 500;
constexpr int default_items = 2000;

class HeaderTokens {
public:
    explicit HeaderTokens(TextReader& text) : text_(text), line_(parser::over(text.next_line().value_or(""))) {
        line_.uppercase = false;
        line_.matching_quotes = true;
        line_.doubled_quotes = true;
    }

    /// Nothing at the end of the text. The token lies where it is, however long, until the next one is taken.
    std::optional<std::string_view> next() {
        for (;; line_.readbufferfromfile(text_)) {
            if (auto token = view_on_line()) return token;
            if (text_.at_end()) return std::nullopt;
        }
    }

    /// A keyword's value, which must stand on its line, cut to the longest token.
    std::string value() {
        const std::optional<std::string_view> token = view_on_line();
        return token ? left_chars(*token, longest_token) : std::string();
    }

    /// Takes the next token of the line only if it matches. A token that does not is read again next, and is not
    /// copied for that: a file that is no DL file may be one word as long as itself.
    bool take_if(std::string_view patterns) {
        held_ = view_on_line();
        if (!held_ || !MatchKeywords(*held_, patterns)) return false;
        held_.reset();
        return true;
    }

private:
    /// The next token where it lies, in the text or in the tokenizer, until the tokenizer moves on.
    std::optional<std::string_view> view_on_line() {
        if (held_) return std::exchange(held_, std::nullopt);
        const std::string_view token = line_.nextview();
        if (token.empty() && !line_.quotedfound()) return std::nullopt;
        return token;
    }

    TextReader& text_;
    parser line_;
    /// A token put back by take_if, still where the tokenizer left it, since nothing reads on before it is taken.
    std::optional<std::string_view> held_;
};

class HeaderReader {
public:
    explicit HeaderReader(TextReader& text) : tokens_(text) {}

    DLHeader read() {
        if (!tokens_.take_if("@dl")) throw Error("ERROR: Not a DL file.");
        while (!header_.data_follow) {
            const std::optional<std::string_view> token = tokens_.next();
            if (!token) break;
            if (const auto key = find_keyword<Key>(*token, keywords)) {
                obey(*key);
            } else if (!token->empty()) {
                ask_to_read_on(fmt::format("ERROR: The word [{}] was unexpectedly encountered and is being ignored.",
                                           left_chars(*token, longest_token)));
            }
        }
        if (!header_.data_follow && record_.dfn.empty())
            throw Error("ERROR: File contains no DATA or DATAFILE statements.");
        apply_defaults();
        return header_;
    }

private:
    void obey(Key key) {
        switch (key) {
            case Key::ignored: break;
            case Key::rows: read_count(nr_); break;
            case Key::columns: read_count(nc_); break;
            case Key::matrices: read_count(nm_); break;
            case Key::nodes:
                if (read_count(nr_)) nc_ = nr_;
                break;
            case Key::data: header_.data_follow = true; break;
            case Key::datafile: record_.dfn = tokens_.value(); break;
            case Key::stop_words: record_.igfn = tokens_.value(); break;
            case Key::design: record_.designfn = tokens_.value(); break;
            case Key::format: read_format(); break;
            case Key::title: m_.title = tokens_.value(); break;
            case Key::comment: m_.comments.push_back(tokens_.value()); break;
            case Key::labels: read_node_labels(); break;
            case Key::all_labels: read_all_labels(); break;
            case Key::row_labels: read_labels_after_word(m_.rdvn, record_.erl, nr_); break;
            case Key::column_labels: read_labels_after_word(m_.cdvn, record_.ecl, nc_); break;
            case Key::matrix_labels: read_labels_after_word(m_.mdvn, record_.ell, nm_); break;
            case Key::diagonal: record_.diagonal = read_yes_no(); break;
            case Key::rec2zero: rec2zero_ = read_yes_no(); break;
            case Key::symmet: record_.symmet = read_yes_no(); break;
            case Key::undirected: record_.symmet = true; break;
            case Key::alpha: alpha_ = read_yes_no(); break;
        }
    }

    /// A count too large to hold becomes the largest one, to be refused with the other absurd sizes.
    bool read_count(std::optional<int>& count) {
        const std::string word = tokens_.value();
        const bool is_digits = !word.empty() && std::ranges::all_of(word, is_digit);
        const std::optional<int> number = parse_integer(word);
        if (number || is_digits) count = number.value_or(std::numeric_limits<int>::max());
        return number || is_digits;
    }

    bool read_yes_no() { return tokens_.take_if("pres|yes|tru") || !tokens_.take_if("abs|mis|fal|no"); }

    void read_format() {
        const std::string word = tokens_.value();
        const std::optional<DLFormat> format = DLFormatFromAbbrev(word);
        if (!format || format == DLFormat::edgelist1b) throw Error(fmt::format("ERROR: Unknown format: [{}]", word));
        record_.format = *format;
    }

    void read_labels(tstrvec& labels, bool& embedded, std::optional<int> count) {
        if (tokens_.take_if("embedded")) {
            embedded = true;
            return;
        }
        labels.dealloc();
        while (labels.n() < count.value_or(1)) {
            const std::optional<std::string_view> label = tokens_.next();
            if (!label) return;
            labels.append(std::string(header_.cut_when_read.keep(*label)));
        }
    }

    void read_labels_after_word(tstrvec& labels, bool& embedded, std::optional<int> count) {
        tokens_.value();
        read_labels(labels, embedded, count);
    }

    void read_node_labels() {
        read_labels(m_.rdvn, record_.erl, nr_);
        record_.ecl = record_.erl;
        lend_row_labels(m_.cdvn, nc_);
    }

    void read_all_labels() {
        tokens_.value();
        read_node_labels();
        record_.ell = record_.erl;
        lend_row_labels(m_.mdvn, nm_);
    }

    void lend_row_labels(tstrvec& labels, std::optional<int> count) const {
        if (labels.isempty() && count.value_or(1) == nr_.value_or(1)) labels = m_.rdvn;
    }

    void apply_defaults() {
        const DLFormat format = record_.format;
        record_.rec2zero = rec2zero_.value_or(lists_ties(format) || format == DLFormat::blockmatrix);
        record_.alpha = alpha_.value_or(lists_ties(format) && m_.rdvn.isempty() && m_.cdvn.isempty());
        if (format == DLFormat::freelist || format == DLFormat::wordlist) {
            if (nr_.value_or(0) == 0) nr_ = default_respondents;
            if (nc_.value_or(0) == 0) nc_ = default_items;
        }
        const auto side = [](std::optional<int> count) { return std::max(count.value_or(1), 0); };
        m_.setdim(side(nr_), side(nc_), side(nm_));
    }

    HeaderTokens tokens_;
    DLHeader header_;
    tsmat& m_ = header_.description;
    dlrecord& record_ = header_.record;
    // What the header has said so far. The defaults depend on the layout, which may be named last.
    std::optional<int> nr_, nc_, nm_;
    std::optional<bool> rec2zero_, alpha_;
};

}  // namespace

void ask_to_read_on(std::string_view complaint) {
    if (user().message(MessageKind::error, complaint, Buttons::ok_cancel) != Answer::ok) throw DLCancelled();
}

DLHeader ReadDLHeader(TextReader& text) { return HeaderReader(text).read(); }

}  // namespace kovalt
