#include "ofOpenALSound.h"

// Placeholder until the OpenAL Soft backend lands: no device.
std::shared_ptr<ofSoundBackend> ofCreateOpenALSoundBackend() { return nullptr; }
