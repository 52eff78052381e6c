#pragma once

namespace battle {

// What the close of a battle waits for. A battle is won once (a second win would pay the level
// again); a won battle closes once the saucer is down and no dropped reward is left on the
// field or in flight to its counter. Part of the battle manager.
class BattleEnd {
public:
    // A new battle may be won again (its set-up).
    void clearWin() { winDeclared = false; }
    // Nothing won, nothing pending (the battle's clean-up).
    void reset() {
        gameIsWin = false;
        flyRewardPending = false;
        rewardPending = false;
        ufoCrashed = false;
    }
    void declareWin() { winDeclared = true; }
    bool isWinDeclared() const { return winDeclared; }
    void setWon(bool on) { gameIsWin = on; }
    // The won battle may close now.
    bool canClose() const { return gameIsWin && ufoCrashed && !rewardPending && !flyRewardPending; }

    void ufoIsCrashed(bool crashed) { ufoCrashed = crashed; }
    void haveReward(bool pending) { rewardPending = pending; }
    void haveFlyReward(bool pending) { flyRewardPending = pending; }

    bool getGameIsWin() const { return gameIsWin; }
    bool isUfoCrashed() const { return ufoCrashed; }
    bool isRewardPending() const { return rewardPending; }
    bool isFlyRewardPending() const { return flyRewardPending; }

private:
    bool gameIsWin = false;
    bool ufoCrashed = false;
    bool rewardPending = false;
    bool flyRewardPending = false;
    bool winDeclared = false;  // the win was scheduled once this battle
};

}  // namespace battle
