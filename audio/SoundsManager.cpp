/*
 * Looks up clips by kind in the m_Sounds and m_Musics tables and plays them on one music channel
 * and four effect channels. The on/off flags and volumes live in GlobalInfo; the settings handlers
 * change them there, have PlayerPrefsManager store them, and then call SetVolumeMusicSound to
 * bring the channels into line. SetSoundsFromPlayerPrefs goes the other way and shows the current
 * values on the settings controls. Managers, controls and channels may be absent, and most steps
 * check for that.
 */
#include "audio/SoundsManager.h"

#include "platform/Engine.h"
#include "platform/Manager.h"
#include "save/GlobalInfo.h"
#include "save/PlayerPrefsManager.h"
#include "screens/UIManager.h"

SoundsManager* SoundsManager::Instance() { return FindManager<SoundsManager>(); }

// Compares pointers in this order, so a channel assigned to two fields gets the name of the first.
std::string SoundsManager::ChannelName(const AudioChannel* channel) const {
    if (channel == m_MusicSource) return "m_MusicSource";
    if (channel == m_SoundSourceCookerDone) return "m_SoundSourceCookerDone";
    if (channel == m_SoundSourceGamplayClick) return "m_SoundSourceGamplayClick";
    if (channel == m_SoundSourceCustomers) return "m_SoundSourceCustomers";
    if (channel == m_SoundSourceLevelSounds) return "m_SoundSourceLevelSounds";
    return "unknown";
}

// The first entry of a kind wins, and a kind without an entry gives an empty name. GetMusic works
// the same way.
std::string SoundsManager::GetSound(EnumSounds kind) const {
    for (const auto& s : m_Sounds)
        if (s.m_Type == kind) return s.m_Sound;
    return {};
}

std::string SoundsManager::GetMusic(EnumMusic kind) const {
    for (const auto& m : m_Musics)
        if (m.m_Type == kind) return m.m_Music;
    return {};
}

void SoundsManager::PlaySound(EnumSounds enumSound, AudioChannel* audioSource) {
    // With sound off the channel passed in is not looked at: the four effect channels are emptied,
    // whichever one was asked for.
    if (!GlobalInfo::g_SoundOn) {
        for (AudioChannel* c : {m_SoundSourceCookerDone, m_SoundSourceGamplayClick, m_SoundSourceCustomers,
                                m_SoundSourceLevelSounds})
            if (c) c->SetClip({});
        return;
    }
    if (!audioSource) return;
    std::string clip = GetSound(enumSound);
    audioSource->SetClip(clip);
    audioSource->PlayOneShot(clip);
    if (Engine::Current()->events.recording) // the line is made only for someone who reads it
        Engine::Current()->events.Record("sound " + ChannelName(audioSource) + " " + EnumName(enumSound));
}

void SoundsManager::PlayMusic(EnumMusic enumMusic, const std::string& clip) {
    if (!m_MusicSource) return;
    // With music off the request is not remembered. The channel is left without a clip, and
    // switching the music on again restores only the volume.
    if (!GlobalInfo::g_MusicOn) {
        m_MusicSource->SetClip({});
        return;
    }
    switch (enumMusic) {
    case EnumMusic::NONE:
        m_MusicSource->SetClip({});
        break;
    case EnumMusic::MENU:
    case EnumMusic::GAMEPLAY: {
        std::string music = GetMusic(enumMusic);
        // Compared by clip name, so moving between two kinds that share a clip does not restart
        // it. This return also skips the event record.
        if (music == m_MusicSource->clip) return; // the same music keeps playing
        m_MusicSource->SetClip(music);
        m_MusicSource->SetLoop(true);
        m_MusicSource->Play();
        break;
    }
    // Unlike the table kinds, a clip given by the caller starts afresh even when it is already
    // playing.
    case EnumMusic::FROM_PARAMETER:
        m_MusicSource->SetClip(clip);
        m_MusicSource->SetLoop(true);
        m_MusicSource->Play();
        break;
    }
    if (Engine::Current()->events.recording) Engine::Current()->events.Record("music " + EnumName(enumMusic));
}

namespace {
// Child 0 of a switch is its "on" look, child 1 its "off" look.
void ShowSwitch(GameObject* button, bool on) {
    if (!button) return;
    if (GameObject* c = button->child(0)) c->SetActive(on);
    if (GameObject* c = button->child(1)) c->SetActive(!on);
}
} // namespace

// The flag is flipped first because SetPlayerPrefsData is given only the key, not the new value.
// The button comes as a pointer to member, so it is read from the UIManager only if there is one;
// without it the flag and the volumes still change.
void SoundsManager::Toggle(bool& on, enumPlayerPrefsData key, GameObject* UIManager::*button) {
    on = !on;
    if (auto* prefs = PlayerPrefsManager::Instance()) prefs->SetPlayerPrefsData(key);
    if (auto* ui = UIManager::Instance()) ShowSwitch(ui->*button, on);
    SetVolumeMusicSound();
}

void SoundsManager::OnBtnMusicClick(bool isToggle) {
    if (isToggle) Toggle(GlobalInfo::g_MusicOn, enumPlayerPrefsData::MusicOnOff, &UIManager::m_BtnMusic);
}

void SoundsManager::OnBtnSoundClick(bool isToggle) {
    if (isToggle) Toggle(GlobalInfo::g_SoundOn, enumPlayerPrefsData::SoundOnOff, &UIManager::m_BtnSound);
}

// 0 stands for the music slider and 1 for the sound slider. The slider's value goes into
// GlobalInfo before it is stored, as in Toggle. Any other number, or a missing slider, changes no
// setting and merely applies the current volumes again.
void SoundsManager::OnslidrChangeMusicSoundVolume(int MusicSound) {
    UIManager* ui = UIManager::Instance();
    PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
    if (MusicSound == 0 && ui && ui->m_SldrMusic && ui->m_SldrMusic->slider) {
        GlobalInfo::g_MusicVolume = ui->m_SldrMusic->slider->value;
        if (prefs) prefs->SetPlayerPrefsData(enumPlayerPrefsData::MusicVol);
    } else if (MusicSound == 1 && ui && ui->m_SldrSound && ui->m_SldrSound->slider) {
        GlobalInfo::g_SoundVolume = ui->m_SldrSound->slider->value;
        if (prefs) prefs->SetPlayerPrefsData(enumPlayerPrefsData::SoundVol);
    }
    SetVolumeMusicSound();
}

// Switching off mutes by volume and leaves the chosen level alone: with g_MusicVolume at 0.4,
// music off sets the channel to 0 and music on brings back 0.4.
void SoundsManager::SetVolumeMusicSound() {
    if (m_MusicSource) m_MusicSource->SetVolume(GlobalInfo::g_MusicOn ? GlobalInfo::g_MusicVolume : 0);
    float effects = GlobalInfo::g_SoundOn ? GlobalInfo::g_SoundVolume : 0;
    for (AudioChannel* c : {m_SoundSourceCookerDone, m_SoundSourceCustomers, m_SoundSourceGamplayClick,
                            m_SoundSourceLevelSounds})
        if (c) c->SetVolume(effects);
}

Routine SoundsManager::SetSoundsFromPlayerPrefs() {
    // The UIManager is looked up after this wait, not before, so no pointer to it is held while
    // the routine is suspended.
    co_await Seconds{0.1f};
    if (UIManager* ui = UIManager::Instance()) {
        if (ui->m_SldrMusic && ui->m_SldrMusic->slider)
            ui->m_SldrMusic->slider->value = GlobalInfo::g_MusicVolume;
        if (ui->m_SldrSound && ui->m_SldrSound->slider)
            ui->m_SldrSound->slider->value = GlobalInfo::g_SoundVolume;
        ShowSwitch(ui->m_BtnMusic, GlobalInfo::g_MusicOn);
        ShowSwitch(ui->m_BtnSound, GlobalInfo::g_SoundOn);
    }
    // Outside the UIManager check, so the channels get their volumes even when there are no
    // controls to update.
    SetVolumeMusicSound();
}
