#pragma once
// The five sound effects: short, distinct blips, each its own little phrase.

#include <vector>

#include "synth.h"

namespace soundgen {

// Every effect with the file it is written to, in the data folder: the files the game's effect
// table names.
std::vector<SoundFile> allEffects();

}  // namespace soundgen
