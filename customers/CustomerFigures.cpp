/*
 * Compares the selected restaurant with the one last dressed for and, on a change, rewrites the
 * animation frames of the customers in the pool, leaving their states and orders alone.
 */
#include "customers/CustomerFigures.h"

#include "customers/CustomersManager.h"
#include "kitchen/ResturantManager.h"

void CustomerFigures::Update() {
    Restaurant* r = ResturantManager::Selected();
    if (r && r->m_ResturantName != dressedFor_) Dress(r->m_ResturantName);
}

void CustomerFigures::Dress(EnumRestaurantNames restaurant) {
    // Recorded before the checks below, so a restaurant without figures is not tried again on each
    // tick.
    dressedFor_ = restaurant;
    const RestaurantFigures* set = nullptr;
    for (const RestaurantFigures& f : m_Figures)
        if (f.m_Restaurant == restaurant) set = &f;
    CustomersManager* cm = CustomersManager::Instance();
    if (!set || set->m_Names.empty() || !cm) return;
    for (size_t i = 0; i < cm->m_Customers.size(); ++i) {
        Customer* c = cm->m_Customers[i];
        GameObject* body = c ? c->m_Animator : nullptr;
        if (!body || !body->animator) continue;
        // With three names, customer 4 gets name 1, as 4 % 3 is 1.
        const std::string base = "customers/" + set->m_Names[i % set->m_Names.size()] + "_";
        auto& states = body->animator->states;
        states["Walk"].frames = {base + "walk_a", base + "walk_b"};
        states["Idle"].frames = {base + "idle"};
        states["Sad"].frames = {base + "sad"};
        states["Angry"].frames = {base + "angry"};
        states["Happy"].frames = {base + "happy"};
        // Replaces the old figure's picture now, without waiting for the next animation step.
        if (const std::string* frame = body->animator->CurrentFrame())
            if (body->sprite) body->sprite->picture = *frame;
    }
}
