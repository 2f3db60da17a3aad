#include "git/otomatik.hpp"

#include <git2.h>

#include <algorithm>

#include "cekirdek/ad_yazimi.hpp"
#include "cekirdek/mesajlar.hpp"
#include "cekirdek/metin.hpp"
#include "cekirdek/olcum.hpp"
#include "cekirdek/utf8.hpp"
#include "git/calisma.hpp"
#include "git/depo.hpp"
#include "git/obje_dosyasi.hpp"
#include "git/proje_deposu.hpp"

namespace tessaravondel_lib::git {

namespace {

using DurumListesiTutamaci = std::unique_ptr<git_status_list, GitBirakici<git_status_list, git_status_list_free>>;

// Paths with a change in the index that are not among those just staged; an error text when the
// repository cannot be listed.
Sonuc<std::size_t> baska_staged_sayisi(const std::string& klasor, const std::vector<std::string>& bizim) {
  auto d = depo_ac_duz(klasor);
  if (!d) return hata(git_hatasi_gosterim(d.error()));
  git_status_options se = GIT_STATUS_OPTIONS_INIT;
  git_status_list* l = nullptr;
  if (int k = git_status_list_new(&l, d->get(), &se); k < 0) return hata(git_hatasi_gosterim(son_git_hatasi(k)));
  DurumListesiTutamaci liste(l);
  constexpr unsigned INDEKS = GIT_STATUS_INDEX_NEW | GIT_STATUS_INDEX_MODIFIED | GIT_STATUS_INDEX_DELETED |
                              GIT_STATUS_INDEX_RENAMED | GIT_STATUS_INDEX_TYPECHANGE;
  std::size_t sayi = 0;
  const std::size_t n = git_status_list_entrycount(l);
  for (std::size_t i = 0; i < n; ++i) {
    const git_status_entry* e = git_status_byindex(l, i);
    if (!(e->status & INDEKS) || !e->head_to_index) continue;
    const char* yol = e->head_to_index->new_file.path ? e->head_to_index->new_file.path : e->head_to_index->old_file.path;
    if (!yol || !utf8_gecerli(yol)) continue;
    if (std::find(bizim.begin(), bizim.end(), yol) == bizim.end()) ++sayi;
  }
  return sayi;
}

}  // namespace

std::mutex& otomatik_git_kilidi() {
  static std::mutex k;
  return k;
}

std::string otomatik_commit_mesaji(std::span<const IzlenenAnahtar> anahtarlar) {
  if (anahtarlar.size() == 1) {
    // A name with a line break would give the message lines of its own (a forged trailer).
    const std::string ad = satir_ici_ad(anahtarlar[0].owner + "." + anahtarlar[0].ad);
    return ceviri_bicimle("git.oto-commit-tek", {ad});
  }
  return ceviri_bicimle("git.oto-commit-cok", {std::to_string(anahtarlar.size())});
}

std::optional<GitOtomatikSonuc> otomatik_adimlar(const VeriDizini& dizin, const GitProje& proje,
                                                 std::span<const IzlenenAnahtar> anahtarlar, const SirOkuyucu& sir) {
  std::vector<std::string> yollar;
  for (const auto& a : anahtarlar) yollar.push_back(obje_goreli_yolu(a.owner, a.tip, a.ad));
  std::optional<GitOtomatikSonuc> sonuc;
  {
    std::lock_guard kilit(otomatik_git_kilidi());
    const std::string mesaj = otomatik_commit_mesaji(anahtarlar);
    if (!proje.otomatik_stage) return std::nullopt;
    auto durum = calisma_agaci_durumu(proje.klasor_yolu);
    if (!durum) {
      sonuc = GitOtomatikSonuc{{}, std::nullopt, false, "stage", durum.error()};
    } else {
      std::vector<std::string> stage;
      for (const auto& y : yollar) {
        const bool listede = std::any_of(durum->begin(), durum->end(), [&](const GitDurumGirdisi& g) { return g.yol == y; });
        if (listede && std::find(stage.begin(), stage.end(), y) == stage.end()) stage.push_back(y);
      }
      if (stage.empty()) return std::nullopt;
      sonuc.emplace();
      if (auto s = yollari_stage_et(proje.klasor_yolu, stage); !s) {
        sonuc->hata_asama = "stage";
        sonuc->hata = s.error();
      } else {
        sonuc->stage_edilen = stage;
        if (proje.otomatik_commit) {
          auto baska = baska_staged_sayisi(proje.klasor_yolu, stage);
          if (!baska) {
            sonuc->hata_asama = "commit";
            sonuc->hata = baska.error();
          } else if (*baska > 0) {
            sonuc->hata_asama = "commit";
            sonuc->hata = std::string(BASKA_STAGED) + std::to_string(*baska);
          } else if (auto c = commit_olustur(proje.klasor_yolu, stage, mesaj); !c) {
            sonuc->hata_asama = "commit";
            sonuc->hata = c.error();
          } else {
            sonuc->commit = *c;
            if (proje.otomatik_push) {
              if (!proje.remote_url || bos_metin_mi(*proje.remote_url)) {
                sonuc->hata_asama = "push";
                sonuc->hata = std::string(OTO_REMOTE_YOK);
              } else if (auto p = dali_push_et(proje.klasor_yolu, *proje.remote_url, UzakKimlik{proje.auth, proje.ad, sir}); !p) {
                sonuc->hata_asama = "push";
                sonuc->hata = p.error();
              } else {
                sonuc->push_edildi = true;
              }
            }
          }
        }
      }
    }
  }
  if (sonuc && sonuc->commit) {
    // The saved digests follow the commit; a failure here leaves the old ones and says nothing.
    std::lock_guard kilit(git_projeler_kilidi());
    if (auto liste = git_projeleri_oku(dizin)) {
      auto it = std::find_if(liste->begin(), liste->end(), [&](const GitProje& p) { return p.ad == proje.ad; });
      if (it != liste->end()) {
        yolu_verilenleri_yeniden_ozetle(*it, sonuc->stage_edilen);
        (void)git_projeleri_yaz(dizin, *liste);
      }
    }
  }
  if (sonuc && sonuc->hata) olcum_yaz("git_otomatik_hatasi", 0, url_sifresini_sil(proje.ad + ": " + *sonuc->hata));
  return sonuc;
}

}  // namespace tessaravondel_lib::git
