#include "screens/CameraManager.h"

#include "platform/Manager.h"

CameraManager* CameraManager::Instance() { return FindManager<CameraManager>(); }

void CameraManager::Start() { SetCameraZoomAccordingToAspect(); }

void CameraManager::Update() {
    // The window may change shape (a resize, a turned phone): the zoom follows.
    if (m_MainCamera && m_MainCamera->camera && m_MainCamera->camera->aspect != zoomedFor_)
        SetCameraZoomAccordingToAspect();
}

float CameraManager::OrthographicSizeFor(float a) {
    // Narrower than 3:2 (4:3, portrait): the 3:2 view's width stays in sight, the height grows.
    if (a > 0 && a < 1.5f) return 6.5f * 1.5f / a;
    if (a <= 1.8f) return 6.5f;
    if (a <= 1.95f) return 6.2f;
    if (a <= 2.05f) return 5.8f;
    if (a <= 2.15f) return 5.5f;
    if (a <= 2.25f) return 5.25f;
    if (a <= 2.4f) return 5.0f;
    return 6.5f;
}

void CameraManager::SetCameraZoomAccordingToAspect() {
    if (!m_MainCamera || !m_MainCamera->camera) return;
    m_MainCamera->camera->orthographicSize = OrthographicSizeFor(m_MainCamera->camera->aspect);
    zoomedFor_ = m_MainCamera->camera->aspect;
}
