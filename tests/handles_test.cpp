// Handles to scene objects and components: they reach their target while its life lasts and
// answer "gone" afterwards, whatever has been made since in its memory or in its slot.
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "tutorial/LiftedSprites.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
class Marker : public Component {
    SO_COMPONENT(Marker)
public:
    int m_Value = 0;
    SO_FIELDS(m_Value)
};

class Counter : public Component {
    SO_COMPONENT(Counter)
public:
    int m_Count = 0;
    SO_FIELDS(m_Count)
    static Counter* Instance() { return FindManager<Counter>(); }
};

// One engine with two starting objects. Members are initialised in the order they are declared, so
// engine must stay above scene, and scene above the objects created through it.
struct HandleScene {
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* holder = scene.CreateObject("holder");
    GameObject* picture = scene.CreateObject("picture");

    // The picture gets a child with a sprite of its own so that its copies have a child(0) to take
    // a handle to.
    HandleScene() {
        picture->sprite = std::make_unique<Sprite>();
        picture->sprite->picture = "kitchen/donut";
        GameObject* topping = scene.CreateObject("topping", picture);
        topping->sprite = std::make_unique<Sprite>();
    }
    // A destroyed object stays reachable until a step has run, so tests call this before they
    // expect a handle to be empty.
    void EndFrame() { engine.Step(0.01f); }
};
} // namespace

TEST(Handles, AnObjectsHandleIsGoneOnceItsLifeEnds) {
    struct Case {
        const char* what;
        // Makes the object the handle is taken to, and ends its life (or not).
        std::function<GameObject*(HandleScene&)> make;
        // Receives the pointer make returned. After EndFrame that pointer may dangle, so the cases
        // read o->parent() before destroying and afterwards use o only as an address.
        std::function<void(HandleScene&, GameObject*)> end;
        bool gone;
    };
    const std::vector<Case> cases{
        {"a live object", [](HandleScene& t) { return t.scene.CreateObject("o", t.holder); },
         [](HandleScene& t, GameObject*) { t.EndFrame(); }, false},
        {"destroyed, before the frame ends",
         [](HandleScene& t) { return t.scene.CreateObject("o", t.holder); },
         [](HandleScene& t, GameObject* o) { t.scene.Destroy(o); }, false},
        {"destroyed", [](HandleScene& t) { return t.scene.CreateObject("o", t.holder); },
         [](HandleScene& t, GameObject* o) {
             t.scene.Destroy(o);
             t.EndFrame();
         },
         true},
        {"below a destroyed object",
         [](HandleScene& t) { return t.scene.CreateObject("child", t.scene.CreateObject("o", t.holder)); },
         [](HandleScene& t, GameObject* o) {
             t.scene.Destroy(o->parent());
             t.EndFrame();
         },
         true},
        {"a copy of a picture destroyed and made again",
         [](HandleScene& t) { return t.scene.Instantiate(t.picture, t.holder); },
         [](HandleScene& t, GameObject* o) {
             t.scene.Destroy(o);
             t.EndFrame();
             GameObject* again = t.scene.Instantiate(t.picture, t.holder);
             // Where copies are kept, the new copy has the old address, so the address cannot tell
             // the two lives apart: the old handle must be empty while a new one to the same
             // address works.
             if (Scene::kKeepsPictureCopies) {
                 EXPECT_EQ(again, o) << "the copy is made again in place";
             }
             EXPECT_EQ(ObjectHandle(again).get(), again);
         },
         true},
        {"a child of a copy made again",
         [](HandleScene& t) { return t.scene.Instantiate(t.picture, t.holder)->child(0); },
         [](HandleScene& t, GameObject* o) {
             t.scene.Destroy(o->parent());
             t.EndFrame();
             t.scene.Instantiate(t.picture, t.holder);
         },
         true},
        {"the scene reloaded", [](HandleScene& t) { return t.scene.CreateObject("o", t.holder); },
         [](HandleScene& t, GameObject*) { t.scene.ClearForReload(); }, true},
    };
    for (const Case& k : cases) {
        HandleScene t;
        GameObject* o = k.make(t);
        ObjectHandle handle(o);
        ASSERT_EQ(handle.get(), o) << k.what;
        k.end(t, o);
        EXPECT_EQ(handle.get() == nullptr, k.gone) << k.what;
        EXPECT_EQ(static_cast<bool>(handle), !k.gone) << k.what;
    }
}

TEST(Handles, AnIdIsNotFoundInItsSlotOnceTheSlotHoldsAnother) {
    HandleScene t;
    GameObject* first = t.scene.CreateObject("first", t.holder);
    Marker* marker = first->AddComponent<Marker>();
    const ObjectHandle object(first);
    const SceneHandle<Marker> component(marker);
    // Ends the life of the marker along with its object, freeing a slot of each kind.
    t.scene.Destroy(first);
    t.EndFrame();
    // The slots freed last are given first: the next object and component take them over.
    GameObject* next = t.scene.CreateObject("next", t.holder);
    Marker* nextMarker = next->AddComponent<Marker>();
    // These stop the test if no slot was reused, because empty handles below would then prove
    // nothing about telling two holders of one slot apart.
    ASSERT_EQ(next->id().slot, object.id().slot);
    ASSERT_EQ(nextMarker->id().slot, component.id().slot);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
    // Equality has to look beyond the slot, which both handles share.
    EXPECT_FALSE(object == ObjectHandle(next));
    EXPECT_EQ(ObjectHandle(next).get(), next);
    EXPECT_EQ(SceneHandle<Marker>(nextMarker).get(), nextMarker);
}

TEST(Handles, AComponentsHandleEndsWithItsLifeAndACopyHasItsOwn) {
    HandleScene t;
    GameObject* o = t.scene.CreateObject("o", t.holder);
    Marker* taken = o->AddComponent<Marker>();
    Marker* kept = o->AddComponent<Marker>();
    kept->m_Value = 7;
    const SceneHandle<Marker> takenHandle(taken), keptHandle(kept);
    std::unique_ptr<Component> copy = kept->Clone();
    EXPECT_NE(copy->id(), kept->id());
    // The clone belongs to no object, yet a handle reaches it: a component has its id from the
    // start, not from being added to an object.
    EXPECT_EQ(SceneHandle<Component>(copy.get()).get(), copy.get());
    o->RemoveComponent(taken);
    EXPECT_EQ(takenHandle.get(), taken) << "taken off, it lives until the frame ends";
    t.EndFrame();
    EXPECT_EQ(takenHandle.get(), nullptr);
    EXPECT_EQ(keptHandle.get(), kept);
    EXPECT_EQ(keptHandle.get()->m_Value, 7);
    // Taken out beforehand because copy is freed on the next line; the id can still be looked up,
    // the pointer cannot.
    const SlotId copied = copy->id();
    copy.reset();
    EXPECT_EQ(ComponentSlots().Find(copied), nullptr)
        << "a component freed outside a scene gives its id back";
    t.scene.Destroy(o);
    t.EndFrame();
    EXPECT_EQ(keptHandle.get(), nullptr);
}

TEST(Handles, AManagerIsFoundAgainOnceTheOneFoundIsGone) {
    HandleScene t;
    Counter* first = t.scene.CreateObject("first")->AddComponent<Counter>();
    ASSERT_EQ(Counter::Instance(), first);
    t.scene.Destroy(first->gameObject());
    t.EndFrame();
    // Checked between the two lives: a lookup that remembered the first manager by bare pointer
    // would return freed memory here.
    EXPECT_EQ(Counter::Instance(), nullptr);
    Counter* second = t.scene.CreateObject("second")->AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), second);
}

TEST(Handles, LiftedSpritesLeaveACopyMadeWhereALiftedOneWasAlone) {
    HandleScene t;
    // Set before copying, so the copy starts at 4 and lifting by 100 gives 104.
    t.picture->sprite->sortingOrder = 4;
    GameObject* lifted = t.scene.Instantiate(t.picture, t.holder);
    LiftedSprites sprites;
    sprites.Lift(lifted, 100, true);
    EXPECT_EQ(lifted->sprite->sortingOrder, 104);
    t.scene.Destroy(lifted);
    t.EndFrame();
    GameObject* again = t.scene.Instantiate(t.picture, t.holder);
    again->sprite->sortingOrder = 9; // raised by the game, not by the lift
    // The lifted sprite's life has ended, so there is nothing to put back. Going by address could
    // turn the new copy's 9 into 4 when it was made in the same memory.
    sprites.Restore();
    EXPECT_EQ(again->sprite->sortingOrder, 9);
    // Restoring also drops the record of a sprite that is gone.
    EXPECT_TRUE(sprites.empty());
}
