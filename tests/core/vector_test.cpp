/*
 * Pins down the one-based vectors and what is built on them: editing, selection, sorting,
 * renumbering, list operators, indexes, queues and labels. Each test builds its own small values,
 * so the tests share no state. Within several of them the steps depend on order, as one call
 * changes the vector that the next one takes. A lookup that finds nothing gives position 0.
 */
#include <gmock/gmock.h>

#include "core/label_ops.h"
#include "core/list_assign.h"
#include "core/queue.h"
#include "core/renumber.h"
#include "core/selection.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(VectorEdits, InsertAndDeleteKeepTheOrder) {
    tivec v{1, 2, 2, 3};
    insertbefore(v, 1, 9);
    // Position 6 is one past the five values held by now, which insertion allows; further down, 5
    // is refused with three values left.
    insertbefore(v, 6, 8);
    DeleteJth(v, 7);
    DeleteJth(v, 0);
    EXPECT_THAT(v, ElementsAre(9, 1, 2, 2, 3, 8));
    EXPECT_EQ(FindAndRemove(v, 1), 2);
    EXPECT_EQ(FindAndRemove(v, 1), 0);
    iDeletevalue(v, 2);
    EXPECT_THAT(v, ElementsAre(9, 3, 8));
    // Three deletions leave the capacity at the six that the insertions reached.
    EXPECT_EQ(v.getallocn(), 6);
    EXPECT_THROW(insertbefore(v, 5, 0), Error);

    AllocateAndAdd(v, 5, 4);
    // The first call lengthens the vector to 5, filling position 4 with 0, and the second adds to
    // the 4 already there, making 8.
    AllocateAndAdd(v, 5, 4);
    EXPECT_THAT(v, ElementsAre(9, 3, 8, 0, 8));
}

TEST(Vector, TheCapacityIsWhatWasAskedForNotWhatGrowthReserved) {
    tivec v;
    EXPECT_FALSE(v.hasval());
    EXPECT_EQ(v.getallocn(), -1);
    for (int i = 1; i <= 5; ++i) v.append(i);
    EXPECT_EQ(v.getallocn(), 5);
    v.allocate(8);
    EXPECT_EQ(v.getallocn(), 8);
    EXPECT_THAT(v, ElementsAre(1, 2, 3, 4, 5));
    v.clear();
    EXPECT_TRUE(v.hasval());
    EXPECT_EQ(v.getallocn(), 8);
    v.allocate(0);
    EXPECT_FALSE(v.hasval());

    tstrvec labels;
    labels.allocate(10);
    for (const char* label : {"a", "b", "c", "d"}) labels.append(label);
    const tstrvec copy = labels;
    EXPECT_EQ(copy.n(), 4);
    EXPECT_THAT(copy, ElementsAre("a", "b", "c", "d"));
}

TEST(Vector, SwappingExchangesAVectorWithoutStorageToo) {
    tivec a{1, 2}, b;
    std::swap(a, b);
    EXPECT_FALSE(a.hasval());
    EXPECT_THAT(b, ElementsAre(1, 2));
    tstrvec labels{"x"}, none;
    none.prefix = "N";
    std::swap(labels, none);
    EXPECT_FALSE(labels.hasval());
    EXPECT_EQ(labels.labelget(2), "N2");
    EXPECT_THAT(none, ElementsAre("x"));
}

TEST(Selection, WithoutStorageItSelectsAll) {
    EXPECT_THAT(tdsl().positions(3), ElementsAre(1, 2, 3));
    tdsl chosen{3, 1, 3};
    EXPECT_THAT(chosen.positions(3), ElementsAre(3, 1, 3));
    EXPECT_THROW((void)chosen.positions(2), Error);
    chosen.allocsize(2);
    EXPECT_THAT(chosen, ElementsAre(1, 2));
    tdsl none;
    // Storage without values selects nothing, unlike no storage at all, which selects everything.
    none.allocate(1);
    EXPECT_TRUE(none.positions(3).isempty());
}

TEST(VectorEdits, ConversionRoundsToEvenAndKeepsMissing) {
    const tivec whole = to_vector<int>(tsvec{2.5, 3.5, missing_as<float>});
    EXPECT_THAT(whole, ElementsAre(2, 4, missing_integer));
    EXPECT_THAT(to_vector<double>(whole), ElementsAre(2, 4, missing));
}

TEST(VectorEdits, OnlyVectorsOfOneLengthCanLackSameness) {
    EXPECT_TRUE(sameness(tivec{1, 2}, tivec{1, 2}));
    EXPECT_TRUE(sameness(tivec{1, 2}, tivec{5}));
    EXPECT_FALSE(sameness(tivec{1, 2}, tivec{1, 3}));
    EXPECT_FALSE(sameness(tivec{1, 2}, tivec{}));
}

TEST(Sorting, TiesComeOutInTheOrderOfTheShellSort) {
    // With gap 2 the last key jumps over the second 2, taking the first 2 behind it.
    tivec keys{2, 2, 1, 3};
    EXPECT_THAT(sort_order(keys), ElementsAre(3, 2, 1, 4));
    tstrvec names{"a", "b", "c", "d"};
    // At gap 2 the 3 changes places with the second 2, giving 2 3 1 2; the passes at gap 1 then
    // keep a's 2 ahead of b's. The names move with their keys.
    sort(keys, Order::descending, names);
    EXPECT_THAT(keys, ElementsAre(3, 2, 2, 1));
    EXPECT_THAT(names, ElementsAre("d", "a", "b", "c"));
}

TEST(Sorting, LabelsSortAsTextsUnlessAskedOtherwise) {
    const tstrvec labels{"9", "x", "10"};
    EXPECT_THAT(sort_order(labels), ElementsAre(3, 1, 2));
    EXPECT_THAT(sort_order(labels, Order::ascending, less_as_numbers), ElementsAre(1, 3, 2));
}

TEST(Sorting, SortedInsertion) {
    tivec v{1, 3};
    EXPECT_EQ(sortedappend(v, 3), 2);
    EXPECT_TRUE(sortedappendifnew(v, 1).found);
    EXPECT_EQ(sortedappendifnew(v, 4).position, 4);
    EXPECT_THAT(v, ElementsAre(1, 3, 3, 4));
}

TEST(Renumber, CodesByValueOrByAppearance) {
    const tivec v{30, -1, 30, 20};
    const auto ascending = renumber(v);
    EXPECT_THAT(ascending.codes, ElementsAre(3, 1, 3, 2));
    EXPECT_THAT(ascending.values, ElementsAre(-1, 20, 30));
    EXPECT_THAT(ascending.counts, ElementsAre(1, 1, 2));
    EXPECT_THAT(simplerenumber(v).codes, ElementsAre(1, 2, 1, 3));
    // Here -1 and 20, each occurring once, share code 2, while the repeated 30 has code 1.
    EXPECT_THAT(renumberandcombine(v).codes, ElementsAre(1, 2, 1, 2));
    EXPECT_THAT(updatefrequencies(v, {20, 7, 30}), ElementsAre(1, 0, 2));
    EXPECT_EQ(renumber(tivec{}).k(), 0);
}

TEST(Lists, AssignmentOperators) {
    using enum ListAssignOp;
    // The operators work on a|b|c with d|b|e as the second list. The order of the result is
    // compared too: laDestUnique gives e before d.
    const std::pair<ListAssignOp, const char*> cases[] = {
        {laCopy, "d|b|e"},  {laAnd, "b"},         {laOr, "a|b|c|d|e"},
        {laXor, "a|c|d|e"}, {laSrcUnique, "a|c"}, {laDestUnique, "e|d"},
    };
    for (const auto& [op, expected] : cases) {
        tstrvec list = split_labels("a|b|c");
        Assign(list, split_labels("d|b|e"), op);
        EXPECT_EQ(getdelimitedtext(list), expected);
    }
    EXPECT_THAT(getunion<int>({2, 1, 2}, {1, 3}), ElementsAre(2, 1, 3));
}

TEST(Lists, AnIndexFindsTheFirstOfEqualValues) {
    const tstrvec labels{"a", "B", "a"};
    LabelIndex index(labels);
    EXPECT_EQ(index.lookup("a"), 1);
    EXPECT_EQ(index.lookup("b"), 0);
    EXPECT_EQ(index.appendifnew("b"), 4);
    EXPECT_EQ(index.appendifnew("B"), 2);
    EXPECT_THROW((void)hashset(labels), Error);

    ValueIndex<int> grown = hashset(tivec{});
    for (int pass = 1; pass <= 2; ++pass) {
        // The first pass appends, and the second must find each value where it was put. All are
        // multiples of 1024, with their low ten bits zero, so an index hashing on those bits alone
        // would crowd them together.
        for (int i = 1; i <= 1000; ++i) ASSERT_EQ(grown.appendifnew(1024 * (i - 500)), i);
    }
    EXPECT_FALSE(grown.has_duplicates() || grown.contains(1));
}

TEST(Lists, QueueAndStack) {
    tiqueue queue;
    tistack stack;
    for (const int x : {1, 2, 3}) queue.enqueue(x);
    stack.push(queue.dequeue());
    queue.enqueue(4);
    while (!queue.isempty()) stack.push(queue.dequeue());
    EXPECT_EQ(queue.dequeue(), 0);
    for (const int x : {4, 3, 2, 1}) EXPECT_EQ(stack.pop(), x);
}

TEST(Labels, WidthsCountCharacters) {
    // The ö and ß take two bytes each in UTF-8, so cutting by bytes would split them or come out
    // short.
    const tstrvec labels{"Größere", "ab"};
    EXPECT_EQ(getlabel(labels, 1, 4), "Größ");
    EXPECT_EQ(getlabel(labels, 3, 4), "   3");
    EXPECT_THAT(binbywidth(labels, 3, 0),
                ElementsAre(ElementsAre("Grö", "ab"), ElementsAre("ßer", ""), ElementsAre("e", "")));
    // With no labels the numbers up to 12 stand in, and two digits at width 1 need two rows.
    EXPECT_EQ(binbywidth({}, 1, 12).size(), 2u);
}

TEST(Labels, SplittingKeepsInnerEmptyPieces) {
    // The comma and the blank after it are two delimiters with an empty piece between them; the
    // end after the last bar adds none.
    EXPECT_THAT(split_labels("a, b|c|", word_delimiters), ElementsAre("a", "", "b", "c"));
    EXPECT_TRUE(split_labels("").isempty());
}

TEST(Labels, LookUpsAndTests) {
    tstrvec labels{"1", "Age"};
    EXPECT_EQ(lookupstr(labels, "AGE", Case::ignored), 2);
    EXPECT_EQ(lookupstr(labels, "AGE", Case::significant), 0);
    EXPECT_EQ(lookupkeystr(labels, "x|ag"), 2);
    EXPECT_EQ(appendifnewstr(labels, ""), 0);
    EXPECT_FALSE(allnumeric(labels));
    EXPECT_TRUE(ordinal({"1", "2"}));
    EXPECT_FALSE(ordinal({"1", "3"}));
}

}  // namespace
}  // namespace kovalt::test
