/*
 * Follows a data warning to the place where it is shown: a message box, a line of the report in
 * progress, or a run that holds it until a report takes it or the run ends. Scopes, runs and
 * reports take effect from construction to destruction, so the nested braces in the tests set the
 * order of events. Boxes are read from the fixture's seen.messages, report lines from ReportLines.
 * What counts as a repeat depends on which of these objects are alive.
 */
#include "platform/user.h"

#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using WarningsAboutData = Sandbox;

/// A report whose lines are kept.
struct ReportLines {
    std::vector<std::string> lines;
    // The callback captures this, so an object must stay where it was built. Declaring lines first
    // keeps it alive for as long as report can write to it.
    ReportInProgress report{[this](std::string_view line) { lines.emplace_back(line); }};
};

TEST_F(WarningsAboutData, AreBoxesOnceInAScopeAndEveryTimeOutsideOne) {
    warn_about_data("a");
    warn_about_data("a");
    EXPECT_THAT(seen.messages, ElementsAre("a", "a"));
    seen.messages.clear();
    {
        const WarningScope showing;
        for (const char* text : {"a", "b", "a", "b"}) warn_about_data(text);
        EXPECT_THAT(seen.messages, ElementsAre("a", "b"));
    }
    warn_about_data("a");
    EXPECT_THAT(seen.messages, ElementsAre("a", "b", "a"));
}

TEST_F(WarningsAboutData, AreLinesOnceInEachReportOfTheReportBegunLast) {
    const WarningScope showing;
    warn_about_data("a");
    {
        ReportLines outer;
        warn_about_data("a");
        {
            // The inner report remembers its own lines, so it gets "a" although the outer one
            // already has it.
            ReportLines inner;
            warn_about_data("a");
            warn_about_data("b");
            EXPECT_THAT(inner.lines, ElementsAre("a", "b"));
        }
        // With the inner report gone, lines go to the outer one again: "b" is new to it, "a" is a
        // repeat.
        warn_about_data("b");
        warn_about_data("a");
        EXPECT_THAT(outer.lines, ElementsAre("a", "b"));
    }
    // The box of the scope came before any report; the reports have given the rest.
    warn_about_data("b");
    EXPECT_THAT(seen.messages, ElementsAre("a"));
}

TEST_F(WarningsAboutData, OfARunWaitForItsReportAndAreBoxesAtItsEndIfNoneTookThem) {
    const WarningScope showing;
    warn_about_data("a");
    {
        const RunOfCommand run;
        warn_about_data("a");
        warn_about_data("b");
        warn_about_data("c");
        EXPECT_THAT(seen.messages, ElementsAre("a"));
        {
            // Starting a report does not hand it the held warnings. It gets "a" and "b" because
            // they are raised again, which also settles the held copies.
            ReportLines report;
            warn_about_data("a");
            warn_about_data("b");
            EXPECT_THAT(report.lines, ElementsAre("a", "b"));
        }
        warn_about_data("c");
        EXPECT_THAT(seen.messages, ElementsAre("a"));
    }
    // Only "c" is left for a box at the end of the run, once although it was raised twice; the "a"
    // here is the box from before the run.
    EXPECT_THAT(seen.messages, ElementsAre("a", "c"));
}

TEST_F(WarningsAboutData, OfARunWithinARunAreTheOuters) {
    {
        const RunOfCommand run;
        {
            const RunOfCommand inner;
            warn_about_data("a");
        }
        // The end of the inner run shows nothing; its "a" stays held until the outer run ends and
        // merges with the second one.
        EXPECT_THAT(seen.messages, IsEmpty());
        warn_about_data("a");
    }
    EXPECT_THAT(seen.messages, ElementsAre("a"));
}

TEST(StoppedRun, NamesWhatTheRunSavedAndClaimsNothingOutsideOne) {
    EXPECT_EQ(stopped_run_note(), "Stopped: the run was ended by STOP.");
    const RunOfCommand run;
    EXPECT_EQ(stopped_run_note(), "Stopped: the run was ended by STOP, and nothing was saved.");
    note_saved_dataset("net-Deg");
    note_saved_dataset("net-Deg");
    note_saved_dataset("net-Cent");
    EXPECT_EQ(stopped_run_note(),
              "Stopped: the run was ended by STOP. Saved before then: net-Deg, net-Cent; nothing else was saved.");
}

TEST_F(WarningsAboutData, WhileAFormIsFilledInAreNoneUnlessARunIsInProgress) {
    const WarningScope showing;
    {
        const WarningScope typing(WarningScope::Kind::filling_in);
        warn_about_data("a");
    }
    EXPECT_THAT(seen.messages, IsEmpty());
    {
        const RunOfCommand run;
        // During a run this kind of scope does not silence warnings: "b" is held and becomes a box
        // when the run ends.
        const WarningScope set_by_the_run(WarningScope::Kind::filling_in);
        warn_about_data("b");
    }
    EXPECT_THAT(seen.messages, ElementsAre("b"));
}

TEST_F(WarningsAboutData, OfARunBecomeLinesOfAReportShownAfterThem) {
    {
        const RunOfCommand run;
        warn_about_data("a");
        ReportLines report;
        warn_about_data("b");
        // "b" went straight to the open report, so the earlier "a" comes after it. The second call
        // adds nothing, because taking a warning also stops it being held.
        report.report.take_held_warnings();
        report.report.take_held_warnings();
        EXPECT_THAT(report.lines, ElementsAre("b", "a"));
    }
    EXPECT_THAT(seen.messages, IsEmpty());
}

TEST_F(WarningsAboutData, InOneLogAreLinesOfTheFirstReportOnly) {
    // A line that runs a batch file, each of whose lines writes a report.
    for (int line = 1; line <= 2; ++line) {
        const WarningScope typed(WarningScope::Kind::one_log);
        // Nesting a second scope of this kind still gives one log. Both end with each pass of the
        // loop, so the next pass reports "a" and "b" afresh.
        const WarningScope batch(WarningScope::Kind::one_log);
        {
            ReportLines first;
            for (const char* text : {"a", "b", "a"}) warn_about_data(text);
            EXPECT_THAT(first.lines, ElementsAre("a", "b"));
        }
        ReportLines second;
        // Unlike separate reports outside a log, the second one here leaves out "b", which the
        // first already gave.
        warn_about_data("b");
        warn_about_data("c");
        EXPECT_THAT(second.lines, ElementsAre("c"));
    }
    EXPECT_THAT(seen.messages, IsEmpty());
}

}  // namespace
}  // namespace kovalt::test
