// Plays the background music and the sound effects, and applies the player's audio settings.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "save/PlayerPrefsManager.h"

#include <string>
#include <vector>

#define SO_ENUM_MUSIC(X) X(NONE, 0) X(MENU, 1) X(GAMEPLAY, 2) X(FROM_PARAMETER, 3)
SO_ENUM(EnumMusic, SO_ENUM_MUSIC)

// clang-format off
#define SO_ENUM_SOUNDS(X)                                                                                    \
    X(BUTTON, 0)                                                                                             \
    X(ACHEIVMENT, 1)                                                                                         \
    X(FROM_PARAMETER, 2)                                                                                     \
    X(NONE, 3)                                                                                               \
    X(GAMEPLAY_CLICK, 4)                                                                                     \
    X(COOKER_DONE, 5)                                                                                        \
    X(COOKER_BURNED, 6) X(ORDER_CART_OPEN, 7) X(CUSTOMER_SERVED, 8) X(LEVEL_START, 9) X(LEVEL_COMPLETE, 10)  \
        X(LEVEL_FAIL, 11) X(TRASH_BIN, 12) X(REFUSED, 13) X(WALK_OUT, 14) X(DIAMOND, 15) X(STAR, 16)
// clang-format on
SO_ENUM(EnumSounds, SO_ENUM_SOUNDS)

struct MusicContainer {
    EnumMusic m_Type{};
    std::string m_Music; // clip name under content/audio

    SO_FIELDS(m_Type, m_Music)
};

struct SoundsContainer {
    EnumSounds m_Type{};
    std::string m_Sound;

    SO_FIELDS(m_Type, m_Sound)
};

class UIManager;

class SoundsManager : public Component {
    SO_COMPONENT(SoundsManager)
public:
    static SoundsManager* Instance();

    std::vector<MusicContainer> m_Musics;
    std::vector<SoundsContainer> m_Sounds;
    AudioChannel* m_MusicSource = nullptr;
    AudioChannel* m_SoundSourceCookerDone = nullptr;
    AudioChannel* m_SoundSourceGamplayClick = nullptr;
    AudioChannel* m_SoundSourceCustomers = nullptr;
    AudioChannel* m_SoundSourceLevelSounds = nullptr;

    SO_FIELDS(m_Musics, m_Sounds, m_MusicSource, m_SoundSourceCookerDone, m_SoundSourceGamplayClick,
              m_SoundSourceCustomers, m_SoundSourceLevelSounds)

    SO_OPERATIONS(GetSound, GetMusic, OnBtnMusicClick, OnBtnSoundClick, OnslidrChangeMusicSoundVolume,
                  SetVolumeMusicSound)

    // Plays the effect once on the channel (overlapping); with sound off empties the four effect channels.
    void PlaySound(EnumSounds enumSound, AudioChannel* audioSource);
    void PlayMusic(EnumMusic enumMusic, const std::string& clip = {});
    std::string GetSound(EnumSounds kind) const;
    std::string GetMusic(EnumMusic kind) const;
    void OnBtnMusicClick(bool isToggle);
    void OnBtnSoundClick(bool isToggle);
    void OnslidrChangeMusicSoundVolume(int MusicSound);
    void SetVolumeMusicSound();
    Routine SetSoundsFromPlayerPrefs();

    // The field name of a channel, for the event record ("m_SoundSourceCookerDone").
    std::string ChannelName(const AudioChannel* channel) const;

private:
    // Flips a switch, stores it, shows its look on the settings button and applies the volumes.
    void Toggle(bool& on, enumPlayerPrefsData key, GameObject* UIManager::*button);
};
