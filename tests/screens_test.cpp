// Screen rules that stand on their own: the camera's zoom table with its inclusive bounds.
#include "screens/CameraManager.h"

#include <gtest/gtest.h>

TEST(CameraZoom, AspectTableBoundsAreInclusiveFromTheTop) {
    struct Case {
        float aspect, size;
    };
    const Case cases[] = {{1.33f, 6.5f},  {1.78f, 6.5f},  {1.8f, 6.5f},   {1.81f, 6.2f},   {1.95f, 6.2f},
                          {2.0f, 5.8f},   {2.05f, 5.8f},  {2.056f, 5.5f}, {2.167f, 5.25f}, {2.222f, 5.25f},
                          {2.25f, 5.25f}, {2.333f, 5.0f}, {2.4f, 5.0f},   {2.5f, 6.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CameraManager::OrthographicSizeFor(c.aspect), c.size) << c.aspect;
}
