#include "cekirdek/mesajlar.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tessaravondel_lib;

namespace {

// The placeholders of a text in order of appearance, and whether any other brace is left over.
struct YerTutucular {
    std::vector<std::string> sira;
    bool baska_parantez = false;
};

YerTutucular yer_tutuculari(std::string_view metin) {
    YerTutucular y;
    for (std::size_t i = 0; i < metin.size(); ++i) {
        if (metin[i] == '{' && i + 2 < metin.size() && metin[i + 1] >= '0' && metin[i + 1] <= '2' &&
            metin[i + 2] == '}') {
            y.sira.emplace_back(metin.substr(i, 3));
            i += 2;
        } else if (metin[i] == '{' || metin[i] == '}') {
            y.baska_parantez = true;
        }
    }
    return y;
}

// An area or the part after the dot: lower-case words joined by single hyphens.
bool kelimeler(std::string_view s) {
    if (s.empty() || s.front() == '-' || s.back() == '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '-') {
            if (s[i - 1] == '-') return false;
        } else if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}

TEST(MesajTablosu, HerGirdiBicimeUyarVeKendiAnahtariylaBulunur) {
    const auto tablo = mesaj_tablosu();
    ASSERT_EQ(tablo.size(), 346u);

    std::set<std::string_view> gorulen;
    int yer_tutuculu = 0;
    for (const auto& g : tablo) {
        SCOPED_TRACE(std::string(g.anahtar));
        EXPECT_TRUE(gorulen.insert(g.anahtar).second) << "duplicate key";

        EXPECT_GE(g.anahtar.size(), 7u);
        EXPECT_LE(g.anahtar.size(), 29u);
        const auto nokta = g.anahtar.find('.');
        ASSERT_NE(nokta, std::string_view::npos);
        EXPECT_TRUE(kelimeler(g.anahtar.substr(0, nokta)));
        EXPECT_TRUE(kelimeler(g.anahtar.substr(nokta + 1)));

        EXPECT_FALSE(g.turkce.empty());
        EXPECT_FALSE(g.ingilizce.empty());
        const auto tr = yer_tutuculari(g.turkce);
        const auto en = yer_tutuculari(g.ingilizce);
        EXPECT_FALSE(tr.baska_parantez);
        EXPECT_FALSE(en.baska_parantez);
        EXPECT_EQ(tr.sira, en.sira);
        if (!tr.sira.empty()) ++yer_tutuculu;

        // The very same static bytes come back, not an equal copy.
        EXPECT_EQ(ceviri(g.anahtar, true).data(), g.turkce.data());
        EXPECT_EQ(ceviri(g.anahtar, false).data(), g.ingilizce.data());
        EXPECT_EQ(ceviri(g.anahtar, true).size(), g.turkce.size());
        EXPECT_EQ(ceviri(g.anahtar, false).size(), g.ingilizce.size());
    }
    EXPECT_EQ(yer_tutuculu, 122);
}

TEST(MesajTablosu, AlanlarinAnahtarSayilari) {
    std::map<std::string, int> sayilar;
    for (const auto& g : mesaj_tablosu()) ++sayilar[std::string(g.anahtar.substr(0, g.anahtar.find('.')))];
    const std::map<std::string, int> beklenen{
        {"menu", 94},       {"dba", 26},         {"sidecar", 18},     {"surucu", 2},         {"oturum", 12},        {"kaynak", 12},
        {"is", 9},          {"baglanti", 7},     {"dosya", 13},       {"ws", 7},             {"debug", 6},          {"kalici", 5},
        {"sema", 5},        {"tns", 4},          {"hakkinda", 3},     {"cekirdek", 2},       {"git", 2},            {"pencere", 4},
        {"gitdosya", 2},    {"magaza", 17},      {"plan", 2},         {"ayarlar", 1},        {"ddl", 1},            {"kopru", 15},
        {"export", 44},     {"git-ayarlar", 1},  {"git-izlenen", 1},  {"hata-bildir", 1},    {"izleme", 1},         {"katalog", 2},
        {"log", 1},         {"senkron", 2},      {"tuning", 2},       {"veri", 1},           {"hatarapor", 7},      {"sozluk", 1},
        {"eklenti", 3},     {"indirme", 10},
    };
    EXPECT_EQ(sayilar, beklenen);
}

TEST(MesajTablosu, CalismaAnindaKurulanMenuAnahtarlariVar) {
    // The menu builder composes "menu.yeni-" and the object kind; a missing one would show the marker.
    for (const char* tur : {"table", "view", "mview", "sequence", "synonym", "index", "type", "procedure",
                            "function", "package", "trigger", "dblink", "job", "directory", "user", "role"}) {
        const std::string anahtar = std::string("menu.yeni-") + tur;
        EXPECT_NE(ceviri(anahtar, false), EKSIK_CEVIRI) << anahtar;
    }
}

TEST(MesajTablosu, EksikAnahtarIsaretiVerir) {
    EXPECT_EQ(EKSIK_CEVIRI.size(), 25u);
    const std::string_view anahtarlar[] = {
        "",
        "yok.boyle-bir-anahtar",
        "menu.a",                          // 6 bytes
        "dba.resource-manager-yetkisizz",  // 30 bytes, a real key plus one letter
        "dba.resource-manager-yetkisi",    // a real key minus one letter
        "MENU.DOSYA",
        "Menu.dosya",
        "menu.dosya ",
        " menu.dosya",
        "menu.dosyaa",
        std::string_view("menu.dosya\0", 11),
        "menu.do",
    };
    for (const auto anahtar : anahtarlar) {
        EXPECT_EQ(ceviri(anahtar, true), EKSIK_CEVIRI) << '"' << anahtar << '"';
        EXPECT_EQ(ceviri(anahtar, false), EKSIK_CEVIRI) << '"' << anahtar << '"';
    }
}

TEST(MesajTablosu, KopyasiKolayBozulacakMetinler) {
    struct Durum {
        std::string_view anahtar, turkce, ingilizce;
    };
    const Durum durumlar[] = {
        {"menu.dosya", "Dosya", "File"},
        {"menu.cik", "Tessaravondel'den Çık", "Quit Tessaravondel"},
        {"menu.yeni-mview", "Materyalize görünüm (MATERIALIZED VIEW)…", "MATERIALIZED VIEW…"},
        {"menu.yer-imi-onceki", "Önceki Yer İmi", "Previous Bookmark"},
        {"menu.gizle", "Tessaravondel'i Gizle", "Hide Tessaravondel"},
        {"ws.kimlik-uyusmuyor",
         "Güvenlik durdurması: '{0}' için açılan oturum {2} çıktı, bağlantı {1} — oturum kapatıldı, hiçbir şey "
         "koşmadı.",
         "Safety stop: the session opened for '{0}' is {2}, but the connection is {1} — the session was closed, "
         "nothing was run."},
        {"ws.tekrar-edilmedi",
         "Bağlantı koptu, yeniden bağlanıldı (açık işlem varsa kayboldu; {1}). Komut güvenlik gereği otomatik "
         "tekrarlanmadı; tekrar çalıştır. ({0})",
         "The connection dropped and was re-established (any open transaction is gone; {1}). The statement was "
         "not retried automatically for safety; run it again. ({0})"},
        {"kaynak.dblink-yorum", "-- DATABASE LINK tanımı (all_db_links · oluşturulma: {0})",
         "-- DATABASE LINK definition (all_db_links · created: {0})"},
        {"izleme.lisans-kapali",
         "Lisanslı izleme katmanı kapalı (Diagnostics/Tuning Pack). Sorgu kurulmadı — Ayarlar → İzleme'den "
         "açabilirsin; lisansı olmayan veritabanında denetim riski doğurur.",
         "The licensed monitoring layer is off (Diagnostics/Tuning Pack). No query was built — enable it under "
         "Settings → Monitoring; on an unlicensed database this carries audit risk."},
        {"debug.suruyor", "Bu bağlantıda bir debug oturumu hâlâ sürüyor — önce ■ ile durdur",
         "A debug session is still running on this connection — stop it with ■ first"},
        {"kaynak.gizli", "<gizli>", "<hidden>"},
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(ceviri(d.anahtar, true), d.turkce) << d.anahtar;
        EXPECT_EQ(ceviri(d.anahtar, false), d.ingilizce) << d.anahtar;
    }

    // The run of exactly 18 blanks is part of the text in both languages.
    for (const bool turkce : {true, false}) {
        const std::string_view metin = ceviri("kaynak.derleme-suruyor", turkce);
        const auto bas = metin.find(std::string(18, ' '));
        ASSERT_NE(bas, std::string_view::npos) << turkce;
        EXPECT_EQ(metin.find(std::string(19, ' ')), std::string_view::npos) << turkce;
        EXPECT_EQ(metin.find("  "), bas) << "only one run of blanks";
    }

    // The credits name the components with their licences in a fixed order.
    for (const bool turkce : {true, false}) {
        const std::string_view metin = ceviri("hakkinda.ucuncu-taraf", turkce);
        std::size_t onceki = 0;
        for (const char* parca :
             {"React (MIT)", "Monaco Editor (MIT)", "node-oracledb (Apache-2.0 / UPL-1.0)", "Node.js (MIT)"}) {
            const auto yer = metin.find(parca, onceki);
            ASSERT_NE(yer, std::string_view::npos) << parca << " (" << turkce << ")";
            onceki = yer;
        }
    }
}

class DilKorumasi : public ::testing::Test {
protected:
    void SetUp() override { onceki_ = DIL_TURKCE.load(); }
    void TearDown() override { DIL_TURKCE.store(onceki_); }

private:
    bool onceki_ = false;
};

TEST_F(DilKorumasi, Bicimleme) {
    struct Durum {
        const char* ad;
        bool turkce;
        std::string_view anahtar;
        std::vector<std::string> argumanlar;
        std::string beklenen;
    };
    const Durum durumlar[] = {
        {"one argument, English", false, "baglanti.tanim-yok", {"PROD"}, "no such connection: PROD"},
        {"one argument, Turkish", true, "baglanti.tanim-yok", {"PROD"}, "bağlantı tanımı yok: PROD"},
        {"too few arguments", false, "dba.kill-tamam", {"12"}, "Session 12,{1} has been killed"},
        {"both arguments", true, "dba.kill-tamam", {"12", "3456"}, "Oturum 12,3456 sonlandırıldı"},
        {"no arguments", false, "dba.kill-tamam", {}, "Session {0},{1} has been killed"},
        {"extra arguments", false, "dosya.filtre", {"a", "b"}, "SQL files"},
        {"missing key", true, "yok.boyle-bir-anahtar", {"a", "b"}, std::string(EKSIK_CEVIRI)},
        {"out of order", false, "ws.kimlik-uyusmuyor", {"ana", "BEKLENEN", "GELEN"},
         "Safety stop: the session opened for 'ana' is GELEN, but the connection is BEKLENEN — the session was "
         "closed, nothing was run."},
        {"later placeholder inside argument 0", false, "baglanti.tanim-yok", {"{1}", "X"},
         "no such connection: X"},
        {"every occurrence replaced", false, "baglanti.tanim-yok", {"{1}-{1}", "X"},
         "no such connection: X-X"},
        {"own placeholder inside argument", false, "baglanti.tanim-yok", {"{0}"}, "no such connection: {0}"},
        {"earlier placeholder inside argument 1", false, "dba.kill-tamam", {"A", "{0}"},
         "Session A,{0} has been killed"},
        {"empty argument", false, "baglanti.tanim-yok", {""}, "no such connection: "},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        DIL_TURKCE.store(d.turkce);
        EXPECT_EQ(ceviri_bicimle(d.anahtar, std::span<const std::string>(d.argumanlar)), d.beklenen);
        if (d.argumanlar.size() == 2) {
            EXPECT_EQ(ceviri_bicimle(d.anahtar, {d.argumanlar[0], d.argumanlar[1]}), d.beklenen);
        }
    }

    // The overload for literal arguments follows the flag too.
    DIL_TURKCE.store(true);
    EXPECT_EQ(ceviri_bicimle("tns.okunamadi", {"tnsnames.ora", "izin yok"}), "tnsnames.ora okunamadı: izin yok");
    DIL_TURKCE.store(false);
    EXPECT_EQ(ceviri_bicimle("tns.okunamadi", {"tnsnames.ora", "denied"}), "could not read tnsnames.ora: denied");
}

TEST_F(DilKorumasi, GirdiAlintiyaKesilirKendiMetniTamKalir) {
    DIL_TURKCE.store(false);
    const std::string onek = "no such connection: ";
    // 199 one-byte characters, then two-byte ones: byte 200 is the middle of one.
    const std::string ciftli = std::string(199, 'a') + [] {
        std::string s;
        for (int i = 0; i < 1000; ++i) s += "ğ";
        return s;
    }();
    struct Durum {
        const char* ad;
        std::string arguman;
        std::string beklenen;  // what follows the prefix
    } durumlar[] = {
        {"exactly the quote's length", std::string(200, 'x'), std::string(200, 'x')},
        {"one byte past it", std::string(201, 'x'), std::string(200, 'x') + "…"},
        {"a megabyte", std::string(1 << 20, 'x'), std::string(200, 'x') + "…"},
        {"cut before a character that would not fit", ciftli, std::string(199, 'a') + "…"},
        {"a long text with placeholders of its own", "{1}" + std::string(300, 'y'), "{1}" + std::string(197, 'y') + "…"},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        EXPECT_EQ(ceviri_bicimle("baglanti.tanim-yok", {d.arguman}), onek + d.beklenen);
        const std::vector<std::string> liste{d.arguman};
        EXPECT_EQ(ceviri_bicimle("baglanti.tanim-yok", std::span<const std::string>(liste)), onek + d.beklenen);
        // The program's own text (another message, a system's error) is filled in whole.
        EXPECT_EQ(ceviri_bicimle("baglanti.tanim-yok", {TamMetin{d.arguman}}), onek + d.arguman);
    }
    // Each argument is quoted on its own.
    const std::string uzun(500, 'z');
    EXPECT_EQ(ceviri_bicimle("tns.okunamadi", {uzun, TamMetin{uzun}}),
              "could not read " + std::string(200, 'z') + "…: " + uzun);
}

class GeciciKlasor : public ::testing::Test {
protected:
    void SetUp() override {
        std::string sablon = (fs::temp_directory_path() / "mesajlar-XXXXXX").string();
        ASSERT_NE(mkdtemp(sablon.data()), nullptr);
        kok_ = sablon;
    }
    void TearDown() override {
        std::error_code e;
        fs::remove_all(kok_, e);
    }

    void dosya_yaz(const fs::path& yol, std::string_view icerik) {
        std::ofstream f(yol, std::ios::binary | std::ios::trunc);
        f.write(icerik.data(), static_cast<std::streamsize>(icerik.size()));
        ASSERT_TRUE(f.good());
    }
    static std::string dosya_oku(const fs::path& yol) {
        std::ifstream f(yol, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }

    fs::path kok_;
};

TEST_F(GeciciKlasor, MenuDiliOku) {
    struct Durum {
        const char* ad;
        std::string icerik;
        std::optional<std::string> beklenen;
    };
    const Durum durumlar[] = {
        {"plain tr", "tr", "tr"},
        {"plain en", "en", "en"},
        {"blank before, line end after", " tr\n", "tr"},
        {"tabs and CRLF", "\t\ten\r\n", "en"},
        {"Unicode white space", "\u00A0\u3000tr\u2028\u0085", "tr"},
        {"capitals", "TR", std::nullopt},
        {"regional form", "tr-TR", std::nullopt},
        {"empty", "", std::nullopt},
        {"only white space", " \n\t", std::nullopt},
        {"white space inside", "t r", std::nullopt},
        {"zero-width space is not white space", "\u200Btr", std::nullopt},
        {"byte order mark is not white space", "\uFEFFtr", std::nullopt},
        {"invalid byte after the code", "tr \xFF", std::nullopt},
        {"truncated sequence", "tr\xE2\x80", std::nullopt},
        {"overlong blank", "\xC0\xA0tr", std::nullopt},
        {"two codes", "tr en", std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dosya_yaz(kok_ / "menu-dili.txt", d.icerik);
        EXPECT_EQ(menu_dili_oku(kok_), d.beklenen);
    }

    fs::remove(kok_ / "menu-dili.txt");
    EXPECT_EQ(menu_dili_oku(kok_), std::nullopt) << "missing file";
    EXPECT_EQ(menu_dili_oku(kok_ / "yok"), std::nullopt) << "missing folder";
    fs::create_directory(kok_ / "menu-dili.txt");
    EXPECT_EQ(menu_dili_oku(kok_), std::nullopt) << "a folder in place of the file";
}

TEST_F(GeciciKlasor, MenuDiliYaz) {
    const fs::path veri = kok_ / "derin" / "veri";
    struct Durum {
        std::string_view dil;
        std::string yazilan;
    };
    const Durum durumlar[] = {{"tr", "tr"}, {"en", "en"}, {"TR", "en"}, {"fr", "en"}, {"", "en"}, {"tr ", "en"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.dil));
        // Longer earlier content shows whether the old bytes are really replaced.
        if (fs::exists(veri)) dosya_yaz(veri / "menu-dili.txt", " tr\n\n\n\n");
        menu_dili_yaz(veri, d.dil);
        EXPECT_EQ(dosya_oku(veri / "menu-dili.txt"), d.yazilan);
        EXPECT_EQ(menu_dili_oku(veri), d.yazilan);
        std::vector<std::string> adlar;
        for (const auto& g : fs::directory_iterator(veri)) adlar.push_back(g.path().filename().string());
        EXPECT_EQ(adlar, std::vector<std::string>{"menu-dili.txt"}) << "no temporary file left behind";
    }

    // When the rename cannot replace the target, the old state stays and no temporary file is left.
    const fs::path engelli = kok_ / "engelli";
    fs::create_directories(engelli / "menu-dili.txt" / "dolu");
    EXPECT_NO_THROW(menu_dili_yaz(engelli, "tr"));
    std::vector<std::string> adlar;
    for (const auto& g : fs::directory_iterator(engelli)) adlar.push_back(g.path().filename().string());
    EXPECT_EQ(adlar, std::vector<std::string>{"menu-dili.txt"});
    EXPECT_TRUE(fs::is_directory(engelli / "menu-dili.txt" / "dolu"));

    // A data folder that cannot be created is ignored without an exception.
    dosya_yaz(kok_ / "dosya", "x");
    EXPECT_NO_THROW(menu_dili_yaz(kok_ / "dosya", "tr"));
    EXPECT_NO_THROW(menu_dili_yaz(kok_ / "dosya" / "alt", "tr"));
    EXPECT_EQ(dosya_oku(kok_ / "dosya"), "x");
}

}  // namespace
