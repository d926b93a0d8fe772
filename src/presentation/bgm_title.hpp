#pragma once
// The title music: the title rooms start it afresh each time they are entered.
#include "runtime/entity.hpp"

namespace game {

struct bgm_title : rt::Entity {
  void on_create() override;
};

}  // namespace game
