#pragma once
// An area using the base below it: allowed.
#include "cekirdek/sonuc.hpp"
#include "../cekirdek/sonuc.hpp"
#include <cekirdek/sonuc.hpp>
#include <fmt/format.h>
