// The collider components; this name is kept for code that includes the singular header.
#pragma once

#include "platform/colliders.hpp"
