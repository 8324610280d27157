#pragma once

#include <string>
#include <string_view>

#include "core/node_list.h"

namespace kovalt {

/// What an event has besides its members.
struct tevent {
    /// The row in which it was created, and so its label, wherever it has moved since.
    int id = 0;
    float date = missing_as<float>;
    std::string name;
};

/// Events or groups (rows) with their members (columns): a node list whose egos are events and whose alters are
/// members. Rows must be added, moved and removed through the operations below.
class tmemberlist : public tnodelist {
public:
    tmemberlist() = default;
    tmemberlist(int events, int members) { allocsize(events, members, 1); }

    tevent& event(int e) { return events_.at(e); }
    const tevent& event(int e) const { return events_.at(e); }
    std::string eventname(int e) const { return rdvn.labelget(event(e).id); }
    /// The eventname of every row.
    tstrvec eventnames() const;
    /// The first event whose own name is this, in any case; 0 if none.
    int findeventbyname(std::string_view name) const;

    /// Keeps the memberships that fit the new shape, and numbers the events anew.
    void resize(int events, int members);
    void removeevent(int e);
    void swapevents(int a, int b);
    /// Ascending, by one key for each present row.
    void sorteventsby(tdvec keys);
    /// Events without a date go last.
    void sorteventsbydate();

private:
    void make_cells() final { resize(nr(), nc()); }
    void drop_cells() final;

    tvec<tevent> events_;
};

}  // namespace kovalt
