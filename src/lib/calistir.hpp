#pragma once
// Old place of the spine's header, kept only until the framework tests include the new one.
#include "uygulama/calistir.hpp"
