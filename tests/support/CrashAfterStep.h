#pragma once
// A command cut short after one step of writing and replacing files, or in
// the middle of one of its writes, for real: it runs in a child process that
// ends right there, as a kill or a power cut would end it.

#include "platform/TextFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

// Fails when the command never reached step `step` (counted from 0, in the
// order setStepHookForTest reports them); `stepName` names it then.
inline void crashAfterStep(int step, const std::function<void()>& command, const std::string& stepName) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            platform::setStepHookForTest([step, n = 0](const QString&) mutable {
                if (n++ == step) std::_Exit(0);
            });
            command();
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "")
        << stepName;
}

// The same after the step named `stepName` ("dopisano sprawdze.tvr").
inline void crashAfterStep(const QString& stepName, const std::function<void()>& command) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            platform::setStepHookForTest([stepName](const QString& step) {
                if (step == stepName) std::_Exit(0);
            });
            command();
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "")
        << stepName.toStdString();
}

// The disk of a process that ends in the middle of its write number `write`
// (counted from 0, over every file), once half of its bytes are down.
class EndsInTheMiddleOfAWrite : public platform::DiskForTest {
public:
    explicit EndsInTheMiddleOfAWrite(int write) : write_(write) { platform::setDiskForTest(this); }
    ~EndsInTheMiddleOfAWrite() override { platform::setDiskForTest(nullptr); }
    qint64 writable(const QString&, qint64 size) override {
        const int n = calls_++;
        if (n < write_) return size;
        // The rest of the write asks again: the process ends there.
        if (n > write_ || size < 2) std::_Exit(0);
        return size / 2;
    }
    // How many writes the command made when it ran to its end.
    int calls() const { return calls_; }

private:
    int write_;
    int calls_ = 0;
};

// Fails when the command never made write `write`.
inline void crashInTheMiddleOfWrite(int write, const std::function<void()>& command, const std::string& what) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            EndsInTheMiddleOfAWrite disk(write);
            command();
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "")
        << what << ", write " << write;
}
