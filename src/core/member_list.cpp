/*
 * Keeps a record for each event in step with its row of members in the base class, so removing,
 * swapping and sorting act on both. An event's id travels with its record and is what finds its
 * label, so the row labels stay put while rows move.
 */
#include "core/member_list.h"

#include "base/shell_sort.h"
#include "base/strings.h"
#include "core/vector_edits.h"

namespace kovalt {

tstrvec tmemberlist::eventnames() const {
    tstrvec names;
    for (int e = 1; e <= events_.n(); ++e) names.append(eventname(e));
    return names;
}

int tmemberlist::findeventbyname(std::string_view name) const {
    return events_.lookup_if([name](const tevent& each) { return EqualNoCase(each.name, name); });
}

void tmemberlist::resize(int events, int members) {
    reallocsize(events, members);
    events_.reallocsize(events);
    for (int e = 1; e <= events; ++e) events_[e].id = e;
}

void tmemberlist::removeevent(int e) {
    // This goes first because it rejects a bad row number before either side has changed.
    removeego(e);
    DeleteJth(events_, e);
}

void tmemberlist::swapevents(int a, int b) {
    swaplists(a, b);
    std::swap(event(a), event(b));
}

void tmemberlist::sorteventsby(tdvec keys) {
    shell_sort(
        nr(), [&](int a, int b) { return keys.at(a) < keys.at(b); },
        [&](int a, int b) {
            // The comparison reads keys by current row, so each key must move with its event.
            keys.swap(a, b);
            swapevents(a, b);
        });
}

void tmemberlist::sorteventsbydate() {
    tdvec dates;
    for (const tevent& each : events_) dates.append(each.date);
    sorteventsby(std::move(dates));
}

void tmemberlist::drop_cells() {
    tnodelist::drop_cells();
    events_.dealloc();
}

}  // namespace kovalt
