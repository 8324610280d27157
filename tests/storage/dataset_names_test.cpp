/*
 * Checks how a typed name becomes the files of a dataset, both for reading and for writing. The
 * answer often depends on what is on disk: a dot may belong to the name or begin an extension, and
 * an existing header decides which. The tests therefore create small or empty files first and then
 * ask for names. Other cases cover output devices, names built from labels, names shown to the
 * user and defaults proposed in dialogs.
 */
#include "storage/dataset_names.h"

#include "base/settings.h"
#include "base/text_file.h"
#include "platform/error.h"
#include "storage/dataset_files.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using DatasetNames = Sandbox;

TEST_F(DatasetNames, LoseQuotesAndTheLastExtension) {
    EXPECT_EQ(HeaderFileName("\"/my data/net.##d\""), "/my data/net.##h");
    // The dot in the folder v1.2 does not count as the start of an extension.
    EXPECT_EQ(DataFileName("v1.2/net"), "v1.2/net.##d");
    EXPECT_EQ(BaseFileName("\"a\\b c\""), "b c");
    EXPECT_EQ(HeaderFileName("") + DataFileName(""), "SCRATCH.##D");
    EXPECT_EQ(AddDefaultExtension("a.b/c", ".txt") + AddDefaultExtension(" d.dl", ".txt"), "a.b/c.txt d.dl");
    EXPECT_EQ(OutputPath("in/net-deg"), "in/net-deg");
    // An output folder replaces the folder of the name instead of being put before it.
    settings.OutputDir = "/out";
    EXPECT_EQ(OutputPath("in/net-deg"), "/out/net-deg");
}

TEST(OutputNames, NameThePrinterTheScreenOrAFile) {
    for (const char* name : {"LPT1", "prn", "@", "Printer"})
        EXPECT_EQ(output_device(name), OutputDevice::printer) << name;
    for (const char* name : {"", "*", "Tty", "screen", "BLANK"})
        EXPECT_EQ(output_device(name), OutputDevice::screen) << name;
    // A device must match as a whole name, so LPT12 is an ordinary file.
    for (const char* name : {"out.txt", "LPT12", "prt.txt"}) EXPECT_EQ(output_device(name), OutputDevice::file) << name;
}

TEST_F(DatasetNames, FindTheFormOnDisk) {
    // A header without its data file is enough for DatasetExists but not for DetectDatasetFile.
    // Its upper-case name is found from the lower-case one.
    write_bytes("NET.##H", "");
    EXPECT_TRUE(DatasetExists("net"));
    EXPECT_FALSE(DetectDatasetFile("net"));
    const std::pair<const char*, DatasetForm> additions[] = {
        {"NET.##D", DatasetForm::pair}, {"net.kov", DatasetForm::single_file}, {"net.kovdb", DatasetForm::database}};
    // The files pile up, so each round also shows precedence for the bare name: the single file
    // wins over the pair, and the database over both.
    for (const auto& [file, form] : additions) {
        write_bytes(file, "");
        EXPECT_EQ(DetectDatasetFile("net").value().form, form);
        EXPECT_EQ(DetectDatasetFile(file).value().form, form);
    }
    // The right side runs only because the left is false, and the two messages are expected in
    // that order.
    EXPECT_FALSE(DatasetExists("other") || RequireDataset(""));
    EXPECT_THAT(seen.messages, testing::ElementsAre("Error: Dataset other not found.", "File does not exist."));
}

TEST_F(DatasetNames, ExistWheneverTheyWouldLoad) {
    write_bytes("wave.2.##h", "");
    write_bytes("one.kov", "");
    for (const char* name : {"wave.2", " WAVE.2 ", "one", "one.kov"}) EXPECT_TRUE(HeaderFileExists(name)) << name;
    EXPECT_FALSE(HeaderFileExists("wave"));
    // A dataset named wave.2 exists, so .2 is part of its name. Nothing is named wave.3, so there
    // .3 is dropped as an extension.
    EXPECT_EQ(shown_dataset_name("wave.2"), "wave.2");
    EXPECT_EQ(shown_dataset_name("wave.3"), "wave");
}

TEST_F(DatasetNames, ASuffixNeverLeadsBackToAnotherDataset) {
    write_bytes("wave.##h", "");
    EXPECT_EQ(files_to_write("wave.2-deg").header, "wave.2-deg.##h");
    // With wave on disk and no wave.old, the ending is taken as an extension and the header of
    // wave is the one to write.
    EXPECT_EQ(files_to_write("wave.old").header, "wave.##h");
    EXPECT_EQ(proposed_output_name("prest", "in/wave.##h"), "waveprest");
}

TEST_F(DatasetNames, OfFoldersNameNoNewDataset) {
    for (const char* folder : {"sub/", "sub\\", ".", "..", "../", "\"sub/\""}) {
        EXPECT_THAT([&] { files_to_write(folder); }, testing::ThrowsMessage<FileError>(testing::HasSubstr("folder")))
            << folder;
    }
    // A leading dot alone does not make an extension, so the name stays whole.
    EXPECT_EQ(files_to_write(".hidden").header, ".hidden.##h");
    EXPECT_EQ(files_to_write("sub/.hidden.kov").header, "sub/.hidden.kov");
}

TEST_F(DatasetNames, WithANulNameNoFileWhateverStandsBeforeIt) {
    // A C string ends at the NUL, so a name passed on unchecked would reach one of these two
    // existing files.
    write_bytes("keep", "notes");
    write_bytes("keep.##h", "not a header");
    // The explicit lengths keep the NUL in the string; without them it would end at the NUL.
    for (const std::string& name : {std::string("keep\0.x", 6), std::string("keep\0", 5), std::string("\0", 1)}) {
        const auto refused = testing::ThrowsMessage<RefusedWrite>(testing::HasSubstr("no file name can hold"));
        EXPECT_THAT([&] { (void)files_to_read(name); }, refused);
        EXPECT_THAT([&] { (void)files_to_write(name); }, refused);
        EXPECT_THAT([&] { (void)files_to_create(name, true); }, refused);
    }
    EXPECT_THAT([] { (void)files_to_write(std::string("keep\0", 5)); },
                testing::ThrowsMessage<RefusedWrite>(testing::HasSubstr("dataset name keep\\0:")));
}

TEST_F(DatasetNames, MadeFromLabelsStayWholeAndDistinct) {
    using namespace std::string_literals;
    const std::vector<std::string> labels = {"wave.1",    "wave.2", "WAVE.1", ".", "..",  "a\0b"s,
                                             "tab\there", "in/out", "x",      "x", "x-10"};
    const std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Names are compared without regard to case, so WAVE.1 clashes with wave.1 and gets its number
    // 3. The second x becomes x-10, which then clashes with the last label and makes that one
    // x-10-11. Characters such as the slash, tab and NUL become underscores, as do the dots of the
    // names . and .. themselves.
    EXPECT_EQ(names_from_labels("p-", labels, numbers),
              (std::vector<std::string>{"p-wave.1", "p-wave.2", "p-WAVE.1-3", "p-_", "p-__", "p-a_b", "p-tab_here",
                                        "p-in_out", "p-x", "p-x-10", "p-x-10-11"}));
    // Without numbers, the position in the list tells duplicates apart.
    EXPECT_EQ(names_from_labels("", std::vector<std::string>{"a", "a"}), (std::vector<std::string>{"a", "a-2"}));
    EXPECT_THAT(
        [&] {
            names_from_labels("", std::vector<std::string>{"a", ""});
        },
        testing::ThrowsMessage<FileError>(testing::HasSubstr("without a name")));

    // A whole name saves where it loads from, also beside a dataset that its stem alone would name.
    write_bytes("wave.##h", "");
    EXPECT_EQ(files_to_write(whole_dataset_name("wave.1")).header, "wave.1.##h");
    EXPECT_EQ(whole_dataset_name("net-deg"), "net-deg");
    // Now that wave.1 exists, loading by the plain name and saving by the whole name must meet in
    // the same file.
    write_bytes("wave.1.##h", "");
    EXPECT_EQ(files_to_read("wave.1")->header, files_to_write(whole_dataset_name("wave.1")).header);
}

TEST_F(DatasetNames, AreShortenedInTheCurrentFolder) {
    const std::string here = folder.path() + "/net.##h";
    EXPECT_EQ(shown_dataset_name(here), folder.path() + "/net");
    EXPECT_EQ(picked_dataset_name(here), "net");
    // The stem net.v2 has a dot of its own, so the picked name keeps its extension.
    EXPECT_EQ(picked_dataset_name(folder.path() + "/net.v2.##h"), "net.v2.##h");
    EXPECT_EQ(picked_dataset_name("/net.##h"), "/net.##h");
    settings.DisplayFullPathnames = false;
    EXPECT_EQ(shown_dataset_name(here), "net.##h");
    EXPECT_EQ(shown_dataset_name("/net.##h"), "/net.##h");
}

TEST_F(DatasetNames, ProposeTheLastOneUnlessItIsTheDialogsOwnOutput) {
    settings.LastDataset = "/a/last";
    EXPECT_EQ(ChooseDefaultDatasetName("", "out"), "/a/last");
    EXPECT_EQ(ChooseDefaultDatasetName("/b/mine", "out"), "mine");
    settings.SmartDefaultNames = true;
    EXPECT_EQ(ChooseDefaultDatasetName("/b/mine", "out"), "/a/last");
    // The last dataset is passed over because its base name equals the output name given, so the
    // dialog would offer its own result as input.
    EXPECT_EQ(ChooseDefaultDatasetName("/b/mine", "last"), "mine");
}

}  // namespace
}  // namespace kovalt::test
