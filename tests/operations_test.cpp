// Every public operation of a manager that takes at most one int, bool or enumeration argument and
// optionally a text is callable by name (buttons and the runner's `call`). The operations are read
// from the managers' headers, so a new one that is not declared callable fails here.
#include "TestSupport.h"
#include "app/GameApp.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Invoke.h"
#include "platform/Operation.h"
#include "platform/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

namespace {
struct ManagerHeader {
    const char* manager;
    const char* header;
};
const ManagerHeader kManagers[] = {
    {"UIManager", "screens/UIManager.h"},
    {"ResturantManager", "kitchen/ResturantManager.h"},
    {"CustomersManager", "customers/CustomersManager.h"},
    {"LevelsManager", "customers/LevelsManager.h"},
    {"TutorialManager", "tutorial/TutorialManager.h"},
    {"SoundsManager", "audio/SoundsManager.h"},
    {"PlayerPrefsManager", "save/PlayerPrefsManager.h"},
    {"InputManager", "kitchen/InputManager.h"},
    {"CameraManager", "screens/CameraManager.h"},
    {"MyAdsManager", "ads/MyAdsManager.h"},
};

// The class body of name in a header, with comments and inline bodies taken out.
std::string ClassBody(const std::string& text, const std::string& name) {
    size_t at = text.find("class " + name + " ");
    if (at == std::string::npos) return {};
    size_t open = text.find('{', at);
    std::string out;
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            out += '\n';
            continue;
        }
        if (c == '{') {
            if (++depth > 1) continue;
            continue;
        }
        if (c == '}') {
            if (--depth == 0) break;
            if (depth == 1) out += ';'; // an inline body ends a declaration
            continue;
        }
        if (depth == 1) out += c;
    }
    return out;
}

// The names of the public member functions whose parameters fit a call: at most one int, bool
// or enumeration and at most one text.
std::vector<std::string> CallableDeclarations(const std::string& body) {
    static const std::regex access(R"(\b(public|private|protected)\s*:)");
    static const std::regex decl(
        R"(^\s*(?:\[\[nodiscard\]\]\s*)?(?:void|bool|int|int32_t|float|std::string)\s+(\w+)\s*\(([^()]*)\)\s*(?:const)?\s*$)");
    static const std::regex value(R"(^\s*(?:int|int32_t|bool|[Ee]num\w+)\s+\w+\s*$)");
    static const std::regex text(R"(^\s*(?:const\s+std::string\s*&|std::string)\s*\w+\s*$)");
    std::vector<std::string> out;
    bool isPublic = false;
    // SO_COMPONENT opens a public section.
    std::string rest = body;
    size_t component = rest.find("SO_COMPONENT(");
    std::string stream =
        component == std::string::npos
            ? rest
            : rest.substr(0, component) + ";public:" + rest.substr(rest.find(')', component) + 1);
    size_t start = 0;
    while (start < stream.size()) {
        size_t end = stream.find(';', start);
        if (end == std::string::npos) end = stream.size();
        std::string statement = stream.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        while (std::regex_search(statement, m, access)) {
            isPublic = m[1] == "public";
            statement = m.suffix();
        }
        if (!isPublic || !std::regex_match(statement, m, decl)) continue;
        std::string params = m[2];
        int values = 0, texts = 0;
        bool fits = true;
        size_t p = 0;
        while (fits && !params.empty() && p <= params.size()) {
            size_t comma = params.find(',', p);
            std::string one = params.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
            if (std::regex_match(one, value))
                ++values;
            else if (std::regex_match(one, text))
                ++texts;
            else
                fits = false;
            if (comma == std::string::npos) break;
            p = comma + 1;
        }
        if (fits && values <= 1 && texts <= 1) out.push_back(m[1]);
    }
    return out;
}

struct StartedGame {
    TempDir save;
    GameApp app;
    static GameOptions Options(const std::string& saveDir) {
        GameOptions o;
        o.contentDir = ShippedContent();
        o.saveDir = saveDir;
        return o;
    }
    StartedGame() : app(Options(save.path())) {
        std::string error;
        EXPECT_TRUE(app.Start(error)) << error;
    }
};
} // namespace

TEST(ManagerOperations, TheHeaderScanFindsOperationsOfEveryForm) {
    const std::string body = ClassBody(R"(
class M : public Component {
    SO_COMPONENT(M)
public:
    void A();
    int B(int count) const;
    void C(EnumMenus menu, const std::string& why);
    bool D(const std::string& Name, bool Value); // a comment (int x);
    void E(float seconds);
    void F(int a, int b);
    void G() override;
    static M* Instance();
    void H(FoodContainer& c);
    bool I() const { return true; }
private:
    void J();
};)",
                                       "M");
    EXPECT_EQ(CallableDeclarations(body), (std::vector<std::string>{"A", "B", "C", "D", "I"}));
}

TEST(ManagerOperations, EveryPublicOperationOfEveryManagerIsCallable) {
    StartedGame game;
    size_t seen = 0;
    for (const ManagerHeader& m : kManagers) {
        std::string body =
            ClassBody(ReadFile(std::string(SHORTORDER_SOURCE_DIR) + "/" + m.header), m.manager);
        ASSERT_FALSE(body.empty()) << m.header;
        for (const std::string& name : CallableDeclarations(body)) {
            Component* c = nullptr;
            const Operation* op = nullptr;
            std::string error;
            EXPECT_TRUE(
                FindOperation(game.app.engine().scene(), std::string(m.manager) + "." + name, c, op, error))
                << error;
            ++seen;
        }
    }
    EXPECT_GT(seen, 0u);
}

// The operations the scene's components declare, each under its component's type name (the first
// component of a type is the one a call reaches).
std::vector<std::pair<std::string, const Operation*>> DeclaredOperations(const Scene& scene) {
    std::vector<std::pair<std::string, const Operation*>> out;
    std::set<std::string> types;
    scene.ForEach([&](GameObject* o) {
        for (const auto& c : o->components())
            if (const auto* ops = c->Operations(); ops && types.insert(c->TypeName()).second)
                for (const Operation& op : *ops) out.emplace_back(c->TypeName(), &op);
    });
    return out;
}

// Whether an argument fits an operation's parameter: a bool takes 0 or 1, an enumeration (or an
// int standing for one) only the numbers of its members, a plain int any.
bool Fits(const Operation& op, int32_t arg) {
    switch (op.param) {
    case Operation::Param::None:
        return true;
    case Operation::Param::Bool:
        return arg == 0 || arg == 1;
    case Operation::Param::Int:
    case Operation::Param::Enum:
        return !op.enumInfo || op.enumInfo->Has(arg);
    }
    return false;
}

TEST(ManagerOperations, EachOperationRunsWithoutHarm) {
    // Every declared operation, called one after another as a script would, with small and
    // out-of-range arguments: each is called when its argument fits and refused with a message
    // naming the argument when it does not, logs no error, leaves every manager in the scene, and
    // the stored settings it leaves behind load back whole (what each one does is its manager's
    // own test).
    for (const int32_t arg : {0, 1, -1, 99999}) {
        SCOPED_TRACE("argument " + std::to_string(arg));
        StartedGame game;
        Engine& engine = game.app.engine();
        const auto declared = DeclaredOperations(engine.scene());
        for (const ManagerHeader& m : kManagers)
            EXPECT_TRUE(std::any_of(declared.begin(), declared.end(),
                                    [&m](const auto& d) { return d.first == m.manager; }))
                << m.manager << " declares no operation";
        for (const auto& [type, op] : declared) {
            const std::string target = type + "." + op->name, text = op->takesText ? "DONUT1" : "";
            const std::string value = op->param == Operation::Param::None ? "" : std::to_string(arg);
            engine.events.Clear();
            std::string error;
            bool called = CallOperation(engine.scene(), target, value, text, error);
            engine.Step(1.0f / 60);
            EXPECT_EQ(called, Fits(*op, arg)) << target << ": " << error;
            if (!called) {
                EXPECT_NE(error.find(value), std::string::npos) << target << ": " << error;
            }
            for (const std::string& line : engine.events.lines())
                EXPECT_NE(line.rfind("log error ", 0), 0u) << target << ": " << line;
            for (const ManagerHeader& m : kManagers)
                EXPECT_NE(engine.scene().FindComponent(m.manager), nullptr)
                    << target << " took " << m.manager;
        }
        EXPECT_TRUE(engine.store->Save());
        Store reread(game.save.path() + "/settings.json");
        EXPECT_TRUE(reread.setAsidePath().empty()) << "the settings left behind did not load whole";
    }
}
