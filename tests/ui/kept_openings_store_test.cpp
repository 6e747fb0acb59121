// SPDX-License-Identifier: GPL-3.0-or-later
// Kept openings in the cache folder: what was kept comes back in a new process; cut, spoilt, empty
// and foreign files and an unwritable folder cost only what they hold.
#include "ui/kept_openings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/sources/band_rows.h"

namespace {

bool Same(const KeptOpenings& a, const KeptOpenings& b) {
    return a.result.from == b.result.from && a.result.to == b.result.to &&
           a.result.span == b.result.span && a.result.figures == b.result.figures &&
           a.arrived == b.arrived;
}

KeptOpenings Result(const char* from, const char* to, int span, int count) {
    KeptOpenings kept{{LocatorArea::Checked(from), LocatorArea::Checked(to), span}, 1797264900};
    kept.result.figures[BandRow("20m")][0][14] = {count, -5, 3, 11};
    return kept;
}

// What is kept for the areas the two texts name.
std::optional<KeptOpenings> KeptFor(const char* from, const char* to, int span) {
    return KeptOpeningsFor(LocatorArea::Checked(from), LocatorArea::Checked(to), span);
}

// XDG_CACHE_HOME pointed at a scratch folder for the life of the test.
class KeptOpeningsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* before = std::getenv("XDG_CACHE_HOME")) {
            before_ = before;
        }
        scratch_ =
            std::filesystem::temp_directory_path() / ("linkwise-kept-" + std::to_string(getpid()));
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
        setenv("XDG_CACHE_HOME", scratch_.c_str(), 1);
    }
    void TearDown() override {
        before_ ? setenv("XDG_CACHE_HOME", before_->c_str(), 1) : unsetenv("XDG_CACHE_HOME");
        std::filesystem::remove_all(scratch_);
    }
    std::filesystem::path File(const char* name) const { return scratch_ / "linkwise" / name; }

    std::filesystem::path scratch_;
    std::optional<std::string> before_;
};

TEST_F(KeptOpeningsStoreTest, AResultKeptByAKilledProcessIsThereForTheNext) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Kept the moment it arrived; the process never gets to leave in order.
        const bool kept = KeepOpenings(Result("FN42", "JO", 2, 11));
        kill(getpid(), kept ? SIGKILL : SIGTERM);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    const auto kept = KeptFor("FN42", "JO", 2);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Same(*kept, Result("FN42", "JO", 2, 11)));
    EXPECT_FALSE(KeptFor("FN42", "JO", 1));  // another span
    EXPECT_FALSE(KeptFor("JO", "FN42", 2));  // the other way round
}

TEST_F(KeptOpeningsStoreTest, ANewResultReplacesTheKeptOne) {
    ASSERT_TRUE(KeepOpenings(Result("FN42", "JO", 2, 11)));
    ASSERT_TRUE(KeepOpenings(Result("FN42", "JO", 2, 12)));
    EXPECT_EQ(KeptFor("FN42", "JO", 2)->result.figures[BandRow("20m")][0][14].count, 12);
}

TEST_F(KeptOpeningsStoreTest, CutSpoiltEmptyAndForeignFilesShowNothingAndLoseNothingElse) {
    ASSERT_TRUE(KeepOpenings(Result("FN42", "JO", 2, 11)));
    ASSERT_TRUE(KeepOpenings(Result("FN42", "PM95", 2, 5)));
    const std::string good = KeptOpeningsText(Result("FN42", "JO", 2, 11));
    const std::string spoilt[] = {
        good.substr(0, good.size() / 2),                         // cut
        "",                                                      // empty
        std::string(good).replace(good.find("11 -5"), 2, "1x"),  // spoilt
        KeptOpeningsText(Result("FN42", "PM95", 2, 5)),          // another pair's, renamed
        std::string(1 << 20, 'x'),                               // far too large
    };
    for (const std::string& content : spoilt) {
        std::ofstream(File("FN42-JO-30days.openings"), std::ios::binary | std::ios::trunc)
            << content;
        EXPECT_FALSE(KeptFor("FN42", "JO", 2)) << content.substr(0, 80);
        EXPECT_EQ(KeptFor("FN42", "PM95", 2)->result.figures[BandRow("20m")][0][14].count, 5);
    }
    // The next result takes the spoilt file's place.
    ASSERT_TRUE(KeepOpenings(Result("FN42", "JO", 2, 13)));
    EXPECT_EQ(KeptFor("FN42", "JO", 2)->result.figures[BandRow("20m")][0][14].count, 13);
}

TEST_F(KeptOpeningsStoreTest, AFolderThatCannotBeWrittenLosesOnlyTheKeeping) {
    // A plain file where the program's folder should be: no folder can be made there.
    std::ofstream(scratch_ / "linkwise") << "not a folder\n";
    EXPECT_FALSE(KeepOpenings(Result("FN42", "JO", 2, 11)));
    EXPECT_FALSE(KeptFor("FN42", "JO", 2));
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch_ / "linkwise"));
}

// Only a checked area names a file: a text that names none makes no area, and an area typed in
// lower case names the file of the area as shown.
TEST_F(KeptOpeningsStoreTest, AreasNotAsShownNeitherKeepNorRead) {
    EXPECT_FALSE(LocatorArea::Of("../x"));
    ASSERT_TRUE(KeepOpenings(Result("fn42", "JO", 2, 11)));
    EXPECT_TRUE(std::filesystem::is_regular_file(File("FN42-JO-30days.openings")));
    EXPECT_EQ(KeptFor("fn42", "jo", 2)->result.figures[BandRow("20m")][0][14].count, 11);
}

}  // namespace
