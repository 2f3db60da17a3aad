// A child process gets its three streams of the program's descriptors and nothing more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "cekirdek/cocuk_surec.hpp"
#include "destek/miras_isareti.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

TEST(CocukSurec, ProgramTanimlayicilariniAlmaz) {
  MirasIsareti isaret;
  ASSERT_EQ(isaret.kendi_gordugu(), isaret.yol().string());
  auto s = CocukSurec::baslat(
      {.program = "sh", .argumanlar = {"-c", isaret.sayan_kabuk() + "echo $n"}, .cikti = Akis::Boru});
  ASSERT_TRUE(s) << s.error();
  const auto fd = s->ciktiyi_al();
  ASSERT_TRUE(fd);
  std::string cikti;
  char t[64];
  for (ssize_t n; (n = ::read(*fd, t, sizeof t)) > 0;) cikti.append(t, static_cast<std::size_t>(n));
  ::close(*fd);
  EXPECT_EQ(cikti, "0\n");
}

}  // namespace
}  // namespace tessaravondel_test
