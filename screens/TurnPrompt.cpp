#include "screens/TurnPrompt.h"

#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "screens/UIManager.h"

TurnPrompt* TurnPrompt::Instance() { return FindManager<TurnPrompt>(); }

bool TurnPrompt::KitchenNeedsTurning() {
    const Engine* e = Engine::Current();
    if (!e || !(e->screenHeight > e->screenWidth)) return false;
    const Restaurant* r = ResturantManager::Selected();
    return r && r->gameObject()->activeInHierarchy();
}

void TurnPrompt::Update() {
    if (!m_Prompt) return;
    const bool show = KitchenNeedsTurning();
    // Whatever puts the level in play while the prompt is up (a dialog closed by the runner, say),
    // it is paused at once: nothing of it runs unseen.
    if (show)
        if (UIManager* ui = UIManager::Instance(); ui && ui->InPlay())
            ui->SelectMenu(static_cast<int>(EnumMenus::Paused));
    if (show != m_Prompt->activeSelf()) m_Prompt->SetActive(show);
}
