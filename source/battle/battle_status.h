#pragma once

class TableRow;

namespace battle {

// Where the battle stands: the level it plays (its id and its game.txt row) and its flags
// (started, paused, the box up, the monsters held). Part of the battle manager, which sets the
// level up, starts and pauses the battle and clears it all when the battle is left.
class BattleStatus {
public:
    // The battle begins: started, nothing paused or held, no box up.
    void begin() {
        battleStart = true;
        battlePause = false;
        monsterPause = false;
        boxShow = false;
    }
    // The battle's clean-up: no level, nothing started, paused, held or up (the row is kept
    // until the close of the battle lets it go).
    void clear() {
        gameId = 0;
        battlePause = false;
        battleStart = false;
        monsterPause = false;
        boxShow = false;
    }

    void setGameId(int id) { gameId = id; }
    int getGameId() const { return gameId; }
    void setGameConfig(TableRow* row) { gameConfig = row; }
    TableRow* getGameConfig() const { return gameConfig; }
    void setStarted(bool on) { battleStart = on; }
    bool isStarted() const { return battleStart; }
    void setPaused(bool on) { battlePause = on; }
    bool isPaused() const { return battlePause; }
    void setBoxShow(bool on) { boxShow = on; }
    bool isBoxShow() const { return boxShow; }
    void setMonsterPause(bool on) { monsterPause = on; }
    bool isMonsterPause() const { return monsterPause; }

private:
    int gameId = 0;
    TableRow* gameConfig = nullptr;  // the level's game.txt row, not owned
    bool battleStart = false;
    bool battlePause = false;
    bool boxShow = false;
    bool monsterPause = false;
};

}  // namespace battle
