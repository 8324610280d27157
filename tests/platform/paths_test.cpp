/*
 * Checks how paths are split, joined, resolved and listed, and how text is converted to and from
 * bytes. The path tests work in a sandbox folder with relative names, so a change of current
 * folder affects each relative name after it. The encoding tests touch no files and compare exact
 * bytes, for chosen encodings first and then for detected ones.
 */
#include "platform/paths.h"

#include <filesystem>
#include <tuple>

#include "platform/encoding.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

using Paths = Sandbox;

TEST_F(Paths, SplitAtEitherSeparator) {
    // Each row holds a path, its folder, its file name and its extension. Only the last dot of the
    // name counts, so "a.b\net" has no extension, and a file in the root keeps "/" as its folder.
    const std::array<std::string, 4> cases[] = {{"a/b.c/net.##h", "a/b.c", "net.##h", ".##h"},
                                                {"a.b\\net", "a.b", "net", ""},
                                                {"/net.tar.gz", "/", "net.tar.gz", ".gz"},
                                                {"net", "", "net", ""},
                                                {"", "", "", ""}};
    for (const auto& [path, parent, name, extension] : cases) {
        EXPECT_EQ((std::array{path, folder_of(path), file_name_of(path), extension_of(path)}),
                  (std::array{path, parent, name, extension}));
    }
    EXPECT_EQ(join_path("a", "b") + join_path("/", "c") + join_path("", "d"), "a/b/cd");
    EXPECT_EQ(absolute_path("x\\..\\y/./"), folder.path() + "/y");
}

TEST_F(Paths, AreTriedExactlyAndThenInAnyCase) {
    ASSERT_TRUE(create_folders("Études/old"));
    // Two names differing only in case need a file system that tells them apart.
    for (const std::string name : {"NET.##H", "net.##h", "b"}) write_bytes("Études/" + name, "");
    EXPECT_EQ(resolve_path("Études/net.##h"), "Études/net.##h");
    // Neither file matches exactly, so case is ignored and NET.##H is expected, the first of the
    // two in the listing below.
    EXPECT_EQ(resolve_path("éTUDES\\NET.##h"), "Études/NET.##H");
    // New.txt does not exist and keeps its given spelling, while the folders take theirs from the
    // disk.
    EXPECT_EQ(resolve_path("ÉTUDES/OLD/New.txt"), "Études/old/New.txt");
    EXPECT_TRUE(same_file("études/B", folder.path() + "/Études/old/../b"));
    EXPECT_FALSE(file_exists("études") || file_exists("") || folder_exists("") || same_file("none", "none"));
    // The order ignores case first, as plain byte order would put NET.##H before b.
    EXPECT_THAT(files_in("études"), ElementsAre("b", "NET.##H", "net.##h"));
    EXPECT_THAT(folders_in("études"), ElementsAre("old"));

    EXPECT_FALSE(ChangeDirIfExists("none"));
    EXPECT_TRUE(ChangeDirIfExists("études"));
    EXPECT_EQ(current_folder(), folder.path() + "/Études");
}

TEST_F(Paths, TellAFileFromAFolderThroughLinksInAnySpelling) {
    ASSERT_TRUE(create_folders("Week"));
    write_bytes("Week/net.##h", "");
    std::filesystem::create_symlink("Week/net.##h", "ToNet");
    std::filesystem::create_symlink("Week", "ToWeek");
    // A link to nothing can be created, but counts as neither file nor folder.
    std::filesystem::create_symlink("Week/none", "ToNone");
    const std::tuple<std::string, bool, bool> cases[] = {
        {"Week/net.##h", true, false}, {"WEEK/NET.##H", true, false}, {"Week", false, true},
        {"week/", false, true},        {"ToNet", true, false},        {"tonet", true, false},
        {"ToWeek", false, true},       {"ToNone", false, false},      {"Week/none", false, false},
    };
    for (const auto& [path, file, folder] : cases) {
        EXPECT_EQ((std::tuple{path, file_exists(path), folder_exists(path)}), (std::tuple{path, file, folder}));
    }
}

TEST(Encodings, GiveTheKnownBytes) {
    // The s suffix keeps the zero bytes. The emoji, U+1F600, becomes the surrogates D83D and DE00,
    // low byte first.
    const std::string little = "a\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE"s;
    EXPECT_EQ(encode("aé€😀", Encoding::utf16le), little);
    EXPECT_EQ(decode(little, Encoding::utf16le), "aé€😀");
    EXPECT_EQ(encode("aé€“ŸЖ", Encoding::windows1252), "a\xE9\x80\x93\x9F?");
    EXPECT_EQ(encode("12 é 3.5 Ж 7", Encoding::windows1252), "12 \xE9 3.5 ? 7");
    EXPECT_TRUE(fits_windows1252("é€"));
    EXPECT_FALSE(fits_windows1252("Ж"));

    std::string all_bytes(256, '\0');
    // The char counter wraps after 127, so the upper half is covered too.
    std::iota(all_bytes.begin(), all_bytes.end(), '\0');
    EXPECT_EQ(encode(decode(all_bytes, Encoding::windows1252), Encoding::windows1252), all_bytes);
}

TEST(Encodings, AreDetectedAndMalformedTextIsMarked) {
    // A byte order mark decides the encoding, and malformed input after it becomes replacement
    // marks. Without one, a single invalid UTF-8 byte turns the whole text into Windows-1252, so
    // the valid é beside it reads as Ã©.
    const std::pair<std::string, std::string> cases[] = {{"\xEF\xBB\xBFé", "é"},
                                                         {"é", "é"},
                                                         {"caf\xE9", "café"},
                                                         {"\xC0\xAF", "À¯"},
                                                         {"ab é cd \xE9 ef", "ab Ã© cd é ef"},
                                                         {"\xFF\xFE\xE9\0"s, "é"},
                                                         {"\xFE\xFF\0\xE9"s, "é"},
                                                         {"\xEF\xBB\xBF\xE2\x82", "��"},
                                                         {"\xFF\xFE\x3D\xD8z\0y"s, "�z�"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(decode_detected(bytes), text);
}

}  // namespace
}  // namespace kovalt::test
