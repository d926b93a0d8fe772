/*
 * Gives the test enemy its sprite on creation and registers its kind under "test_enemy".
 */
#include "combat_world.hpp"

#include "runtime/assets.hpp"
#include "runtime/context.hpp"

namespace testing_world {

void test_enemy::on_create() { sprite = ctx().assets.sprite("spr_test_enemy"); }

const rt::Register<test_enemy, game::par_enemy> reg_test_enemy{"test_enemy"};

}  // namespace testing_world
