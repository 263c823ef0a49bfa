// Whether a guided step can be done now: a step shows only when a tap on its target would do
// what its caption says, for whichever customer, dish or station fits.
#pragma once

#include "tutorial/TutorialObject.h"

class Restaurant;

namespace step_readiness {
// A tap on the step's target would act now: raw food finds a free station, a topping a dish that
// takes it, a station its ready food and a dish for it, a full drink machine a customer who
// wants the drink, a dish a customer its food serves. Steps of other kinds are always ready.
bool CanBeDone(const Restaurant& r, const TutorialObject& step);
// As CanBeDone, and a customer waiting at the counter wants the food the step brings in (an
// introduction says what new food is for, so it waits for an order of it).
bool CanBeDoneForAnOrder(const Restaurant& r, const TutorialObject& step);
} // namespace step_readiness
