// The painter as a window holds it, drawing onto a software-rendered surface of its own: what the
// drawing tests look at. Open makes it (painter stays null when the surface or renderer cannot be
// made), Draw draws a frame at the surface's size.
#pragma once

#include "TestSupport.h"
#include "platform/Engine.h"
#include "platform/sdl/Painter.h"

#include <SDL.h>

#include <memory>
#include <string>

struct PainterSurface {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Painter> painter;

    void Open(int w, int h, const std::string& content = ShippedContent()) {
        Close();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) painter = std::make_unique<sdl::Painter>(renderer, content);
    }
    void Draw(Engine& engine) {
        painter->DrawScene(engine, static_cast<float>(surface->w), static_cast<float>(surface->h));
        SDL_RenderFlush(renderer);
    }
    void Close() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr, surface = nullptr;
    }
    ~PainterSurface() { Close(); }
};
