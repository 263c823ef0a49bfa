// The game's links: addresses with a scheme open as they are; the content's own pages open as
// file addresses on the desktop; the shipped links all reach a section of the shipped
// about-and-privacy page, which says what the game keeps and that it sends nothing.
#include "ShippedGame.h"
#include "app/Links.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Links, AddressesWithASchemeOpenAsTheyAreAndPagesOfTheContentAsFiles) {
    struct Case {
        const char* address;
        const char* content;
        const char* opened;
    } cases[] = {
        {"https://example.org/a?b=c#d", "/usr/share/shortorder", "https://example.org/a?b=c#d"},
        {"mailto:someone@example.org", "/opt/x", "mailto:someone@example.org"},
        {"about.html#privacy", "/usr/share/shortorder", "file:///usr/share/shortorder/about.html#privacy"},
        {"about.html", "/usr/share/shortorder/", "file:///usr/share/shortorder/about.html"},
        // Blanks, quotes and other characters of the folder's name are percent-encoded.
        {"about.html#rate", "/home/a b/it's;$(x)&",
         "file:///home/a%20b/it%27s%3B%24%28x%29%26/about.html#rate"},
        {"about.html#more-games", "/srv/ü", "file:///srv/%C3%BC/about.html#more-games"},
    };
    for (const Case& c : cases) EXPECT_EQ(links::ForDesktop(c.address, c.content), c.opened) << c.address;
    EXPECT_FALSE(links::HasScheme("about.html"));
    EXPECT_FALSE(links::HasScheme("1http:x"));
    EXPECT_FALSE(links::HasScheme("a/b:c"));
    EXPECT_TRUE(links::HasScheme("https:"));
    // A relative content folder becomes absolute.
    std::string relative = links::ForDesktop("about.html", "content");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
}

TEST(Links, EveryShippedLinkOpensASectionOfTheShippedAboutPage) {
    TempDir save;
    GameApp app(SeededShippedGame(save, 1));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    const std::string content = ShippedContent();
    for (const std::string& link : {ui->m_UrlPrivacyPolicy, ui->m_UrlRateUs, ui->m_UrlMoreGames}) {
        ASSERT_FALSE(links::HasScheme(link)) << link << ": the game ships its own page";
        const size_t hash = link.find('#');
        ASSERT_NE(hash, std::string::npos) << link << ": a section of the page";
        const std::string file = content + "/" + link.substr(0, hash);
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        const std::string page = ReadFile(file);
        EXPECT_NE(page.find("id=\"" + link.substr(hash + 1) + "\""), std::string::npos) << link;
    }
    const std::string page = ReadFile(content + "/about.html");
    for (const char* says : {"sends nothing", "settings.json", "daily gift", "diamonds"})
        EXPECT_NE(page.find(says), std::string::npos) << says;
    EXPECT_EQ(page.find("http"), std::string::npos) << "the page links nowhere outside itself";
}
