/*
 * Keeps one object for each type in a vector, in the order they were entered, which
 * remembered_object() searches and forget_all() empties from the back.
 */
#include "ui/remembered.h"

#include <algorithm>
#include <vector>

namespace kovalt::ui {
namespace {

struct Entry {
    std::type_index type;
    std::shared_ptr<void> object;
};

std::vector<Entry> entries;

}  // namespace

void* remembered_object(std::type_index type, std::shared_ptr<void> (*make)()) {
    const auto found = std::ranges::find(entries, type, &Entry::type);
    if (found != entries.end()) return found->object.get();
    // Made before its entry is added: whatever its constructor asks for is entered earlier, and so
    // destroyed later.
    std::shared_ptr<void> object = make();
    return entries.emplace_back(type, std::move(object)).object.get();
}

void forget_all() {
    while (!entries.empty()) {
        // Taken out of the vector before its object is destroyed at the end of the turn, so a
        // destructor may itself call remembered_object().
        const Entry newest = std::move(entries.back());
        entries.pop_back();
    }
}

}  // namespace kovalt::ui
