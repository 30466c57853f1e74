#pragma once
// The game's five sound effects: the name the game plays each one by and the file in the data
// folder that holds it. The sound generator writes the files from this same table, so the header
// stands alone: nothing of the game or the toolkit, and a folder of its own, so that the generator
// can include it without reaching the rest of the game.

struct SoundEffect {
    const char* name;  // as the game plays it
    const char* file;  // in the data folder
};

namespace effect {

inline constexpr SoundEffect kScoreAdded{"score_added", "good_2.wav"};
inline constexpr SoundEffect kScoreRemoved{"score_removed", "score_removed.wav"};
inline constexpr SoundEffect kLevelUp{"level_up", "good_5.wav"};
inline constexpr SoundEffect kPickUp{"pick_up", "good_1.wav"};
inline constexpr SoundEffect kShipBounce{"ship_bounce", "good_4.wav"};

// All five, in the order the game registers and loads them.
inline constexpr SoundEffect kAll[] = {kScoreAdded, kScoreRemoved, kLevelUp, kPickUp, kShipBounce};

}  // namespace effect
