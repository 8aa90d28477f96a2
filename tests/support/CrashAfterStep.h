#pragma once
// A command cut short after one step of writing and replacing files, for
// real: it runs in a child process that ends right after that step, as a
// kill or a power cut would end it.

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
