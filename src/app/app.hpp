#pragma once
// The command line and the platform's main loop.
namespace app {
int main(int argc, char** argv);
}
