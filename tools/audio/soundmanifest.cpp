// soundmanifest ASSET_DIR OUT.json FILE...: lists every rendered sound with its
// true length, measured from the file itself, so the game's "is it playing"
// can never disagree with what the device plays.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "synth/pcm.hpp"

namespace {

struct Entry {
  std::string file;
  std::size_t samples = 0;
  int rate = 0;
  bool music = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soundmanifest ASSET_DIR OUT.json FILE...\n");
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  try {
    std::map<std::string, Entry> sounds;  // sorted by name
    for (int i = 3; i < argc; ++i) {
      const std::filesystem::path file = argv[i];
      const bool music = file.extension() == ".ogg";
      const audio::Pcm pcm = music ? audio::read_ogg(file) : audio::read_wav(file);
      const std::string name = file.stem().string();
      if (sounds.count(name)) throw std::runtime_error("two sounds named " + name);
      sounds[name] = Entry{std::filesystem::relative(file, assets).generic_string(), pcm.frames(),
                           pcm.rate, music};
    }
    std::ofstream out(argv[2]);
    out << "{\"sounds\": {";
    const char* sep = "\n";
    for (const auto& [name, e] : sounds) {
      out << sep << "  \"" << name << "\": {\"file\": \"" << e.file
          << "\", \"samples\": " << e.samples << ", \"rate\": " << e.rate
          << ", \"music\": " << (e.music ? "true" : "false") << "}";
      sep = ",\n";
    }
    out << "\n}}\n";
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundmanifest: %s\n", e.what());
    std::filesystem::remove(argv[2]);
    return 1;
  }
  return 0;
}
