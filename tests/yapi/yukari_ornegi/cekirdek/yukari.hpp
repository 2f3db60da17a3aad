#pragma once
// The base reaching up into an area above it: the arrow the check must refuse.
#include "cekirdek/sonuc.hpp"
#include "oracle/sidecar.hpp"
