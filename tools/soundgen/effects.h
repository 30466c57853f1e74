#pragma once
// The five sound effects: short, distinct blips, each its own little phrase.

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Effect {
    std::string fileName;
    Stereo (*render)();
};

// Every effect with the file it is written to.
std::vector<Effect> allEffects();

}  // namespace soundgen
