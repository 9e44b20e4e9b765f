// The engine is linked whole (see CMakeLists.txt), so every component that only scene files name keeps
// its registration. This file only gives the game library and the test support a source of their own.
namespace engine {
int linkAnchor = 0;
}
