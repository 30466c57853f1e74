#pragma once
// The music: a few short songs, each a melody over a bass line, chords and light drums.

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Track {
    std::string fileName;
    Stereo (*render)();
};

// Every song with the file it is written to.
std::vector<Track> allTracks();

}  // namespace soundgen
