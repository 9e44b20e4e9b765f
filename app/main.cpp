/*
 * Runs the game, or exits with the parser's code, even 0.
 */
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    return app::Game(options).Run();
}
