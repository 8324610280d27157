/*
 * Hands each line to the one receiver held in `memo`; connecting another replaces it.
 */
#include "ui/main_memo.h"

namespace kovalt::ui {
namespace {

std::function<void(std::string_view)> memo;

}  // namespace

void add_to_main_memo(std::string_view line) {
    if (memo) memo(line);
}

void connect_main_memo(std::function<void(std::string_view)> receiver) { memo = std::move(receiver); }

}  // namespace kovalt::ui
