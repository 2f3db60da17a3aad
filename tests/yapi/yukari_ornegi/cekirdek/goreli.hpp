#pragma once
// The base reaching up by a relative path: the same arrow, refused the same way.
#include "yukari.hpp"
#include "../oracle/asagi.hpp"
