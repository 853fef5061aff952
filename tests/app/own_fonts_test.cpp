// The program draws with the fonts it ships, found beside it: on a machine with no fonts at all
// (fontconfig pointed at an empty folder) every language shows, pixel for pixel as it does
// with the system's fonts installed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "process_fixture.h"

namespace process_test {
namespace {

class OwnFontsTest : public ProcessTest {
protected:
    // An environment whose fontconfig knows no font at all.
    std::vector<std::string> withoutFonts() {
        const fs::path conf = dataDir("empty-fonts.conf");
        fs::create_directories(dataDir("no-fonts"));
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>"
                            << dataDir("no-fonts").string() << "</dir><cachedir>"
                            << dataDir("no-fonts-cache").string() << "</cachedir></fontconfig>\n";
        std::vector<std::string> environment = ProcessTest::environment();
        environment.push_back("FONTCONFIG_FILE=" + conf.string());
        return environment;
    }

    // The first screen (the first lesson and its tip) in `language`, as a PNG's bytes.
    std::string firstScreen(const std::string& language,
                            const std::vector<std::string>& environment) {
        const std::string name = language + std::to_string(++shots_);
        const fs::path png = dataDir(name + ".png");
        const Finished finished =
            run({"--headless", "--data-dir", dataDir(name).string(), "--seed", "7", "--now",
                 std::string(kNow), "--lang", language, "--script", writeScript("frames 3\n"),
                 "--screenshot", png.string()},
                environment);
        EXPECT_EQ(finished.status, 0) << finished.err;
        EXPECT_EQ(finished.err, "") << "no font may be missing in " << language;
        return readFile(png);
    }

    int shots_ = 0;
};

TEST_F(OwnFontsTest, EveryLanguageShowsTheSameWithNoFontsInstalled) {
    std::vector<std::string> shots;
    for (const std::string language :
         {"English", "ChineseSimplified", "ChineseTraditional", "Japanese"}) {
        SCOPED_TRACE(language);
        const std::string installed = firstScreen(language, environment());
        const std::string none = firstScreen(language, withoutFonts());
        ASSERT_FALSE(installed.empty());
        EXPECT_TRUE(installed == none) << "the screen differs without the system's fonts";
        for (const std::string& other : shots)
            EXPECT_FALSE(other == installed) << "the tip is not drawn in its language";
        shots.push_back(installed);
    }
}

}  // namespace
}  // namespace process_test
