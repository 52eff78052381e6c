/*
 * Declares the actions that take no time: they show, hide, move or remove their node, or call a
 * function. Each overrides execute(), which the base class runs at most once per start, and keeps
 * what create() was given so that clone() can build a fresh copy.
 */
#pragma once

#include <functional>

#include "engine/action/action.h"
#include "engine/base/geometry.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;

protected:
    void execute() override;
};

// Reads the visibility when it fires, not when it is created, so two in a row cancel out.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;

protected:
    void execute() override;

private:
    Vec2 position_;
};

// Removes the target from its parent (with clean-up by default, which also drops
// every action of the target, this one included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

// An empty function is accepted and does nothing. The function is held until the action is
// destroyed, along with whatever it captured.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

// Calls with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

}  // namespace engine
