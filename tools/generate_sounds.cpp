// Writes Zorvi's four alert sounds as 16-bit mono WAV files: generate_sounds DIRECTORY
// Each is a short, soft chime of a few notes with a quick attack and a gentle decay.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 22050;
constexpr double pi = 3.14159265358979323846;

struct Note
{
    double frequency;
    double start;    // seconds
    double duration; // seconds
};

std::vector<int16_t> render(const std::vector<Note> &notes, double length)
{
    std::vector<double> mix(size_t(length * sampleRate), 0.0);
    for (const Note &note : notes) {
        const size_t first = size_t(note.start * sampleRate);
        const size_t count = size_t(note.duration * sampleRate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / sampleRate;
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 6.0);
            // A touch of the octave above makes it a chime rather than a beep.
            const double tone =
                std::sin(2 * pi * note.frequency * t) + 0.3 * std::sin(4 * pi * note.frequency * t);
            mix[first + i] += 0.35 * envelope * tone;
        }
    }
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = int16_t(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767));
    return samples;
}

template <typename T> void put(std::ofstream &out, T value)
{
    out.write(reinterpret_cast<const char *>(&value), sizeof value);
}

bool writeWav(const std::string &path, const std::vector<int16_t> &samples)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    put<uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 1); // PCM
    put<uint16_t>(out, 1); // mono
    put<uint32_t>(out, sampleRate);
    put<uint32_t>(out, sampleRate * 2);
    put<uint16_t>(out, 2);
    put<uint16_t>(out, 16);
    out.write("data", 4);
    put<uint32_t>(out, dataBytes);
    out.write(reinterpret_cast<const char *>(samples.data()), dataBytes);
    return bool(out);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::vector<std::vector<Note>> sounds = {
        {{659.3, 0.0, 0.5}, {987.8, 0.12, 0.6}},                     // rising fifth
        {{784.0, 0.0, 0.4}, {1046.5, 0.1, 0.4}, {1318.5, 0.2, 0.5}}, // bright arpeggio
        {{523.3, 0.0, 0.7}},                                         // single bell
        {{1174.7, 0.0, 0.3}, {880.0, 0.15, 0.55}},                   // falling call
    };
    for (size_t index = 0; index < sounds.size(); ++index) {
        const std::string path = std::string(argv[1]) + "/alert" + std::to_string(index + 1) + ".wav";
        if (!writeWav(path, render(sounds[index], 0.8))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
