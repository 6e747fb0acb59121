// SPDX-License-Identifier: GPL-3.0-or-later
// Kept station measurements in the cache folder: what was kept comes back, one file per callsign,
// square and radius; cut, spoilt and foreign files and an unwritable folder cost only what they
// hold.
#include "ui/kept_station_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

KeptStation Measured(const char* callsign, const char* square, int radiusKm, int counted) {
    KeptStation kept{{callsign, square, radiusKm, {}}, 1797264900};
    kept.measurement.figures[7][0] = {counted, 40, -3};
    return kept;
}

int CountedOf(const std::optional<KeptStation>& kept) {
    return kept ? kept->measurement.figures[7][0].counted : -1;
}

// XDG_CACHE_HOME pointed at a scratch folder for the life of the test.
class KeptStationStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        if (const char* before = std::getenv("XDG_CACHE_HOME")) {
            before_ = before;
        }
        scratch_ = std::filesystem::temp_directory_path() /
                   ("linkwise-kept-station-" + std::to_string(getpid()));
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

TEST_F(KeptStationStoreTest, EachCallsignSquareAndRadiusKeepsItsOwnLastMeasurement) {
    ASSERT_TRUE(KeepStation(Measured("PA/K1ABC/P", "FN42", 100, 6)));
    ASSERT_TRUE(KeepStation(Measured("PA/K1ABC/P", "FN42", 100, 7)));
    ASSERT_TRUE(KeepStation(Measured("PA/K1ABC/P", "FN42", 250, 8)));
    ASSERT_TRUE(KeepStation(Measured("PA/K1ABC/P", "FN41", 100, 9)));
    EXPECT_TRUE(std::filesystem::is_regular_file(File("PA_K1ABC_P-FN42-100km.station")));
    EXPECT_EQ(CountedOf(KeptStationFor("PA/K1ABC/P", "FN42", 100)), 7);
    EXPECT_EQ(CountedOf(KeptStationFor("PA/K1ABC/P", "FN42", 250)), 8);
    EXPECT_EQ(CountedOf(KeptStationFor("PA/K1ABC/P", "FN41", 100)), 9);
    EXPECT_FALSE(KeptStationFor("PA/K1ABC/P", "FN42", 50));
    EXPECT_FALSE(KeptStationFor("K1ABC", "FN42", 100));
}

TEST_F(KeptStationStoreTest, CutSpoiltAndForeignFilesShowNothingAndLoseNothingElse) {
    ASSERT_TRUE(KeepStation(Measured("K1ABC", "FN42", 100, 6)));
    ASSERT_TRUE(KeepStation(Measured("K1ABC", "FN42", 250, 5)));
    const std::string good = KeptStationText(Measured("K1ABC", "FN42", 100, 6));
    const std::string spoilt[] = {
        good.substr(0, good.size() / 2),                       // cut
        "",                                                    // empty
        std::string(good).replace(good.find("6 40"), 1, "x"),  // spoilt
        KeptStationText(Measured("K1ABC", "FN42", 250, 5)),    // another radius's, renamed
        KeptStationText(Measured("K9ZZZ", "FN42", 100, 5)),    // another callsign's, renamed
        std::string(1 << 20, 'x'),                             // far too large
    };
    for (const std::string& content : spoilt) {
        std::ofstream(File("K1ABC-FN42-100km.station"), std::ios::binary | std::ios::trunc)
            << content;
        EXPECT_FALSE(KeptStationFor("K1ABC", "FN42", 100)) << content.substr(0, 80);
        EXPECT_EQ(CountedOf(KeptStationFor("K1ABC", "FN42", 250)), 5);
    }
    // The next measurement takes the spoilt file's place.
    ASSERT_TRUE(KeepStation(Measured("K1ABC", "FN42", 100, 9)));
    EXPECT_EQ(CountedOf(KeptStationFor("K1ABC", "FN42", 100)), 9);
}

TEST_F(KeptStationStoreTest, AFolderThatCannotBeWrittenLosesOnlyTheKeeping) {
    // A plain file where the program's folder should be: no folder can be made there.
    std::ofstream(scratch_ / "linkwise") << "not a folder\n";
    EXPECT_FALSE(KeepStation(Measured("K1ABC", "FN42", 100, 6)));
    EXPECT_FALSE(KeptStationFor("K1ABC", "FN42", 100));
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch_ / "linkwise"));
}

TEST_F(KeptStationStoreTest, CallsignsNotAsMeasuredNeitherKeepNorRead) {
    EXPECT_FALSE(KeepStation(Measured("../x", "FN42", 100, 6)));
    EXPECT_FALSE(KeepStation(Measured("", "FN42", 100, 6)));
    EXPECT_FALSE(KeptStationFor("k1abc", "FN42", 100));
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "x-FN42-100km.station"));
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "linkwise"));
}

}  // namespace
