#pragma once
// The OpenGL renderer, for the GLFW window that creates it (private to the backends).

#include <memory>

#include "ofRenderer.h"

// A renderer drawing into the current OpenGL 2.1 context. It touches GL only while `context` is
// alive, since fonts may release their textures after the window has gone.
std::shared_ptr<ofBaseRenderer> ofCreateGLRenderer(std::weak_ptr<void> context);
