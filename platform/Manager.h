// Managers are single components of the scene reached through a static Instance(), which finds
// the component in the current scene on first use and again after the scene was reloaded.
#pragma once

#include "platform/Engine.h"

template <class T>
T* FindManager() {
    static T* cached = nullptr;
    static uint64_t generation = 0;
    static const Engine* engine = nullptr;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (!cached || e != engine || generation != e->scene().generation()) {
        cached = e->scene().FindComponent<T>();
        generation = e->scene().generation();
        engine = e;
    }
    return cached;
}
