/*
 * Loads house advert catalogues from a folder and checks which adverts are kept, what is logged
 * and which ones a keyword picks. One test writes its own small catalogue with a single bad entry;
 * the other reads the one the game ships. Problems are reported through the Log passed to Load, so
 * a clean catalogue leaves it empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/HouseAdCatalog.h"
#include "platform/core/Log.h"

namespace kestrova::testing {
namespace {

TEST(HouseAdCatalog, AWrongAdvertIsReportedAndLeftOutWhileTheOthersServe) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrova-house-adverts";
    std::filesystem::create_directories(dir / "ads");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(dir / "ads" / "house.json") << R"({"adverts": [
        {"name": "endless", "headline": "Sonsuz Mod / Endless mode", "body": "b", "banner": "l",
         "keywords": ["endless"], "background": [0, 0, 0], "accent": [1, 0.5, 0]},
        {"name": "broken", "headline": "h", "body": "b", "banner": "l", "background": [2, 0, 0], "accent": [1, 1, 1]},
        {"name": "market", "headline": "h", "body": "b", "banner": "l", "background": [0, 0, 0], "accent": [1, 1, 1]}]})";
    Log log;
    HouseAdCatalog catalog = HouseAdCatalog::Load(dir, log);
    // The folder can go already: the checks below work on what Load has read into memory.
    std::filesystem::remove_all(dir);

    ASSERT_EQ(catalog.Adverts().size(), 2u);
    ASSERT_EQ(log.Pending().size(), 1u);
    // The report counts entries as the file does, from 0, so "broken" is advert 1. Its background
    // has a 2 where the accepted colours stay within 0 to 1.
    EXPECT_NE(log.Pending()[0].find("house.json: advert 1: \"background\""), std::string::npos)
        << log.Pending()[0];
    // These are positions in the kept list, not in the file: "market" is entry 2 in the file but
    // index 1 here. It has no keywords, which is allowed.
    EXPECT_EQ(catalog.Matching({"endless"}), std::vector<size_t>{0});
    EXPECT_EQ(catalog.Matching({"nothing"}), (std::vector<size_t>{0, 1})) << "no match serves any advert";
}

TEST(HouseAdCatalog, TheGamesOwnAdvertsAllRead) {
    Log log;
    // The path is relative, so the tests must run from the directory that holds content. The count
    // below has to follow when adverts are added or removed.
    HouseAdCatalog catalog = HouseAdCatalog::Load("content", log);
    EXPECT_EQ(catalog.Adverts().size(), 5u);
    EXPECT_TRUE(log.Pending().empty());
}

}  // namespace
}  // namespace kestrova::testing
