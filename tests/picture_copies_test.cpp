// Copies of pictures made again from a destroyed copy: each must be, to every reader, the copy a
// fresh Instantiate makes; anything that runs or keeps its own state is never reused.
#include "app/Paths.h"
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
int g_awakes = 0, g_destroys = 0;

class Counted : public Component {
    SO_COMPONENT(Counted)
public:
    int m_Value = 0;
    SO_FIELDS(m_Value)
    void Awake() override { ++g_awakes; }
    void OnDestroy() override { ++g_destroys; }
};

// Where the runner's paths find the two objects compared.
class Shelf : public Component {
    SO_COMPONENT(Shelf)
public:
    GameObject* m_Original = nullptr;
    GameObject* m_Copy = nullptr;
    SO_FIELDS(m_Original, m_Copy)
};

struct PictureScene {
    Engine engine;
    Scene& scene = engine.scene();
    Shelf* shelf = scene.CreateObject("shelf")->AddComponent<Shelf>();
    GameObject* templates = scene.CreateObject("templates");
    GameObject* holder = scene.CreateObject("holder");
    GameObject* pic = nullptr;

    PictureScene() {
        g_awakes = g_destroys = 0;
        // A food picture with a topping and a price tag, as the kitchen's are.
        pic = scene.CreateObject("pic", templates);
        pic->localPosition = {1, 2, 0.5f};
        pic->localScale = {0.8f, 0.8f, 1};
        pic->sprite = std::make_unique<Sprite>();
        pic->sprite->picture = "kitchen/donut";
        pic->sprite->sortingOrder = 4;
        pic->sprite->material->Set("_Arc2", 90);
        GameObject* top = scene.CreateObject("topping", pic);
        top->sprite = std::make_unique<Sprite>();
        top->sprite->picture = "kitchen/icing";
        top->SetActive(false);
        GameObject* tag = scene.CreateObject("tag", pic);
        tag->isUI = true;
        tag->rectSize = {40, 20};
        tag->text = std::make_unique<UIText>();
        tag->text->text = "12";
    }
    nlohmann::json Dump(const std::string& path) {
        nlohmann::json out;
        std::string error;
        EXPECT_TRUE(DumpPath(engine, path, out, error)) << error;
        return out;
    }
    // What the player and every reader see of the copy is what they see of the original.
    void ExpectLikeTheOriginal(GameObject* copy, const char* what) {
        shelf->m_Original = pic;
        shelf->m_Copy = copy;
        EXPECT_EQ(Dump("Shelf.m_Copy").dump(1), Dump("Shelf.m_Original").dump(1)) << what;
    }
};
} // namespace

TEST(PictureCopies, ACopyMadeAgainHoldsWhatAFreshCopyHolds) {
    if (!Scene::kKeepsPictureCopies) GTEST_SKIP() << "copies of pictures are not kept under AddressSanitizer";
    PictureScene t;
    Scene& scene = t.scene;
    GameObject *pic = t.pic, *holder = t.holder;
    GameObject* first = scene.Instantiate(pic, holder);
    // Everything the game does to a copy in play: moved, turned, raised, recoloured, renamed,
    // given its own material, its topping shown and its sprite changed, its tag's text and size.
    first->name = "flying";
    first->localPosition = {9, 9, 9};
    first->localRotation = {0, 0, 30};
    first->SetActive(false);
    first->sprite->sortingOrder += 60;
    first->sprite->raycastTarget = false;
    first->sprite->color = Color::Green();
    first->sprite->material = std::make_shared<Material>(*first->sprite->material);
    first->sprite->material->Set("_Arc2", 5);
    first->sprite->material->Set("_Other", 1);
    first->child(0)->SetActive(true);
    first->child(0)->sprite->picture = "kitchen/burned";
    first->child(1)->text->text = "99";
    first->child(1)->rectSize = {1, 1};
    first->child(1)->sprite = std::make_unique<Sprite>(); // a widget the original does not have
    scene.Destroy(first);
    t.engine.Step(0.01f);
    EXPECT_EQ(scene.spareCopies(), 1u);

    GameObject* again = scene.Instantiate(pic, holder);
    EXPECT_EQ(again, first) << "the destroyed copy is made again";
    EXPECT_EQ(scene.spareCopies(), 0u);
    EXPECT_EQ(again->parent(), holder);
    EXPECT_EQ(holder->childCount(), 1u);
    EXPECT_EQ(again->child(0)->parent(), again);
    EXPECT_FALSE(again->markedForDestroy());
    EXPECT_FALSE(again->child(0)->markedForDestroy());
    EXPECT_EQ(again->sprite->material, pic->sprite->material) << "it shares the original's material again";
    EXPECT_TRUE(again->sprite->raycastTarget);
    EXPECT_EQ(again->child(1)->sprite, nullptr);
    t.ExpectLikeTheOriginal(again, "made again");
    // It lives and dies as a fresh copy does.
    scene.Destroy(again);
    t.engine.Step(0.01f);
    EXPECT_EQ(holder->childCount(), 0u);
}

TEST(PictureCopies, WhatRunsOrChangedShapeIsMadeAfresh) {
    struct Case {
        const char* what;
        std::function<void(PictureScene&, GameObject* copy)> change;
        int awakes, destroys; // of Counted components over the two copies
    };
    const std::vector<Case> cases{
        {"a component added to the copy",
         [](PictureScene&, GameObject* copy) { copy->AddComponent<Counted>()->m_Value = 5; }, 0, 1},
        {"a component on the original",
         [](PictureScene& t, GameObject*) { t.pic->child(0)->AddComponent<Counted>(); }, 1, 0},
        {"a child added to the copy",
         [](PictureScene& t, GameObject* copy) { t.scene.CreateObject("x", copy); }, 0, 0},
        {"a child added to the original",
         [](PictureScene& t, GameObject*) { t.scene.CreateObject("late", t.pic->child(1)); }, 0, 0},
        {"a child of the original being destroyed",
         [](PictureScene& t, GameObject*) { t.scene.Destroy(t.pic->child(0)); }, 0, 0},
        {"an animator on the copy",
         [](PictureScene&, GameObject* copy) { copy->animator = std::make_unique<Animator>(); }, 0, 0},
    };
    for (const Case& k : cases) {
        PictureScene t;
        GameObject* first = t.scene.Instantiate(t.pic, t.holder);
        k.change(t, first);
        t.scene.Destroy(first);
        t.engine.Step(0.01f);
        GameObject* again = t.scene.Instantiate(t.pic, t.holder);
        ASSERT_NE(again, nullptr) << k.what;
        t.ExpectLikeTheOriginal(again, k.what);
        EXPECT_EQ(g_awakes, k.awakes) << k.what;
        EXPECT_EQ(g_destroys, k.destroys) << k.what;
        if (Counted* c = again->GetComponent<Counted>()) {
            EXPECT_EQ(c->m_Value, 0) << k.what;
        }
    }
}

TEST(PictureCopies, ACopyInsideADestroyedObjectIsKeptAndSceneReloadsForgetThem) {
    if (!Scene::kKeepsPictureCopies) GTEST_SKIP() << "copies of pictures are not kept under AddressSanitizer";
    PictureScene t;
    Scene& scene = t.scene;
    GameObject *pic = t.pic, *holder = t.holder;
    // A cart destroyed with the pictures in its slots.
    GameObject* cart = scene.CreateObject("cart", holder);
    cart->AddComponent<Counted>();
    scene.Instantiate(pic, cart);
    scene.Instantiate(pic, cart);
    scene.Destroy(cart);
    t.engine.Step(0.01f);
    EXPECT_EQ(g_destroys, 1);
    EXPECT_EQ(scene.spareCopies(), 2u);
    t.ExpectLikeTheOriginal(scene.Instantiate(pic, holder), "taken from a destroyed cart");
    scene.ClearForReload();
    EXPECT_EQ(scene.spareCopies(), 0u);
}
