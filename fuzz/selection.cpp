/*
 * Puts one text through the parsers of selections, value lists, vectors and dataset references,
 * all but the last guarded singly so that the next still runs after a refusal. Texts may refer to
 * the dataset m, which is saved once at the start.
 */
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "platform/encoding.h"
#include "target.h"

namespace {

constexpr int size = 5;

/// For the texts that refer to a dataset.
void write_dataset_named_m() {
    kovalt::tsmat m(size, size);
    m(1, 2) = m(2, 2) = 1;
    m(3, 1) = -4.5;
    m(4, 1) = kovalt::missing;
    save_dataset("m", m);
}

}  // namespace

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return write_dataset_named_m(), 0; }

void kovalt::fuzz::try_input(std::string_view input) {
    const std::string text = decode_detected(std::string(input));
    tolerating_errors([&] { (void)ParseSelectionList(text, size).positions(size); });
    tolerating_errors([&] { (void)ParseSelectionListTdsl(text, size).positions(size); });
    tolerating_errors([&] { (void)ParseValueList<int>(text, size); });
    tolerating_errors([&] { (void)ParseValueList<float>(text, size); });
    tolerating_errors([&] { (void)ParseDatasetVector<double>(text); });
    tolerating_errors([&] { (void)ParseIntegerVector(text); });
    (void)SplitDatasetReference(text);
}
