/*
 * Feeds InputState raw events by hand, with one beginFrame per simulated frame, and checks the
 * touches, keys, mouse buttons, pointer events and typed text it then reports. The rest covers
 * replays: text lines are parsed into events sorted by frame, written back, and rejected with file
 * and line when malformed. Both halves meet at the end, where a ReplayPlayer applies parsed events
 * to an InputState and a ReplayRecorder observes a live one. An on... call acts on the current
 * frame, so its place relative to beginFrame decides what each check sees. Vertical positions go
 * in counted from the top and come out counted from the bottom.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/replay.hpp"

namespace zb {

namespace {

// The touch with this id, or nullopt.
std::optional<Touch> touchOf(const InputState& in, int id) {
    // Searches by id because a finger's index can change: when finger 0 is dropped, finger 1
    // becomes the first entry.
    for (const Touch& t : in.touches())
        if (t.fingerId == id) return t;
    return std::nullopt;
}

// A missing finger gives nullopt, which equals no phase, so a comparison fails as an ordinary
// check instead of dereferencing nothing.
std::optional<TouchPhase> phaseOf(const InputState& in, int id) {
    auto t = touchOf(in, id);
    return t ? std::optional(t->phase) : std::nullopt;
}

// The process id keeps test programs running at the same time from writing to the same file. Only
// the path is built here; the caller creates the file and removes it.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("zolbar-input-" + std::to_string(getpid()) + "-" + name);
}

}  // namespace

TEST(Input, TouchPhasesAcrossFramesInGameCoordinates) {
    InputState in;
    in.setScreenHeight(720);
    in.beginFrame();
    in.onTouch(1, TouchPhase::Began, 900, 650);
    ASSERT_EQ(in.touchCount(), 1);
    // With a height of 720, the raw y of 650 becomes 720 - 650 = 70.
    EXPECT_EQ(in.touchAt(0).position, (Vec2{900, 70}));  // y flipped: origin bottom-left
    EXPECT_EQ(in.touchAt(0).phase, TouchPhase::Began);

    in.beginFrame();
    EXPECT_EQ(phaseOf(in, 1), TouchPhase::Stationary);
    in.onTouch(1, TouchPhase::Moved, 910, 640);
    EXPECT_EQ(phaseOf(in, 1), TouchPhase::Moved);
    // Raw y fell from 650 to 640, which is upward on the screen, so the flipped y grew from 70 to
    // 80 and the delta is +10 on both axes.
    EXPECT_EQ(touchOf(in, 1)->deltaPosition, (Vec2{10, 10}));

    // No event arrives before these checks, so beginFrame itself must reset the phase and the
    // delta. A stale delta would count the same movement again in each frame the finger rests.
    in.beginFrame();
    EXPECT_EQ(phaseOf(in, 1), TouchPhase::Stationary);
    EXPECT_EQ(touchOf(in, 1)->deltaPosition, (Vec2{}));
    in.onTouch(1, TouchPhase::Ended, 910, 640);
    EXPECT_EQ(phaseOf(in, 1), TouchPhase::Ended);

    // An ended touch stays listed for the frame in which it ended and is dropped by the next
    // beginFrame.
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // The capture must exist before the call that logs. The returned id 0 is also a valid finger
    // id, so the log line is what tells a miss from a real touch.
    log::Capture cap;
    EXPECT_EQ(in.touchAt(0).fingerId, 0);  // out of range: a logged no-op, not a crash
    EXPECT_TRUE(cap.contains("GetTouch(0)"));
}

// The end is held back until the next beginFrame when the touch began in the current frame. Code
// that looks at phases once per frame would otherwise miss the start of a short tap.
TEST(Input, ATouchThatEndsInItsFirstFrameIsBeganThenEnded) {
    // A replay tap and a quick live tap both must show Began for one whole frame.
    for (bool asTap : {true, false}) {
        SCOPED_TRACE(asTap ? "tap" : "began+ended");
        InputState in;
        in.beginFrame();
        if (asTap) {
            in.onTap(640, 360);
        } else {
            in.onTouch(0, TouchPhase::Began, 640, 360);
            in.onTouch(0, TouchPhase::Moved, 650, 360);
            in.onTouch(0, TouchPhase::Ended, 660, 360);
        }
        // In the live case the move and the end have already been delivered, yet neither may
        // overwrite Began.
        EXPECT_EQ(phaseOf(in, 0), TouchPhase::Began);
        EXPECT_TRUE(in.mousePressed(MouseButton::Left));  // the first finger reads as a click
        in.beginFrame();
        EXPECT_EQ(phaseOf(in, 0), TouchPhase::Ended);
        // Holding back the end does not lose its position: the touch began at 640 and moved to
        // 650, but reports 660 where it was lifted.
        EXPECT_EQ(touchOf(in, 0)->position.x, asTap ? 640 : 660);
        EXPECT_TRUE(in.mouseReleased(MouseButton::Left));
        in.onTap(100, 100);  // a second tap while the first is ending takes the next id
        EXPECT_EQ(phaseOf(in, 1), TouchPhase::Began);
        // One beginFrame does both jobs here: it removes finger 0, whose end has been shown, and
        // brings out the held-back end of finger 1.
        in.beginFrame();
        EXPECT_FALSE(phaseOf(in, 0).has_value());
        EXPECT_EQ(phaseOf(in, 1), TouchPhase::Ended);
    }
}

// Key names match without regard to case, both when an event arrives and when a key is asked for.
// Pressed and released last one frame, while held lasts until the release.
TEST(Input, KeysByNameDownHeldUp) {
    InputState in;
    in.beginFrame();
    in.onKey("Space", true);  // SDL names keys "Space"; the game asks for "space"
    in.onKey("w", true);
    EXPECT_TRUE(in.keyPressed("space"));
    EXPECT_TRUE(in.keyHeld("space"));
    EXPECT_TRUE(in.keyPressed("W"));
    EXPECT_FALSE(in.keyPressed("d"));
    in.beginFrame();
    in.onKey("space", true);  // key repeat: no second press
    EXPECT_FALSE(in.keyPressed("space"));
    EXPECT_TRUE(in.keyHeld("space"));
    in.onKey("space", false);
    in.onKey("escape", false);  // a release never pressed is ignored
    EXPECT_TRUE(in.keyReleased("space"));
    EXPECT_FALSE(in.keyHeld("space"));
    EXPECT_FALSE(in.keyReleased("escape"));
    // Of the three onKey calls in this frame, the repeat and the release of an unpressed key leave
    // no entry, so one event remains. Its name is reported in lower case.
    ASSERT_EQ(in.keyEvents().size(), 1u);
    EXPECT_EQ(in.keyEvents()[0].key, "space");
    // Nothing released w, so it is still held two frames after its press, although the event list
    // has been emptied.
    in.beginFrame();
    EXPECT_FALSE(in.keyReleased("space"));
    EXPECT_TRUE(in.keyHeld("w"));
    EXPECT_TRUE(in.keyEvents().empty());
}

// The left button plays the part of finger 0, with the same phases and flipped coordinates as a
// real touch, and still reads as a mouse button.
TEST(Input, MouseActsAsTouchZeroUnlessATouchDeviceExists) {
    InputState in;
    in.setScreenHeight(720);
    in.beginFrame();
    in.onMouseButton(MouseButton::Left, true, 100, 700);
    EXPECT_TRUE(in.mousePressed(MouseButton::Left));
    EXPECT_EQ(phaseOf(in, 0), TouchPhase::Began);
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 20}));
    in.beginFrame();
    in.onMouseMove(130, 700);
    EXPECT_EQ(phaseOf(in, 0), TouchPhase::Moved);
    // The button went down at x 100 and the pointer is now at 130, so the delta is 30; y did not
    // change.
    EXPECT_EQ(touchOf(in, 0)->deltaPosition, (Vec2{30, 0}));
    in.onMouseButton(MouseButton::Right, true, 130, 700);  // other buttons are only buttons
    EXPECT_EQ(in.touchCount(), 1);
    in.beginFrame();
    // Releasing the left button ends the touch but leaves the right button held, since each button
    // keeps its own state.
    in.onMouseButton(MouseButton::Left, false, 130, 700);
    EXPECT_EQ(phaseOf(in, 0), TouchPhase::Ended);
    EXPECT_TRUE(in.mouseReleased(MouseButton::Left));
    EXPECT_TRUE(in.mouseHeld(MouseButton::Right));

    // With the mouse no longer standing in for a finger, a click gives a button press and no
    // touch. Where real fingers are reported as well, this keeps one contact from being counted
    // twice.
    InputState phone;
    phone.setMouseIsTouch(false);
    phone.beginFrame();
    phone.onMouseButton(MouseButton::Left, true, 100, 700);
    EXPECT_EQ(phone.touchCount(), 0);
    EXPECT_TRUE(phone.mousePressed(MouseButton::Left));
}

// The post... calls queue an event, while the on... calls apply it at once. The queue is emptied
// by beginFrame, so a posted press is seen as new for one full frame.
TEST(Input, EventsPostedBetweenFramesBelongToTheNextFrame) {
    InputState in;
    in.beginFrame();
    in.postKey("w", true);
    in.postTouch(2, TouchPhase::Began, 10, 10);
    in.postMouseButton(MouseButton::Left, true, 50, 50);
    EXPECT_FALSE(in.keyHeld("w"));
    EXPECT_EQ(in.touchCount(), 0);
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed("w"));
    EXPECT_EQ(phaseOf(in, 2), TouchPhase::Began);
    // The posted mouse press becomes finger 0 and stands beside the real finger 2.
    EXPECT_EQ(phaseOf(in, 0), TouchPhase::Began);
    in.postMouseMove(60, 50);
    in.postMouseButton(MouseButton::Left, false, 60, 50);
    // Move and release are applied in order by the same beginFrame. This touch began a frame
    // earlier, so its end shows at once, at the moved position of 60.
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed("w"));
    EXPECT_EQ(phaseOf(in, 0), TouchPhase::Ended);
    EXPECT_EQ(touchOf(in, 0)->position.x, 60);
}

// Events keep their order of arrival, and both presses and releases are listed until the next
// beginFrame.
TEST(Input, PointerEventsLastOneFrame) {
    InputState in;
    in.beginFrame();
    in.onPointer("GUI/JumpButton", true);
    in.onPointer("GUI/HitButton", false);
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[0].target, "GUI/JumpButton");
    EXPECT_TRUE(in.pointerEvents()[0].down);
    in.beginFrame();
    EXPECT_TRUE(in.pointerEvents().empty());
}

// Every line form of the replay format, frames out of order.
constexpr const char* kReplay =
    "{\"frame\": 30, \"type\": \"touch\", \"id\": 1, \"phase\": \"began\", \"x\": 900, \"y\": "
    "650}\n"
    "{\"frame\": 5,  \"type\": \"tap\", \"x\": 640, \"y\": 360}\r\n"
    "\n"
    "{\"frame\": 31, \"type\": \"touch\", \"id\": 1, \"phase\": \"ended\", \"x\": 900.5, \"y\": "
    "650}\n"
    "{\"frame\": 40, \"type\": \"key\", \"key\": \"w\", \"down\": true}\n"
    "{\"frame\": 30, \"type\": \"key\", \"key\": \"d\", \"down\": true}\n"
    "{\"frame\": 50, \"type\": \"pointer\", \"target\": \"GUI/JumpButton\", \"down\": true}\n"
    "{\"frame\": 90, \"type\": \"tap\", \"target\": \"GUI/HitButton\"}\n"
    "{\"frame\": 60, \"type\": \"text\", \"text\": \"mira@ex\u00e4mple.org\"}\n";

// The input mixes line endings, a blank line and unsorted frames, and still gives eight events.
// Sorting must be stable: the touch and the key d share frame 30, and swapping them would change
// the order in which they are applied.
TEST(Replay, ParsesEveryEventFormSortedStablyAndWritesItBack) {
    ReplayLoad r = ReplayReader::parse(kReplay, "t.jsonl");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 8u);
    std::vector<int> frames;
    for (const auto& e : r.events) frames.push_back(e.frame);
    EXPECT_EQ(frames, (std::vector<int>{5, 30, 30, 31, 40, 50, 60, 90}));
    EXPECT_EQ(r.events[1].event, InputEvent::touch(1, TouchPhase::Began, {900, 650}));
    EXPECT_EQ(r.events[2].event.key, "d");  // same frame: file order kept
    EXPECT_EQ(r.events[6].event, InputEvent::typed("mira@ex\u00e4mple.org"));
    EXPECT_EQ(r.events[7].event, InputEvent::tapOn("GUI/HitButton"));

    // Whole coordinates are written without a decimal point, while 900.5 keeps its fraction. The
    // exact text is compared, so the order of members and the absence of spaces count too.
    EXPECT_EQ(ToJsonLine(r.events[0]), R"({"frame":5,"type":"tap","x":640,"y":360})");
    EXPECT_EQ(ToJsonLine(r.events[3]),
              R"({"frame":31,"type":"touch","id":1,"phase":"ended","x":900.5,"y":650})");
    // The events are already sorted, so writing and reading them again must give an equal list,
    // order included.
    std::string written;
    for (const auto& e : r.events) written += ToJsonLine(e) + "\n";
    ReplayLoad again = ReplayReader::parse(written, "again");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.events, r.events);
    // A stray byte from the system's text input is written, not thrown on.
    ReplayLoad stray = ReplayReader::parse(ToJsonLine({1, InputEvent::typed("a\xff")}), "stray");
    // The byte 0xFF can't occur in valid UTF-8, so it comes back as the replacement character
    // U+FFFD and the line remains readable JSON.
    ASSERT_TRUE(stray.ok()) << stray.error;
    EXPECT_EQ(stray.events[0].event.text, "a\uFFFD");
}

// The seed is the largest unsigned 64-bit value, 2^64 - 1. A double can't hold it exactly, so it
// survives only if it is read as an integer. A file with no seed line gives nullopt, which differs
// from a seed of 0.
TEST(Replay, ASeedLineIsReadApartFromTheEventsAndOlderFilesHaveNone) {
    EXPECT_EQ(SeedJsonLine(18446744073709551615u), R"({"frame":0,"type":"seed","seed":18446744073709551615})");
    ReplayLoad seeded = ReplayReader::parse(SeedJsonLine(18446744073709551615u) + "\n" + kReplay, "s.jsonl");
    ASSERT_TRUE(seeded.ok()) << seeded.error;
    EXPECT_EQ(seeded.seed, 18446744073709551615u);
    EXPECT_EQ(seeded.events, ReplayReader::parse(kReplay, "t.jsonl").events);
    EXPECT_EQ(ReplayReader::parse(kReplay, "t.jsonl").seed, std::nullopt);
}

TEST(Replay, BadLinesNameFileAndLine) {
    // The error member is a fragment to look for in the message, not the whole message.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {R"({"frame": 1, "type": "tap", "x": 1)", "bad JSON"},
        {R"([1, 2])", "must be a JSON object"},
        {R"({"frame": 1, "type": "swipe"})", "unknown event type \"swipe\""},
        {R"({"type": "tap", "x": 1, "y": 2})", "missing member \"frame\""},
        {R"({"frame": -1, "type": "tap", "x": 1, "y": 2})", "\"frame\" must be an integer"},
        {R"({"frame": 1.5, "type": "tap", "x": 1, "y": 2})", "\"frame\" must be an integer"},
        {R"({"frame": 1, "type": "tap", "x": 1})", "missing member \"y\""},
        {R"({"frame": 1, "type": "tap", "x": "1", "y": 2})", "\"x\" must be a number"},
        {R"({"frame": 1, "type": "tap", "x": 1, "y": 1e60})", "\"y\" is out of range"},
        {R"({"frame": 1, "type": "tap", "x": 1, "y": 2, "target": "A"})", "not both"},
        {R"({"frame": 1, "type": "touch", "id": 1, "phase": "lifted", "x": 1, "y": 2})",
         "unknown touch phase \"lifted\""},
        {R"({"frame": 1, "type": "key", "key": "w", "dwon": true})", "unknown member \"dwon\""},
        {R"({"frame": 1, "type": "key", "key": "w", "down": 1})", "\"down\" must be true or false"},
        {R"({"frame": 1, "type": "pointer", "target": "", "down": true})", "non-empty string"},
        {R"({"frame": 1, "type": "text", "text": 42})", "\"text\" must be a non-empty string"},
        {R"({"frame": 1, "type": "text", "text": ""})", "\"text\" must be a non-empty string"},
        {R"({"frame": 1, "type": "text"})", "missing member \"text\""},
        {R"({"frame": 1, "type": "text", "text": "ab\b"})", "control character"},
        {R"({"frame": 1, "type": "text", "text": "a", "x": 1})", "unknown member \"x\""},
        {R"({"frame": 0, "type": "seed", "seed": -1})", "\"seed\" must be a whole number"},
        {R"({"frame": 0, "type": "seed", "seed": 2.5})", "\"seed\" must be a whole number"},
        {R"({"frame": 0, "type": "seed"})", "missing member \"seed\""},
        {R"({"frame": 4, "type": "seed", "seed": 2})", "a seed line belongs to frame 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A valid event and a blank line come first, so the bad line is the third. This shows that
        // blank lines are counted and that events read before the error are discarded.
        std::string text = std::string(R"({"frame": 0, "type": "key", "key": "w", "down": true})") +
                           "\n\n" + c.line + "\n";
        ReplayLoad r = ReplayReader::parse(text, "bad.jsonl");
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.events.empty());
        EXPECT_NE(r.error.find("bad.jsonl:3: "), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    ReplayLoad twice = ReplayReader::parse(SeedJsonLine(2) + "\n" + SeedJsonLine(3) + "\n", "twice");
    EXPECT_NE(twice.error.find("twice:2: a second seed line"), std::string::npos) << twice.error;
    // A file that can't be opened is reported through the error text, with its path, just like a
    // bad line.
    ReplayLoad missing = ReplayReader::load("no/such/replay.jsonl");
    EXPECT_NE(missing.error.find("no/such/replay.jsonl"), std::string::npos);
}

TEST(Replay, PlayerAppliesEventsOnTheirFramesAndResolvesTargets) {
    ReplayLoad r = ReplayReader::parse(kReplay, "t.jsonl");
    ASSERT_TRUE(r.ok());
    ReplayPlayer player(r.events);
    // The resolver answers in raw coordinates counted from the top: its y of 600 is read back as
    // 720 - 600 = 120 at frame 90.
    player.resolveTarget = [](const std::string& target) -> std::optional<Vec2> {
        if (target == "GUI/HitButton") return Vec2{1100, 600};
        return std::nullopt;
    };
    InputState in;
    in.setScreenHeight(720);
    int tapsBegan = 0;
    // The last event is on frame 90, and the loop runs one frame further because a tap needs the
    // next frame for its end. beginFrame comes before apply; the other way round, it would clear
    // the presses just made.
    for (int frame = 0; frame <= 91; ++frame) {
        in.beginFrame();
        player.apply(frame, in);
        // Began lasts one frame per touch, so each touch is counted once: the taps at frames 5 and
        // 90 and the touch at 30 make three.
        for (const Touch& t : in.touches())
            if (t.phase == TouchPhase::Began) ++tapsBegan;
        if (frame == 5) {
            EXPECT_EQ(phaseOf(in, 0), TouchPhase::Began);
        }
        if (frame == 6) {
            EXPECT_EQ(phaseOf(in, 0), TouchPhase::Ended);
        }
        if (frame == 30) {
            EXPECT_TRUE(in.keyPressed("d"));
        }
        if (frame == 45) {
            EXPECT_TRUE(in.keyHeld("w"));
        }
        if (frame == 50) {
            EXPECT_EQ(in.pointerEvents().size(), 1u);
        }
        if (frame == 60 || frame == 61) {
            EXPECT_EQ(in.typedText(), (frame == 60 ? std::vector<std::string>{"mira@ex\u00e4mple.org"}
                                                   : std::vector<std::string>{}));
        }
        if (frame == 90) {
            EXPECT_EQ(touchOf(in, 0)->position, (Vec2{1100, 120}));
        }
    }
    EXPECT_EQ(tapsBegan, 3);
    EXPECT_TRUE(player.finished());

    // This player is given no resolver, so the target has no position: the tap is dropped and its
    // target is logged. The beginFrame below first clears the ended touch left over from the loop.
    ReplayPlayer lost({{0, InputEvent::tapOn("GUI/Nothing")}});
    log::Capture cap;
    in.beginFrame();
    lost.apply(0, in);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(cap.contains("GUI/Nothing"));
}

TEST(Replay, RecorderWritesLiveEventsThatReplayTheSame) {
    auto path = tempFile("record.jsonl");
    {
        // The recorder lives in this inner block so that it is destroyed before the file is
        // inspected and read back.
        ReplayRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.open(path.string(), error)) << error;
        InputState live;
        int frame = 0;
        // The lambda reads frame by reference when an event arrives, so frame must be advanced
        // before the calls that belong to the new frame.
        live.setObserver([&](const InputEvent& e) { rec.record(frame, e); });
        live.beginFrame();
        live.onMouseButton(MouseButton::Left, true, 10, 20);  // recorded as touch 0
        live.onKey("Return", true);
        frame = 1;
        live.beginFrame();
        live.onMouseMove(15, 20);
        live.onPointer("GUI/JumpButton", true);
        live.onPointer("GUI/JumpButton", true, /*derived=*/true);  // found by hit test: not stored
        live.onText("Mira");
        frame = 2;
        live.beginFrame();
        live.onMouseButton(MouseButton::Left, false, 15, 20);
    }
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "typed passwords are in it";
    ReplayLoad r = ReplayReader::load(path.string());
    // Removed before the assertion below, which would leave the test early and the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(r.ok()) << r.error;
    // The mouse actions come back as phases of finger 0 and the key name in lower case. JumpButton
    // appears once although two pointer events were sent.
    std::vector<ReplayEvent> expected{
        {0, InputEvent::touch(0, TouchPhase::Began, {10, 20})},
        {0, InputEvent::keyEvent("return", true)},
        {1, InputEvent::touch(0, TouchPhase::Moved, {15, 20})},
        {1, InputEvent::pointer("GUI/JumpButton", true)},
        {1, InputEvent::typed("Mira")},
        {2, InputEvent::touch(0, TouchPhase::Ended, {15, 20})},
    };
    EXPECT_EQ(r.events, expected);

    // The parent directory does not exist and is not created; open returns false and names the
    // path.
    ReplayRecorder bad;
    std::string error;
    EXPECT_FALSE(bad.open("no/such/dir/rec.jsonl", error));
    EXPECT_NE(error.find("no/such/dir/rec.jsonl"), std::string::npos);
}

}  // namespace zb
