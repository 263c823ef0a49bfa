// Stable references to scene objects and components. Each holds an id: a slot in the table of its
// kind and the generation that slot had when the id was given. The generation moves on when the
// holder's life ends, so an id kept from before finds nothing: a handle answers "gone" instead of
// reaching whatever lives at the same address now (a copy of a picture made again, say). A look-up
// is an index and a compare.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

class Component;
class GameObject;

struct SlotId {
    uint32_t slot = 0;
    uint32_t generation = 0; // never given: the id of nothing
    bool operator==(const SlotId&) const = default;
};

class SlotTable {
public:
    // An id for holder, in the slot freed last if there is one.
    SlotId Acquire(void* holder);
    // Ends the id: its slot's generation moves on and the slot is free again. An id that is not
    // current is left alone.
    void Release(SlotId id);
    // The holder of a current id, or nullptr.
    void* Find(SlotId id) const {
        if (id.slot >= entries_.size()) return nullptr;
        const Entry& e = entries_[id.slot];
        return e.generation == id.generation ? e.holder : nullptr;
    }

private:
    struct Entry {
        void* holder = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
};

// The tables of the process (engines run one at a time on the main thread). They are never freed,
// so objects that outlive static destruction can still give their ids back.
inline SlotTable& ObjectSlots() {
    static SlotTable& table = *new SlotTable;
    return table;
}
inline SlotTable& ComponentSlots() {
    static SlotTable& table = *new SlotTable;
    return table;
}

// A reference to a scene object (T = GameObject) or a component (T derived from Component) that
// may outlive it: get() is the target while its life lasts (until the end of the frame in which it
// was destroyed, or it was taken off), nullptr afterwards.
template <class T>
class SceneHandle {
public:
    SceneHandle() = default;
    SceneHandle(T* target) : id_(target ? target->id() : SlotId{}) {}

    T* get() const {
        using Plain = std::remove_const_t<T>;
        if constexpr (std::is_same_v<Plain, GameObject>)
            return static_cast<T*>(ObjectSlots().Find(id_));
        else
            return static_cast<T*>(static_cast<Component*>(ComponentSlots().Find(id_)));
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = {}; }
    SlotId id() const { return id_; }
    bool operator==(const SceneHandle&) const = default;

private:
    SlotId id_;
};

using ObjectHandle = SceneHandle<GameObject>;
