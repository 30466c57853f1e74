#pragma once
// The OpenGL renderer, for the GLFW window that creates it (private to the backends).

#include <memory>

#include "ofRenderer.h"

// The window's drawing surface as the window last heard of it: its size in window coordinates and
// in framebuffer pixels. Kept by the window, so that no frame has to ask the display server.
struct ofGLSurface {
    int width = 0, height = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
};

// A renderer drawing into the current OpenGL 2.1 context of `surface`'s window. It touches GL only
// while the surface is alive, since fonts may release their textures after the window has gone.
std::shared_ptr<ofRendererBackend> ofCreateGLRenderer(std::weak_ptr<const ofGLSurface> surface);
