/*
 * Grades a completed level and draws stars in two places, the level-complete panel and the level
 * buttons, both through ShowStars. ShowLevelComplete rates the play, hands the grade and the
 * assist mode to level_stars and then starts the animation. ShowLevelButtons asks level_stars for
 * the same facts by restaurant name and level number. It copies the templates once per button and
 * finds the copies by name on later calls.
 */
#include "screens/LevelStarsView.h"

#include "audio/SoundsManager.h"
#include "customers/LevelStars.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/Tween.h"
#include "save/GlobalInfo.h"
#include "save/Motion.h"
#include "screens/UIManager.h"

namespace {
const char* kEarned = "ui/icon_star";
const char* kMissing = "ui/icon_star_empty";

void ShowStars(GameObject* row, int stars) {
    if (!row) return;
    // With 2 stars, children 0 and 1 get the full picture and child 2 the empty one. A child
    // without a sprite is passed over but still takes up its place in the count.
    for (size_t i = 0; i < row->childCount(); ++i)
        if (GameObject* star = row->child(i); star && star->sprite)
            star->sprite->picture = static_cast<int>(i) < stars ? kEarned : kMissing;
}
} // namespace

LevelStarsView* LevelStarsView::Instance() { return FindManager<LevelStarsView>(); }

void LevelStarsView::ShowLevelComplete() {
    Restaurant* r = ResturantManager::Selected();
    LevelsManager* lm = LevelsManager::Instance();
    if (!r || !r->m_SelectedLevel || !lm) return;
    const LevelPlay play = lm->Play();
    m_StarsShown = level_stars::Rate(play);
    level_stars::RecordAssist(r->m_ResturantName, r->m_SelectedLevel->m_LevelNo, GlobalInfo::g_AssistMode);
    level_stars::Record(r->m_ResturantName, r->m_SelectedLevel->m_LevelNo, m_StarsShown);
    if (m_TxtLevelCompleteSummary && m_TxtLevelCompleteSummary->text)
        m_TxtLevelCompleteSummary->text->text = level_stars::Summary(play);
    // The grade is recorded and the summary set by now, so a missing row costs only the animation.
    if (!m_LevelCompleteStars) return;
    ShowStars(m_LevelCompleteStars, m_StarsShown);
    // The earned stars count up: each pops in from nothing, with a chime, one after another.
    for (int i = 0; i < m_StarsShown; ++i) {
        GameObject* star = m_LevelCompleteStars->child(static_cast<size_t>(i));
        if (!star) break;
        // Three stars start at 0.45, 0.80 and 1.15 seconds. The tween and its chime share this
        // delay, so they must change together. It does not pass through motion::Seconds, unlike
        // the length of the tween.
        const float delay = kFirstStarDelay + kStarGap * static_cast<float>(i);
        Tweens::Scale(star, star->localScale, motion::Seconds(0.5f))
            .From({0, 0, 0})
            .SetDelay(delay)
            .SetEase(motion::Calm(Ease::OutElastic));
        InvokeLater(
            this, [this] { ChimeStar(); }, delay);
    }
}

void LevelStarsView::ChimeStar() {
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::STAR, s->m_SoundSourceLevelSounds);
}

void LevelStarsView::ShowLevelButtons() {
    UIManager* ui = UIManager::Instance();
    Restaurant* r = ResturantManager::Selected();
    GameObject* container = ui ? ui->m_LevelsButtonsContainer : nullptr;
    if (!r || !container) return;
    // Numbers run on across pages: after a first page of 10 buttons, the next page starts at 11.
    // Each child of a page counts, even an empty one, so any extra child would shift the levels
    // after it.
    int levelNo = 0;
    for (size_t p = 0; p < container->childCount(); ++p) {
        GameObject* page = container->child(p);
        for (size_t b = 0; page && b < page->childCount(); ++b) {
            ++levelNo;
            GameObject* button = page->child(b);
            GameObject* row = button ? button->Find("Stars") : nullptr;
            if (!row && button && m_LevelStarsTemplate) {
                row = Engine::Current()->scene().Instantiate(m_LevelStarsTemplate, button);
                // The name is what Find looks for above; without it, each call would add another
                // copy.
                row->name = "Stars";
            }
            GameObject* mark = button ? button->Find("Assisted") : nullptr;
            if (!mark && button && m_AssistMarkTemplate) {
                mark = Engine::Current()->scene().Instantiate(m_AssistMarkTemplate, button);
                mark->name = "Assisted";
            }
            const bool open = levelNo <= r->m_LevelsUnlocked; // a locked level shows its cover only
            // Set before the row is checked, so the badge works even when there is no star row.
            if (mark) mark->SetActive(open && level_stars::WonWithAssist(r->m_ResturantName, levelNo));
            if (!row) continue;
            const int best = level_stars::Best(r->m_ResturantName, levelNo);
            // A best of 0 hides the row instead of showing it with empty stars.
            row->SetActive(best > 0 && open);
            ShowStars(row, best);
        }
    }
}
