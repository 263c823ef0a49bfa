// What the screen controller's files share: the button and level sounds, the music, saving one
// value, and the pop-in and fly-in entrances of panels.
#pragma once

#include "audio/SoundsManager.h"
#include "platform/Tween.h"
#include "save/Motion.h"
#include "save/PlayerPrefsManager.h"

#include <string>

namespace screens {
inline void Sound(EnumSounds kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(kind, s->m_SoundSourceGamplayClick);
}
inline void LevelSound(EnumSounds kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(kind, s->m_SoundSourceLevelSounds);
}
inline void Music(EnumMusic kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlayMusic(kind);
}
inline void SaveValue(enumPlayerPrefsData what) {
    if (PlayerPrefsManager* p = PlayerPrefsManager::Instance()) p->SetPlayerPrefsData(what);
}

// A pop-in: a from-tween of the local scale from nothing back to the scale it has.
// With reduced motion it is half as long and plain.
inline void PopIn(GameObject* o, float d) {
    if (o) Tweens::Scale(o, {0, 0, 0}, motion::Seconds(d)).From().SetEase(motion::Calm(Ease::OutFlash));
}
// A fly-in: a from-tween of the world position (or one axis) back to where it is. With reduced
// motion the panel does not fly: its pop-in is its whole entrance.
inline void FlyInX(GameObject* o, float x, float d) {
    if (o && !motion::Reduced()) Tweens::MoveX(o, x, d).From().SetEase(Ease::OutFlash);
}
inline void FlyInY(GameObject* o, float y, float d) {
    if (o && !motion::Reduced()) Tweens::MoveY(o, y, d).From().SetEase(Ease::OutFlash);
}
inline void FlyIn(GameObject* o, const Vec3& p, float d) {
    if (o && !motion::Reduced()) Tweens::Move(o, p, d).From().SetEase(Ease::OutFlash);
}

// "{0:00}:{1:00}" of whole minutes and seconds.
std::string MinutesSeconds(float t);
} // namespace screens
