#pragma once

#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"

namespace kovalt::test {

/// The fixture of tests that type lines into the command window.
class AlgebraTest : public CommandTest {
protected:
    Transcript type(const std::string& line) { return play("algebra " + line); }

    /// All that the line shows: its messages, a line each, and then its part of the transcript.
    std::string shown_by(const std::string& line) {
        const Transcript t = type(line);
        std::string text;
        for (const std::string& message : t.messages) text += message + '\n';
        for (const std::string& log : t.logs) text += log;
        return text;
    }

    /// The first matrix of Y after "Y = call", which must show no message.
    tsmat value_of(const std::string& call) {
        EXPECT_EQ(type("Y = " + call).messages, Texts{}) << call;
        return read_dataset("Y");
    }

    /// The line shows the complaint, and no file appears in the current folder.
    void expect_failure(const std::string& line, const std::string& complaint) {
        const Texts before = files_in(".");
        EXPECT_THAT(shown_by(line), testing::HasSubstr(complaint)) << line;
        EXPECT_EQ(files_in("."), before) << line;
    }

    static bool exists(const std::string& dataset) { return file_exists(dataset + ".##h"); }
};

}  // namespace kovalt::test
