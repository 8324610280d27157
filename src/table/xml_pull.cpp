/*
 * Turns a stream of bytes into start, end and text events, one for each call of next(), without
 * building a tree. All input passes through peek() and get(), which refill one fixed buffer from
 * the source, so memory does not grow with the document apart from open elements and kept texts.
 * Start tags push a hash and a length on open_, and end tags are matched against its top. Names,
 * attributes and texts live in members that later events overwrite, so a caller takes what it
 * needs before it moves on.
 */
#include "table/xml_pull.h"

#include <algorithm>
#include <cstring>

namespace kovalt {
namespace {

constexpr std::size_t buffer_size = 1 << 16;
/// What is kept of a name or an attribute's value; the names and values that a workbook's reader asks for are short.
constexpr std::size_t kept_length = 1 << 16;
/// Far deeper than any workbook's parts, and few enough to hold in memory whatever the document.
constexpr std::size_t most_depth = 1 << 16;

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up count as name characters, so names in UTF-8 pass undecoded. The -1 that
// peek() gives at the end fails each test here.
bool is_name_start(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool is_name_char(int c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// "x:row" gives "row", so a caller's names match whatever prefix a document uses.
std::string_view local(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// UTF-8 of a code point; as a tree parser writes it, also beyond the last one.
void put_code_point(std::string& into, std::uint32_t c) {
    const auto byte = [&](std::uint32_t b) { into.push_back(static_cast<char>(static_cast<std::uint8_t>(b))); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        // For example, U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

}  // namespace

XmlPull::XmlPull(Source source) : source_(std::move(source)), buffer_(buffer_size) {
    // A byte-order mark is no part of the document.
    if (peek() == 0xEF && filled_ - position_ >= 3 && static_cast<unsigned char>(buffer_[position_ + 1]) == 0xBB &&
        static_cast<unsigned char>(buffer_[position_ + 2]) == 0xBF) {
        position_ += 3;
    }
}

// Overwrites the whole buffer, so it may run only once every byte in it is consumed. An empty read
// sets at_end_ for good, and the source is not asked again.
bool XmlPull::refill() {
    if (at_end_) return false;
    position_ = 0;
    filled_ = source_(buffer_);
    at_end_ = filled_ == 0;
    return !at_end_;
}

int XmlPull::peek() {
    if (position_ == filled_ && !refill()) return -1;
    const auto c = static_cast<unsigned char>(buffer_[position_]);
    if (c == 0) {
        // A NUL ends the document: what is left in the buffer is dropped, and each later peek()
        // finds the end too.
        at_end_ = true;
        filled_ = position_;
        return -1;
    }
    return c;
}

int XmlPull::get() {
    const int c = peek();
    if (c >= 0) ++position_;
    return c;
}

void XmlPull::fail(std::string_view what) const { throw XmlSyntaxError(std::string(what)); }

// cut_ is set by a reference to code 0 and silences the rest of the current text or value, which
// is still read to its end so that parsing stays in step.
void XmlPull::append(std::string& into, char c, bool keep) {
    if (keep && !cut_) into.push_back(c);
}

bool XmlPull::skip_past(std::string_view end) {
    std::string last;
    // Comparing a sliding window finds an end that overlaps its own beginning: in "--->" the
    // window goes from "---" to "-->".
    while (last != end) {
        const int c = get();
        if (c < 0) return false;
        if (last.size() == end.size()) last.erase(0, 1);
        last.push_back(static_cast<char>(c));
    }
    return true;
}

void XmlPull::skip_spaces() {
    while (is_space(peek())) get();
}

XmlPull::Open XmlPull::read_name(std::string& into) {
    into.clear();
    Open name{14695981039346656037ULL, 0};  // 64-bit FNV-1a
    while (is_name_char(peek())) {
        const int c = get();
        name.hash = (name.hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ULL;
        // The hash and the length cover the whole name even where the stored copy is cut, so end
        // tags are still compared by all their bytes.
        if (++name.length <= kept_length) into.push_back(static_cast<char>(c));
    }
    return name;
}

void XmlPull::read_reference(std::string& into, bool keep) {
    // The "&" is read. What follows it is read only as far as it makes a reference; else all of it stays text.
    std::string seen = "&";
    // Gives back as text what was consumed. The character that did not fit was only peeked at, so
    // the caller reads it next: "&#12z" yields "&#12", then "z".
    const auto give_up = [&] {
        for (const char c : seen) append(into, c, keep);
    };
    if (peek() == '#') {
        seen.push_back(static_cast<char>(get()));
        const bool hex = peek() == 'x';
        if (hex) seen.push_back(static_cast<char>(get()));
        // Without digits the code would stay 0, and "&#;" would cut the text instead of standing
        // in it.
        if (peek() == ';') return give_up();
        std::uint32_t code = 0;
        for (;;) {
            const int c = peek();
            if (c >= '0' && c <= '9') {
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(c - '0');
            } else if (hex && ((c | ' ') >= 'a' && (c | ' ') <= 'f')) {
                // Setting the bit of ' ' folds capitals to small letters: 'B' (0x42) becomes 'b'
                // (0x62) and counts 11.
                code = code * 16 + static_cast<std::uint32_t>((c | ' ') - 'a' + 10);
            } else if (c == ';') {
                get();
                break;
            } else {
                return give_up();
            }
            seen.push_back(static_cast<char>(get()));
        }
        if (code == 0) {
            cut_ = true;
        } else if (keep && !cut_) {
            put_code_point(into, code);
        }
        return;
    }
    // A name is read as long as it may still become one of these; "amp;" and "apos;" share their first letter.
    static constexpr std::pair<std::string_view, char> named[] = {
        {"amp;", '&'}, {"apos;", '\''}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}};
    for (;;) {
        const std::string_view name = std::string_view(seen).substr(1);
        const int c = peek();
        // Each character must continue some candidate: after "&a", an "m" leaves only "amp;" and a
        // "p" only "apos;". "&nbsp;" fails at its "n", so "&" is given back and "nbsp;" follows as
        // plain text.
        const auto* entity = std::ranges::find_if(named, [&](const auto& candidate) {
            const std::string_view e = candidate.first;
            return e.size() > name.size() && e.starts_with(name) && static_cast<unsigned char>(e[name.size()]) == c;
        });
        if (entity == std::end(named)) return give_up();
        seen.push_back(static_cast<char>(get()));
        // The 1 is for the "&" at the front of seen.
        if (seen.size() == entity->first.size() + 1) return append(into, entity->second, keep);
    }
}

void XmlPull::read_attribute_value(std::string& into) {
    const int quote = get();
    into.clear();
    cut_ = false;
    std::size_t length = 0;
    for (;;) {
        int c = get();
        if (c < 0) fail("Error parsing attribute");
        if (c == quote) return;
        // Beyond the limit characters are read but not stored. A reference counts as one, however
        // long it is written.
        const bool keep = length < kept_length;
        if (c == '&') {
            read_reference(into, keep);
        } else {
            if (c == '\r' && peek() == '\n') get();
            // Only literal tabs and line breaks become blanks; one written as "&#10;" goes through
            // read_reference() and stays a line break.
            if (is_space(c)) c = ' ';
            append(into, static_cast<char>(c), keep);
        }
        ++length;
    }
}

void XmlPull::read_start_tag() {
    if (open_.size() == most_depth) fail("Error parsing start element tag: elements are nested too deeply");
    const Open open = read_name(name_);
    attribute_count_ = 0;
    for (;;) {
        // Noted before the blanks are skipped, because an attribute must be set off by at least
        // one.
        const bool spaced = is_space(peek());
        skip_spaces();
        const int c = peek();
        if (c == '>') {
            get();
            break;
        }
        if (c == '/') {
            get();
            if (get() != '>') fail("Error parsing start element tag");
            // "<a/>" reports its start now, and the next call of next() reports its end. The
            // element is pushed on open_ below all the same.
            pending_end_ = true;
            break;
        }
        if (!spaced || !is_name_start(c))
            fail(is_name_start(c) ? "Error parsing attribute" : "Error parsing start element tag");
        // Slots of earlier tags are reused, so attributes_ may hold stale entries past
        // attribute_count_.
        if (attribute_count_ == attributes_.size()) attributes_.emplace_back();
        Attribute& attribute = attributes_[attribute_count_++];
        read_name(attribute.name);
        skip_spaces();
        if (get() != '=') fail("Error parsing attribute");
        skip_spaces();
        if (peek() != '"' && peek() != '\'') fail("Error parsing attribute");
        read_attribute_value(attribute.value);
        if (is_name_start(peek())) fail("Error parsing attribute");
    }
    open_.push_back(open);
    depth_ = static_cast<int>(open_.size());
    seen_element_ = true;
}

void XmlPull::read_end_tag() {
    std::string ended;
    const Open name = read_name(ended);
    if (open_.empty() || open_.back().hash != name.hash || open_.back().length != name.length)
        fail("Start-end tags mismatch");
    // Taken before the pop, so that an end has the depth of its start: in "<a><b></b></a>" both
    // events of b have depth 2. skip_element() relies on this.
    depth_ = static_cast<int>(open_.size());
    open_.pop_back();
    name_ = std::move(ended);
    skip_spaces();
    if (get() != '>') fail("Error parsing end element tag");
}

// Returns whether the run makes a text event: blank runs and anything outside the root element do
// not. With keep_texts_ off the event still comes, but with an empty text_.
bool XmlPull::read_character_data() {
    const bool inside = !open_.empty();
    const bool keep = keep_texts_ && inside;
    text_.clear();
    cut_ = false;
    bool blank = true;
    for (;;) {
        // Plain characters a buffer at a time; the others one by one.
        const std::size_t start = position_;
        while (position_ < filled_) {
            const char c = buffer_[position_];
            if (c == '<' || c == '&' || c == '\r' || c == '\0') break;
            blank = blank && is_space(static_cast<unsigned char>(c));
            ++position_;
        }
        // The run must be copied before peek(), which may refill the buffer and overwrite it.
        if (keep && !cut_) text_.append(buffer_.data() + start, position_ - start);
        const int c = peek();
        if (c < 0 || c == '<') break;
        if (c != '&' && c != '\r') continue;  // the buffer was refilled
        get();
        if (c == '&') {
            // Any reference makes the run count as text, even one that stands for a blank.
            blank = false;
            read_reference(text_, keep);
        } else if (c == '\r') {
            if (peek() == '\n') get();
            append(text_, '\n', keep);
        }
    }
    depth_ = static_cast<int>(open_.size());
    return inside && !blank;
}

void XmlPull::read_text_section() {
    text_.clear();
    cut_ = false;
    const bool keep = keep_texts_;
    // Closing brackets are held back until it is clear whether they belong to "]]>". In "a]]]>"
    // three are pending at the ">": two close the section and the loop at the end adds the third
    // to the text.
    std::size_t brackets = 0;
    for (;;) {
        const int c = get();
        if (c < 0) fail("Error parsing CDATA section");
        if (c == '>' && brackets >= 2) break;
        if (c == ']') {
            ++brackets;
            continue;
        }
        for (; brackets > 0; --brackets) append(text_, ']', keep);
        if (c == '\r') {
            if (peek() == '\n') get();
            append(text_, '\n', keep);
        } else {
            append(text_, static_cast<char>(c), keep);
        }
    }
    for (; brackets > 2; --brackets) append(text_, ']', keep);
    depth_ = static_cast<int>(open_.size());
}

// A ">" ends the declaration only outside quotes and brackets, so in "<!DOCTYPE a [<!ENTITY b
// ">">]>" only the last one does. Entities declared here are not remembered, and references to
// them stay as text.
void XmlPull::skip_document_type() {
    int nesting = 0;
    for (int quote = 0;;) {
        const int c = get();
        if (c < 0) fail("Error parsing document type declaration");
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++nesting;
        } else if (c == ']') {
            --nesting;
        } else if (c == '>' && nesting <= 0) {
            return;
        }
    }
}

XmlPull::Event XmlPull::next() {
    if (pending_end_) {
        pending_end_ = false;
        depth_ = static_cast<int>(open_.size());
        open_.pop_back();
        return Event::end;
    }
    for (;;) {
        const int c = peek();
        if (c < 0) {
            // A document that stops inside an element is refused, so end_of_document comes only
            // when all elements are closed.
            if (!open_.empty()) fail("Start-end tags mismatch");
            if (!seen_element_) fail("No document element found");
            return Event::end_of_document;
        }
        if (c != '<') {
            if (read_character_data()) return Event::text;
            continue;
        }
        get();
        const int kind = peek();
        if (kind == '/') {
            get();
            read_end_tag();
            return Event::end;
        }
        if (kind == '?') {
            get();
            std::string target;
            if (!is_name_start(peek()) || (read_name(target), !skip_past("?>")))
                fail("Error parsing document declaration/processing instruction");
            continue;
        }
        if (kind == '!') {
            get();
            if (peek() == '-') {
                get();
                if (get() != '-' || !skip_past("-->")) fail("Error parsing comment");
                continue;
            }
            std::string word;
            for (std::size_t i = 0; i < 7 && peek() >= 0; ++i) {
                word.push_back(static_cast<char>(get()));
                if (word == "[CDATA[") break;
            }
            if (word == "[CDATA[") {
                read_text_section();
                // A section inside an element is reported even when blank or empty, unlike plain
                // character data.
                if (!open_.empty()) return Event::text;
                continue;
            }
            if (word == "DOCTYPE" && open_.empty()) {
                skip_document_type();
                continue;
            }
            fail(word == "DOCTYPE" ? "Error parsing document type declaration" : "Could not determine tag type");
        }
        if (!is_name_start(kind)) fail(kind < 0 ? "Error parsing start element tag" : "Could not determine tag type");
        read_start_tag();
        return Event::start;
    }
}

// depth_ must be that of the element to skip, as it is right after its start. Ends of inner
// elements lie deeper and do not stop the loop; input that breaks off makes next() throw.
void XmlPull::skip_element() {
    const bool kept = std::exchange(keep_texts_, false);
    const int depth = depth_;
    while (next() != Event::end || depth_ != depth) {
    }
    keep_texts_ = kept;
}

std::string_view XmlPull::name() const { return local(name_); }

// An absent attribute and an empty one look alike. The first match by local name wins, so "id"
// finds "r:id".
std::string_view XmlPull::attribute(std::string_view local_name) const {
    for (std::size_t i = 0; i < attribute_count_; ++i) {
        if (local(attributes_[i].name) == local_name) return attributes_[i].value;
    }
    return {};
}

}  // namespace kovalt
