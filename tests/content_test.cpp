// The content loader: good content builds the tree with its references; bad content stops with
// one message naming the file, the JSON path and what was expected, and leaves nothing behind.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/ContentLoader.h"
#include "platform/Json.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Exercises content loading at two depths: small JSON texts written to a temporary folder go
// through SceneContent and Scene, while shipped or deliberately damaged scene files go through a
// complete GameApp start. Both routes report through a bool plus an error string, and the tests
// look for fragments of that string. The table-driven tests make a new folder and a new scene or
// app for each case, so neither files nor objects carry over. Damage has to be done before the app
// starts, since the start is what reads the files.
struct ContentFixture {
    TempDir dir;
    ComponentRegistry registry;
    ContentFixture() {
        // Load writes below this folder, so it is made before the first file.
        std::filesystem::create_directories(dir.path() + "/scene");
        // Build receives this registry to turn a component's "type" text into an object, so the
        // game's classes go in before Load is called.
        RegisterGameComponents(registry);
    }
    // Writes the files, then reads and builds. The && stops at the first failing stage, so Build
    // does not run on content that Read refused, and error keeps that stage's message.
    bool Load(const std::string& mainJson, Scene& scene, std::string& error, const std::string& extra = "") {
        WriteFile(dir.path() + "/scene/main.json", mainJson);
        // An empty extra writes no second file; a main.json that includes extra.json needs one
        // passed in.
        if (!extra.empty()) WriteFile(dir.path() + "/scene/extra.json", extra);
        // The content object is destroyed when Load returns, so what the tests inspect afterwards
        // has to live in the scene alone.
        SceneContent content;
        return content.Read(dir.path(), error) && content.Build(scene, registry, error);
    }
};
} // namespace

TEST(ContentLoader, BuildsObjectsWidgetsComponentsAndReferences) {
    ContentFixture f;
    Scene scene;
    std::string error;
    // One reference points into the included file (Canvas/Loading) and one at the component's own
    // child (./Bar), so both trees must exist before references are resolved.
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
    // The path uses "Bar", not the def's "x": a member beside "like" overrides the def's value.
    // Find also has to reach an inactive object here.
    GameObject* bar = scene.Find("Managers/Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->activeSelf());
    // The JSON gives two numbers; z stays 0.
    EXPECT_EQ(bar->localPosition, Vec3(1, 2, 0));
    // Order and picture were not overridden, so they come through from the def.
    EXPECT_EQ(bar->sprite->sortingOrder, 3);
    EXPECT_EQ(bar->sprite->picture, "ui/dim");
    auto* ui = scene.Find("Managers")->GetComponent<UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->m_SelectedMenu, EnumMenus::Tips);
    EXPECT_EQ(ui->m_LoadingMenu, scene.Find("Canvas/Loading"));
    // "./Bar" is taken relative to the object that carries the component, whereas "Canvas/Loading"
    // starts at a root.
    EXPECT_EQ(ui->m_ImgLoadingBar, bar);
    EXPECT_TRUE(scene.Find("Canvas/Loading")->isUI);
    EXPECT_EQ(scene.Find("Canvas/Loading")->text->text, "Hi");
}

TEST(ContentLoader, BadContentNamesFileJsonPathAndExpectation) {
    struct Case {
        const char* json;
        const char* expected; // a part of the message
    };
    // Each row has one defect. The expected text is a fragment, so rows may leave out the file
    // name or the tail of a long list of allowed values.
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
        // Values a widget cannot show.
        {R"({"objects": [{"name": "A", "sprite": {"sortingOrder": 40000}}]})",
         "main.json: $.objects[0].sprite.sortingOrder: expected a sorting order from -32767 to 32767"},
        {R"({"objects": [{"name": "A", "camera": {"orthographicSize": 0}}]})",
         "main.json: $.objects[0].camera.orthographicSize: expected a size above 0"},
        {R"({"objects": [{"name": "C", "canvas": true, "children": [{"name": "S", "slider": {"min": 1, "max": 1}}]}]})",
         "main.json: $.objects[0].children[0].slider.max: expected max above min"},
        {R"({"objects": [{"name": "C", "canvas": true, "children": [{"name": "T", "text": {"fontSize": -3}}]}]})",
         "main.json: $.objects[0].children[0].text.fontSize: expected a font size above 0"},
        {R"({"objects": [{"name": "A", "sprite": {}, "animator": {"states": {"Idle": {"frames": []}}}}]})",
         "main.json: $.objects[0].animator.states.Idle.frames: expected a list of pictures"},
        // Includes stay inside the scene folder.
        {R"({"include": ["../../etc/hostname"], "objects": []})",
         "main.json: $.include[0]: expected a file name inside the scene folder, got \"../../etc/hostname\""},
        {R"({"include": ["/etc/hostname"], "objects": []})",
         "main.json: $.include[0]: expected a file name inside"},
    };
    // A new folder and scene for each row keep an earlier row's files and objects out of the
    // result.
    for (const auto& c : cases) {
        ContentFixture f;
        Scene scene;
        std::string error;
        // The second file is written for each row, but one row includes it: its Box then collides
        // with the Box in main.json, and the message blames extra.json.
        EXPECT_FALSE(f.Load(c.json, scene, error, R"({"defs": {"Box": {"name": "c"}}})")) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "message: " << error << "\nexpected: " << c.expected;
        // Covers rows whose fragment names no file: a file name ending in .json must still be
        // followed by a path from the root.
        EXPECT_NE(error.find(".json: $"), std::string::npos) << error;
        EXPECT_TRUE(scene.roots().empty()) << c.json; // nothing of a bad scene remains
    }
}

TEST(ContentLoader, TheShippedContentLoads) {
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    std::string error;
    // ASSERT rather than EXPECT, because looking for components makes no sense after a failed
    // start.
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_NE(app.engine().scene().FindComponent<UIManager>(), nullptr);
}

TEST(ContentLoader, AnOlderMessageInTheCallersErrorIsNotAFailure) {
    // A binding leaves its own message there (no sound device) before the game starts.
    GameOptions options;
    options.contentDir = ShippedContent();
    GameApp app(options);
    // Success has to be judged by what the stages return. A start that tested whether error is
    // empty would fail here with good content.
    std::string error = "cannot start audio: no device";
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_NE(app.engine().scene().FindComponent<UIManager>(), nullptr);
}

TEST(ContentLoader, DeepNestingStopsWithAMessageInsteadOfExhaustingTheStack) {
    // An object adds two JSON levels, its braces and its children list, so 5000 objects make about
    // 10000 levels, far beyond the limit of 100.
    for (int depth : {5000, 10000}) {
        std::string json = R"({"objects": [)";
        // Every list holds at most one child, so no commas are needed; the next loop closes each
        // opener with one "]}".
        for (int i = 0; i < depth; ++i) json += R"({"name": "N", "children": [)";
        for (int i = 0; i < depth; ++i) json += "]}";
        json += "]}";
        ContentFixture f;
        Scene scene;
        std::string error;
        EXPECT_FALSE(f.Load(json, scene, error));
        // Only the start of the path is compared, since the full path repeats children[0] for
        // dozens of levels. The output is cut to 200 characters for the same reason.
        EXPECT_NE(error.find("main.json: $.objects[0].children[0]"), std::string::npos)
            << error.substr(0, 200);
        EXPECT_NE(error.find("expected at most 100 levels of nesting"), std::string::npos)
            << error.substr(0, 200);
    }
    // Defs whose children are each other nest without end: the builder's own limit stops them.
    {
        ContentFixture f;
        Scene scene;
        std::string error;
        // The text itself is shallow, so the reader's limit of 100 does not apply. Expansion goes
        // a, b, a, b and so on until depth 64.
        EXPECT_FALSE(f.Load(R"({"defs": {"A": {"name": "a", "children": [{"like": "B"}]},
                                           "B": {"name": "b", "children": [{"like": "A"}]}},
                                  "objects": [{"like": "A"}]})",
                            scene, error));
        EXPECT_NE(error.find("expected objects nested at most 64 deep"), std::string::npos) << error;
        EXPECT_TRUE(scene.roots().empty());
    }
    // A file beyond the size limit is refused before it is read.
    {
        ContentFixture f;
        Scene scene;
        std::string error;
        // 5u << 20 is 5242880 spaces, above the 4194304 allowed. Leading spaces are valid JSON, so
        // the size is the one reason to refuse this file.
        EXPECT_FALSE(f.Load(std::string(5u << 20, ' ') + R"({"objects": []})", scene, error));
        EXPECT_NE(error.find("main.json: expected at most 4194304 bytes"), std::string::npos) << error;
    }
    // Within the reader's limit, objects still nest no deeper than the builder allows.
    std::string json = R"({"objects": [)";
    // 40 objects give 80 levels plus 2 for the outer object and its list: 82, under the reader's
    // 100, and 40 is under the builder's 64.
    for (int i = 0; i < 40; ++i) json += R"({"name": "N", "children": [)";
    for (int i = 0; i < 40; ++i) json += "]}";
    json += "]}";
    ContentFixture f;
    Scene scene;
    std::string error;
    EXPECT_TRUE(f.Load(json, scene, error)) << error; // 40 deep is fine
}

namespace {
// The shipped scene files copied to a folder of their own, to be damaged one way at a time.
struct ContentCopy {
    // Damage edits files in this folder, leaving the shipped ones untouched.
    TempDir dir;
    ContentCopy() {
        std::filesystem::create_directories(dir.path() + "/scene");
        // The listing does not descend, and copy_file throws on a folder, so the scene folder must
        // stay flat. Art is not copied.
        for (const auto& e : std::filesystem::directory_iterator(ShippedContent() + "/scene"))
            std::filesystem::copy_file(e.path(), dir.path() + "/scene/" + e.path().filename().string());
    }
    // Replaces the value of the first member named key, searching depth first; absent: erases it.
    static bool Replace(JsonValue& v, const std::string& key, const JsonValue* value) {
        // An object's own member is tried before its children, so a match at this level wins over
        // one further down.
        if (v.IsObject() && v.Has(key)) {
            if (value)
                v.Set(key, *value);
            else
                v.Erase(key);
            return true;
        }
        // Items are taken by reference so the change lands in the document itself. Stopping at the
        // first hit leaves later levels as they were, which is why the expected paths say
        // m_Levels[0].
        for (JsonValue& x : v.Items())
            if (Replace(x, key, value)) return true;
        return false;
    }
    // Returns false if the file cannot be read, the new value does not parse or the key is not
    // found. Callers must check it, or they would test an undamaged copy.
    bool Damage(const std::string& file, const std::string& key, const char* valueJson) {
        std::string path = dir.path() + "/scene/" + file, error;
        JsonValue doc, value;
        if (!ReadJsonFile(path, doc, error) || (valueJson && !ParseJson(valueJson, value, error)))
            return false;
        // A null valueJson passes a null pointer on, which makes Replace erase the member.
        if (!Replace(doc, key, valueJson ? &value : nullptr)) return false;
        WriteFile(path, doc.Dump());
        return true;
    }
};
} // namespace

TEST(ContentLoader, AGameThatCannotBePlayedStopsAtStartWithWhereAndWhat) {
    struct Case {
        const char* file;
        const char* key;
        const char* value; // nullptr: the member is taken out
        const char* expected;
    };
    const Case cases[] = {
        {"main.json", "m_LoadingMenu", nullptr,
         ".components[0].m_LoadingMenu: expected the path of an object"},
        {"kitchen_donut.json", "m_Resturants", "[]", ".m_Resturants: expected at least one restaurant"},
        {"kitchen_donut.json", "m_Levels", "[]", ".m_Levels: expected at least one level"},
        {"kitchen_donut.json", "m_CustomersToServed", "0",
         ".m_Levels[0].m_CustomersToServed: expected at least 1"},
        {"kitchen_donut.json", "m_TimeGapBetweenCustomerGeneration", "-2",
         ".m_Levels[0].m_TimeGapBetweenCustomerGeneration: expected a number of seconds above 0"},
        {"kitchen_donut.json", "m_MaxNumberOfCustomersAtATime", "0",
         ".m_MaxNumberOfCustomersAtATime: expected at least 1"},
        {"kitchen_donut.json", "m_NumberOfCustomersCanBeMissed", "-1", "expected at least 0"},
    };
    // Each row damages its own copy, so defects do not add up.
    for (const Case& c : cases) {
        ContentCopy copy;
        ASSERT_TRUE(copy.Damage(c.file, c.key, c.value)) << c.key;
        GameOptions options;
        options.contentDir = copy.dir.path();
        GameApp app(options);
        std::string error;
        EXPECT_FALSE(app.Start(error)) << c.key;
        // The message must name the file that was damaged, even when it is an included one such as
        // kitchen_donut.json.
        EXPECT_NE(error.find(std::string(c.file) + ": $.objects["), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "message: " << error << "\nexpected: " << c.expected;
    }

    // A manager missing from the scene.
    ContentCopy copy;
    std::string text = ReadFile(copy.dir.path() + "/scene/customers.json");
    // Edited as text because Replace finds members by key and would change the first "type" it
    // met, not the one holding this value.
    size_t at = text.find("\"type\": \"LevelsManager\"");
    // Without a match, replace at npos would throw instead of failing with a clear message.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"type\": \"LevelsManager\"").size(), "\"type\": \"AudioChannel\"");
    WriteFile(copy.dir.path() + "/scene/customers.json", text);
    GameOptions options;
    options.contentDir = copy.dir.path();
    GameApp app(options);
    std::string error;
    EXPECT_FALSE(app.Start(error));
    // A missing component has no place of its own, so the message points at the object list of
    // main.json although customers.json was edited.
    EXPECT_NE(error.find("main.json: $.objects: expected a LevelsManager component in the scene"),
              std::string::npos)
        << error;
}
