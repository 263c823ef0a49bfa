#include "app/ComingScreens.h"

#include "kitchen/ResturantManager.h"
#include "screens/UIManager.h"

namespace {
// A loading frame stays well within the tenth of a second past which the game's clock would fall
// behind; a menu's frame within a sixtieth with its own drawing.
constexpr double kLoadingSecondsPerFrame = 0.05;
constexpr double kMenuSecondsPerFrame = 0.004;
} // namespace

ComingScreens ComingNow() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return {};
    if (ui->m_SelectedMenu == EnumMenus::Loading)
        return {{ui->m_ResturantSelectionMenu, ui->m_ResturantSelectionMenuSprites}, kLoadingSecondsPerFrame};
    if (ui->m_SelectedMenu == EnumMenus::ResturantSelection)
        return {{ui->m_LevelSelectionMenu}, kMenuSecondsPerFrame};
    if (ui->m_SelectedMenu == EnumMenus::LevelSelection)
        if (Restaurant* r = ResturantManager::Selected())
            return {{r->gameObject(), ui->m_GamePlayMenu, ui->m_DlgLevelTarget}, kMenuSecondsPerFrame};
    return {};
}
