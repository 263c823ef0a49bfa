// The language of the game's own texts: chosen at start (the command line's, else the player's
// stored choice, else the system's), and switched from the settings' second page, where a row's
// button names the language in use by its own name and opens a list of every language, each
// named in itself ("Deutsch", "Français"). A choice is stored at once and shown at once.
#pragma once

#include "platform/Component.h"

class Store;

namespace language_settings {
// The stored choice: the index in texts::Languages(); absent until the player chooses.
constexpr const char* kStoreKey = "Language";
// The language to start in: the tag asked for (empty: none), else a valid stored choice, else
// `fallback` (the player's system language in the window, English in a script).
int Choose(const std::string& asked, const Store& store, int fallback);
// Uses the language at `index` for every text (English when its catalog cannot be read, with one
// log line) and shows the scene's texts in it.
void Use(int index);
} // namespace language_settings

class LanguageSettings : public Component {
    SO_COMPONENT(LanguageSettings)
public:
    static LanguageSettings* Instance();

    GameObject* m_BtnLanguage = nullptr;   // the row's button; its first child is its label
    GameObject* m_LanguagePanel = nullptr; // the list, shown in the page's place
    GameObject* m_LanguageList = nullptr;  // one button per language, in texts::Languages() order

    SO_FIELDS(m_BtnLanguage, m_LanguagePanel, m_LanguageList)

    const std::vector<Operation>* Operations() const override;
    void Start() override;

    // Opens (true) or closes the list, with a button sound.
    void ShowLanguages(bool show);
    // Closes the list without a sound (the settings opened afresh show their first page).
    void HideLanguages();
    // The player picks the language at `index`: used, stored and shown at once; the list closes.
    void OnLanguageChosen(int index);
    // The row's and the list's buttons as the language in use has them.
    void ShowLanguage();
    bool ListOpen() const;
};
