#pragma once
// Old place of this shell service's header, kept only until the framework tests include the new one.
#include "kabuk/yapilandirma.hpp"
