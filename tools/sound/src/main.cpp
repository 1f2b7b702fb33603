// Writes the game's sound effects and music loops as 16-bit mono WAV files into the folder given
// on the command line (the "music" asset package).
#include <exception>
#include <filesystem>
#include <iostream>

#include "Sounds.h"
#include "Voices.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvel_sound_synth <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        auto files = qv::sound::MakeEffects();
        for (auto& loop : qv::sound::MakeMusic()) files.push_back(std::move(loop));
        for (const auto& file : files) {
            const std::string path = (folder / (file.name + ".wav")).string();
            if (!qv::sound::WriteWav(path, file.track.Samples(), qv::sound::kRate)) {
                std::cerr << "quorvel_sound_synth: cannot write " << path << "\n";
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "quorvel_sound_synth: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
