// Writes the game's sounds into the "music" asset package: the effects as 16-bit mono WAV files
// (short, played at once), the music loops as Ogg Vorbis. The loops' WAV masters go to a second
// folder, for the checks of tests/SoundSynthTest.cpp; they are not shipped.
//
//   quorvel_sound_synth <package folder> <masters folder>
#include <exception>
#include <filesystem>
#include <iostream>

#include "Sounds.h"
#include "Voices.h"
#include "Ogg.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quorvel_sound_synth <package folder> <masters folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1], masters = argv[2];
    const auto failed = [](const std::string& path) {
        std::cerr << "quorvel_sound_synth: cannot write " << path << "\n";
        return 1;
    };
    try {
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(masters);
        for (const auto& effect : qv::sound::MakeEffects()) {
            const std::string path = (folder / (effect.name + ".wav")).string();
            if (!qv::sound::WriteWav(path, effect.track.Samples(), qv::sound::kRate)) return failed(path);
        }
        for (const auto& loop : qv::sound::MakeMusic()) {
            const std::string master = (masters / (loop.name + ".wav")).string();
            const std::string path = (folder / (loop.name + ".ogg")).string();
            if (!qv::sound::WriteWav(master, loop.track.Samples(), qv::sound::kRate)) return failed(master);
            if (!qv::sound::WriteOgg(path, loop.track.Samples(), qv::sound::kRate, qv::sound::kMusicQuality))
                return failed(path);
        }
    } catch (const std::exception& error) {
        std::cerr << "quorvel_sound_synth: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
