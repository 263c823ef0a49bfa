// Picks the camera's zoom from the screen's aspect ratio once, on start.
#pragma once

#include "platform/Component.h"

class CameraManager : public Component {
    SO_COMPONENT(CameraManager)
public:
    SO_OPERATIONS(SetCameraZoomAccordingToAspect)
    static CameraManager* Instance();

    GameObject* m_MainCamera = nullptr;

    SO_FIELDS(m_MainCamera)

    void Start() override;
    void Update() override;
    void SetCameraZoomAccordingToAspect();
    // The orthographic size for an aspect ratio (width / height).
    static float OrthographicSizeFor(float aspect);

private:
    float zoomedFor_ = -1; // the aspect the zoom was picked for
};
