#include "cekirdek/kimlik_deposu.hpp"

#include <mutex>

#include <libsecret/secret.h>

#include "cekirdek/gizli.hpp"

namespace tessaravondel_lib {

namespace {

// Items carry the service and the account as attributes, the names other Secret Service tools
// use too, so `secret-tool lookup service … account …` finds them.
const SecretSchema* sema() {
  static const SecretSchema s = {
      "com.orvantel.tessaravondel.Kimlik",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

struct HataSahibi {
  GError* h = nullptr;
  ~HataSahibi() {
    if (h) g_error_free(h);
  }
};

std::string hata_metni(const GError* h) {
  std::string m = h && h->message ? h->message : "unknown error";
  return "system credential store (Secret Service) did not answer: " + m;
}

class GizliServisDeposu final : public KimlikDeposu {
 public:
  explicit GizliServisDeposu(std::string servis) : servis_(std::move(servis)) {}

  Sonuc<std::optional<std::string>> oku(std::string_view hesap) override {
    const std::string a(hesap);
    HataSahibi hata;
    std::lock_guard kilit(kilit_);
    gchar* sir = secret_password_lookup_sync(sema(), nullptr, &hata.h, "service", servis_.c_str(), "account",
                                             a.c_str(), nullptr);
    if (hata.h) return tessaravondel_lib::hata(hata_metni(hata.h));
    if (!sir) return std::optional<std::string>{};
    std::optional<std::string> s(sir);
    secret_password_free(sir);
    return s;
  }

  Sonuc<void> yaz(std::string_view hesap, std::string_view sir) override {
    const std::string a(hesap);
    const Gizli s(std::string{sir});
    const std::string etiket = servis_ + " — " + a;
    HataSahibi hata;
    std::lock_guard kilit(kilit_);
    const gboolean ok = secret_password_store_sync(sema(), SECRET_COLLECTION_DEFAULT, etiket.c_str(), s.ac().data(),
                                                   nullptr, &hata.h, "service", servis_.c_str(), "account",
                                                   a.c_str(), nullptr);
    if (!ok) return tessaravondel_lib::hata(hata_metni(hata.h));
    return {};
  }

  Sonuc<void> sil(std::string_view hesap) override {
    const std::string a(hesap);
    HataSahibi hata;
    std::lock_guard kilit(kilit_);
    // FALSE without an error only says that nothing matched.
    (void)secret_password_clear_sync(sema(), nullptr, &hata.h, "service", servis_.c_str(), "account", a.c_str(),
                                     nullptr);
    if (hata.h) return tessaravondel_lib::hata(hata_metni(hata.h));
    return {};
  }

 private:
  std::string servis_;
  // libsecret's synchronous calls each spin a private main loop; one at a time keeps the shared
  // service proxy out of races between the command thread and the workers.
  std::mutex kilit_;
};

}  // namespace

std::shared_ptr<KimlikDeposu> gizli_servis_deposu(std::string servis) {
  return std::make_shared<GizliServisDeposu>(std::move(servis));
}

}  // namespace tessaravondel_lib
