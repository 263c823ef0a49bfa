// Fuzzes the content loader: any text as the scene's main file either builds a scene or is
// refused with a message naming the file.
#include "app/GameApp.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/headless/TempDir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDir dir;
    static const std::string scene = [] {
        std::filesystem::create_directories(dir.path() + "/scene");
        // Art, fonts and sounds the scene may name come from the shipped content.
        for (const char* sub : {"art", "audio", "fonts"})
            std::filesystem::create_directory_symlink(std::string(SHORTORDER_CONTENT_DIR) + "/" + sub,
                                                      dir.path() + "/" + sub);
        return dir.path() + "/scene/main.json";
    }();
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterGameComponents(r);
        return r;
    }();
    if (FILE* f = std::fopen(scene.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    SceneContent content;
    std::string error;
    if (!content.Read(dir.path(), error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    static Engine engine; // the running engine a build may ask for; each input builds a scene of its own
    Scene built;
    if (!content.Build(built, registry, error) && error.empty()) std::abort();
    return 0;
}
