// Point-and-line geometry of the battle.
#include "battle/battlefunc.h"

float BattleFunc::getPointDis(const engine::Vec2& a, const engine::Vec2& b) {
    (void)a, (void)b;
    return 0.0f;
}

engine::Vec2 BattleFunc::getLinePos(const engine::Vec2& from, const engine::Vec2& to, float step) {
    (void)to, (void)step;
    return from;
}

engine::Vec2 BattleFunc::getLinePosEnd(const engine::Vec2& a, const engine::Vec2& b, float x) {
    (void)b, (void)x;
    return a;
}

engine::Vec2 BattleFunc::getLinePosEndY(const engine::Vec2& a, const engine::Vec2& b, float y) {
    (void)b, (void)y;
    return a;
}

engine::Vec2 BattleFunc::bezierCurve(const engine::Vec2& start, const engine::Vec2& end,
                                     const engine::Vec2& control, float t) {
    (void)end, (void)control, (void)t;
    return start;
}

float BattleFunc::bezierAngle(const engine::Vec2& from, const engine::Vec2& to) {
    (void)from, (void)to;
    return 0.0f;
}
