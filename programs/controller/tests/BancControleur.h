// The controller's bench is shared with the console's tests.
#pragma once

#include "tests/support/BancControleur.h"
