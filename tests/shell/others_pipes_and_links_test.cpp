// Every command that writes a file, played in a folder that others may write, against what another user put at the
// name it writes or on the way to it: a named pipe, read or not, a link at the name or in place of a folder, the folder
// owner's links, and a link or pipe put there between the writer's look and its open. Nothing reaches the pipe or the
// user's own files elsewhere, a message names the file and that user, and no line says that the file was saved. Where
// nothing of another user's stands, also on a drive that keeps no modes, each writes as ever.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include <QtPrintSupport/QPrinter>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/strings.h"
#include "driver/command_test.h"
#include "platform/file.h"
#include "platform/file_calls.h"
#include "platform/link_rule.h"
#include "platform/staging_names.h"
#include "shell/text_editor.h"
#include "support/datasets.h"
#include "support/other_user.h"
#include "ui/log_viewer.h"
#include "ui/printer.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;

/// A reader of a pipe that counts the bytes that reach it. A reader that waits for the writer opens the pipe only once
/// the writer had ample time to decide, so that a writer that waits for a reader is found out and not waited for.
class PipeReader {
public:
    PipeReader(std::string path, bool waits) : path_(std::move(path)), waits_(waits) {
        // One that reads at once opens the pipe now: by the time a thread opened it, a file may stand at its name.
        if (!waits_) pipe_ = open_pipe();
        thread_ = std::thread([this] { read(); });
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;
    ~PipeReader() { received(); }

    /// Ends the reading, once what was written meanwhile is read.
    std::size_t received() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    void read() {
        if (waits_) {
            std::unique_lock lock(mutex_);
            if (woken_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
        }
        const int pipe = waits_ ? open_pipe() : pipe_;
        if (pipe < 0) return;
        for (bool last = false;;) {
            char block[4096];
            const ssize_t count = ::read(pipe, block, sizeof block);
            if (count > 0) {
                received_ += count;
                continue;
            }
            if (last) break;
            std::unique_lock lock(mutex_);
            last = woken_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
        }
        close(pipe);
    }

    /// The pipe at the name, open to read, or -1 where none stands there.
    int open_pipe() const {
        const int pipe = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat status {};
        if (pipe >= 0 && (fstat(pipe, &status) != 0 || !S_ISFIFO(status.st_mode))) {
            close(pipe);
            return -1;
        }
        return pipe;
    }

    std::string path_;
    bool waits_;
    int pipe_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::atomic<std::size_t> received_ = 0;
};

/// A command that writes a file, as the user plays it: `script` with `{}` for the name typed, on the window that
/// `open` shows if any, which is given that name too. Its file `file` is the one written first.
struct Writer {
    const char* command;
    const char* script;
    const char* typed;
    const char* file;
    std::function<void(const std::string& typed)> open = {};
};

/// The printer is the file, as Print Setup leaves it where there is no printer.
void print_into(const std::string& file) { ui::chosen_printer().setOutputFileName(QString::fromStdString(file)); }

// The inputs are the fixture's datasets.
const Writer writers[] = {
    {"DL export", "command DL2Click\nset InputFn = net\nset OutputFn = {}\nok", "out.txt", "out.txt"},
    {"KrackPlot export",
     "command Krackplot2Click\nset InputNetFn = net\nset InputCoordFn = NONE\nset OutputFn = {}\nok", "out.kp",
     "out.kp"},
    {"Mage export", "command Mage1Click\nset InputNetFn = net\nset pLaunch = No\nset OutputFn = {}\nok", "out.kin",
     "out.kin"},
    {"Pajek network export", "command Network2Click\nset InputNetFn = net\nset pLaunch = No\nset OutputFn = {}\nok",
     "out.net", "out.net"},
    {"Pajek partition export", "command Clustering1Click\nset InputNetFn = attr\nset OutputFn = {}\nok", "out.clu",
     "out.clu"},
    {"Pajek vector export", "command QuantitativeAttribute1Click\nset InputNetFn = attr\nset OutputFn = {}\nok",
     "out.vec", "out.vec"},
    {"Metis export", "command Metis1Click\nset Inputfn = net\nset Outputfn = {}\nok", "out.graph", "out.graph"},
    {"raw matrix export", "command Rawmatrixnew1Click\nset InputFn = net\nset OutputFn = {}\nok", "out.txt", "out.txt"},
    {"older raw export", "command Raw2Click\nset InputFn = net\nset OutputFn = {}\nok", "out.txt", "out.txt"},
    {"Excel export", "command Excel2Click\nset InputFn = net\nset OutputFn = {}\nok", "out.xlsx", "out.xlsx"},
    {"Append Output Log",
     "command Display1Click\nset DispDSFilename = net\nok\ncommand Append1Click\nset OutputFn = {}\nok", "report.txt",
     "report.txt"},
    {"Copy Log File",
     "command Display1Click\nset DispDSFilename = net\nok\ncommand CopyLogFile1Click\nset OutputFn = {}\nok",
     "report.txt", "report.txt"},
    {"Convert to kovdb", "command Converthtokovdb1Click\nset InputFn = net\nset OutputFn = {}\nok", "out.kovdb",
     "out.kovdb"},
    {"scatter plot's metafile", "command Viewer1Click\nchoose places.##h\nclick Open\nchoose {}\nclick Save as",
     "plot.emf", "plot.emf"},
    {"dendrogram's bitmap", "command Draw2Click\nset InputFn = part\nok\nchoose {}\nclick SaveBtn", "tree.bmp",
     "tree.bmp"},
    {"Excel matrix editor's Save As",
     "command ExcelMatrixEditor1Click\nchoose net.##h\nclick OpenKOVALTdataset2\nchoose {}\nclick SaveAs1", "book.xlsx",
     "book.xlsx"},
    {"DL editor's dataset save",
     "command DLEditor1Click\ncell grid1 0 0 = ann\ncell grid1 0 1 = bob\n"
     "set TypeOfData = Edgelist1 ego alter [value])\nchoose {}\nclick SaveBtn\nget Memo1",
     "edges", "edges.##h"},
    {"spreadsheet editor's dataset save", "command edit1Click\ncell grid 2 2 = 3\nchoose {}.##h\nclick SaveAs1", "grid",
     "grid.##h"},
    {"algebra", "algebra {} = id(3)", "ident", "IDENT.##h"},
    {"Transpose into the proposed name", "command Transpose1Click\nset InputFn = x\nset Output = {}\nok", "x-Transp",
     "x-Transp.##h"},
    {"text editor's Save As", "set Output = some notes\nchoose {}\nclick SaveAs1", "notes.txt", "notes.txt",
     [](const std::string&) { open_text_editor(); }},
    {"log viewer's Save As", "choose {}\nclick SaveAs1", "copy.txt", "copy.txt",
     [](const std::string&) { ui::open_log_viewer("shown.txt"); }},
    {"log viewer's Print", "click SpeedPrint", "printout.pdf", "printout.pdf",
     [](const std::string& typed) {
         print_into(typed);
         ui::open_log_viewer("shown.txt");
     }},
    {"scatter plot's Print", "command Viewer1Click\nchoose places.##h\nclick Open\nclick PrintBtn", "plot.pdf",
     "plot.pdf", print_into},
};

/// What the other user puts in the shared folder before the user writes.
enum class Planted { read_pipe, unread_pipe, link_for_folder, link_at_name, owners_link };

const char* described(Planted planted) {
    switch (planted) {
        case Planted::link_at_name: return "a link at the name";
        case Planted::read_pipe: return "a pipe with a reader";
        case Planted::unread_pipe: return "a pipe with no reader";
        case Planted::link_for_folder: return "a link in place of a folder";
        case Planted::owners_link: return "the folder owner's link at the name";
    }
    return "";
}

/// Runs `work` as the other user, and expects it to work.
void as_other(const std::function<void()>& work) {
    ASSERT_EQ(as_another_user([&work] {
                  work();
                  return std::string();
              }),
              "");
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

/// The user's own folder outside the shared one, with the regular files in it and their bytes.
std::map<std::string, std::string> own_files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator("../own"))
        files[entry.path().filename()] = entry.is_regular_file() ? read_bytes(entry.path()) : "(no file)";
    return files;
}

/// The lines of what was shown.
std::vector<std::string> lines_of(const Transcript& seen) {
    std::vector<std::string> lines;
    for (std::string_view rest = seen.text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

/// Whether the line names the file, in any case, as the command language writes names in capitals.
bool names(const std::string& line, std::string_view file) {
    return LowerCaseStr(line).find(LowerCaseStr(file)) != std::string::npos;
}

/// Whether a line of what was shown names both the file and the user.
bool tells_of(const Transcript& seen, std::string_view file, const std::string& user) {
    return std::ranges::any_of(lines_of(seen), [&](const std::string& line) {
        return names(line, file) && line.find(user) != std::string::npos;
    });
}

/// Removes what the current folder holds beyond `inputs`.
void remove_all_but(const std::vector<std::string>& inputs) {
    for (const std::string& name : names_in("."))
        if (!std::ranges::binary_search(inputs, name)) fs::remove_all(name);
}

class OthersPipesAndLinks : public CommandTest {
public:
    OthersPipesAndLinks() {
        fs::permissions("..", fs::perms(0755));
        fs::permissions(".", fs::perms(01777));
        fs::create_directory("../own");
        write_inputs();
    }

    /// The inputs of the writers, in the current folder.
    static void write_inputs() {
        write_dataset("net", {{0, 1, 0}, {1, 0, 2}, {0, 1, 0}}, {{"ann", "bob", "cy"}});
        write_dataset("attr", {{1}, {2}, {2}});
        write_dataset("x", {{1, 2}, {3, 4}});
        write_dataset("part", {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}});
        write_bytes("shown.txt", "a report\r\n");
        write_stack("places", {{{-2, 1}, {4, 2}, {1, 0}}},
                    {.rows = {"ann", "bob", "cy"}, .columns = {"east", "north"}});
    }

    Transcript play_writer(const Writer& writer, const std::string& typed) {
        const std::string script = fmt::format(fmt::runtime(writer.script), typed);
        return writer.open ? play([&] { writer.open(typed); }, script) : play(script);
    }
};

TEST_F(OthersPipesAndLinks, NoWriterWritesIntoAnotherUsersPipeOrThroughTheirLinks) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string other = detail::user_name(another_user());
    const std::string own = fs::canonical("../own");
    const std::vector<std::string> inputs = names_in(".");
    const std::regex success("saved|created|written|made|exported", std::regex::icase);
    for (const Planted planted : {Planted::read_pipe, Planted::unread_pipe, Planted::link_for_folder,
                                  Planted::link_at_name, Planted::owners_link}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(fmt::format("{}, {}", writer.command, described(planted)));
            // Each case meets the editors and forms anew, so that what one shows is not taken for another's.
            restart();
            // The user's own file of the name, outside the folder, which a link may lead to.
            write_bytes("../own/" + std::string(writer.file), "the user's own file");
            std::string typed = writer.typed;
            if (planted == Planted::owners_link) {
                ASSERT_EQ(chown(".", another_user(), static_cast<gid_t>(-1)), 0);
            }
            fs::permissions(".", fs::perms(01777));
            as_other([&] {
                switch (planted) {
                    case Planted::read_pipe:
                    case Planted::unread_pipe:
                        if (mkfifo(writer.file, 0666) != 0 || chmod(writer.file, 0666) != 0)
                            throw std::runtime_error("no pipe");
                        return;
                    case Planted::link_for_folder: return fs::create_symlink(own, "sub");
                    case Planted::link_at_name:
                    case Planted::owners_link: return fs::create_symlink(own + "/" + writer.file, writer.file);
                }
            });
            if (planted == Planted::link_for_folder) typed = "sub/" + typed;
            const std::vector<std::string> before = names_in(".");
            const std::map<std::string, std::string> own_before = own_files();

            std::optional<PipeReader> reader;
            if (planted == Planted::read_pipe || planted == Planted::unread_pipe)
                reader.emplace(writer.file, planted == Planted::unread_pipe);
            const Transcript seen = play_writer(writer, typed);
            if (reader) {
                EXPECT_EQ(reader->received(), 0U);
            }

            EXPECT_EQ(own_files(), own_before);
            EXPECT_EQ(names_in("."), before);
            EXPECT_TRUE(tells_of(seen, writer.file, other)) << seen;
            for (const std::string& line : lines_of(seen)) {
                if (line.find("Unable") == std::string::npos && names(line, writer.typed)) {
                    EXPECT_FALSE(std::regex_search(line, success)) << line;
                }
            }

            ASSERT_EQ(chown(".", 0, static_cast<gid_t>(-1)), 0);
            remove_all_but(inputs);
        }
    }
}

enum class Stands { nothing, own_file, own_link };

/// What is wrong with a write by `writer` over what `stands` at its name in the current folder, whose other files are
/// `inputs`; empty where it wrote its file as ever.
std::string wrong_with_write(OthersPipesAndLinks& test, const Writer& writer, Stands stands,
                             const std::vector<std::string>& inputs) {
    write_bytes("../own/" + std::string(writer.file), "the user's own file");
    if (stands == Stands::own_file) write_bytes(writer.file, "the user's file here");
    if (stands == Stands::own_link) fs::create_symlink(fs::absolute("../own") / writer.file, writer.file);
    const std::string written =
        stands == Stands::own_link ? "../own/" + std::string(writer.file) : std::string(writer.file);
    const std::string was = fs::exists(written) ? read_bytes(written) : "";
    const Transcript seen = test.play_writer(writer, writer.typed);
    // A printout in a file is told of with the file's place.
    std::vector<std::string> said = seen.messages;
    std::erase_if(said, [](const std::string& message) {
        return message.starts_with("Printing complete. The printout is the PDF file ");
    });
    std::string wrong;
    if (!said.empty())
        wrong = "it said " + said.front();
    else if (!fs::is_regular_file(written) || read_bytes(written).empty() || read_bytes(written) == was)
        wrong = written + " was not written";
    else if (fs::is_symlink(writer.file) != (stands == Stands::own_link))
        wrong = "the link was replaced, or a link made";
    remove_all_but(inputs);
    return wrong;
}

TEST_F(OthersPipesAndLinks, EveryWriterWritesAsEverWhereNothingOfAnotherUsersStands) {
    const std::vector<std::string> inputs = names_in(".");
    // A folder and files that show as writable by all, with no sticky bit, as on a drive that keeps no modes.
    for (const bool modeless : {false, true}) {
        for (const Stands stands : {Stands::nothing, Stands::own_file, Stands::own_link}) {
            for (const Writer& writer : writers) {
                SCOPED_TRACE(
                    fmt::format("{}, {} at the name{}", writer.command,
                                std::array{"nothing", "the user's own file", "the user's own link"}[int(stands)],
                                modeless ? ", all writable by all" : ""));
                restart();
                fs::permissions(".", fs::perms(modeless ? 0777 : 01777));
                if (modeless) {
                    for (const std::string& name : names_in(".")) fs::permissions(name, fs::perms(0777));
                }
                EXPECT_EQ(wrong_with_write(*this, writer, stands, inputs), "");
            }
        }
    }
}

TEST_F(OthersPipesAndLinks, EveryWriterWritesAsEverOnADriveThatKeepsNoModes) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // The writers draw and show windows, whose threads a child process of this one would lack.
    const std::string said = on_drive_without_modes_anew(std::nullopt, [this] {
        write_inputs();
        const std::vector<std::string> here = names_in(".");
        std::string wrong;
        for (const Stands stands : {Stands::nothing, Stands::own_file}) {
            for (const Writer& writer : writers) {
                if (const std::string what = wrong_with_write(*this, writer, stands, here); !what.empty())
                    wrong += fmt::format("{}: {}\n", writer.command, what);
            }
        }
        return wrong;
    });
    EXPECT_EQ(said, "");
}

/// How many hidden names the writers have drawn, and whether each is the one that the other user foresaw, or every
/// other one.
int hidden_names_drawn = 0;
bool every_hidden_name_foreseen = false;
constexpr std::uint64_t foreseen_bits = 0xbad;

std::uint64_t foreseeable_bits() {
    ++hidden_names_drawn;
    return every_hidden_name_foreseen || hidden_names_drawn % 2 == 1 ? foreseen_bits : hidden_names_drawn;
}

TEST_F(OthersPipesAndLinks, AHiddenNameThatAnotherUserTookIsPassedOverOrNamedWithItsOwner) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string other = detail::user_name(another_user());
    const std::vector<std::string> inputs = names_in(".");
    const std::string hidden = fmt::format(".kovalt-{}-{}-{:016x}", getpid(), detail::process_space(), foreseen_bits);
    staging_bits_seam = foreseeable_bits;
    struct Unset {
        ~Unset() { staging_bits_seam = nullptr; }
    } unset;
    for (const bool always : {false, true}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(fmt::format("{}, {} hidden name taken", writer.command, always ? "every" : "every other"));
            restart();
            // The other user's links, to files yet to be made in the user's own folder.
            as_other([&hidden] {
                for (const char* kind : {"", ".kept"})
                    fs::create_symlink(fs::canonical("../own") / fmt::format("planted{}", kind),
                                       hidden + kind + ".tmp");
            });
            every_hidden_name_foreseen = always;
            hidden_names_drawn = 0;
            if (!always) {
                EXPECT_EQ(wrong_with_write(*this, writer, Stands::nothing, inputs), "");
                continue;
            }
            write_bytes("../own/" + std::string(writer.file), "the user's own file");
            const std::vector<std::string> before = names_in(".");
            const std::map<std::string, std::string> own_before = own_files();
            const Transcript seen = play_writer(writer, writer.typed);
            EXPECT_EQ(own_files(), own_before);
            // A writer that writes its file in place, as an append, stages nothing.
            if (!fs::is_regular_file(writer.file)) {
                EXPECT_EQ(names_in("."), before);
                EXPECT_TRUE(std::ranges::any_of(lines_of(seen), [&](const std::string& line) {
                    return names(line, writer.file) && names(line, hidden) && line.find(other) != std::string::npos;
                })) << seen;
                for (const std::string& line : lines_of(seen)) {
                    if (line.find("Unable") == std::string::npos && names(line, writer.typed)) {
                        EXPECT_FALSE(std::regex_search(
                            line, std::regex("saved|created|written|made|exported", std::regex::icase)))
                            << line;
                    }
                }
            }
            remove_all_but(inputs);
        }
    }
}

/// What the other user puts at the name that a writer looked at, before the writer opens it.
struct Race {
    const Writer& writer;
    bool pipe;
    /// The name as the writer looked at it, once it did.
    std::string path;
    std::optional<PipeReader> reader;
};
Race* race = nullptr;

void plant_after_look(const std::string& path) {
    if (race == nullptr || !race->path.empty() || !EqualNoCase(fs::path(path).filename().string(), race->writer.file) ||
        fs::absolute(path).parent_path() != fs::current_path())
        return;
    race->path = path;
    const std::string own = fs::canonical("../own") / race->writer.file;
    as_other([&] {
        if (!race->pipe) return fs::create_symlink(own, path);
        if (mkfifo(path.c_str(), 0666) != 0 || chmod(path.c_str(), 0666) != 0) throw std::runtime_error("no pipe");
    });
    if (race->pipe) race->reader.emplace(path, false);
}

TEST_F(OthersPipesAndLinks, ALinkOrPipePutAtTheNameAfterTheLookTakesNothing) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string other = detail::user_name(another_user());
    const std::vector<std::string> inputs = names_in(".");
    look_and_open_seam = plant_after_look;
    struct Unset {
        ~Unset() {
            look_and_open_seam = nullptr;
            race = nullptr;
        }
    } unset;
    for (const bool pipe : {false, true}) {
        for (const Writer& writer : writers) {
            SCOPED_TRACE(fmt::format("{}, {} after the look", writer.command, pipe ? "a pipe" : "a link"));
            restart();
            write_bytes("../own/" + std::string(writer.file), "the user's own file");
            const std::map<std::string, std::string> own_before = own_files();
            Race raced{writer, pipe, {}, {}};
            race = &raced;
            const Transcript seen = play_writer(writer, writer.typed);
            race = nullptr;
            ASSERT_FALSE(raced.path.empty()) << "the writer never looked at its target";
            if (raced.reader) {
                EXPECT_EQ(raced.reader->received(), 0U);
            }

            EXPECT_EQ(own_files(), own_before);
            // The write either refuses what it finds, or puts its file in place of it.
            struct stat now {};
            ASSERT_EQ(lstat(raced.path.c_str(), &now), 0);
            if (now.st_uid == another_user()) {
                EXPECT_TRUE(tells_of(seen, writer.file, other)) << seen;
            } else {
                EXPECT_TRUE(S_ISREG(now.st_mode)) << seen;
            }
            remove_all_but(inputs);
        }
    }
}

/// What stands at print.pdf, the file that Print Setup proposes where there is no printer, as the setup looks at it.
struct AtPrintName {
    const char* what;
    bool others;
    std::function<void()> make;
    /// For a pipe, whether its reader reads at once, or opens it only after a while.
    std::optional<bool> read_at_once;
    /// What the setup says of the name it proposes, after the name; empty where it asks nothing.
    std::string said;
    /// Whether a Yes to what it says sets the printer up.
    bool accepted;
    /// The file that a print then writes; empty for print.pdf itself.
    std::string printed = {};
};

/// Whether the file holds a printout.
bool holds_printout(const std::string& path) {
    return fs::is_regular_file(path) && read_bytes(path).starts_with("%PDF");
}

TEST_F(OthersPipesAndLinks, PrintSetupOpensNothingAndNamesWhatStandsAtTheFileItProposes) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string other = detail::user_name(another_user());
    const std::string thesis = fs::canonical("../own") / "thesis.txt";
    const std::vector<std::string> inputs = names_in(".");
    const auto pipe = [] { as_other([] { ASSERT_EQ(mkfifo("print.pdf", 0666), 0); }); };
    // A message shows its lines as one.
    const std::string question = ". Do you want to overwrite it?";
    const AtPrintName standing[] = {
        {"nothing", false, [] {}, {}, "", true},
        {"the user's file",
         false,
         [] { write_bytes("print.pdf", "an old printout"); },
         {},
         " already exists" + question,
         true},
        {"the user's link to their thesis",
         false,
         [&] { fs::create_symlink(thesis, "print.pdf"); },
         {},
         " leads to " + thesis + ", which already exists" + question,
         true,
         thesis},
        {"the other user's file",
         true,
         [] {
             as_other([] {
                 write_bytes("print.pdf", "theirs");
                 fs::permissions("print.pdf", fs::perms(0666));
             });
         },
         {},
         " already exists: it is a file of user " + other + question,
         true},
        {"the other user's link to the user's thesis",
         true,
         [&] { as_other([&] { fs::create_symlink(thesis, "print.pdf"); }); },
         {},
         ": it is a link that user " + other + " made in a folder that others may write",
         false},
        {"the other user's pipe that they read", true, pipe, true, ": it is a named pipe of user " + other, false},
        {"the other user's pipe that they read late", true, pipe, false, ": it is a named pipe of user " + other,
         false},
    };
    for (const unsigned mode : {01777U, 0777U, 0755U}) {
        for (const AtPrintName& at : standing) {
            if (at.others && mode == 0755U) continue;
            SCOPED_TRACE(fmt::format("{} in a folder {:o}", at.what, mode));
            restart();
            write_bytes(thesis, "the thesis");
            fs::permissions(".", fs::perms(mode));
            at.make();
            std::optional<PipeReader> reader;
            if (at.read_at_once) reader.emplace("print.pdf", !*at.read_at_once);
            const Descriptor before(open("print.pdf", O_RDONLY | O_NOFOLLOW | O_NONBLOCK));

            const std::string proposed = fs::current_path() / "print.pdf";
            const bool asks = at.accepted && !at.said.empty();
            const Transcript setup =
                play(std::string("command PrintSetup1Click\n") + (asks ? "answer No\nok\nanswer Yes\nok" : "ok"));
            if (at.said.empty()) {
                EXPECT_THAT(setup.messages, IsEmpty());
            } else if (asks) {
                // No keeps the setup open, and Yes closes it.
                EXPECT_THAT(setup.messages, ElementsAre(proposed + at.said, proposed + at.said));
            } else {
                EXPECT_THAT(setup.messages, ElementsAre(StartsWith("Unable to save " + proposed + at.said)));
            }
            EXPECT_EQ(ui::chosen_printer().outputFileName().toStdString(), at.accepted ? proposed : "");

            const Transcript printed = play([] { ui::open_log_viewer("shown.txt"); }, "click SpeedPrint");
            if (reader) {
                EXPECT_EQ(reader->received(), 0U);
            }
            // What stood at the name keeps its bytes: another user's file is replaced, never written into.
            if (before.is_open() && !reader) {
                char kept[64] = {};
                EXPECT_GT(pread(before.number(), kept, sizeof kept - 1, 0), 0);
                EXPECT_THAT(kept, Not(StartsWith("%PDF")));
            }
            if (at.accepted) {
                EXPECT_THAT(printed.messages,
                            ElementsAre(StartsWith("Printing complete. The printout is the PDF file")));
                EXPECT_TRUE(holds_printout(at.printed.empty() ? "print.pdf" : at.printed));
            } else {
                EXPECT_THAT(printed.messages, ElementsAre(HasSubstr("in File > Print Setup.")));
                EXPECT_EQ(read_bytes(thesis), "the thesis");
            }
            if (at.printed.empty()) {
                EXPECT_EQ(read_bytes(thesis), "the thesis");
            }
            remove_all_but(inputs);
        }
    }
}

TEST_F(OthersPipesAndLinks, PrintSetupAsksAndPrintsAsEverOnADriveThatKeepsNoModes) {
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // Every file there shows as the superuser's, and as writable by all, in a folder that all may write.
    const std::string said = on_drive_without_modes_anew(std::nullopt, [this] {
        write_bytes("shown.txt", "a report\r\n");
        const std::string proposed = fs::current_path() / "print.pdf";
        std::string wrong;
        for (const bool stands : {false, true}) {
            if (stands) write_bytes("print.pdf", "an old printout");
            const Transcript setup =
                play(stands ? "command PrintSetup1Click\nanswer Yes\nok" : "command PrintSetup1Click\nok");
            const std::vector<std::string> asked = {proposed + " already exists. Do you want to overwrite it?"};
            if (setup.messages != (stands ? asked : std::vector<std::string>{}))
                wrong += fmt::format("the setup said {}; ", fmt::join(setup.messages, ", "));
            const Transcript printed = play([] { ui::open_log_viewer("shown.txt"); }, "click SpeedPrint");
            if (printed.messages.size() != 1 || !holds_printout("print.pdf"))
                wrong += fmt::format("no printout, {}; ", fmt::join(printed.messages, ", "));
            remove_file("print.pdf");
        }
        return wrong;
    });
    EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace kovalt::test
