#pragma once
// The tests' own folder, where their fixtures and scripts lie. Read through one function rather
// than a path written into every source's compile line: the same sources then compile alike in
// every checkout, and a shared compile cache serves them all.
namespace tsvdl_test {
const char* kaynak();
// The program that starts one plug-in and waits (tests/yardimci/eklenti_yardimcisi.cpp).
const char* eklenti_yardimcisi();
}  // namespace tsvdl_test

#define TSVDL_TEST_KAYNAK (::tsvdl_test::kaynak())
