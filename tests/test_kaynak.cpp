#include "destek/test_kaynak.hpp"

const char* tsvdl_test::kaynak() { return TSVDL_TEST_KAYNAK_YOLU; }
