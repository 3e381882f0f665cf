// The controller's bench is shared with the console's tests, which start
// the real controller too.
#pragma once

#include "tests/support/BancControleur.h"
