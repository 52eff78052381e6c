#pragma once

#include <initializer_list>
#include <type_traits>

#include "engine/action/action.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/vector.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    DelayTime* clone() const override;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// A parabolic hop: `jumps` arcs of the given height while moving by delta.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// A cubic Bezier path through two control points, relative (By) or absolute (To).
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float d, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Vec2 start_;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float d, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s) { return create(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float s) { return create(d, s, s); }
    static ScaleBy* create(float d, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
};

// Turns to an angle the short way round (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};

// Toggles visibility `blinks` times over the duration; stop() restores the
// visibility it started with.
class Blink : public ActionInterval {
public:
    static Blink* create(float d, int blinks);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int blinks_ = 1;
    bool originalVisible_ = true;
};

// Steps one after the other. Leftover time of a finished step goes into the next
// one within the same pass; instant steps fire as soon as the time reaches them.
class Sequence : public ActionInterval {
public:
    // Nulls are skipped, so a trailing nullptr is allowed.
    template <class... A>
    requires(sizeof...(A) > 0 &&
             (std::is_convertible_v<A, FiniteTimeAction*> && ...)) static Sequence* create(A... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void progress(double linear, double eased) override;

private:
    Vector<FiniteTimeAction*> steps_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Steps at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    requires(sizeof...(A) > 0 &&
             (std::is_convertible_v<A, FiniteTimeAction*> && ...)) static Spawn* create(A... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void progress(double linear, double eased) override;

private:
    Vector<FiniteTimeAction*> parts_;
    std::vector<bool> finished_;
};

// The inner action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void progress(double linear, double eased) override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// The inner action again and again until stopped. An inner action without
// duration runs once per pass.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
    double time_ = 0;
};

}  // namespace engine
