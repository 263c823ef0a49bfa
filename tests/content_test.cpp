// The content loader: good content builds the tree with its references; bad content stops with
// one message naming the file, the JSON path and what was expected, and leaves nothing behind.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/ContentLoader.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
struct ContentFixture {
    TempDir dir;
    ComponentRegistry registry;
    ContentFixture() {
        std::filesystem::create_directories(dir.path() + "/scene");
        RegisterGameComponents(registry);
    }
    bool Load(const std::string& mainJson, Scene& scene, std::string& error, const std::string& extra = "") {
        WriteFile(dir.path() + "/scene/main.json", mainJson);
        if (!extra.empty()) WriteFile(dir.path() + "/scene/extra.json", extra);
        SceneContent content;
        return content.Read(dir.path(), error) && content.Build(scene, registry, error);
    }
};
} // namespace

TEST(ContentLoader, BuildsObjectsWidgetsComponentsAndReferences) {
    ContentFixture f;
    Scene scene;
    std::string error;
    ASSERT_TRUE(f.Load(R"({"include": ["extra.json"],
        "defs": {"Box": {"name": "x", "sprite": {"picture": "ui/dim", "size": [2, 1], "sortingOrder": 3}}},
        "objects": [
          {"name": "Managers", "components": [{"type": "UIManager", "m_SelectedMenu": "Tips",
             "m_LoadingMenu": "Canvas/Loading", "m_ImgLoadingBar": "./Bar"}],
           "children": [{"like": "Box", "name": "Bar", "position": [1, 2], "active": false}]}
        ]})",
                       scene, error,
                       R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
                             {"name": "Loading", "ui": {"anchor": [0, 1], "size": [10, 20]},
                              "text": {"text": "Hi", "align": "left"}}]}]})"))
        << error;
    GameObject* bar = scene.Find("Managers/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(bar->localPosition, Vec3(1, 2, 0));
    EXPECT_EQ(bar->sprite->sortingOrder, 3);
    EXPECT_EQ(bar->sprite->picture, "ui/dim");
    auto* ui = scene.Find("Managers")->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Tips);
    EXPECT_EQ(ui->m_LoadingMenu, scene.Find("Canvas/Loading"));
    EXPECT_EQ(ui->m_ImgLoadingBar, bar);
    EXPECT_TRUE(scene.Find("Canvas/Loading")->isUI);
    EXPECT_EQ(scene.Find("Canvas/Loading")->text->text, "Hi");
}

TEST(ContentLoader, BadContentNamesFileJsonPathAndExpectation) {
    struct Case {
        const char* json;
        const char* expected; // a part of the message
    };
    const Case cases[] = {
        {"{\"objects\": [", "main.json: $.objects[0]: expected a JSON value, got the end of the text"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "main.json: $.objects[0].colour: unknown key"},
        {R"({"objects": [{"name": "A", "position": "up"}]})", "$.objects[0].position: expected [x, y]"},
        {R"({"objects": [{"name": "A", "components": [{"type": "UIManager", "m_SelectedMenu": "Lunch"}]}]})",
         "$.objects[0].components[0].m_SelectedMenu: expected a EnumMenus (Loading, "},
        {R"({"objects": [{"name": "A", "components": [{"type": "UIManager", "m_SelectedMenu": 9}]}]})",
         "m_SelectedMenu: expected a EnumMenus"},
        {R"({"objects": [{"name": "A", "components": [{"type": "UIManager", "m_LoadingMenu": "Nowhere/Else"}]}]})",
         "$.objects[0].components[0].m_LoadingMenu: expected the path of an object in the scene, got "
         "\"Nowhere/Else\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "UIManager", "m_LoadingTimer": "soon"}]}]})",
         "m_LoadingTimer: expected a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "UIManager", "m_Nothing": 1}]}]})",
         "m_Nothing: unknown field; expected one of m_SelectedMenu"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Blender"}]}]})",
         "$.objects[0].components[0].type: expected a known component class"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}, {"name": "C"}]}]})",
         "$.objects[1].children[1].name: expected a name unique"},
        {R"({"objects": [{"like": "Nope", "name": "A"}]})", "$.objects[0].like: expected the name of a def"},
        {R"({"include": ["extra.json"], "defs": {"Box": {"name": "b"}}, "objects": []})",
         "extra.json: $.defs.Box: expected a def name not used by another file"},
        // Numbers beyond what their field holds stop with a message, never abort or wrap.
        {R"({"objects": [{"name": "A", "position": [1e400, 0]}]})",
         "main.json: $.objects[0].position[0]: expected a number within the range of a double"},
        {R"({"objects": [{"name": "A", "position": [0, -1e39]}]})",
         "main.json: $.objects[0].position[1]: expected a number within the range of a float"},
        {R"({"objects": [{"name": "A", "sprite": {"sortingOrder": 4294967296}}]})",
         "main.json: $.objects[0].sprite.sortingOrder: expected an integer"},
    };
    for (const auto& c : cases) {
        ContentFixture f;
        Scene scene;
        std::string error;
        EXPECT_FALSE(f.Load(c.json, scene, error, R"({"defs": {"Box": {"name": "c"}}})")) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "message: " << error << "\nexpected: " << c.expected;
        EXPECT_NE(error.find(".json: $"), std::string::npos) << error;
        EXPECT_TRUE(scene.roots().empty()) << c.json; // nothing of a bad scene remains
    }
}

TEST(ContentLoader, TheShippedContentLoads) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_NE(app.engine().scene().FindComponent<UIManager>(), nullptr);
}

TEST(ContentLoader, AnOlderMessageInTheCallersErrorIsNotAFailure) {
    // A binding leaves its own message there (no sound device) before the game starts.
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error = "cannot start audio: no device";
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_NE(app.engine().scene().FindComponent<UIManager>(), nullptr);
}
