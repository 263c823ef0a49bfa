/*
 * Replaces UI texts by their translations, keeping in each UIText the English source and the last
 * translation shown, so that later passes can translate again from the source.
 */
#include "platform/SceneTexts.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Texts.h"
#include "platform/Widgets.h"

#include <cctype>

namespace scene_texts {
namespace {
// Bytes from 0x80 up count as letters, so a UTF-8 text without ASCII letters still qualifies,
// while "12:30" or an empty text does not.
bool HasLetter(const std::string& s) {
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80))
            return true;
    return false;
}

void Show(UIText& t) {
    t.text = texts::Tr(t.english.c_str());
    t.translated = t.text;
}
} // namespace

void TranslateAuthored(UIText& t) {
    if (!t.english.empty()) return TranslateAgain(t); // kept across a reload of the scene
    if (!t.translate || !HasLetter(t.text)) return;
    t.english = t.text;
    Show(t);
}

void TranslateAgain(UIText& t) {
    if (!t.translate || t.english.empty() || t.text != t.translated) return;
    Show(t);
}

void TranslateAuthored(Scene& scene) {
    scene.ForEach([](GameObject* o) {
        if (o->text) TranslateAuthored(*o->text);
    });
}

void TranslateAgain(Scene& scene) {
    scene.ForEach([](GameObject* o) {
        if (o->text) TranslateAgain(*o->text);
    });
}
} // namespace scene_texts
