#include "cekirdek/kimlik_deposu.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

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

bool zaman_asimi(const GError* h) {
  return h && (g_error_matches(h, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
               g_error_matches(h, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
               g_error_matches(h, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT) ||
               g_error_matches(h, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY));
}

// libsecret keeps one connection to the Secret Service for the process, bound to the daemon that
// answered first: once that daemon is gone every later call fails, even after a new daemon has
// taken the bus name. After a failure the connection is dropped, and the call made once more on a
// new one, unless the daemon did not answer in time (asking again would only wait as long again).
// `cagri` returns false with the error set when it failed.
template <class F>
bool yeniden_baglanarak(HataSahibi& hata, F&& cagri) {
  if (cagri(&hata.h)) return true;
  secret_service_disconnect();
  if (zaman_asimi(hata.h)) return false;
  g_clear_error(&hata.h);
  return cagri(&hata.h);
}

class GizliServisDeposu final : public KimlikDeposu {
 public:
  explicit GizliServisDeposu(std::string servis) : servis_(std::move(servis)) {}

  Sonuc<std::optional<std::string>> oku(std::string_view hesap) override {
    const std::string a(hesap);
    HataSahibi hata;
    std::lock_guard kilit(kilit_);
    gchar* sir = nullptr;
    const bool ok = yeniden_baglanarak(hata, [&](GError** h) {
      sir = secret_password_lookup_sync(sema(), nullptr, h, "service", servis_.c_str(), "account", a.c_str(),
                                        nullptr);
      return *h == nullptr;
    });
    if (!ok) return tessaravondel_lib::hata(hata_metni(hata.h));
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
    const bool ok = yeniden_baglanarak(hata, [&](GError** h) {
      return secret_password_store_sync(sema(), SECRET_COLLECTION_DEFAULT, etiket.c_str(), s.ac().data(), nullptr, h,
                                        "service", servis_.c_str(), "account", a.c_str(), nullptr) &&
             *h == nullptr;
    });
    if (!ok) return tessaravondel_lib::hata(hata_metni(hata.h));
    return {};
  }

  Sonuc<void> sil(std::string_view hesap) override {
    const std::string a(hesap);
    HataSahibi hata;
    std::lock_guard kilit(kilit_);
    // FALSE without an error only says that nothing matched.
    if (!yeniden_baglanarak(hata, [&](GError** h) {
          (void)secret_password_clear_sync(sema(), nullptr, h, "service", servis_.c_str(), "account", a.c_str(),
                                           nullptr);
          return *h == nullptr;
        }))
      return tessaravondel_lib::hata(hata_metni(hata.h));
    return {};
  }

  Sonuc<std::vector<std::string>> hesaplar() {
    HataSahibi hata;
    std::lock_guard kilit(kilit_);
    GList* bulunan = nullptr;
    if (!yeniden_baglanarak(hata, [&](GError** h) {
          bulunan = secret_password_search_sync(sema(), SECRET_SEARCH_ALL, nullptr, h, "service", servis_.c_str(),
                                                nullptr);
          return *h == nullptr;
        }))
      return tessaravondel_lib::hata(hata_metni(hata.h));
    std::vector<std::string> c;
    for (GList* l = bulunan; l; l = l->next) {
      auto* oge = static_cast<SecretRetrievable*>(l->data);
      GHashTable* nitelikler = secret_retrievable_get_attributes(oge);
      if (const auto* hesap = static_cast<const char*>(g_hash_table_lookup(nitelikler, "account"))) c.emplace_back(hesap);
      g_hash_table_unref(nitelikler);
    }
    g_list_free_full(bulunan, g_object_unref);
    std::sort(c.begin(), c.end());
    return c;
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

Sonuc<std::vector<std::string>> gizli_servis_hesaplari(std::string servis) {
  return GizliServisDeposu(std::move(servis)).hesaplar();
}

}  // namespace tessaravondel_lib
