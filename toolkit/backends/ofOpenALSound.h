#pragma once
#include <memory>

#include "ofSoundPlayer.h"

// Opens the process's audio device; nullptr when there is none (the caller then plays silently).
std::shared_ptr<ofSoundBackend> ofCreateOpenALSoundBackend();
