#pragma once

#include "core/screen_size.h"
#include "core/singleton.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

// The game's spine: the start-up order of the managers, the fixed-step game loop
// with its autosave, the music and sound switches and the game size every screen
// places things by.
class GameManager : public Singleton<GameManager>, public engine::Ref {
public:
    // The design size the layouts are made for.
    static constexpr float kDesignWidth = ScreenSize::kDesignWidth;
    static constexpr float kDesignHeight = ScreenSize::kDesignHeight;
    // The game loop's fixed step and the autosave period.
    static constexpr float kTickSeconds = 0.016f;
    static constexpr double kAutosaveSeconds = 10.0;

    GameManager() = default;
    ~GameManager() override = default;

    // Seeds the random source, sets up the event pools, listens for the loading
    // events and asks the Java side whether music is on.
    bool Init();
    // Events 18 (loading finished) and 19 (configuration loaded).
    void initEventListen();
    void onLoadingFinish();
    void onLoadingRealFinish();

    // Adapts the design size to the screen (ScreenSize): the width stays, the height follows
    // the frame's aspect ratio. designSize is overwritten with the result.
    void setGameSize(engine::Size& designSize);
    // Initialises the progression managers, once.
    void gameStart();
    // One step of the game loop (always called with 0.016).
    void Tick(float dt);
    // Saves the player, guns, tools and levels, in that order (nothing before
    // gameStart).
    void saveAll();
    // The same every kAutosaveSeconds of Tick, passing over a file whose manager has nothing
    // new since its last save (nothing is built or written for it).
    void autosave();

    const engine::Size& getGameSize() const { return ScreenSize::GetSingleton()->getGameSize(); }
    const engine::Size& getFrameSize() const { return ScreenSize::GetSingleton()->getFrameSize(); }
    float getGameHeightScale() const { return ScreenSize::GetSingleton()->getGameHeightScale(); }

    // The player's music and sound switches, kept by the sound manager.
    void setMusic(bool on);
    bool isMusic() const;
    void setSound(bool on);
    bool isSound() const;

    // A battle screen is up, as the battle port tells (the battle music rather than the menu's).
    bool isBattle() const;
    bool isStarted() const { return started; }
    bool isLoadingFinished() const { return loadingFinished; }
    bool isConfigLoaded() const { return configLoaded; }
    double getAutosaveTimer() const { return autosaveTimer; }

private:
    bool started = false;
    bool loadingFinished = false;
    bool configLoaded = false;
    double autosaveTimer = 0.0;
};
