// A program that starts one plug-in as the program does and then waits, for the tests to end it
// with SIGKILL, as a crash ends the program, and to look at what it leaves behind.
//
//   tsvdl_eklenti_yardimcisi <plug-ins folder> <id>
//
// Writes "hazir" and a line feed once the plug-in runs, or "hata " and the failure, then waits
// until it is killed.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "eklentiler/surec.hpp"

int main(int argc, char** argv) {
  using namespace tessaravondel_lib::eklentiler;
  if (argc != 3) return 2;
  EklentilerDurum durum;
  auto r = eklenti_baslat(durum, argv[1], argv[2], {});
  const std::string satir = r ? std::string("hazir\n") : "hata " + r.error() + "\n";
  std::fwrite(satir.data(), 1, satir.size(), stdout);
  std::fflush(stdout);
  if (!r) return 1;
  for (;;) ::pause();
}
