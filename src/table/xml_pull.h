#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt {

/// A fault in the syntax of an XML document, described for a message.
struct XmlSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads an XML document a buffer at a time, as a series of events, so that its memory is a fixed buffer and the texts
/// that the caller keeps, whatever the document's size. It reads what a tree parser with its usual options reads:
/// entities and character references are decoded, line ends become "\n" (a space in attributes), a text of white space
/// alone is no text, comments, declarations, processing instructions and document types are passed over, and a NUL
/// byte ends the document. Names lose their namespace prefix. Throws XmlSyntaxError.
class XmlPull {
public:
    /// Fills the span from the start and tells how many bytes it gave; 0 at the end.
    using Source = std::function<std::size_t(std::span<char>)>;

    enum class Event { start, end, text, end_of_document };

    explicit XmlPull(Source source);

    /// An empty element gives start and then end. Texts come only within elements.
    Event next();
    /// After start, passes over the element's content and its end.
    void skip_element();
    /// The depth of the element that was started or ended last, the outermost at 1; of a text, its element's.
    int depth() const { return depth_; }

    /// Of the element started or ended last, without its prefix.
    std::string_view name() const;
    /// Of the element started last; empty if it has none of that name. A value is kept to its first 64 KiB.
    std::string_view attribute(std::string_view local_name) const;
    /// Of the text read last: a text section or a piece of character data between two tags. Empty unless kept.
    std::string_view text() const { return text_; }
    /// Whether the texts that follow are kept, for the caller to read. A text that is not kept costs no memory.
    void keep_texts(bool keep) { keep_texts_ = keep; }

private:
    struct Attribute {
        std::string name, value;
    };
    /// An open element, told apart from others by a hash of its whole name.
    struct Open {
        std::uint64_t hash;
        std::size_t length;
    };

    int peek();
    int get();
    bool refill();
    bool skip_past(std::string_view end);
    void skip_spaces();
    /// The whole name, hashed; the first 64 KiB of it kept in `into`.
    Open read_name(std::string& into);
    void read_start_tag();
    void read_end_tag();
    void read_attribute_value(std::string& into);
    /// Decodes the entity or character reference after "&" into `into`, or leaves it as it stands.
    void read_reference(std::string& into, bool keep);
    bool read_character_data();
    void read_text_section();
    void skip_document_type();
    void append(std::string& into, char c, bool keep);
    [[noreturn]] void fail(std::string_view what) const;

    Source source_;
    std::vector<char> buffer_;
    std::size_t position_ = 0, filled_ = 0;
    bool at_end_ = false;

    std::vector<Open> open_;
    int depth_ = 0;
    bool pending_end_ = false;
    bool seen_element_ = false;
    std::string name_;
    std::vector<Attribute> attributes_;
    std::size_t attribute_count_ = 0;
    std::string text_;
    /// A decoded NUL ends what a text or value holds, as it would end the text of a tree node.
    bool cut_ = false;
    bool keep_texts_ = false;
};

}  // namespace kovalt
