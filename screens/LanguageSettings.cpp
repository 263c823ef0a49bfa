/*
 * Picks, applies and stores the language of the texts, and runs the list it is switched from.
 * Choose only works out an index, and Use makes an index current and translates the scene again;
 * neither writes to the store. A pick in the list goes through OnLanguageChosen, which calls Use,
 * saves the index and closes the list with ShowLanguages, and that redraws the labels from the
 * current language.
 */
#include "screens/LanguageSettings.h"

#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/SceneTexts.h"
#include "platform/Store.h"
#include "platform/Texts.h"
#include "screens/AccessSettings.h"
#include "screens/ScreenEffects.h"
#include "screens/Visibility.h"

namespace language_settings {
int Choose(const std::string& asked, const Store& store, int fallback) {
    if (!asked.empty()) {
        // A tag that was asked for settles the matter: an unknown one gives index 0, not the
        // stored choice.
        const int index = texts::LanguageIndexFor(asked);
        return index >= 0 ? index : 0;
    }
    const int count = static_cast<int>(texts::Languages().size());
    if (store.HasKey(kStoreKey)) {
        const int stored = store.GetInt(kStoreKey, -1);
        // The stored number is checked against the present list, since a shorter list would leave
        // it pointing past the end.
        if (stored >= 0 && stored < count) return stored;
    }
    return fallback >= 0 && fallback < count ? fallback : 0;
}

void Use(int index) {
    std::string problem;
    if (!texts::UseLanguage(index, problem)) Log::Error("the texts stay English: " + problem);
    // Runs after a failure too, so the scene shows whatever language the texts ended up in.
    if (Engine* e = Engine::Current()) scene_texts::TranslateAgain(e->scene());
}
} // namespace language_settings

using vis::FirstChild;
using vis::Hide;
using vis::Show;

LanguageSettings* LanguageSettings::Instance() { return FindManager<LanguageSettings>(); }

const std::vector<Operation>* LanguageSettings::Operations() const {
    static const std::vector<Operation> ops{
        MakeOperation("ShowLanguages", &LanguageSettings::ShowLanguages),
        MakeOperation("OnLanguageChosen", &LanguageSettings::OnLanguageChosen),
    };
    return &ops;
}

void LanguageSettings::Start() { ShowLanguage(); }

bool LanguageSettings::ListOpen() const { return m_LanguagePanel && m_LanguagePanel->activeSelf(); }

void LanguageSettings::ShowLanguages(bool show) {
    screens::Sound(EnumSounds::BUTTON);
    // The list takes the page's place, as the credits take the settings'.
    GameObject* page = m_LanguagePanel ? m_LanguagePanel->parent() : nullptr;
    // Body and the list are switched in opposite directions, so only one of them fills the page.
    Show(page ? page->Find("Body") : nullptr, !show);
    Show(m_LanguagePanel, show);
    if (show) screens::PopIn(FirstChild(m_LanguagePanel), 0.3f);
    ShowLanguage();
}

void LanguageSettings::HideLanguages() {
    // Also guards the pointer used below, as ListOpen is false without a panel.
    if (!ListOpen()) return;
    GameObject* page = m_LanguagePanel->parent();
    Show(page ? page->Find("Body") : nullptr);
    Hide(m_LanguagePanel);
}

void LanguageSettings::OnLanguageChosen(int index) {
    const int count = static_cast<int>(texts::Languages().size());
    if (index < 0 || index >= count) return;
    if (index != texts::CurrentLanguage()) {
        language_settings::Use(index);
        if (Engine* e = Engine::Current(); e && e->store) {
            e->store->SetInt(language_settings::kStoreKey, index);
            e->store->Save();
        }
        // Comes after Use, so the switches are refreshed with the new language in place.
        if (AccessSettings* access = AccessSettings::Instance()) access->ShowSwitches();
    }
    ShowLanguages(false);
}

void LanguageSettings::ShowLanguage() {
    const int current = texts::CurrentLanguage();
    const auto& all = texts::Languages();
    vis::SetText(FirstChild(m_BtnLanguage), all[static_cast<size_t>(current)].ownName);
    // Stops at the shorter of the two lists, so surplus buttons stay untouched. Button i stands
    // for language i, and the green picture marks the current one.
    for (size_t i = 0; m_LanguageList && i < m_LanguageList->childCount() && i < all.size(); ++i) {
        GameObject* button = m_LanguageList->child(i);
        if (button && button->sprite)
            button->sprite->picture = static_cast<int>(i) == current ? "ui/button_green" : "ui/button_blue";
        vis::SetText(FirstChild(button), all[i].ownName);
    }
}
