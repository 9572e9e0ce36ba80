// The level grid of the shipped game: its page arrows show only where they lead somewhere, and a
// level whose file is broken must not leave "Loading..." on screen for ever when opened from it:
// the grid stays, its sign says the level cannot be opened and goes, and the others still open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/load_level.hpp"
#include "menus/slider_levels.hpp"
#include "platform/prefs.hpp"
#include "platform/resources.hpp"
#include "platform/text_mesh.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;

// The shipped assets copied, with one file replaced; the game reads the copy while this lives.
struct AssetsWithBrokenFile {
    test::TempDir dir;
    AssetsWithBrokenFile(const std::string& file, const std::string& bytes) {
        fs::copy(ZOLBAR_SOURCE_DIR "/assets", dir.path, fs::copy_options::recursive);
        std::ofstream(dir.file(file), std::ios::trunc) << bytes;
        resources::setRoot(dir.path.string());
    }
    ~AssetsWithBrokenFile() { resources::setRoot(ZOLBAR_SOURCE_DIR "/assets"); }
};

void press(Engine& engine, const char* levelButton) {
    Object* button = engine.find(levelButton);
    ASSERT_TRUE(button) << levelButton;
    button->component<LoadLevel>()->LoadLevelNumber();
}

TEST(LevelGrid, ABrokenLevelFileSaysSoAndLeavesTheGridUsable) {
    AssetsWithBrokenFile assets("levels/Level2.tmj", "{\"layers\": [");
    test::TempDir tmp;
    const std::string store = tmp.file("p.sqlite");
    {
        Prefs p(store);
        p.writeInt("Level02", 1);
        p.writeInt("PlayFirstTime", 1);  // level 1 opens at once, not through the opening story
    }
    test::SessionRun run("LevelsMenu", 1, store);
    press(run.engine(), "Level02");
    run.frame(2);
    EXPECT_EQ(run.engine().currentScene().name, "LevelsMenu");
    Object* sign = run.engine().find("LoadingText(Clone)");
    ASSERT_TRUE(sign) << "no loading sign";
    const TextMesh* text = sign->transform.find("Text")->object().component<TextMesh>();
    EXPECT_NE(text->text.find("Cannot open"), std::string::npos) << text->text;

    run.frame(4 * 60);
    EXPECT_FALSE(run.engine().find("LoadingText(Clone)")) << "the sign stays";
    press(run.engine(), "Level01");
    run.frame(2);
    EXPECT_EQ(run.engine().currentScene().buildIndex, 1);
}

// The previous-page arrow does nothing on the first page and the next-page arrow nothing on the
// last: there they are not shown (and take no taps).
TEST(LevelGrid, APageArrowShowsOnlyWhereItLeads) {
    test::SessionRun run("LevelsMenu");
    SliderLevels* pages = run.engine().findComponent<SliderLevels>();
    ASSERT_TRUE(pages);
    auto shown = [&](const char* arrow) { return run.engine().find(arrow)->liveSelf(); };
    run.frame();
    EXPECT_FALSE(shown("PreviousPage"));
    EXPECT_TRUE(shown("NextPage"));
    for (int page = 1; page <= 3; ++page) {
        pages->NextSliderPosition();
        run.frame();
        EXPECT_TRUE(shown("PreviousPage")) << "page " << page;
        EXPECT_EQ(shown("NextPage"), page < 3) << "page " << page;
    }
}

}  // namespace
}  // namespace zb
