// The updater's readers: a manifest's text, and a minisign signature and public key checked
// against a package. The manifest reader offers only a newer semantic version with a package
// and a signature, and its refusals stay short however long the manifest. For the signature the
// package is signed here with a fixed key (prehashed or legacy, as the bytes choose), then the
// package, the signature file, its encoding and the key text are changed by the fuzz bytes: a
// check that passes means the package is the one signed — nothing else verifies.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>
#include <sodium.h>

#include "cerceve/guncelleyici.hpp"

using namespace tessaravondel_lib;
using namespace tessaravondel_lib::cerceve;

namespace {

void gerekli(bool kosul, std::string_view ne) {
  if (kosul) return;
  std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(ne.size()), ne.data());
  std::abort();
}

constexpr std::string_view MEVCUT = "0.18.0";
constexpr std::size_t HATA_EN_COK = 1024;

std::string taban64(std::string_view b) {
  std::string s(sodium_base64_ENCODED_LEN(b.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(s.data(), s.size(), reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  s.resize(std::char_traits<char>::length(s.c_str()));
  return s;
}

struct Anahtar {
  unsigned char genel[crypto_sign_PUBLICKEYBYTES];
  unsigned char gizli[crypto_sign_SECRETKEYBYTES];
  std::string kimlik = "\x01\x02\x03\x04\x05\x06\x07\x08";
  std::string genel_satiri;
  Anahtar() {
    if (sodium_init() < 0) std::abort();
    unsigned char tohum[crypto_sign_SEEDBYTES] = {7};
    crypto_sign_seed_keypair(genel, gizli, tohum);
    genel_satiri = taban64("Ed" + kimlik + std::string(reinterpret_cast<const char*>(genel), sizeof genel));
  }
  std::string imzala(std::string_view ileti) const {
    unsigned char i[crypto_sign_BYTES];
    crypto_sign_detached(i, nullptr, reinterpret_cast<const unsigned char*>(ileti.data()), ileti.size(), gizli);
    return std::string(reinterpret_cast<const char*>(i), sizeof i);
  }
};

const Anahtar& anahtar() {
  static const Anahtar a;
  return a;
}

// The minisign signature file of the package.
std::string imza_dosyasi(std::string_view paket, bool ozetli, std::string_view yorum) {
  const Anahtar& a = anahtar();
  std::string ileti(paket);
  if (ozetli) {
    unsigned char ozet[crypto_generichash_BYTES_MAX];
    crypto_generichash(ozet, sizeof ozet, reinterpret_cast<const unsigned char*>(paket.data()), paket.size(), nullptr, 0);
    ileti.assign(reinterpret_cast<const char*>(ozet), sizeof ozet);
  }
  const std::string imza = a.imzala(ileti);
  const std::string genel = a.imzala(imza + std::string(yorum));
  return "untrusted comment: signature\n" + taban64((ozetli ? "ED" : "Ed") + a.kimlik + imza) + "\ntrusted comment: " +
         std::string(yorum) + "\n" + taban64(genel) + "\n";
}

// The package goes to a memory file, named through /proc as any path would be.
const std::string& paket_yolu(std::string_view icerik) {
  static const int fd = ::memfd_create("paket", MFD_CLOEXEC);
  static const std::string yol = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, icerik.data(), icerik.size(), 0) != static_cast<ssize_t>(icerik.size()))
    std::abort();
  return yol;
}

// One change the fuzz bytes choose: a byte replaced, bytes inserted, or the text cut.
void degistir(FuzzedDataProvider& fd, std::string& s) {
  switch (fd.ConsumeIntegralInRange(0, 3)) {
    case 0: return;
    case 1:
      if (!s.empty()) s[fd.ConsumeIntegralInRange<std::size_t>(0, s.size() - 1)] = static_cast<char>(fd.ConsumeIntegral<std::uint8_t>());
      return;
    case 2: s.insert(fd.ConsumeIntegralInRange<std::size_t>(0, s.size()), fd.ConsumeRandomLengthString(8)); return;
    default: s.resize(fd.ConsumeIntegralInRange<std::size_t>(0, s.size())); return;
  }
}

void manifest(std::string_view metin) {
  const auto r = manifest_metni_coz(metin, MEVCUT);
  if (!r) {
    gerekli(r.error().size() <= HATA_EN_COK, "the manifest's refusal is bounded");
    return;
  }
  if (!*r) return;
  const GuncellemeKaydi& g = **r;
  const auto fark = surum_karsilastir(g.surum, MEVCUT);
  gerekli(fark && *fark > 0, "only a newer version is offered");
  gerekli(!g.adres.empty() && g.imza.find_first_not_of(" \t\r\n") != std::string::npos, "a package and its signature");
  (void)guncelleme_json(g).dump();
}

void imza(FuzzedDataProvider& fd) {
  const bool ozetli = fd.ConsumeBool();
  const std::string yorum = fd.ConsumeRandomLengthString(64);
  const std::string imzali = fd.ConsumeRandomLengthString(256);
  std::string dosya = imza_dosyasi(imzali, ozetli, yorum);
  for (int n = fd.ConsumeIntegralInRange(0, 3); n > 0; --n) degistir(fd, dosya);
  std::string imza_metni = fd.ConsumeBool() ? taban64(dosya) : dosya;
  degistir(fd, imza_metni);
  std::string anahtar_metni = fd.ConsumeBool() ? anahtar().genel_satiri
                                               : taban64("untrusted comment: key\n" + anahtar().genel_satiri + "\n");
  degistir(fd, anahtar_metni);
  std::string paket = imzali;
  degistir(fd, paket);

  const auto r = minisign_dogrula(paket_yolu(paket), imza_metni, anahtar_metni);
  if (r) gerekli(paket == imzali, "only the signed package verifies");
  else gerekli(r.error().size() <= HATA_EN_COK, "the signature's refusal is bounded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  if (boyut == 0) return 0;
  if (veri[0] & 1) {
    manifest(std::string_view(reinterpret_cast<const char*>(veri) + 1, boyut - 1));
  } else {
    FuzzedDataProvider fd(veri + 1, boyut - 1);
    imza(fd);
  }
  return 0;
}
