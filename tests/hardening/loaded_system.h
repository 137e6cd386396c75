// The fixture of the hardening tests that load the real system library: the
// one fixture (support/system_fixture.h), natives traced by name, in a
// working folder of the test's own, where ./Korvandel.ini is the test's to
// write.
#pragma once

#include "support/scratch.h"
#include "support/system_fixture.h"

class LoadedSystemTest : public support::SystemFixture {
protected:
    const support::ScratchFolder folder_;
    const support::WorkingDirectory here_{folder_.path()};
};
