// puckbreak: parses the command line, then runs what it asks for.
#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::ParseOptions(argc, argv);
    std::cout << parsed.out;
    std::cerr << parsed.error;
    if (!parsed.options) return parsed.exitCode;
    return app::Runner(*parsed.options).Run();
}
