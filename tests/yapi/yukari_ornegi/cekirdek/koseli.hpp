#pragma once
// The base reaching up with brackets, beside a library's header that is no area of the tree.
#include <fmt/format.h>
#include <oracle/sidecar.hpp>
