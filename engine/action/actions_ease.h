#pragma once

#include "engine/action/action.h"

namespace engine {

// Reshapes the progress of the inner interval action. Only the progress that
// interval steps show changes: instant steps inside an eased composite fire by
// linear time, and the whole ends at its full duration.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void progress(double linear, double eased) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The curve: progress in, reshaped progress out.
    virtual double ease(double t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* inner_ = nullptr;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    double ease(double t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    double ease(double t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    double ease(double t) const override;
};

// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    double ease(double t) const override;

private:
    float rate_ = 2;
};

// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    double ease(double t) const override;

private:
    float rate_ = 2;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    double ease(double t) const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    double ease(double t) const override;
};

}  // namespace engine
