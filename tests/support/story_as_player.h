#pragma once
// Runs a story that needs permission bits to hold (a read-only or unreadable file)
// in a fresh folder, as an ordinary user. Root ignores those bits, so as root the
// story runs in a forked child as user 65534.

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace mivo::test_support {

// The story returns 0, or the number of the step that went wrong; expects 0.
inline void ExpectStoryAsPlayer(const std::function<int(const std::string& base)>& story) {
    TempFolder folder;
    const std::string base = folder.Path().string();
    if (::geteuid() != 0) {
        EXPECT_EQ(story(base), 0);
        return;
    }
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(100);
            std::_Exit(story(base));
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace mivo::test_support
