/*
 * Checks reading, staged replacement, copying and moving of files, each test in a folder of its
 * own. A StagedFile leaves the old file in place until commit, and commit_pair does this for two
 * files together. Several tests obstruct or kill a commit at a chosen step, then check which
 * contents and which file names remain. Names are matched without regard to case throughout.
 */
#include "platform/file.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/error.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "support/file_size_limit.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Files = Sandbox;

TEST_F(Files, KeepTheirOrderAcrossBuffersAndSeeks) {
    // 40 MB, so that part of it goes to the disk while the rest is written.
    std::vector<int> values(10'000'000);
    std::iota(values.begin(), values.end(), 0);
    StagedFile out("numbers");
    out.write_value(values[0]);
    // One value, then a block of 99,999, then the rest singly: small and large writes share the
    // same stream and must not overtake each other.
    out.write_all(std::span(values).subspan(1, 99'999));
    for (const int value : std::span(values).subspan(100'000)) out.write_value(value);
    out.commit();

    InputFile in("NUMBERS");
    std::vector<int> back(values.size());
    // Read sizes vary: 1, 7, 49, 343, 2401, 1802 and so on. As 3001 is prime, the remainder does
    // not become 0, which would keep the loop from advancing.
    for (std::size_t done = 0, count = 1; done < back.size(); done += count, count = count * 7 % 3001) {
        in.read_into(std::span(back).subspan(done, std::min(count, back.size() - done)));
    }
    EXPECT_TRUE(back == values);
    // Jumps back and forth, including the neighbours 65,535 and 65,536 on either side of byte
    // 262,144.
    for (const int index : {299'999, 0, 65'535, 65'536, 7}) {
        in.seek(4 * index);
        EXPECT_EQ(in.read<int>(), index);
    }
}

TEST_F(Files, ThatEndTooSoonAreNamed) {
    write_bytes("short.bin", "abc");
    InputFile in("short.bin");
    // The file has 3 bytes, so a 4-byte int, an enormous length, a negative length and a seek to 4
    // all have to fail, with the file's name in the message.
    const std::function<void()> attempts[] = {[&] { in.read<int>(); }, [&] { in.read_string(1LL << 60); },
                                              [&] { in.read_string(-1); }, [&] { in.seek(4); },
                                              [] { InputFile("none/short.bin"); }};
    for (const auto& attempt : attempts) EXPECT_THAT(attempt, ThrowsMessage<FileError>(HasSubstr("short.bin")));
}

TEST_F(Files, AreReplacedOnlyOnCommitKeepingNameLinkAndPermissions) {
    write_bytes("OLD.TXT", "old");
    fs::permissions("OLD.TXT", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("OLD.TXT", "link");
    // The temporary is destroyed without a commit, so its text is dropped.
    StagedFile("old.txt").write("abandoned");
    EXPECT_EQ(read_bytes("OLD.TXT"), "old");

    InputFile reader("OLD.TXT");
    StagedFile file("LINK");
    file.write("new");
    // The folder changes between staging and commit, so the commit may not resolve a relative name
    // anew.
    fs::current_path("..");
    file.commit();
    fs::current_path(folder.path());
    EXPECT_EQ(read_bytes("OLD.TXT"), "new");
    // A reader opened before the commit still sees the old text, because the file is replaced and
    // not overwritten.
    EXPECT_EQ(reader.read_string(3), "old");
    EXPECT_EQ(fs::status("OLD.TXT").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(files_in("."), ElementsAre("link", "OLD.TXT"));
}

TEST_F(Files, SurviveAWriteThatFails) {
    write_bytes("kept", "old");
    write_bytes("large", std::string(100, 'x'));
    // Opened before the limit applies, so that the failure comes from the write.
    StagedFile file("kept");
    {
        const FileSizeLimit limit(10);
        EXPECT_THROW(CopyFileBuffered("large", "kept"), FileError);
        EXPECT_THROW(append_to_file("kept", read_bytes("large")), FileError);
        EXPECT_THROW(file.write(std::string(1 << 20, 'x')), FileError);
    }
    // The limit is gone by now, but a file with a failed write must still refuse to commit, or a
    // truncated text would replace the old one.
    EXPECT_THROW(file.commit(), FileError);
    EXPECT_EQ(read_bytes("kept"), "old");
}

TEST_F(Files, ThatArePipesWithoutAReaderAreRefusedAtOnce) {
    // Opening a pipe for writing normally blocks until a reader appears, so without a refusal
    // these calls would hang.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    EXPECT_THAT([] { StagedFile("PIPE"); }, ThrowsMessage<FileError>(HasSubstr("pipe")));
    EXPECT_THAT([] { append_to_file("pipe", "text"); }, ThrowsMessage<FileError>(HasSubstr("pipe")));
}

TEST_F(Files, OfAPairAreReplacedTogetherOrNotAtAll) {
    const auto save_pair = [](const char* text, bool obstructed) {
        StagedFile header("h"), data("d");
        header.write(text);
        data.write(text);
        // A file cannot be renamed over a folder, so the second replacement fails after both files
        // have been staged.
        if (obstructed) fs::create_directory("d");
        commit_pair(header, data);
    };
    EXPECT_THROW(save_pair("first", true), FileError);
    // There was no earlier h, so undoing the commit means that no h remains. In the second attempt
    // the old text has to come back.
    EXPECT_THAT(files_in("."), ElementsAre());

    fs::remove("d");
    write_bytes("h", "old");
    EXPECT_THROW(save_pair("second", true), FileError);
    EXPECT_EQ(read_bytes("h"), "old");

    fs::remove("d");
    save_pair("third", false);
    EXPECT_EQ(read_bytes("h") + read_bytes("d"), "thirdthird");
    EXPECT_THAT(files_in("."), ElementsAre("d", "h"));
}

/// The hidden files beside a pair, in the order the system lists them.
std::vector<std::string> hidden_files() {
    std::vector<std::string> names;
    for (const std::string& name : files_in(".")) {
        if (name.starts_with(".")) names.push_back(name);
    }
    return names;
}

/// Commits "new h" and "new d" over "old h" and "old d" in a child process, whose commit fails because `obstruct`,
/// called at each step, stands in its way, and which ends, as a killed program would, when it has put the first file
/// back and has yet to remove its marker.
void commit_failing_and_killed(void (*obstruct)(int step)) {
    write_bytes("pair.h", "old h");
    write_bytes("pair.d", "old d");
    const pid_t child = fork();
    if (child == 0) {
        // The lambda captures nothing and reaches the obstruction through this static. The static
        // is set when first reached, which happens in the children alone, so each fork gets its
        // own obstruction.
        static void (*obstruction)(int) = obstruct;
        commit_pair_seam = [](int step) {
            // Exit code 0 reports that the commit got as far as this step; 1 below means that it
            // ended some other way.
            if (step == 7) _exit(0);
            obstruction(step);
        };
        StagedFile header("pair.h"), data("pair.d");
        header.write("new h");
        data.write("new d");
        try {
            commit_pair(header, data);
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A failed ASSERT returns from this function alone; the calling test goes on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the commit did not fail as it should";
}

TEST_F(Files, OfAPairWhoseCommitFailedAndWasKilledStayAsTheyWere) {
    const std::vector<std::pair<const char*, void (*)(int)>> obstructions{
        // The first rename finds no staged file.
        {"first",
         [](int step) {
             if (step != 2) return;
             for (const std::string& name : hidden_files()) {
                 // The staged file is recognized by its contents, since its hidden name is not
                 // known here.
                 if (read_bytes(name) == "new h") fs::remove(name);
             }
         }},
        // The second finds a folder in the way.
        {"second",
         [](int step) {
             if (step != 3) return;
             // Keeps the old data under another name, so that the test can put it back before the
             // recovery.
             fs::rename("pair.d", "kept");
             fs::create_directories("pair.d/inside");
         }},
    };
    for (const auto& [which, obstruct] : obstructions) {
        for (const bool copied : {false, true}) {
            SCOPED_TRACE(fmt::format("the {} rename fails, {}", which, copied ? "copied" : "in place"));
            for (const std::string& name : files_in(".")) fs::remove(name);
            commit_failing_and_killed(obstruct);
            // Clears the obstruction of the second case and restores the old file, so that
            // recovery meets the pair as the killed commit left it.
            if (fs::is_directory("pair.d")) {
                fs::remove_all("pair.d");
                fs::rename("kept", "pair.d");
            }
            if (copied) copy_away_and_back();
            // Given the first name alone, it has to settle both files and remove the hidden
            // leftovers, as the listing below confirms.
            complete_interrupted_pair("pair.h");
            EXPECT_EQ(read_bytes("pair.h") + read_bytes("pair.d"), "old hold d");
            EXPECT_THAT(files_in("."), ElementsAre("pair.d", "pair.h"));
        }
    }
}

/// A move of the file `from` to the new name `to`, each looked up once, as a Rename looks.
void move_by_name(std::string_view from, std::string_view to) {
    const Place source = look_at_name(from, "move");
    move_file(source, look_at_new_name(to));
}

TEST_F(Files, ThatAreLinksStillLeadToTheirFileWhenMovedToAnotherFolder) {
    write_bytes("data", "cells");
    fs::create_directory("sub");
    fs::create_symlink("data", "link");
    // A relative link is resolved from its own folder: unchanged, data would mean sub/data, which
    // does not exist. The move therefore has to adjust the target, and again on the way back.
    move_by_name("link", "sub/link");
    EXPECT_EQ(read_bytes("sub/link"), "cells");
    move_by_name("sub/link", "sub/renamed");
    move_by_name("sub/renamed", "back");
    EXPECT_EQ(read_bytes("back"), "cells");
    EXPECT_TRUE(fs::is_symlink("back"));
    EXPECT_THAT(files_in("."), ElementsAre("back", "data"));
    EXPECT_THAT(files_in("sub"), ElementsAre());
}

TEST_F(Files, AreNotLostByCopyingOrMovingOntoThemselves) {
    write_bytes("a", "text");
    fs::create_symlink("a", "link");
    // Both names mean the same file, and emptying the target before reading the source would lose
    // the text.
    CopyFileBuffered("a", "./A");
    // Moving the link onto its own target must leave both standing, so the link can still be
    // removed on the next line.
    move_by_name("link", "a");
    EXPECT_TRUE(remove_file("LINK"));
    move_by_name("a", "A");
    CopyFileBuffered("a", "b");
    move_by_name("B", "c");
    // A missing source has to fail before the target is touched, as c must still hold its text at
    // the end.
    EXPECT_THROW(CopyFileBuffered("none", "c"), FileError);
    EXPECT_THROW(move_by_name("none", "c"), FileError);
    EXPECT_THAT(files_in("."), ElementsAre("A", "c"));
    EXPECT_EQ(read_bytes("A") + read_bytes("c"), "texttext");
}

}  // namespace
}  // namespace kovalt::test
