/*
 * Checks XmlPull against pugixml by reading the same text with both and comparing the strings they
 * give. One pair of functions writes out elements and texts, the other pair attributes, each pair
 * in one notation. The pull side gets its bytes from a source that hands them out in pieces, so
 * that tokens fall across reads. One test uses chosen documents, the other random sequences of
 * fragments.
 */
#include "table/xml_pull.h"

#include <random>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace kovalt {
namespace {

// The parse overwrites the buffer of `text` and leaves nodes pointing into it. The string must
// therefore outlive the document, which is why the callers take their text by value.
bool parsed(pugi::xml_document& document, std::string& text) {
    return document.load_buffer_inplace(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
}

/// The text given to the reader `piece` bytes at a time at most.
XmlPull::Source in_pieces(const std::string& text, std::size_t piece) {
    // `text` is held by reference and must outlive the reader, while `at` belongs to the lambda
    // and carries the position between calls. Seven bytes with a piece of 3 come as 3, 3, 1, and
    // from then on 0.
    return [&text, piece, at = std::size_t{0}](std::span<char> into) mutable {
        const std::size_t n = std::min({piece, into.size(), text.size() - at});
        std::copy_n(text.data() + at, n, into.data());
        at += n;
        return n;
    };
}

/// The tree that a tree parser reads, written out: elements, and the texts within them in brackets. Empty if it
/// refuses the document.
std::string as_tree_parser_reads(std::string text) {
    pugi::xml_document document;
    if (!parsed(document, text)) return {};
    std::string out;
    const auto write = [&](const auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && node != document) {
                out += fmt::format("[{}]", c.value());
            } else if (c.type() == pugi::node_element) {
                std::string_view name = c.name();
                // Drops a namespace prefix, so that `x:a` is written as `a`, the form compared
                // with what xml.name() gives.
                if (const auto colon = name.find(':'); colon != name.npos) name.remove_prefix(colon + 1);
                out += fmt::format("<{}>", name);
                self(self, c);
                out += fmt::format("</{}>", name);
            }
        }
    };
    write(write, document);
    // The dash keeps a document that was accepted but wrote nothing apart from a refused one,
    // which gives an empty string.
    return out.empty() ? "-" : out;
}

std::string as_pulled(const std::string& text, std::size_t piece) {
    XmlPull xml(in_pieces(text, piece));
    xml.keep_texts(true);
    std::string out;
    try {
        for (;;) {
            switch (xml.next()) {
                case XmlPull::Event::start: out += fmt::format("<{}>", xml.name()); break;
                case XmlPull::Event::end: out += fmt::format("</{}>", xml.name()); break;
                case XmlPull::Event::text:
                    // A text cut by a NUL is what a tree node holds of it.
                    out += fmt::format("[{}]", std::string_view(xml.text().data(), std::strlen(xml.text().data())));
                    break;
                case XmlPull::Event::end_of_document: return out.empty() ? "-" : out;
            }
        }
    } catch (const XmlSyntaxError&) {
        // Events written before the error are dropped, since the tree side gives nothing at all
        // for a document such as `<a><b></a></b>`.
        return {};
    }
}

/// The attributes of each element in turn, as its start gives them.
std::string with_attributes(const std::string& text, std::size_t piece) {
    XmlPull xml(in_pieces(text, piece));
    std::string out;
    try {
        for (XmlPull::Event event; (event = xml.next()) != XmlPull::Event::end_of_document;) {
            if (event != XmlPull::Event::start) continue;
            for (const char* name : {"r", "t", "x", "y"}) {
                if (!xml.attribute(name).empty()) out += fmt::format("{}={};", name, xml.attribute(name));
            }
        }
    } catch (const XmlSyntaxError&) {
    }
    // Unlike as_pulled, this keeps what was gathered before a syntax error. For `<a x='1'y='2'/>`,
    // which pugixml refuses, the comparison holds only if the error comes before the start of `a`
    // is returned.
    return out;
}

std::string tree_attributes(std::string text) {
    pugi::xml_document document;
    if (!parsed(document, text)) return {};
    std::string out;
    const auto write = [&](const auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            for (const char* name : {"r", "t", "x", "y"}) {
                // A missing attribute has an empty value in pugixml, so it is skipped like an
                // empty one, as on the pull side.
                if (*c.attribute(name).value()) out += fmt::format("{}={};", name, c.attribute(name).value());
            }
            self(self, c);
        }
    };
    write(write, document);
    return out;
}

TEST(XmlPull, ReadsWhatATreeParserReads) {
    using namespace std::string_literals;
    // The `s` suffix keeps the bytes after an embedded NUL, where conversion from a plain literal
    // would stop.
    const std::string documents[] = {
        "<?xml version=\"1.0\"?>\n<x:a r=\"1\"><b>one &amp; &lt;two&gt; &#65;&#x42;&bogus; &#; &#12x;</b>\r\n"
        "<c t='s'/>  <d><![CDATA[ra]w]]]>\r\n]]><!-- note --->tail</d></x:a>",
        "\xEF\xBB\xBF<!DOCTYPE a [<!ELEMENT a ANY>]><a> \t\r\n <b>  </b>x<?pi ?>y</a>",
        "<a r=\"line\r\nend\tx\"><b>\xC3\xA9&#x20AC;&#128512;</b></a>",
        // Every predefined entity, whole or broken off, in a text and in an attribute.
        "<a t=\"Bob&apos;s &quot;ties&quot; &lt;&gt;&amp; &ap;&am&apos\" x='&#39;&#x27;&apos;'>"
        "<b>O&apos;Neil &apos &ap;s &apo&amp;; &#39;&#x27; &quot;&gt;&lt; &quo; &g&lt &amx;</b></a>",
        "<a>before\0after</a>"s,
        "<a>&#0;gone</a>",
        "<a><b></a></b>",
        "<a x='1'y='2'/>",
        "<a",
        "",
        "just text",
        "<a></a><b>second</b>",
    };
    for (const std::string& text : documents) {
        // A piece of 1 cuts inside every token longer than a byte, 3 moves the cuts, and 65536 is
        // longer than each document, so there the source itself makes no cut.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
            EXPECT_EQ(as_pulled(text, piece), as_tree_parser_reads(text)) << text << " in " << piece;
            EXPECT_EQ(with_attributes(text, piece), tree_attributes(text)) << text;
        }
    }
}

TEST(XmlPull, AgreesWithATreeParserOnScrambledText) {
    const std::vector<std::string> pieces{"<a>",    "</a>", "<b r='1'>", "</b>", "<c/>",  "&amp;",  "&#65;",
                                          "&#x;",   "&q",   "<![CDATA[", "]]>",  " ",     "\r\n",   "\r",
                                          "<!--",   "-->",  "<?",        "?>",   "text",  "x",      "\"",
                                          "'",      "=",    ">",         "<",    "/",     "\0",     "<x:d t=\"a&lt;\">",
                                          "&apos;", "&ap",  "&quot;",    "&gt;", "&#39;", "&#x27;", "a",
                                          "p",      "o",    "s",         ";"};
    std::mt19937 random(7);
    for (int run = 0; run < 20000; ++run) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
        // Two empty strings agree as well, so a text refused by one parser must be refused by the
        // other. The fixed seed repeats the same texts in each run.
        ASSERT_EQ(as_pulled(text, 1 + random() % 4), as_tree_parser_reads(text)) << text;
    }
}

}  // namespace
}  // namespace kovalt
