// A recording of the sign-in screen keeps what is typed into the e-mail field, so that the
// recording replays, but never the text of a password field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine.hpp"
#include "platform/widgets.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

TEST(Recording, KeepsTypedTextButNeverAPassword) {
    test::TempDir tmp;
    const std::string recording = tmp.file("recording.jsonl");
    {
        test::SessionRun run("DemoScene2", 1, "", recording);
        auto field = [&](const char* path) { return run.engine().find(path)->component<InputField>(); };
        InputField* email = field("Choice/Email");
        InputField* password = field("Choice/Password");
        ASSERT_TRUE(email && password && password->password);
        email->focused = true;
        run.feed = [](InputState& in) { in.onText("mira@example.org"); };
        run.frame(2);
        email->focused = false;
        password->focused = true;
        run.feed = [](InputState& in) { in.onText("Kugel-1881"); };
        run.frame(2);
        EXPECT_EQ(email->text, "mira@example.org");
        EXPECT_EQ(password->text, "Kugel-1881");  // typed as ever; only the recording leaves it out
    }
    std::stringstream lines;
    lines << std::ifstream(recording).rdbuf();
    const std::string recorded = lines.str();
    EXPECT_NE(recorded.find(R"("text":"mira@example.org")"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("Kugel"), std::string::npos) << recorded;
}

}  // namespace
}  // namespace zb
