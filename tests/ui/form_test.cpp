/*
 * Checks what happens around a form's run: the checks before it, how it ends, what is asked again
 * and which values survive to the next showing. The typed tests put one sample through both
 * ui::Form and ui::Dialog, and the later ones cover where those two differ, the ready-made
 * parameter dialogs and the reading of controls as enums or numbers. Scripts play the user, and
 * the input's name decides how the sample's run ends. Values are remembered between plays, so the
 * order of the plays within a test matters.
 */
#include "ui/form.h"

#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "ui/parameter_dialogs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

/// Its run says what it was given, or fails as the input's name tells it to.
template <class Base>
struct Sample : Base {
    Sample() : Base("Sample") {
        // Base is a template parameter, so its members are found only through this-> or a
        // qualified name.
        this->add(group("Files", Input, Output), row(Size, Method));
        // Output takes the bare name of Input plus the suffix: "data/net.##h" gives "net-out",
        // without folder or extension. Until Input changes it stays "Result".
        Output.follow(Input, "-out");
        // Size can be edited only while "Exact", index 0, is chosen. The dialog test below uses
        // this to see whether a cancel also restores what a handler changed.
        Method.on_change([this] { Size.set_enabled(Method.index() == 0); });
        this->require_integer(Size);
    }

    void run() override {
        const Waiting waiting("Working");
        // Polls before the input is looked at, so a waiting STOP ends the run before any message
        // can be shown.
        checkpoint();
        if (Input.text() == "broken") throw Error("It broke.");
        if (Input.text() == "huge") throw std::bad_alloc();
        if (Input.text() == "long") throw std::length_error("vector");
        // Ends this run without a message and leaves the form to be filled in again.
        if (Input.text() == "again") return this->ask_again();
        ShowMessage(Input.text() + " > " + Output.text());
    }

    ui::InputDataset Input{"Input", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Result"};
    ui::Edit Size{"Size", "Size:", "3"};
    ui::RadioGroup Method{"Method", "Method", {"Exact", "Quick"}};
};

template <class Base>
struct Persistent : Sample<Base> {
    // Makes a failed run return to the form. A plain Sample closes after its error message
    // instead.
    Persistent() { this->ask_again_after_error(); }
};

template <class Base>
class BothGenerations : public CommandTest {};
using Bases = testing::Types<ui::Form, ui::Dialog>;
TYPED_TEST_SUITE(BothGenerations, Bases);

TYPED_TEST(BothGenerations, OkRunsAndClosesAndTheValuesAreKept) {
    const auto show = [] { ui::show<Sample<TypeParam>>(); };
    EXPECT_THAT(this->play(show, "set Input = data/net.##h\nok").messages, ElementsAre("data/net.##h > net-out"));
    EXPECT_THAT(this->play(show, "get Output").values, ElementsAre("net-out"));
    // The first ok runs and closes the form, so the second has nothing to act on.
    EXPECT_EQ(this->obstacle("ok\nok", show), "line 2: ok: no form is open");
    // Restarting drops the remembered values, so Output is back at its initial "Result".
    this->restart();
    EXPECT_THAT(this->play(show, "get Output").values, ElementsAre("Result"));
}

TYPED_TEST(BothGenerations, AFailedCheckKeepsTheFormOpenWithoutRunning) {
    const Transcript t = this->template play_on<Sample<TypeParam>>("set Size = x\nok\nset Size = 4\nok");
    // The first ok stops at the check on Size and the second runs, so there is one message from
    // each. Input is empty, hence nothing before the ">" and an Output that still reads "Result".
    EXPECT_THAT(t.messages, ElementsAre("Not a valid integer: x", " > Result"));
}

TYPED_TEST(BothGenerations, AFailedRunEndsInOneMessageAndStopInNone) {
    // Both std::bad_alloc and std::length_error end in the memory message, while an Error shows
    // its own text.
    for (const auto& [input, message] : {std::pair{"broken", "It broke."},
                                         {"huge", "Unable to allocate memory."},
                                         {"long", "Unable to allocate memory."}}) {
        const Transcript t = this->template play_on<Sample<TypeParam>>(fmt::format("set Input = {}\nok", input));
        EXPECT_THAT(t.messages, ElementsAre(message));
    }
    // Any obstacle will do here: the failed run has closed the form, so "get Input" can't be
    // played.
    EXPECT_NE(this->obstacle("ok\nget Input", [] { ui::show<Sample<TypeParam>>(); }), "");

    // STOP shows no box: the memo says what became of the run.
    this->press_stop();
    EXPECT_EQ(this->template play_on<Sample<TypeParam>>("set Input = net\nok").text,
              "[memo] Stopped: the run was ended by STOP, and nothing was saved.\n");
    // The STOP was used up by the run before. This run completes with the "net" that was kept from
    // the stopped one.
    EXPECT_EQ(this->template play_on<Sample<TypeParam>>("ok").text, "[message] net > net-out\n");
}

TYPED_TEST(BothGenerations, TheUserIsAskedAgainWithWhatWasEntered) {
    const Transcript t = this->template play_on<Persistent<TypeParam>>(R"(
        set Input = broken
        ok
        get Input
        set Input = again
        ok
        set Input = net
        ok)");
    // "broken" gives its message and leaves its value in the form, "again" reopens it silently,
    // and "net" runs to the end.
    EXPECT_EQ(t.text, "[message] It broke.\n[value] broken\n[message] net > net-out\n");
}

using Forms = CommandTest;

TEST_F(Forms, CancelKeepsTheEditsOfAFormButNotThoseOfADialog) {
    const auto edit = "set Input = net\nset Size = 9\nset Method = Quick\ncancel";
    const auto read = "get Input\nget Output\nget Size\nget Method";
    play_on<Sample<ui::Form>>(edit);
    EXPECT_THAT(play_on<Sample<ui::Form>>(read).values, ElementsAre("net", "net-out", "9", "Quick"));
    play_on<Sample<ui::Dialog>>(edit);
    EXPECT_THAT(play_on<Sample<ui::Dialog>>(read).values, ElementsAre("", "Result", "3", "Exact"));
    // Choosing "Quick" had disabled Size. The cancel puts Method back to "Exact", and Size must be
    // enabled again along with it.
    EXPECT_TRUE(ui::remembered<Sample<ui::Dialog>>().Size.enabled());
}

TEST_F(Forms, ADialogProposesTheLastDatasetAndSavesIntoTheOutputFolder) {
    struct Proposing : Sample<ui::Dialog> {
        Proposing() { propose(Input, Output); }
    };
    settings.LastDataset = "trade";
    settings.OutputDir = "/results";
    // The proposal fills Input with "trade" but doesn't set off the follow rule: Output keeps its
    // name "Result", now in the output folder, and doesn't become "trade-out".
    EXPECT_THAT(play_on<Proposing>("ok").messages, ElementsAre("trade > /results/Result"));
    settings.LastDataset = "other";
    // The form already holds "trade" from its first showing, so a later LastDataset doesn't
    // replace it.
    EXPECT_THAT(play_on<Proposing>("get Input").values, ElementsAre("trade"));
}

TEST_F(Forms, EventsFireForTheUserAndForCodeAndActivationOncePerShowing) {
    struct Eventful : ui::Form {
        Eventful() : Form("Events") {
            add(Name, Fill);
            Name.on_enter([] { ShowMessage("enter"); });
            // Sets its own text while handling a change. The expected messages hold "typed" and
            // "code" once each, so this inner change must not call the handler again.
            Name.on_change([this] { ShowMessage(Name.text()), Name.set_text(Name.text() + "!"); });
            // An Error thrown by a handler becomes a message, and the script goes on to the click.
            Name.on_exit([] { throw Error("exit"); });
            Fill.on_click([this] { Name.set_text("code"); });
        }
        void activate() override { ShowMessage("activate"); }
        void closed() override { ShowMessage("closed " + Name.text()); }

        ui::Edit Name{"Name", "Name:"};
        ui::Button Fill{"Fill", "Fill"};
    };
    // The click's set_text reports "code" without a new "enter", because code changes the text
    // without entering the control. The handler then adds the "!" that closed sees.
    EXPECT_THAT(play_on<Eventful>("set Name = typed\nclick Fill").messages,
                ElementsAre("activate", "enter", "typed", "exit", "code", "closed code!"));
}

TEST_F(Forms, TheParameterDialogsRefuseAnInputThatDoesNotExist) {
    struct Checked : ui::Taskparamkvform {
        Checked() : Taskparamkvform("Checked", "Result") { add(parameters()); }
        void run() override { ShowMessage("ran"); }
    };
    write_dataset("net", {{0}});
    // The missing dataset is refused and the form stays open. The choose line stands ahead of the
    // click whose picker takes it, and the next ok then runs.
    EXPECT_THAT(play_on<Checked>("set Inputfn = gone\nok\nchoose net.##h\nclick SpeedButton1\nok").messages,
                ElementsAre("Dataset gone does not exist.", "ran"));

    struct Following : ui::TAskParametersForm {
        Following() : TAskParametersForm("Following", "-x") { add(parameters()); }
    };
    const Transcript t =
        play_on<Following>("set Outputfn = mine\nset Inputfn = abc\nget Outputfn\nok\nset Inputfn =\nok");
    // Setting Inputfn replaces the "mine" typed earlier with "abc-x". The last ok, with an empty
    // input, adds no message.
    EXPECT_EQ(t.text, "[value] abc-x\n[message] Dataset abc does not exist.\n");
}

TEST_F(Forms, ChoicesReadAsEnumsAndEditsAsNumbers) {
    enum class Rule { mean, maximum };
    ui::EditableComboBox rule{"Rule", "Rule:", {"Mean", "Maximum"}, "MAXIMUM"};
    // The text is matched to an item whatever its case, and the item's position gives the enum
    // value.
    EXPECT_EQ(rule.as<Rule>(), Rule::maximum);
    rule.set_text("median");
    EXPECT_THROW(rule.as<Rule>(), Error);

    // An enum with more or fewer values than the items is refused whatever is chosen.
    enum class Three { first, second, third };
    // enum_count stops at the gap: Gapped has two names, but after 0 there is no 1, so it counts
    // as one.
    enum class Gapped { first, third = 2 };
    static_assert(enum_count<Rule> == 2 && enum_count<Three> == 3 && enum_count<Gapped> == 1);
    for (const int chosen : {0, 1}) {
        ui::RadioGroup group{"Group", "", {"one", "two"}, chosen};
        EXPECT_THROW(group.as<Three>(), std::logic_error);
        EXPECT_THROW(group.as_one_of({Three::first, Three::third, Three::second}), std::logic_error);
        // The list is matched by position and not by enum value: item 1 gives Three::third, whose
        // value is 2. The list must be as long as the items, so the three entries above are
        // refused.
        EXPECT_EQ(group.as_one_of({Three::first, Three::third}), chosen == 0 ? Three::first : Three::third);
    }
    EXPECT_EQ((ui::items_for<Rule>("Mean", "Maximum")), (Texts{"Mean", "Maximum"}));

    // Patterns are tried in the table's order, and a text that none matches reads as nothing.
    ui::KeywordCombo<int> words{"Words", "", {"Alpha", "Beta"}, "ALPHA", {{"b|al", 2}, {"a", 1}}};
    // "ALPHA" fits both patterns, but "b|al" comes first and gives 2. "apple" fits only "a" and
    // gives 1.
    EXPECT_EQ(words.read(), 2);
    words.set_text("apple");
    EXPECT_EQ(words.read(), 1);
    // "gamma" contains an "a" but doesn't begin with one, so the patterns must be tried at the
    // start of the text.
    words.set_text("gamma");
    EXPECT_EQ(words.read(), std::nullopt);

    const ui::Edit number{"Number", "", "NA"};
    EXPECT_EQ(number.real_or(2), 2);
    // "NA" is read as the missing value, and real_or puts its argument in place of that.
    EXPECT_EQ(number.real(), missing);
}

}  // namespace
}  // namespace kovalt::test
