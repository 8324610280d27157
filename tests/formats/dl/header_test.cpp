/*
 * Runs DL header text through the reader and compares the matrix description, the record of
 * options and the text left over for the data. Layout names and abbreviations are resolved first,
 * then values, defaults and refusals. A header is refused with an error when it cannot be used,
 * while an unknown word is reported in seen.messages and skipped. Words take effect from left to
 * right, so their order matters.
 */
#include "formats/dl/dl_texts.h"

namespace kovalt::test {
namespace {

using DLHeaderTest = Sandbox;
using enum DLFormat;

TEST_F(DLHeaderTest, LayoutNamesComeBackAndAbbreviationsGoByPrefix) {
    for (int code = 1; code <= 30; ++code) {
        const auto format = static_cast<DLFormat>(code);
        // These two are left out of the round trip. The table below shows that EDGELIST1B resolves
        // to edgelist1.
        if (format == edgelist1b || format == edgearray2) continue;
        EXPECT_EQ(DLFormatFromAbbrev(DLFormatName(format)), format) << code;
    }
    const std::pair<const char*, std::optional<DLFormat>> words[] = {
        {"", fullmatrix},       {"EDGELIST1B", edgelist1}, {"edge2", edgearray2}, {"text", nodelist2b},
        {"nlist", nodelist1},   {"rlist", rankedlist1},    {"lt", lowerhalf},     {"very", qvector},
        {"qpcx", std::nullopt}, {"UNKNOWN", std::nullopt}};
    for (const auto& [word, format] : words) EXPECT_EQ(DLFormatFromAbbrev(word), format) << word;
}

TEST_F(DLHeaderTest, ReadsEveryKindOfValue) {
    // Equals signs may have spaces round them or be missing, and n=abc leaves nr at 3 and nc at 2
    // without a message.
    TextReader text = TextReader::of_text(R"(Dl nr=3, NC = 2 nm 2 n=abc
        title 'the "x" files' comment "two words" diagonal absent undirected sym alpha=no
        row labels: "O'Neil", ""
          'Ann Lee' col labels embedded matrix labels: (Work;Play)
        datafile="a/b.txt" stop words.txt DATA: 9 9
1 0)");
    const auto [m, record, data_follow, cut_when_read] = ReadDLHeader(text);
    EXPECT_EQ(std::tuple(m.nr(), m.nc(), m.nm(), m.title), std::tuple(3, 2, 2, "the \"x\" files"));
    EXPECT_EQ(m.comments, Texts{"two words"});
    // The empty quoted label fills one of the three places, and the list runs on to the next line.
    EXPECT_EQ(texts_of(m.rdvn), (Texts{"O'Neil", "", "Ann Lee"}));
    EXPECT_EQ(texts_of(m.mdvn), (Texts{"Work", "Play"}));
    EXPECT_TRUE(record.ecl && !record.erl && !record.diagonal && record.symmet && !record.alpha && data_follow);
    EXPECT_EQ(record.dfn + record.igfn, "a/b.txtwords.txt");
    // The 9 9 after DATA: is dropped, because the data start on the line below.
    EXPECT_EQ(text.rest(), "1 0");
    EXPECT_EQ(seen.messages, Texts{});
}

TEST_F(DLHeaderTest, DefaultsFollowTheLayout) {
    const auto defaults = [](const std::string& words) {
        const dlrecord record = header_in("dl n=1 " + words + "\ndata:\n").record;
        return std::pair(record.rec2zero, record.alpha);
    };
    EXPECT_EQ(defaults("format ="), std::pair(false, false));
    EXPECT_EQ(defaults("format=el1"), std::pair(true, true));
    // An explicit rec=no beats the default of the layout, and listed labels switch off the sorting
    // that el1 alone turns on.
    EXPECT_EQ(defaults("rec=no format=el1 labels: a"), std::pair(false, false));
    EXPECT_EQ(defaults("format=bm"), std::pair(true, false));
    EXPECT_EQ(defaults("format=rl1"), std::pair(false, false));
    // With nr alone, a freelist gets 2000 columns.
    const tsmat open_ended = header_in("dl nr=7 format=freelist data:").description;
    EXPECT_EQ(std::pair(open_ended.nr(), open_ended.nc()), std::pair(7, 2000));
}

TEST_F(DLHeaderTest, RefusesWhatIsNoHeader) {
    EXPECT_EQ(refusal_of("\ndl n=1 data:\n1"), "ERROR: Not a DL file.");
    EXPECT_EQ(refusal_of("dlx"), "ERROR: Not a DL file.");
    EXPECT_EQ(refusal_of("dl format=net data:"), "ERROR: Unknown format: [net]");
    // The huge count is no reason for refusal here, even with labels listed after it.
    EXPECT_EQ(refusal_of("dl n=2000000000 labels: a b"), "ERROR: File contains no DATA or DATAFILE statements.");
    header_in("dl nrows=5 data:");
    EXPECT_EQ(seen.messages, (Texts{"ERROR: The word [nrows] was unexpectedly encountered and is being ignored.",
                                    "ERROR: The word [5] was unexpectedly encountered and is being ignored."}));
}

TEST_F(DLHeaderTest, ValuesComeFromTheirOwnLineAndCountsFromWhatCameBefore) {
    const auto unexpected = [](const char* word) {
        return fmt::format("ERROR: The word [{}] was unexpectedly encountered and is being ignored.", word);
    };
    // The labels come before n=2, so one place exists and only a is taken. A comment without
    // quotes is one word.
    const DLHeader early = header_in("dl labels: a b n=2 comment one two\ndata:");
    EXPECT_EQ(texts_of(early.description.rdvn), Texts{"a"});
    EXPECT_EQ(early.description.comments, Texts{"one"});
    EXPECT_EQ(seen.messages, (Texts{unexpected("b"), unexpected("two")}));

    // With nothing after the colon the labels come from the next line, where embedded is a label
    // and not a keyword. A datafile with no name on its line stays empty and does not swallow
    // data:.
    const DLHeader next_line = header_in("dl n=2 row labels:\nembedded x\ndatafile\ndata:");
    EXPECT_EQ(texts_of(next_line.description.rdvn), (Texts{"embedded", "x"}));
    EXPECT_FALSE(next_line.record.erl);
    EXPECT_EQ(next_line.record.dfn, "");

    const DLHeader elsewhere = header_in("dl n=2 datafile=cells.txt");
    EXPECT_FALSE(elsewhere.data_follow);
    EXPECT_EQ(elsewhere.record.dfn, "cells.txt");
}

}  // namespace
}  // namespace kovalt::test
