/*
 * Collects the positions one person held, sorts them by entry time and adds the result to a shared
 * table with one row per position. The calc calls only accumulate counts and sums;
 * averagetrajectorymeasures then turns these into proportions and means in the same cells, so it
 * belongs after the last trajectory. The columns are tied together by arithmetic: a role in column
 * 1 to 4 has its proportion 5 columns further on and its length 9 further on.
 */
#include "analysis/change/trajectories/trajectory.h"

#include "core/sorting.h"

namespace kovalt {

// Label c, counted from 0, names table column c + 1, so this list and the legends must follow the
// order of Column.
const std::array<std::string_view, trajectory_measure_count> trajectory_measure_labels{
    "fOriginator",  "fTransmitter", "fTerminator", "fBlackHole",  "fInvolvement", "pOriginator",
    "pTransmitter", "pTerminator",  "pBlackHole",  "lOriginator", "lTransmitter", "lTerminator",
    "lBlackHole",   "lInvolvement", "Position",    "RelPosition", "Betweenness"};

const std::array<std::string_view, trajectory_measure_count> trajectory_measure_legends{
    "No. of trajectories in which \"job\" is first node",
    "No. of trajectories in which \"job\" is an interior node",
    "No. of trajectories in which \"job\" is last node",
    "No. of trajectories in which \"job\" is first and last node",
    "No. of trajectories in which \"job\" is involved",
    "Prop. of trajectories in which \"job\" is first node",
    "Prop. of trajectories in which \"job\" is an interior node",
    "Prop. of trajectories in which \"job\" is last node",
    "Prop. of trajectories in which \"job\" is first and last node",
    "Length of trajectories in which \"job\" is first node",
    "Length of trajectories in which \"job\" is an interior node",
    "Length of trajectories in which \"job\" is last node",
    "Length of trajectories in which \"job\" is first and last node",
    "Length of trajectories in which \"job\" is involved",
    "Avg. position of job in trajectories that involve it",
    "Avg. relative position of job in trajectories that involve it (if trajectory has n nodes, relative position is "
    "100*(position-1)/(n-1)",
    "Total betweenness"};

namespace {

// Columns 6 to 13 have no names here because they are reached as role + 5 and role + 9. Moving one
// of the first four roles breaks both offsets.
enum Column {
    originator = 1,
    transmitter,
    terminator,
    black_hole,
    involvement,
    length_involved = 14,
    position,
    relative_position,
    betweenness
};

void add(tsmat& m, int row, int column, double amount) { m(row, column) = static_cast<float>(m(row, column) + amount); }

}  // namespace

void tTrajectory::clear() {
    complete_ = false;
    readytoanalyze_ = false;
    idlist_ = {};
    valuelist_ = {};
}

// The closing position is recognised by its id alone; its time is not used, so it need not be the
// latest.
void tTrajectory::addcase(int id, float value, int eot) {
    if (eot < 0) eot = eotid_;
    if (id == eot) {
        complete_ = true;
        return;
    }
    idlist_.append(id);
    valuelist_.append(value);
    readytoanalyze_ = false;
}

// Sorting the times carries the ids along, and from here on the place in idlist_ is the rank.
void tTrajectory::finalize() {
    sort(valuelist_, Order::ascending, idlist_);
    readytoanalyze_ = true;
}

void tTrajectory::calc(tsmat& m) {
    if (!readytoanalyze_) finalize();
    const int length = n();
    for (int rank = 1; rank <= length; ++rank) {
        const int r = idlist_[rank];
        add(m, r, involvement, 1);
        add(m, r, length_involved, length);
        add(m, r, position, rank);
        // A lone position has no relative place: length - 1 would be a zero divisor.
        if (length < 2) {
            m(r, relative_position) = missing;
        } else {
            // In a trajectory of 5, rank 2 gets 100 * 1 / 4 = 25 here and 1 * 3 = 3 below, the
            // pairs of one earlier and one later position that it stands between.
            add(m, r, relative_position, 100.0 * (rank - 1) / (length - 1));
            add(m, r, betweenness, static_cast<double>(rank - 1) * (length - rank));
        }
        // Length 1 is tested first, because a lone position is both first and last and would
        // otherwise count as an originator.
        const int role = length == 1 ? black_hole : rank == 1 ? originator : rank == length ? terminator : transmitter;
        add(m, r, role, 1);
        add(m, r, role + 9, length);
    }
}

void averagetrajectorymeasures(tsmat& m) {
    for (int r = 1; r <= m.nr(); ++r) {
        const double involved = m(r, involvement);
        if (involved <= 0) {
            // Columns 6 to 16 would need a division by 0. The counts and betweenness stay at their
            // true value of 0.
            for (int c = 6; c <= relative_position; ++c) m(r, c) = missing;
            continue;
        }
        for (int role = originator; role <= black_hole; ++role) {
            m(r, role + 5) = static_cast<float>(m(r, role) / involved);
            // Averaged over the trajectories in that role, not over all: first in two, of lengths
            // 4 and 6, gives 10 / 2 = 5. A role never held keeps its 0.
            if (m(r, role) > 0) m(r, role + 9) = static_cast<float>(m(r, role + 9) / m(r, role));
        }
        m(r, length_involved) = static_cast<float>(m(r, length_involved) / involved);
        m(r, position) = static_cast<float>(m(r, position) / involved);
        // Dividing the missing code would turn it into an ordinary large number, so it is passed
        // over.
        if (!is_missing(m(r, relative_position)))
            m(r, relative_position) = static_cast<float>(m(r, relative_position) / involved);
    }
}

}  // namespace kovalt
