#include "destek/test_kaynak.hpp"

const char* tsvdl_test::kaynak() { return TSVDL_TEST_KAYNAK_YOLU; }
const char* tsvdl_test::eklenti_yardimcisi() { return TSVDL_EKLENTI_YARDIMCISI_YOLU; }
