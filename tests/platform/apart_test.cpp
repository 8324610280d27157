#include "platform/apart.h"

#include <new>

#include "platform/error.h"

namespace kovalt::test {
namespace {

TEST(Apart, TheChildsResultComesBackAndItsMemoryStaysItsOwn) {
    int seen_here = 7;
    const std::string bytes(300'000, 'x');
    const std::string result = computed_apart([&] {
        seen_here = 8;
        return bytes + "!";
    });
    EXPECT_EQ(result, bytes + "!");
    EXPECT_EQ(seen_here, 7);
    EXPECT_EQ(computed_apart([] { return std::string(); }), "");
}

TEST(Apart, FailuresComeBackAsTheyWereThrown) {
    EXPECT_THROW(
        {
            try {
                static_cast<void>(computed_apart([]() -> std::string { throw FileError("Cannot write book.xlsx."); }));
            } catch (const FileError& e) {
                EXPECT_STREQ(e.what(), "Cannot write book.xlsx.");
                throw;
            }
        },
        FileError);
    EXPECT_THROW(static_cast<void>(computed_apart([]() -> std::string { throw Refusal("ERROR: no."); })), Refusal);
    EXPECT_THROW(static_cast<void>(computed_apart([]() -> std::string { throw std::bad_alloc(); })), std::bad_alloc);
    EXPECT_THROW(static_cast<void>(computed_apart([]() -> std::string { throw std::logic_error("odd"); })), Error);
}

}  // namespace
}  // namespace kovalt::test
