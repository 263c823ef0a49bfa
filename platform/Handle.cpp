#include "platform/Handle.h"

SlotId SlotTable::Acquire(void* holder) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
        // Every slot can be free at once; releasing one never allocates.
        if (free_.capacity() < entries_.capacity()) free_.reserve(entries_.capacity());
    }
    entries_[slot].holder = holder;
    return {slot, entries_[slot].generation};
}

void SlotTable::Release(SlotId id) {
    if (id.generation == 0 || id.slot >= entries_.size()) return;
    Entry& e = entries_[id.slot];
    if (e.generation != id.generation) return;
    e.holder = nullptr;
    if (++e.generation == 0) e.generation = 1; // 0 is the id of nothing
    free_.push_back(id.slot);
}
