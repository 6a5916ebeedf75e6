#pragma once

// The screen's state lives in the core (engine/runtime/Screen.h) so that input can convert
// positions without the platform; the window keeps it current.
#include "engine/runtime/Screen.h"
