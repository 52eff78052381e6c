#pragma once

// Input scripts: whole play-throughs replayed frame by frame. One command a line:
//
//   # a comment (blank lines are skipped too)
//   FRAME down X Y [ID]    touch ID (default 0) goes down at X, Y
//   FRAME move X Y [ID]    touch ID moves to X, Y
//   FRAME up X Y [ID]      touch ID is lifted at X, Y
//   FRAME back             the back key (Escape) is pressed and released
//
// FRAME counts from 1 (the first frame, in which the game starts); X and Y are game
// coordinates (origin bottom-left, 1280 wide). Commands of one frame are delivered
// in file order in that frame's input step.

#include <functional>
#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind { Down, Move, Up, Back };
    long frame = 0;
    Kind kind = Kind::Back;
    float x = 0, y = 0;
    int touchId = 0;
};

// Parses the whole text. On a bad line returns false with error set to
// "line N: what is wrong" and commands left empty.
bool parseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

// Plays a script into the director: call once per frame, before the frame runs.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);
    // Touch 0's commands go here first (the window's mouse); it returns false to
    // have them delivered directly.
    void setTouchSink(std::function<bool(const ScriptCommand&)> sink) { sink_ = std::move(sink); }
    // Hands the commands of this frame to the director's input queue.
    void beforeFrame(long frame);
    bool done() const { return next_ >= commands_.size(); }
    long lastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }

private:
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::function<bool(const ScriptCommand&)> sink_;
};

}  // namespace host
