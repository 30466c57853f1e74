// A change of the window's size while the game runs: the game keeps the world of the window it was
// set up in, so nothing it reads, plays or draws changes.

#include <algorithm>
#include <functional>
#include <sstream>

#include "app_fixture.h"

namespace {

// A command as one line of text, its numbers exact, so that two runs compare line by line.
std::string describe(const ofRecordedCommand& c) {
    std::ostringstream out;
    out << std::hexfloat << "XSCLT"[c.kind] << " rgba " << int(c.state.style.color.r) << ','
        << int(c.state.style.color.g) << ',' << int(c.state.style.color.b) << ','
        << int(c.state.style.color.a) << (c.state.style.filled ? " filled" : " outline") << " width "
        << c.state.style.lineWidth << " at " << c.state.translation.x << ',' << c.state.translation.y
        << " radius " << c.radius << (c.closed ? " closed" : "") << " text \"" << c.text << "\" "
        << c.fontSize << ' ' << c.x << ',' << c.y;
    for (const ofVec2f& v : c.vertices) out << " (" << v.x << ',' << v.y << ')';
    return out.str();
}

// What the game showed and played in one session, and the sizes it read after the change.
struct Session {
    std::vector<std::string> drawn;
    std::vector<std::string> played;
    std::vector<int> sizesRead;  // width, height, window height
};

// The start screen, then play with the ship steered down onto the bottom wall and held there,
// then the pause overlay with the score table. `change` acts on the window right after setup.
Session play(const std::function<void(ofHeadlessWindow&)>& change) {
    GameFixture game(true);
    game.data.write("scores.txt", "12 11:00:00 Mon Dec 14 2026\n5 10:00:00 Mon Dec 14 2026\n");
    game.backends().random->fallback.reset();  // the fixed pseudo-random run: parcels spread out
    game.driver.setup();
    change(*game.backends().window);
    game.driver.steps(30);
    game.driver.tap(' ');
    game.driver.press(OF_KEY_DOWN);
    game.driver.steps(150);
    game.driver.release(OF_KEY_DOWN);
    game.driver.steps(30);
    game.driver.tap(OF_KEY_ESC);
    game.driver.steps(2);
    Session session;
    for (const ofRecordedCommand& c : game.backends().renderer->commands) session.drawn.push_back(describe(c));
    session.played = game.backends().sound->playLog;
    session.sizesRead = {ofGetWidth(), ofGetHeight(), ofGetWindowHeight()};
    return session;
}

}  // namespace

TEST(AppWindow, ASizeChangeAfterSetupChangesNothingTheGameReadsPlaysOrDraws) {
    const Session kept = play([](ofHeadlessWindow&) {});
    ASSERT_GE(std::count(kept.played.begin(), kept.played.end(), effect::kShipBounce.file), 1)
        << "the session reaches the bottom wall";
    const struct { int width, height; } sizes[] = {{700, 600}, {0, 0}, {2048, 1536}, {1024, 300}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const Session changed = play([&](ofHeadlessWindow& window) {
            window.width = size.width;
            window.height = size.height;
        });
        EXPECT_EQ(changed.sizesRead, (std::vector<int>{1024, 768, 768}));
        EXPECT_EQ(changed.played, kept.played);
        const auto [was, is] =
            std::mismatch(kept.drawn.begin(), kept.drawn.end(), changed.drawn.begin(), changed.drawn.end());
        EXPECT_TRUE(was == kept.drawn.end() && is == changed.drawn.end())
            << "command " << (was - kept.drawn.begin()) << " of " << kept.drawn.size() << ": "
            << (was == kept.drawn.end() ? "(none)" : *was) << "\n  became "
            << (is == changed.drawn.end() ? "(none)" : *is);
    }
}
