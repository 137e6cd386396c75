// Runs under Wine: a start that Wine failed is made again, and said.
#include "support/wine.h"

#include <iostream>

namespace support {

bool isFailedWineStart(const RunResult& result, const Command& command) {
    const bool outSilent = command.out.kind != Stream::Kind::Caught || result.out.empty();
    return result.exitCode == 1 && result.err.empty() && outSilent;
}

RunResult runUnderWine(Command command) {
    command.arguments.insert(command.arguments.begin(), "wine");
    const bool passErrorOn = command.err.kind == Stream::Kind::Inherited;
    if (passErrorOn) command.err = caught();

    RunResult result = run(command);
    for (int retry = 1; retry <= WINE_START_RETRIES && isFailedWineStart(result, command);
         ++retry) {
        std::cerr << "Wine ended the start of " << command.arguments[1]
                  << " with exit code 1 and no output; starting it again (" << retry << " of "
                  << WINE_START_RETRIES << ")\n";
        result = run(command);
    }
    if (passErrorOn) std::cerr << result.err;
    return result;
}

}  // namespace support
