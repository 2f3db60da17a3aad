#include "export/kosu.hpp"

#include <algorithm>

namespace tessaravondel_lib::export_ {

std::uint64_t gecen_ms(std::chrono::steady_clock::time_point an) {
  const auto d = std::chrono::steady_clock::now() - an;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

std::shared_ptr<Kosu> kosu_olustur(std::uint64_t toplam, const std::filesystem::path& dizin) {
  auto k = std::make_shared<Kosu>();
  k->baslama_ani = std::chrono::steady_clock::now();
  k->ozet.toplam = toplam;
  k->ozet.dizin = dizin.string();
  return k;
}

KosuOzeti kosu_ozeti_al(const Kosu& k) {
  KosuOzeti o;
  {
    std::lock_guard g(k.kilit);
    o = k.ozet;
  }
  o.satir = k.satir_sayaci.load();
  o.bayt = k.biten_bayt.load() + k.suren_bayt.load();
  o.iptal = k.iptal_istendi.load();
  o.duraklatildi = k.duraklatma_istendi.load();
  if (!o.bitti) o.sureMs = gecen_ms(k.baslama_ani);
  return o;
}

void is_durumu_yaz(Kosu& k, IsDurumu d) {
  std::lock_guard g(k.kilit);
  auto& s = k.ozet.satirlar;
  auto it = std::find_if(s.begin(), s.end(), [&](const IsDurumu& x) { return x.is == d.is; });
  if (it != s.end()) {
    *it = std::move(d);
    return;
  }
  s.insert(s.begin(), std::move(d));
  if (s.size() > EN_FAZLA_IS_SATIRI) s.resize(EN_FAZLA_IS_SATIRI);
}

namespace {
IsDurumu* kosan_is(Kosu& k, std::string_view is) {
  auto& s = k.ozet.satirlar;
  auto it = std::find_if(s.begin(), s.end(), [&](const IsDurumu& x) { return x.is == is && x.durum == "kosuyor"; });
  return it == s.end() ? nullptr : &*it;
}
}  // namespace

void is_ilerleme_yaz(Kosu& k, std::string_view is, std::uint64_t satir, std::uint64_t bayt, std::uint64_t tahmini) {
  std::lock_guard g(k.kilit);
  auto* d = kosan_is(k, is);
  if (!d) return;
  if (bayt >= d->bayt) {
    k.suren_bayt.fetch_add(bayt - d->bayt);
    d->bayt = bayt;
  }
  d->satir = satir;
  d->tahmini = tahmini;
}

void is_bayti_dusur(Kosu& k, std::string_view is) {
  std::lock_guard g(k.kilit);
  auto* d = kosan_is(k, is);
  if (!d) return;
  auto eski = k.suren_bayt.load();
  while (!k.suren_bayt.compare_exchange_weak(eski, eski >= d->bayt ? eski - d->bayt : 0)) {
  }
}

void is_bitti_say(Kosu& k, bool hatali, bool atlandi, std::uint64_t bayt, std::uint64_t dosya) {
  {
    std::lock_guard g(k.kilit);
    ++k.ozet.biten;
    if (hatali) ++k.ozet.hatali;
    if (atlandi) ++k.ozet.atlanan;
    k.ozet.dosyaSayisi += dosya;
  }
  k.biten_bayt.fetch_add(bayt);
}

void not_ekle(Kosu& k, std::string metin) {
  std::lock_guard g(k.kilit);
  k.ozet.notlar.push_back(std::move(metin));
}

void not_ekle_tekil(Kosu& k, std::string metin) {
  std::lock_guard g(k.kilit);
  auto& n = k.ozet.notlar;
  if (std::find(n.begin(), n.end(), metin) == n.end()) n.push_back(std::move(metin));
}

void cikti_ata(Kosu& k, std::string yol) {
  std::lock_guard g(k.kilit);
  k.ozet.cikti = std::move(yol);
}

void dosya_sayisi_ata(Kosu& k, std::uint64_t sayi) {
  std::lock_guard g(k.kilit);
  k.ozet.dosyaSayisi = sayi;
}

void kosu_hata_bitir(Kosu& k, std::string metin) {
  {
    std::lock_guard g(k.kilit);
    k.ozet.bitti = true;
    k.ozet.hata = std::move(metin);
    k.ozet.sureMs = gecen_ms(k.baslama_ani);
  }
  k.degisti.notify_all();
}

void kosu_bitir(Kosu& k, std::optional<std::string> hata, std::uint64_t sure_ms) {
  {
    std::lock_guard g(k.kilit);
    k.ozet.bitti = true;
    k.ozet.hata = std::move(hata);
    k.ozet.sureMs = sure_ms;
  }
  k.degisti.notify_all();
}

void kosu_iptal_et(Kosu& k) {
  {
    // Set under the lock so a waiter between its check and its wait cannot miss the change.
    std::lock_guard g(k.kilit);
    k.iptal_istendi = true;
    k.duraklatma_istendi = false;
  }
  k.degisti.notify_all();
}

void kosu_duraklat(Kosu& k, bool durum) {
  {
    std::lock_guard g(k.kilit);
    k.duraklatma_istendi = durum;
  }
  k.degisti.notify_all();
}

void duraklamayi_bekle(const Kosu& k) {
  std::unique_lock g(k.kilit);
  k.degisti.wait(g, [&] { return !k.duraklatma_istendi.load() || k.iptal_istendi.load(); });
}

bool bitmesini_bekle(const Kosu& k, std::chrono::milliseconds sure) {
  std::unique_lock g(k.kilit);
  return k.degisti.wait_for(g, sure, [&] { return k.ozet.bitti; });
}

std::string is_anahtari(const KosuIsi& is) {
  std::string s;
  s.append(is.sema).append(".").append(is.obje).append(".").append(is.tip).append(".").append(is_turu_adi(is.tur));
  return s;
}

}  // namespace tessaravondel_lib::export_
