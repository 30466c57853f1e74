#pragma once
// The music: a few short songs, each a melody over a bass line, chords and light drums.

#include <vector>

#include "synth.h"

namespace soundgen {

// Every song with the file it is written to, in the data folder's "music" folder.
std::vector<SoundFile> allTracks();

}  // namespace soundgen
