/*
 * Holds the installed renderer as a shared pointer and hands out a raw pointer, null while none is
 * installed.
 */
#include "ofRenderer.h"

namespace {

std::shared_ptr<ofRendererBackend>& current() {
    static std::shared_ptr<ofRendererBackend> renderer;
    return renderer;
}

}  // namespace

void ofSetRendererBackend(std::shared_ptr<ofRendererBackend> renderer) {
    current() = std::move(renderer);
}

ofRendererBackend* ofGetRendererBackend() { return current().get(); }
