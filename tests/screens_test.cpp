// Screen rules that stand on their own: the camera's zoom table with its inclusive bounds.
#include "screens/CameraManager.h"

#include <gtest/gtest.h>

TEST(CameraZoom, AspectTableBoundsAreInclusiveFromTheTop) {
    struct Case {
        float aspect, size;
    };
    const Case cases[] = {{1.5f, 6.5f},   {1.78f, 6.5f},  {1.8f, 6.5f},   {1.81f, 6.2f},   {1.95f, 6.2f},
                          {2.0f, 5.8f},   {2.05f, 5.8f},  {2.056f, 5.5f}, {2.167f, 5.25f}, {2.222f, 5.25f},
                          {2.25f, 5.25f}, {2.333f, 5.0f}, {2.4f, 5.0f},   {2.5f, 6.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CameraManager::OrthographicSizeFor(c.aspect), c.size) << c.aspect;
}

TEST(CameraZoom, TheKitchenAreaStaysInSightFromPortraitToTwentyOneByNine) {
    // Whatever the kitchen lets the player tap lies within |x| <= 9.6 and |y| <= 4.95.
    for (float aspect : {9.0f / 19.5f, 9.0f / 16, 3.0f / 4, 1.0f, 4.0f / 3, 1.4f, 1.5f, 16.0f / 10, 16.0f / 9,
                         2.0f, 20.0f / 9, 2220.0f / 1000, 21.0f / 9}) {
        float size = CameraManager::OrthographicSizeFor(aspect);
        EXPECT_GE(size, 4.95f) << aspect;
        EXPECT_GE(size * aspect, 9.6f) << aspect;
    }
}
