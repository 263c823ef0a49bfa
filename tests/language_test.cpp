// Which language the game starts in, and the scene's authored texts shown in it and switched with
// it, without touching what the code wrote itself.
#include "ShippedGame.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/Catalog.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SceneTexts.h"
#include "platform/Store.h"
#include "platform/Texts.h"
#include "platform/Widgets.h"
#include "save/GlobalInfo.h"
#include "screens/FocusManager.h"
#include "screens/LanguageSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace {
// A compiled catalog of plain texts, as msgfmt writes one (the header gives French's rule).
Catalog MakeCatalog(std::map<std::string, std::string> texts) {
    texts[""] = "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n > 1);\n";
    std::string head, table, strings;
    auto word = [](std::string& out, uint32_t w) {
        for (int k = 0; k < 4; ++k) out += static_cast<char>((w >> (8 * k)) & 0xFF);
    };
    const uint32_t n = static_cast<uint32_t>(texts.size());
    uint32_t at = 28 + 16 * n;
    std::string originals, translations;
    for (const auto& [msgid, msgstr] : texts) {
        word(originals, static_cast<uint32_t>(msgid.size())), word(originals, at);
        strings += msgid + '\0', at += static_cast<uint32_t>(msgid.size() + 1);
    }
    for (const auto& [msgid, msgstr] : texts) {
        word(translations, static_cast<uint32_t>(msgstr.size())), word(translations, at);
        strings += msgstr + '\0', at += static_cast<uint32_t>(msgstr.size() + 1);
    }
    word(head, 0x950412de), word(head, 0), word(head, n), word(head, 28), word(head, 28 + 8 * n);
    word(head, 0), word(head, 0);
    Catalog c;
    std::string problem;
    EXPECT_TRUE(c.Load(head + originals + translations + strings, problem)) << problem;
    return c;
}

UIText& AddText(Scene& scene, const char* name, const std::string& text, bool translate = true) {
    GameObject* o = scene.CreateObject(name);
    o->text = std::make_unique<UIText>();
    o->text->text = text;
    o->text->translate = translate;
    return *o->text;
}

struct LanguageTest : ::testing::Test {
    void TearDown() override { texts::UseCatalog(0, Catalog()); }
};
} // namespace

TEST(LanguageChoice, TheCommandLineThenTheStoredChoiceThenTheDefault) {
    struct Case {
        const char* asked;
        int stored; // -2: no stored choice
        int fallback;
        int chosen;
    } cases[] = {
        {"", -2, 0, 0},      // a script: English
        {"", -2, 2, 2},      // the window: the system's language
        {"", 3, 2, 3},       // the player's choice wins over the system's
        {"fr", 3, 2, 1},     // and the command line over both
        {"pt-BR", -2, 0, 4}, //
        {"nl", 3, 2, 0},     // a language the game is not written in: English, as asked for
        {"", 99, 2, 2},      // a stored value no language has is ignored
        {"", -1, 5, 5},      //
        {"", -2, 99, 0},     // as is a default out of range
    };
    for (const Case& c : cases) {
        Store store;
        if (c.stored != -2) store.SetInt(language_settings::kStoreKey, c.stored);
        EXPECT_EQ(language_settings::Choose(c.asked, store, c.fallback), c.chosen)
            << "asked '" << c.asked << "', stored " << c.stored << ", default " << c.fallback;
    }
}

TEST_F(LanguageTest, AuthoredTextsFollowTheLanguageAndTheCodesOwnTextsStay) {
    const Catalog fr = MakeCatalog({{"Next", "Suivant"}, {"Retry", "Rejouer"}, {"Settings", "Réglages"}});
    const Catalog de = MakeCatalog({{"Next", "Weiter"}, {"Retry", "Nochmal"}, {"Settings", "Einstellungen"}});
    texts::UseCatalog(1, fr);
    Scene scene;
    UIText& next = AddText(scene, "Next", "Next");
    UIText& retry = AddText(scene, "Retry", "Retry");
    UIText& level = AddText(scene, "Level", "LEVEL 1", false);
    UIText& count = AddText(scene, "Count", "+10");
    UIText& later = AddText(scene, "Later", "");
    scene_texts::TranslateAuthored(scene);
    EXPECT_EQ(next.text, "Suivant");
    EXPECT_EQ(retry.text, "Rejouer");
    EXPECT_EQ(level.text, "LEVEL 1") << "authored to stay as written";
    EXPECT_EQ(count.text, "+10") << "no letter, nothing to translate";

    // The code writes its own texts, already in the player's language (or a text that stays English).
    retry.text = "LEVEL 7";
    later.text = texts::Tr("Settings");
    EXPECT_EQ(later.text, "Réglages");

    texts::UseCatalog(2, de);
    scene_texts::TranslateAgain(scene);
    EXPECT_EQ(next.text, "Weiter");
    EXPECT_EQ(retry.text, "LEVEL 7") << "what the code wrote is the code's to write again";
    EXPECT_EQ(later.text, "Réglages") << "a text made by the code is never taken for English";
    EXPECT_EQ(level.text, "LEVEL 1");

    // A text kept across a reload of the scene is not taken for authored English again.
    scene_texts::TranslateAuthored(scene);
    EXPECT_EQ(next.text, "Weiter");
    texts::UseCatalog(0, Catalog());
    scene_texts::TranslateAgain(scene);
    EXPECT_EQ(next.text, "Next");
}

TEST_F(LanguageTest, TheUpgradeButtonsSayBuyAndMaxInThePlayersLanguage) {
    TempDir save;
    GameApp app(SeededShippedGame(save, 1));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    Engine& e = app.engine();
    PlaySeconds(e, 3.2f);
    texts::UseCatalog(1, MakeCatalog({{"Buy", "Acheter"}, {"Max", "Maxi"}}));
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->SelectRestaurant(static_cast<int>(EnumRestaurantNames::DONUT));
    ui->SelectMenu(static_cast<int>(EnumMenus::Upgrades));
    PlaySeconds(e, 1);
    auto label = [&](size_t row) {
        GameObject* content = ui->m_UpgradeUiList.at(row).m_PackageContetnobj;
        GameObject* text = content ? content->Find("Buy/Label") : nullptr;
        return text && text->text ? text->text->text : std::string("(none)");
    };
    EXPECT_EQ(label(0), "Acheter");
    // Bought out, the row's button says so.
    GlobalInfo::g_Diamonds = 100000;
    for (int i = 0; i < 20 && label(0) != "Maxi"; ++i) ui->OnUpgradeClick(0);
    EXPECT_EQ(label(0), "Maxi");
    EXPECT_EQ(label(1), "Acheter");
}

TEST_F(LanguageTest, AnAuthoredTextACatalogLacksIsShownInEnglishWithOneLogLine) {
    texts::UseCatalog(1, MakeCatalog({{"Next", "Suivant"}, {"Empty", ""}}));
    Engine engine;
    UIText& quit = AddText(engine.scene(), "Quit", "Quit");
    UIText& quitToo = AddText(engine.scene(), "QuitToo", "Quit");
    UIText& empty = AddText(engine.scene(), "Empty", "Empty");
    scene_texts::TranslateAuthored(engine.scene());
    EXPECT_EQ(quit.text, "Quit");
    EXPECT_EQ(quitToo.text, "Quit");
    EXPECT_EQ(empty.text, "Empty") << "an empty translation is no translation, never an empty box";
    EXPECT_EQ(engine.events.lines(),
              (std::vector<std::string>{"log info no fr text for \"Quit\": shown in English",
                                        "log info no fr text for \"Empty\": shown in English"}));
}

TEST(LanguageOfKeys, TheKeysHelpNamesTheArrowKeysInThePlayersLanguage) {
    // The arrows read as the controls panel names the directions; a letter reads the same.
    struct Case {
        const char* language;
        const char* up;
    } cases[] = {{"en", "Up"}, {"fr", "Haut"}, {"de", "Hoch"}};
    for (const Case& c : cases) {
        TempDir save;
        GameOptions options = ShippedGameAt(save, 1280, 720);
        options.language = c.language;
        GameApp app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        PlaySeconds(app.engine(), 3.2f);
        FocusManager::Instance()->ShowKeysHelp(true);
        const GameObject* text = app.engine().scene().Find("Canvas/KeysHelp/Body/Text");
        ASSERT_TRUE(text && text->text);
        EXPECT_NE(text->text->text.find(std::string(":  ") + c.up + " "), std::string::npos)
            << c.language << ": " << text->text->text;
        EXPECT_NE(text->text->text.find(" W"), std::string::npos) << c.language;
    }
}
