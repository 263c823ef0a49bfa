// Managers are single components of the scene reached through a static Instance(), which finds
// the component in the current scene on first use, again after the scene was reloaded or the
// engine changed, and again once the component found is gone.
#pragma once

#include "platform/Engine.h"

template <class T>
T* FindManager() {
    static SceneHandle<T> cached;
    static uint64_t generation = 0;
    static const Engine* engine = nullptr;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    T* found = cached.get();
    if (!found || e != engine || generation != e->scene().generation()) {
        found = e->scene().FindComponent<T>();
        cached = found;
        generation = e->scene().generation();
        engine = e;
    }
    return found;
}
