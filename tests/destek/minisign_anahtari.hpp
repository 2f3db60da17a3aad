#pragma once
// minisign keys and signatures made for a test, written the way minisign writes them.
#include <sodium.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "cekirdek/taban64.hpp"

namespace tsvdl_test {

using tessaravondel_lib::taban64_kodla;

struct AnahtarCifti {
  std::array<unsigned char, 8> kimlik{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> genel{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> gizli{};

  static AnahtarCifti yap(unsigned char kimlik_tohumu) {
    if (sodium_init() < 0) std::abort();
    AnahtarCifti a;
    crypto_sign_keypair(a.genel.data(), a.gizli.data());
    for (std::size_t i = 0; i < a.kimlik.size(); ++i) a.kimlik[i] = static_cast<unsigned char>(kimlik_tohumu + i);
    return a;
  }
  std::string anahtar_satiri() const {
    std::string ham = "Ed";
    ham.append(reinterpret_cast<const char*>(kimlik.data()), kimlik.size());
    ham.append(reinterpret_cast<const char*>(genel.data()), genel.size());
    return taban64_kodla(ham);
  }
  // The configured form: Base64 of the whole .pub file.
  std::string genel_anahtar() const {
    return taban64_kodla("untrusted comment: minisign public key 0102030405060708\n" + anahtar_satiri() + "\n");
  }
  std::string imza_al(std::string_view ileti) const {
    std::string s(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(s.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(ileti.data()), ileti.size(), gizli.data());
    return s;
  }
  // The text of a .minisig file for the data; "ED" signs its BLAKE2b-512, "Ed" the data itself.
  std::string imzala(std::string_view veri, std::string_view tur = "ED",
                     std::string_view yorum = "timestamp:1766221200\tfile:paket.tar.gz") const {
    std::string ileti(veri);
    if (tur == "ED") {
      ileti.assign(crypto_generichash_BYTES_MAX, '\0');
      crypto_generichash(reinterpret_cast<unsigned char*>(ileti.data()), ileti.size(),
                         reinterpret_cast<const unsigned char*>(veri.data()), veri.size(), nullptr, 0);
    }
    return imzala_ileti(ileti, tur, yorum);
  }
  // A prehashed signature from the BLAKE2b-512 of a file hashed elsewhere (a file too large to hold).
  std::string ozetten_imzala(std::string_view blake2b_ozeti,
                             std::string_view yorum = "timestamp:1766221200\tfile:paket.tar.gz") const {
    return imzala_ileti(blake2b_ozeti, "ED", yorum);
  }
  std::string imzala_ileti(std::string_view ileti, std::string_view tur, std::string_view yorum) const {
    const std::string imza = imza_al(ileti);
    std::string satir(tur);
    satir.append(reinterpret_cast<const char*>(kimlik.data()), kimlik.size());
    satir += imza;
    return fmt::format("untrusted comment: signature from minisign secret key\n{}\ntrusted comment: {}\n{}\n",
                       taban64_kodla(satir), yorum, taban64_kodla(imza_al(imza + std::string(yorum))));
  }
};

}  // namespace tsvdl_test
