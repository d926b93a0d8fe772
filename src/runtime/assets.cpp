#include "runtime/assets.hpp"

#include <stdexcept>

namespace rt {

const Sprite* AssetBank::sprite(std::string_view name) const {
  auto it = sprite_by_name_.find(std::string(name));
  return it == sprite_by_name_.end() ? nullptr : it->second;
}
const Sound* AssetBank::sound(std::string_view name) const {
  auto it = sound_by_name_.find(std::string(name));
  return it == sound_by_name_.end() ? nullptr : it->second;
}
const Font* AssetBank::font(std::string_view name) const {
  auto it = font_by_name_.find(std::string(name));
  return it == font_by_name_.end() ? nullptr : it->second;
}

Sprite& AssetBank::add_sprite(Sprite s) {
  sprites_.push_back(std::make_unique<Sprite>(std::move(s)));
  Sprite& r = *sprites_.back();
  sprite_by_name_[r.name] = &r;
  return r;
}
Sound& AssetBank::add_sound(Sound s) {
  s.index = static_cast<int>(sounds_.size());
  sounds_.push_back(std::make_unique<Sound>(std::move(s)));
  Sound& r = *sounds_.back();
  sound_by_name_[r.name] = &r;
  return r;
}
Font& AssetBank::add_font(Font f) {
  fonts_.push_back(std::make_unique<Font>(std::move(f)));
  Font& r = *fonts_.back();
  font_by_name_[r.name] = &r;
  return r;
}
int AssetBank::add_sheet(Image img) {
  sheets_.push_back(std::move(img));
  return static_cast<int>(sheets_.size()) - 1;
}

std::vector<std::string> AssetBank::resolve_declared() const {
  std::vector<std::string> missing;
  for (SpriteAsset* a : SpriteAsset::all()) {
    a->bind(sprite(a->name()));
    if (!a->get()) missing.push_back(std::string("sprite ") + a->name());
  }
  for (SoundAsset* a : SoundAsset::all()) {
    a->bind(sound(a->name()));
    if (!a->get()) missing.push_back(std::string("sound ") + a->name());
  }
  for (FontAsset* a : FontAsset::all()) {
    a->bind(font(a->name()));
    if (!a->get()) missing.push_back(std::string("font ") + a->name());
  }
  return missing;
}

void AssetBank::load(const std::filesystem::path& dir) {
  dir_ = dir;
  throw std::runtime_error("content loading is not built yet: " + dir.string());
}

}  // namespace rt
