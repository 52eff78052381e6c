#pragma once

#include <cstdint>

#include "engine/base/ref.h"

namespace engine {

class Node;

// Something a node does over time. Run it with Node::runAction; the action
// manager steps it once per frame with the scaled dt.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // Called when the action starts on its target (runAction, or a composite reaching it).
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is dropped; a stopped action never steps again.
    virtual void stop();
    // One pass with the scaled dt.
    virtual void step(float dt) = 0;
    virtual bool isDone() const { return done_; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    unsigned getFlags() const { return flags_; }
    void setFlags(unsigned flags) { flags_ = flags; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    bool done_ = false;

private:
    friend class ActionManager;
    int tag_ = INVALID_TAG;
    unsigned flags_ = 0;
    uint64_t firstPass_ = 0;
    bool managed_ = false;
};

// An action with a duration. Composites drive their children by progress: linear
// is the share of time that has passed (which decides when steps start and end and
// when instant steps fire), eased is the same share after any easing (which leaf
// interval actions show).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }
    FiniteTimeAction* clone() const override = 0;
    virtual void progress(double linear, double eased) = 0;

protected:
    float duration_ = 0;
};

// An action that takes time. It ends on the first pass where its elapsed time
// reaches its duration; the first pass already counts.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void progress(double, double eased) override { update(static_cast<float>(eased)); }
    // Shows the state at progress t (0 start, 1 end; easing may go beyond).
    virtual void update(float t) { (void)t; }
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d) {
        setDuration(d);
        return true;
    }
    double elapsed_ = 0;
};

// An action without duration: it fires once, on its first pass.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void progress(double linear, double eased) override;

protected:
    virtual void execute() = 0;

private:
    bool fired_ = false;
};

}  // namespace engine
