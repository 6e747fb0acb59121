// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files: the XDG folders, whole writes and reads, settings in a key file, and
// what happens when a folder cannot be written or a file is no plain file.
#include "store/user_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

// An environment variable set or unset for the life of this, and as it was after.
class ScopedVariable {
  public:
    // Keeps the earlier value, if there was one, so that the destructor can put it back; a null
    // `value` unsets the variable instead of setting it.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            before_ = before;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // When the variable was unset on entry, it is unset again, not set to an empty string.
    ~ScopedVariable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }

  private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> before_;
};

// Each test gets its own new folder under /tmp, which TearDown removes with all it holds.
class UserFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/linkwise-files-XXXXXX";
        // mkdtemp fills in the XXXXXX in place and returns null on failure; a failed ASSERT in
        // SetUp stops the test before its body runs.
        ASSERT_TRUE(mkdtemp(folder));
        scratch_ = folder;
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    std::string scratch_;
};

// The inner block ends both XDG variables before the HOME cases, so they start from the test
// process's own values.
TEST_F(UserFilesTest, FoldersFollowXdgAndFallBackToHome) {
    {
        ScopedVariable cache("XDG_CACHE_HOME", "/var/tmp/cache");
        ScopedVariable config("XDG_CONFIG_HOME", "/var/tmp/config");
        EXPECT_EQ(UserCacheFolder(), "/var/tmp/cache/linkwise");
        EXPECT_EQ(UserConfigFolder(), "/var/tmp/config/linkwise");
    }
    ScopedVariable home("HOME", "/home/qq1xyz");
    // Unset, empty and relative values are all expected to be passed over for $HOME, with ".cache"
    // and ".config" under it.
    for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/cache"}) {
        ScopedVariable cache("XDG_CACHE_HOME", unset);
        ScopedVariable config("XDG_CONFIG_HOME", unset);
        EXPECT_EQ(UserCacheFolder(), "/home/qq1xyz/.cache/linkwise");
        EXPECT_EQ(UserConfigFolder(), "/home/qq1xyz/.config/linkwise");
    }
    // With neither HOME nor XDG_CACHE_HOME set, the expected folder is the empty string.
    ScopedVariable noHome("HOME", nullptr);
    ScopedVariable cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(UserCacheFolder(), "");
}

// The folder and its three parents do not exist yet, so the first write must create them.
TEST_F(UserFilesTest, AFileIsWrittenWholeAndReplacedWhole) {
    const std::string folder = scratch_ + "/made/on/the/way";
    ASSERT_TRUE(WriteFileWhole(folder, "kept.txt", "first\n"));
    EXPECT_EQ(ReadFileWhole(folder + "/kept.txt", 100), "first\n");
    ASSERT_TRUE(WriteFileWhole(folder, "kept.txt", "second, longer\n"));
    EXPECT_EQ(ReadFileWhole(folder + "/kept.txt", 100), "second, longer\n");
    // "second, longer\n" is 15 bytes, so a limit of 15 takes it and a limit of 14 refuses it: the
    // limit is the largest size that is read.
    EXPECT_EQ(ReadFileWhole(folder + "/kept.txt", 15), "second, longer\n");  // at the limit
    EXPECT_EQ(ReadFileWhole(folder + "/kept.txt", 14), std::nullopt);        // over it
    EXPECT_EQ(ReadFileWhole(folder + "/missing.txt", 100), std::nullopt);
    EXPECT_EQ(ReadFileWhole(folder, 100), std::nullopt);  // a folder
}

// A file of exactly the most the reader takes is read whole, in one read or in several.
TEST_F(UserFilesTest, AFileOfExactlyTheLimitIsRead) {
    // For size 1 the second check asks for a limit of 0, so even a one-byte file must be refused.
    for (const std::size_t size : {std::size_t{1}, std::size_t{8191}, std::size_t{16384}}) {
        const std::string bytes(size, 'x');
        ASSERT_TRUE(WriteFileWhole(scratch_, "kept.txt", bytes));
        EXPECT_EQ(ReadFileWhole(scratch_ + "/kept.txt", size), bytes) << size;
        EXPECT_EQ(ReadFileWhole(scratch_ + "/kept.txt", size - 1), std::nullopt) << size;
    }
}

// A new file takes the old one's place: a reader never sees the old text's tail after a shorter
// new one, and a second name of the old file keeps the old text whole.
TEST_F(UserFilesTest, AShorterWriteReplacesTheFileAndLeavesAHardLinkTheOldText) {
    const std::string longText(300, 'o');
    const Settings longSettings{{"From", std::string(200, 'F')}, {"To", "JO"}};
    const Settings shortSettings{{"From", "FN42"}};
    // The settings' text as it is written, from a folder of its own.
    ASSERT_TRUE(WriteSettings(scratch_ + "/fresh", "openings.ini", "openings", shortSettings));
    const auto shortSettingsText = ReadFileWhole(scratch_ + "/fresh/openings.ini", 1000);
    ASSERT_TRUE(shortSettingsText);

    // Each case pairs a long write with a short write of the same file, through WriteSettings or
    // through WriteFileWhole with its default or its Handed durability.
    const struct {
        const char* what;
        std::function<bool()> writeLong;
        std::function<bool()> writeShort;
        std::string shortText;
    } cases[] = {
        {"settings", [&] { return WriteSettings(scratch_, "kept", "openings", longSettings); },
         [&] { return WriteSettings(scratch_, "kept", "openings", shortSettings); },
         *shortSettingsText},
        {"on disk", [&] { return WriteFileWhole(scratch_, "kept", longText); },
         [&] { return WriteFileWhole(scratch_, "kept", "new\n"); }, "new\n"},
        {"handed", [&] { return WriteFileWhole(scratch_, "kept", longText, Durability::Handed); },
         [&] { return WriteFileWhole(scratch_, "kept", "new\n", Durability::Handed); }, "new\n"},
    };
    const std::string file = scratch_ + "/kept";
    const std::string link = scratch_ + "/second-name";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both names are removed first, so that ::link below does not fail on the previous case's
        // second name.
        std::filesystem::remove(file);
        std::filesystem::remove(link);
        ASSERT_TRUE(c.writeLong());
        const auto oldText = ReadFileWhole(file, 1000);
        ASSERT_TRUE(oldText);
        // If the short text were not shorter, an old tail could not show, and the check below
        // would prove nothing.
        ASSERT_GT(oldText->size(), c.shortText.size());
        // The global scope is needed because the local string `link` hides the POSIX function.
        ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
        ASSERT_TRUE(c.writeShort());
        EXPECT_EQ(ReadFileWhole(file, 1000), c.shortText);
        // The second name keeps the old text only when the short write puts a new file in place
        // rather than rewriting the old one.
        EXPECT_EQ(ReadFileWhole(link, 1000), oldText);
    }
}

// A plain file stands where the parent folder should be, so the folder cannot be made; each call
// must fail or come back empty without throwing.
TEST_F(UserFilesTest, AFolderThatCannotBeMadeCostsOnlyTheWrite) {
    const std::string file = scratch_ + "/plain";
    std::ofstream(file) << "a file where a folder should be\n";
    EXPECT_FALSE(WriteFileWhole(file + "/linkwise", "kept.txt", "x"));
    EXPECT_FALSE(WriteSettings(file + "/linkwise", "settings.ini", "openings", {{"From", "JO"}}));
    EXPECT_TRUE(ReadSettings(file + "/linkwise", "settings.ini", "openings").empty());
    EXPECT_FALSE(WriteFileWhole("", "kept.txt", "x"));
}

TEST_F(UserFilesTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"", ".", "..", "../escape", "a/b", ".hidden"}) {
        EXPECT_FALSE(WriteFileWhole(scratch_ + "/f", name, "x")) << name;
    }
    struct stat status;
    // A stat that fails means nothing was made at that path.
    EXPECT_NE(stat((scratch_ + "/escape").c_str(), &status), 0);
}

// Opening a FIFO for reading waits until a writer comes, and none will; the five-second bound
// catches a reader that waited.
TEST_F(UserFilesTest, ANamedPipeInTheFilesPlaceIsNotWaitedFor) {
    const std::string pipe = scratch_ + "/kept.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadFileWhole(pipe, 100), std::nullopt);
    EXPECT_TRUE(ReadSettings(scratch_, "kept.txt", "openings").empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(UserFilesTest, SettingsReadBackAndASpoiltFileGivesNone) {
    const Settings settings{
        {"From", "FN42hn"}, {"To", "JO"}, {"Days", "7 days"}, {"Direction", "To me"}};
    ASSERT_TRUE(WriteSettings(scratch_, "openings.ini", "openings", settings));
    EXPECT_EQ(ReadSettings(scratch_, "openings.ini", "openings"), settings);
    // A group of another name in the same file reads as no settings.
    EXPECT_TRUE(ReadSettings(scratch_, "openings.ini", "another").empty());
    // Text typed into a field, with what a key file must escape.
    const Settings odd{{"From", " [x]\n=;#\\"}, {"To", "\xc3\x85"}};
    ASSERT_TRUE(WriteSettings(scratch_, "odd.ini", "openings", odd));
    EXPECT_EQ(ReadSettings(scratch_, "odd.ini", "openings"), odd);

    // An empty file, stray bytes before an unclosed group header, a key outside any group, and a
    // key with no '=' must each give no settings.
    for (const char* spoilt : {"", "\xff\xfe[openings\n", "From=JO\n", "[openings]\nFrom\n"}) {
        std::ofstream(scratch_ + "/spoilt.ini") << spoilt;
        EXPECT_TRUE(ReadSettings(scratch_, "spoilt.ini", "openings").empty()) << spoilt;
    }
}

}  // namespace
