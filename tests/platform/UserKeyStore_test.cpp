/*
 * Checks a store that keeps registry-like keys as folders and their values as files. The single
 * test builds up one temporary folder step by step, so its order matters: the key must first be
 * missing, then empty, then filled. It also checks which paths, sizes and kinds of file are
 * refused.
 */
#include "platform/UserKeyStore.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kKey = "Software\\Portal\\Kavel_JPN";

TEST(UserKeyStore, KeysAreFoldersOfTheConfigurationFolderAndValuesTheirFiles) {
    kit::TempDataRoot root;
    EXPECT_EQ(plat::UserKeyFolder(kKey), root.UserConfigDir() + "/Software/Portal/Kavel_JPN");
    // A path that would leave the store maps to nothing.
    for (const char* bad : {"Software\\..\\x", "", "a\\\\b", "a/b\\c", "..", "a\\"})
        EXPECT_EQ(plat::UserKeyFolder(bad), "") << bad;

    std::string value;
    int error = -1;
    // A key without a folder is told apart from a key that lacks the value, which gives
    // kUnreadable with ENOENT once the folder exists.
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "gametoken", 1024, value, &error), plat::UserKeyRead::kNoKey);
    const std::string folder = plat::UserKeyFolder(kKey);
    std::filesystem::create_directories(folder);
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "gametoken", 1024, value, &error), plat::UserKeyRead::kUnreadable);
    EXPECT_EQ(error, ENOENT);

    root.WriteFile("user/config/Software/Portal/Kavel_JPN/gametoken", "abc\r\n");
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "gametoken", 1024, value), plat::UserKeyRead::kOk);
    // The line ending after the text is not part of the value.
    EXPECT_EQ(value, "abc");
    // The length is given because the text starts with a zero byte. The value ends at that byte,
    // so it counts as empty although the file has four bytes.
    root.WriteFile("user/config/Software/Portal/Kavel_JPN/vector", std::string("\0xyz", 4));
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "vector", 1024, value), plat::UserKeyRead::kEmpty);
    EXPECT_EQ(value, "");

    // A value must fit its buffer with the terminator: 1023 bytes do, 1024 do not.
    root.WriteFile("user/config/Software/Portal/Kavel_JPN/long", std::string(1023, 'x'));
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "long", 1024, value), plat::UserKeyRead::kOk);
    EXPECT_EQ(value.size(), 1023u);
    root.WriteFile("user/config/Software/Portal/Kavel_JPN/long", std::string(1024, 'x'));
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "long", 1024, value, &error), plat::UserKeyRead::kUnreadable);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(value, "");

    // Only regular files are values: a folder or a link is not read.
    std::filesystem::create_directories(folder + "/dir");
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "dir", 1024, value), plat::UserKeyRead::kUnreadable);
    // The link's target was read without trouble above, so the refusal is due to the link itself.
    ASSERT_EQ(::symlink((folder + "/gametoken").c_str(), (folder + "/link").c_str()), 0);
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "link", 1024, value), plat::UserKeyRead::kUnreadable);
    // The path leads to a file that exists, but a value name may not step through folders.
    EXPECT_EQ(plat::ReadUserKeyValue(kKey, "../Kavel_JPN/gametoken", 1024, value), plat::UserKeyRead::kUnreadable);
}

}  // namespace
