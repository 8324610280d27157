/*
 * Follows three events through sorting, removal and regrowth, checking that names, dates and
 * member lists travel together.
 */
#include "core/member_list.h"

#include "support/matrices.h"
#include "support/node_lists.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

TEST(MemberList, EventsKeepTheirMembersLabelsAndNamesAsTheyMove) {
    tmemberlist list(3, 5);
    list.rdvn = {"picnic", "vote", "dance"};
    for (int e = 1; e <= 3; ++e) list.setalters(e, {e, 5});
    list.event(2).date = 1990;
    list.event(3).date = 1980;
    list.event(3).name = "Ball";

    // The undated picnic goes last, after 1980 and 1990.
    list.sorteventsbydate();
    EXPECT_THAT(list.eventnames(), ElementsAre("dance", "vote", "picnic"));
    EXPECT_EQ(list.findeventbyname("BALL"), 1);
    list.removeevent(1);
    EXPECT_EQ(list.eventname(1), "vote");
    EXPECT_EQ(list.findeventbyname("Ball"), 0);
    // Two events remain after the removal, so the third comes back empty, without the former
    // members.
    list.resize(3, 5);
    EXPECT_EQ(lists_of(list), (Lists{{2, 5}, {1, 5}, {}}));
}

}  // namespace
}  // namespace kovalt::test
