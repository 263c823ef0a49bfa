/*
 * Every component, copies included, acquires its own slot id and releases it when destroyed.
 * Copying and assigning carry over the object and life-cycle flags, never the id.
 */
#include "platform/Component.h"

Component::Component() : id_(ComponentSlots().Acquire(this)) {}

Component::Component(const Component& other)
    : id_(ComponentSlots().Acquire(this)), gameObject_(other.gameObject_), started_(other.started_),
      awoken_(other.awoken_), removed_(other.removed_) {}

Component& Component::operator=(const Component& other) {
    gameObject_ = other.gameObject_;
    started_ = other.started_;
    awoken_ = other.awoken_;
    removed_ = other.removed_;
    return *this;
}

Component::~Component() { ComponentSlots().Release(id_); }
