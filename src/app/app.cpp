#include "app/app.hpp"

#include <cstdio>

namespace app {
int main(int, char**) {
  std::fputs("coreshard: the command line is not built yet\n", stderr);
  return 2;
}
}  // namespace app
