/*
 * Turns the text of an input script into commands sorted by frame, then feeds them to the game as
 * touches and back key presses. parseScript builds the list; ScriptPlayer walks it once with the
 * cursor next_. Commands that are due go to the touch sink or, through the director's input queue,
 * to the event dispatcher. The player relies on the sorting, as it stops at the first command of a
 * later frame.
 */
#include "host/script.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"

namespace host {

namespace {

// Succeeds only when the whole word is a decimal number from min to max; otherwise out is left
// untouched. The end check turns down 12x, and errno, cleared first because strtol never resets
// it, catches numbers too large for a long.
bool parseLong(const std::string& word, long min, long max, long* out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    *out = v;
    return true;
}

bool parseCoord(const std::string& word, float* out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(word.c_str(), &end);
    // strtof also reads inf and nan, which isfinite turns down. Negative and off-screen points
    // pass, up to 100000 either way.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 100000.0f) return false;
    *out = v;
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error) {
    commands->clear();
    // Collected apart, so a bad line halfway leaves the caller's list empty and not half filled.
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptCommand c;
        if (!parseLong(w[0], 1, LONG_MAX, &c.frame)) return fail("a frame number above 0 comes first");
        if (w.size() < 2) return fail("a command (down, move, up or back) follows the frame");
        const std::string& op = w[1];
        if (op == "back") {
            if (w.size() != 2) return fail("back takes nothing more");
            c.kind = ScriptCommand::Kind::Back;
        } else if (op == "down" || op == "move" || op == "up") {
            c.kind = op == "down"   ? ScriptCommand::Kind::Down
                     : op == "move" ? ScriptCommand::Kind::Move
                                    : ScriptCommand::Kind::Up;
            if (w.size() != 4 && w.size() != 5) return fail(op + " takes X Y and an optional touch id");
            if (!parseCoord(w[2], &c.x) || !parseCoord(w[3], &c.y)) return fail("X and Y must be numbers");
            long id = 0;
            // With four words the parse is skipped and id stays 0.
            if (w.size() == 5 && !parseLong(w[4], 0, 15, &id)) return fail("the touch id is 0 to 15");
            c.touchId = static_cast<int>(id);
        } else {
            return fail("unknown command (down, move, up or back)");
        }
        out.push_back(c);
    }
    // Lines may come in any frame order. The sort must be stable: a down and an up both at frame 5
    // have to stay in the order they were written.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    *commands = std::move(out);
    return true;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

void ScriptPlayer::beforeFrame(long frame) {
    engine::Director* director = engine::Director::getInstance();
    // Commands of skipped frames are caught up: with commands at 3 and 5, a call for 6 after one
    // for 2 delivers both.
    while (next_ < commands_.size() && commands_[next_].frame <= frame) {
        ScriptCommand c = commands_[next_++];
        // A back command also carries touch id 0, so its kind is checked to keep it from the sink.
        if (sink_ && c.kind != ScriptCommand::Kind::Back && c.touchId == 0 && sink_(c)) continue;
        // The closure holds its own copy of the command, so it can run after this loop has moved
        // on.
        director->postInput([c] {
            engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
            engine::Vec2 p(c.x, c.y);
            switch (c.kind) {
                case ScriptCommand::Kind::Down:
                    d->touchBegan(c.touchId, p);
                    break;
                case ScriptCommand::Kind::Move:
                    d->touchMoved(c.touchId, p);
                    break;
                case ScriptCommand::Kind::Up:
                    d->touchEnded(c.touchId, p);
                    break;
                case ScriptCommand::Kind::Back:
                    d->keyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, true);
                    d->keyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, false);
                    break;
            }
        });
    }
}

}  // namespace host
