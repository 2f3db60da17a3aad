#pragma once
// An area using the base below it: allowed.
#include "cekirdek/sonuc.hpp"
