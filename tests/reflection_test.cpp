// Widgets are reflected once: a property declared in a widget's Reflect is loaded from content,
// read and written through the runner's paths, dumped and copied, with nothing else to write.
#include "TestSupport.h"
#include "app/Paths.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/WidgetTypes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// A widget only this test knows; each of its properties is one line.
struct TestGauge {
    // The default differs from the 0.5 in kScene, so a loader that skipped the field would leave
    // 0.25 and fail the first test.
    float level = 0.25f;
    int32_t ticks = 3;
    SO_FIELDS(level, ticks)
};
// Runs with the program's static initialisers, so the gauge type is known before a test loads a
// scene. Casting what kGauge.get returns to TestGauge is valid only because this registration
// names that type.
const WidgetType& kGauge = RegisterWidget<TestGauge>("gauge", WidgetType::Where::Any);

// A manager-like component, so that paths can reach the objects.
class GaugeHolder : public Component {
    // The scene's "type" entry and the first part of the paths below spell this same name, so a
    // rename has to be made in all of them.
    SO_COMPONENT(GaugeHolder)
public:
    GameObject* m_Dial = nullptr;
    GameObject* m_Button = nullptr;
    SO_FIELDS(m_Dial, m_Button)
};

struct ReflectionFixture {
    TempDir dir;
    Engine engine;
    // Returns false with the reason in error. The scene file must be on disk before Read looks in
    // the folder, and && keeps Build from running on content that failed to read. The component is
    // registered here for each load, while the gauge widget comes from the program-wide
    // registration above.
    bool Load(const std::string& mainJson, std::string& error) {
        std::filesystem::create_directories(dir.path() + "/scene");
        WriteFile(dir.path() + "/scene/main.json", mainJson);
        ComponentRegistry registry;
        registry.Add<GaugeHolder>();
        SceneContent content;
        return content.Read(dir.path(), error) && content.Build(engine.scene(), registry, error);
    }
    // Folds a failure into the returned text behind "error: ", so one table of strings can hold
    // both expected values and expected messages.
    std::string Get(const std::string& path) {
        PathValue v;
        std::string error;
        if (!GetPath(engine, path, v, error)) return "error: " + error;
        return FormatValue(v);
    }
};

// Holder stands first yet names Dial and Canvas/Ok, so its fields refer to objects that come later
// in the text. The gauge leaves out ticks, which must then keep its default of 3.
const char* kScene = R"({"objects": [
  {"name": "Holder", "components": [{"type": "GaugeHolder", "m_Dial": "Dial", "m_Button": "Canvas/Ok"}]},
  {"name": "Dial", "gauge": {"level": 0.5},
   "sprite": {"picture": "ui/dial", "shape": "ring", "sortingOrder": 4, "color": "#ff000080",
              "material": {"_Arc2": 90}}},
  {"name": "Canvas", "canvas": true, "children": [
    {"name": "Ok", "ui": {"size": [200, 80]}, "image": {"picture": "ui/button"},
     "text": {"text": " Go", "align": "left", "fontSize": 40},
     "slider": {"value": 0.5, "min": 0, "max": 2},
     "button": {"onClick": [{"call": "UIManager.SelectMenu", "arg": 3}]}}]}]})";
} // namespace

TEST(WidgetReflection, ATestOnlyWidgetIsLoadedReadWrittenDumpedAndCopied) {
    ReflectionFixture f;
    std::string error;
    ASSERT_TRUE(f.Load(kScene, error)) << error;
    GameObject* dial = f.engine.scene().Find("Dial");
    ASSERT_NE(dial, nullptr);
    auto* gauge = static_cast<TestGauge*>(kGauge.get(*dial));
    ASSERT_NE(gauge, nullptr);
    EXPECT_FLOAT_EQ(gauge->level, 0.5f);
    EXPECT_EQ(gauge->ticks, 3); // not authored: the default

    EXPECT_EQ(f.Get("GaugeHolder.m_Dial.level"), "0.5");
    EXPECT_EQ(f.Get("GaugeHolder.m_Dial.gauge.ticks"), "3");
    ASSERT_TRUE(SetPath(f.engine, "GaugeHolder.m_Dial.gauge.ticks", "7", error)) << error;
    EXPECT_EQ(gauge->ticks, 7);
    // The rejected text must also leave the old value alone: the dump and the copy below still
    // expect 7.
    EXPECT_FALSE(SetPath(f.engine, "GaugeHolder.m_Dial.ticks", "many", error));

    nlohmann::json dump;
    ASSERT_TRUE(DumpPath(f.engine, "GaugeHolder.m_Dial", dump, error)) << error;
    EXPECT_EQ(dump["widgets"]["gauge"]["ticks"], 7);
    EXPECT_EQ(dump["widgets"]["sprite"]["shape"], "ring");

    // Copies the object as it is now, so the copy has the 7 written through the path and not the
    // default 3.
    GameObject* copy = f.engine.scene().Instantiate(dial, nullptr);
    auto* copied = static_cast<TestGauge*>(kGauge.get(*copy));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->ticks, 7);
    EXPECT_NE(copied, gauge);
    EXPECT_EQ(copy->sprite->material, dial->sprite->material); // a copy shares the material

    ReflectionFixture bad;
    EXPECT_FALSE(bad.Load(R"({"objects": [{"name": "D", "gauge": {"level": 1, "size": 2}}]})", error));
    // The message gives the file, the JSON path of the bad field and the accepted names in
    // SO_FIELDS order. The valid level beside it does not save the load.
    EXPECT_NE(error.find("main.json: $.objects[0].gauge.size: unknown field; expected one of level, ticks"),
              std::string::npos)
        << error;
}

TEST(WidgetReflection, RunnerPathsReachBuiltInWidgetPropertiesInTheirFormats) {
    ReflectionFixture f;
    std::string error;
    ASSERT_TRUE(f.Load(kScene, error)) << error;
    struct Case {
        const char* path;
        const char* value;
    };
    // Texts print in quotes, which keeps the leading blank of " Go" visible, while enum names
    // print bare. The alpha byte 80 in "#ff000080" is 128, and 128 / 255 prints as 0.501961. A
    // property is reached with or without its widget's name, and the last two rows expect
    // messages.
    const Case cases[] = {
        {"GaugeHolder.m_Dial.sprite", "\"ui/dial\""},
        {"GaugeHolder.m_Dial.sortingOrder", "4"},
        {"GaugeHolder.m_Dial.color.a", "0.501961"},
        {"GaugeHolder.m_Dial.material._Arc2", "90"},
        {"GaugeHolder.m_Dial.sprite.shape", "ring"},
        {"GaugeHolder.m_Button.text", "\" Go\""},
        {"GaugeHolder.m_Button.text.align", "left"},
        {"GaugeHolder.m_Button.text.fontSize", "40"},
        {"GaugeHolder.m_Button.value", "0.5"},
        {"GaugeHolder.m_Button.slider.max", "2"},
        {"GaugeHolder.m_Button.sprite", "\"ui/button\""},
        {"GaugeHolder.m_Button.image.picture", "\"ui/button\""},
        {"GaugeHolder.m_Button.ui.size.x", "200"},
        {"GaugeHolder.m_Button.button.interactable", "true"},
        {"GaugeHolder.m_Button.material.nothing", "error: no entry nothing in the map of float"},
        {"GaugeHolder.m_Dial.text", "error: scene object Dial has no property text"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Get(c.path), c.value) << c.path;

    ASSERT_TRUE(SetPath(f.engine, "GaugeHolder.m_Button.text.align", "right", error)) << error;
    // Looks at the widget itself instead of going through Get, so the written word must really
    // have become the enum value.
    EXPECT_EQ(f.engine.scene().Find("Canvas/Ok")->text->align, UIText::Align::Right);
    EXPECT_FALSE(SetPath(f.engine, "GaugeHolder.m_Button.text.align", "middle", error));
    ASSERT_TRUE(SetPath(f.engine, "GaugeHolder.m_Dial.material._Arc2", "45", error)) << error;
    EXPECT_FLOAT_EQ(f.engine.scene().Find("Dial")->sprite->material->Get("_Arc2"), 45);
}
