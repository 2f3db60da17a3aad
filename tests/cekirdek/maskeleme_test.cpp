// Masking of secrets: the rules of the diagnostics log and of error reports, their Unicode
// behaviour, text that is not UTF-8, and inputs built to make a backtracking engine run away.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cekirdek/maskeleme.hpp"
#include "cekirdek/olcum.hpp"

namespace tessaravondel_test {
namespace {

using namespace tessaravondel_lib;

struct Durum {
  const char* ad;
  std::string girdi;
  std::string beklenen;
};

std::string durum_adi(const ::testing::TestParamInfo<Durum>& i) { return i.param.ad; }

// A failing case names itself and shows its input, not the object's bytes.
void PrintTo(const Durum& d, std::ostream* os) { *os << d.ad << ": " << ::testing::PrintToString(d.girdi); }

// --- error reports ---------------------------------------------------------------------------

class RaporMaskesi : public ::testing::TestWithParam<Durum> {};

TEST_P(RaporMaskesi, Maskeler) { EXPECT_EQ(rapor_maskele(GetParam().girdi), GetParam().beklenen); }

INSTANTIATE_TEST_SUITE_P(
    Kurallar, RaporMaskesi,
    ::testing::Values(
        // IDENTIFIED BY: quoted values lose their quotes, an open quote runs to the end.
        Durum{"IdentifiedCiftTirnak", R"(ALTER USER app IDENTIFIED BY "Gizli Parola1";)", "ALTER USER app IDENTIFIED BY ***;"},
        Durum{"IdentifiedTekTirnak", "create user x identified by 'a b' default", "create user x identified by *** default"},
        Durum{"IdentifiedCiplak", "CREATE USER x IDENTIFIED BY tiger1 DEFAULT TABLESPACE users",
              "CREATE USER x IDENTIFIED BY *** DEFAULT TABLESPACE users"},
        Durum{"IdentifiedCiplakSonu", "(identified by ab,c) identified by q;r", "(identified by ***,c) identified by ***;r"},
        Durum{"IdentifiedKapanmamis", "alter user x identified by \"abc def\nghi", "alter user x identified by ***"},
        Durum{"IdentifiedKapanmamisTek", "identified by 'abc def", "identified by ***"},
        Durum{"IdentifiedValues", "ALTER USER x IDENTIFIED BY VALUES 'S:ABC;T:DEF'", "ALTER USER x IDENTIFIED BY VALUES ***"},
        Durum{"IdentifiedBosluksuz", "IDENTIFIEDBY\"x\"", "IDENTIFIEDBY***"},
        Durum{"IdentifiedUnicodeBosluk", "identified\u00A0by\u2003gizli", "identified\u00A0by\u2003***"},
        // user/password@service: only the password.
        Durum{"BaglantiDizesi", "sqlplus scott/tiger@orcl", "sqlplus scott/***@orcl"},
        Durum{"BaglantiDizesiTirnakli", "sys/\"p;w\"@db as sysdba", "sys/***@db as sysdba"},
        Durum{"BaglantiDizesiOzelAd", "C##ADM$1/x@h", "C##ADM$1/***@h"},
        // URL credentials: user and password both go, scheme and host stay.
        Durum{"UrlKimlik", "https://bob:s3cret@example.com/x", "https://***@example.com/x"},
        Durum{"UrlKimlikSema", "clone git+ssh://u:p:q@h/r.git", "clone git+ssh://***@h/r.git"},
        Durum{"UrlKimlikIsaretSonrasi", "+http://u:p@h", "+http://***@h"},
        Durum{"UrlBuyukHarf", "HTTPS://U:P@H", "HTTPS://***@H"},
        // Bearer and Basic: 8 characters are masked, 7 are not.
        Durum{"Bearer8", "Authorization: Bearer abcdefgh", "Authorization: Bearer ***"},
        Durum{"Bearer7", "Authorization: Bearer abcdefg", "Authorization: Bearer abcdefg"},
        Durum{"Basic8", "BASIC dXNlcjpw", "BASIC ***"},
        Durum{"Basic7", "basic dXNlcjp", "basic dXNlcjp"},
        Durum{"BearerSekme", "bearer\t\teyJ.x-y_z~+/=", "bearer\t\t***"},
        // CONNECT of SQL*Plus.
        Durum{"Conn", "conn scott/tiger", "conn scott/***"},
        Durum{"ConnectTirnakli", R"(CONNECT "Scott"/"p w"@orcl)", R"(CONNECT "Scott"/***@orcl)"},
        Durum{"ConnectNoktaliVirgul", "connect sys/pw;", "connect sys/***;"},
        // Already masked by user/password@ first; CONNECT then only re-masks the asterisks.
        Durum{"ConnectBaglantiDizesi", "CONNECT scott/tiger@orcl", "CONNECT scott/***@orcl"},
        // Keys naming a secret.
        Durum{"JsonSifre", R"({"şifre": "gizli", "b": 1})", R"({"şifre": ***, "b": 1})"},
        Durum{"JsonSifreAscii", R"({"sifre":"gizli"})", R"({"sifre":***})"},
        Durum{"JsonPassword", R"({"Password" : "p, w"})", R"({"Password" : ***})"},
        Durum{"AnahtarOnekli", "client_secret=abc&x=1", "client_secret=***&x=1"},
        Durum{"AnahtarOk", "db_password => 'x y';", "db_password => ***;"},
        Durum{"AnahtarApiYazimlari", "api-key:k1 apikey=k2 API_KEY:=k3", "api-key:*** apikey=*** API_KEY:=***"},
        Durum{"AnahtarMagaza", "X-Tessaravondel-Magaza: abc123", "X-Tessaravondel-Magaza: ***"},
        Durum{"AnahtarKapanislar", "passphrase=foo} parola=a)b token=t]", "passphrase=***} parola=***)b token=***]"},
        Durum{"AnahtarTurkceBuyuk", "ŞİFRE: x Şifre: gizli", "ŞİFRE: x Şifre: ***"},
        // Several kinds at once.
        Durum{"Karisik", "scott/tiger@db, Bearer abcdefghij, https://u:p@h ghp_abcdefghij password=x",
              "scott/***@db, Bearer ***, https://***@h ghp_*** password=***"},
        // Left alone.
        Durum{"DuzMetin", "Şifreniz değişti; passwordless login", "Şifreniz değişti; passwordless login"},
        Durum{"Yol", "path/to/file.sql and C:/x", "path/to/file.sql and C:/x"},
        Durum{"Eposta", "mail bob@example.com", "mail bob@example.com"},
        Durum{"UrlKimliksiz", "https://example.com/a/b?x=1#c", "https://example.com/a/b?x=1#c"},
        Durum{"IdentifiedDegersiz", "identified by; identified by", "identified by; identified by"}),
    durum_adi);

// The prefixes of access tokens: each keeps its prefix when at least 8 token characters follow,
// none matches a shorter tail, another case or a prefix glued to a word.
TEST(RaporMaskesiJetonlari, HerOnekIcin) {
  const char* onekler[] = {"glpat-", "ghp_", "gho_", "ghs_", "ghu_", "github_pat_", "xoxa-", "xoxb-",
                           "xoxp-", "xoxr-", "xoxs-", "sk-", "AKIA"};
  for (std::string onek : onekler) {
    SCOPED_TRACE(onek);
    EXPECT_EQ(rapor_maskele("jeton " + onek + "Ab3_-xY9 son"), "jeton " + onek + "*** son");
    EXPECT_EQ(rapor_maskele("(" + onek + "Ab3_-xY9zzzzzzzzzz)"), "(" + onek + "***)");
    EXPECT_EQ(rapor_maskele("jeton " + onek + "Ab3_-xY"), "jeton " + onek + "Ab3_-xY");
    EXPECT_EQ(rapor_maskele("x" + onek + "Ab3_-xY9"), "x" + onek + "Ab3_-xY9");
  }
  for (const char* digeri : {"GHP_abcdefgh", "akiaABCDEFGH", "xoxc-abcdefgh", "ghr_abcdefgh", "sk_live_abcdefgh"})
    EXPECT_EQ(rapor_maskele(digeri), digeri);
}

// --- secrets both lists mask -----------------------------------------------------------------

// What an error report and the diagnostics log both hide: a private key's body, SQL*Plus's
// PASSWORD with the new password inline, the value after a key naming a token or an API key, and
// a password in double quotes in a connect string. The log keeps a quoted value's quotes.
struct IkiYol {
  const char* ad;
  std::string girdi;
  std::string rapor;
  std::string olcum;
};
void PrintTo(const IkiYol& d, std::ostream* os) { *os << d.ad << ": " << ::testing::PrintToString(d.girdi); }
std::string iki_yol_adi(const ::testing::TestParamInfo<IkiYol>& i) { return i.param.ad; }

class IkiYoldaMaske : public ::testing::TestWithParam<IkiYol> {};

TEST_P(IkiYoldaMaske, RaporVeOlcum) {
  EXPECT_EQ(rapor_maskele(GetParam().girdi), GetParam().rapor);
  EXPECT_EQ(olcum_maskele(GetParam().girdi), GetParam().olcum);
}

IkiYol ayni(const char* ad, std::string girdi, std::string beklenen) { return {ad, girdi, beklenen, beklenen}; }

const std::string RSA_ANAHTARI =
    "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA1xq8Zk3\nQ9f/Ab+9kL0pd2w==\n-----END RSA PRIVATE KEY-----";

INSTANTIATE_TEST_SUITE_P(
    Yazimlar, IkiYoldaMaske,
    ::testing::Values(
        // Private keys: all of the body between the markers, whatever kind of key.
        ayni("PemRsa", "anahtar:\n" + RSA_ANAHTARI + "\nsonra",
             "anahtar:\n-----BEGIN RSA PRIVATE KEY-----***-----END RSA PRIVATE KEY-----\nsonra"),
        ayni("PemPkcs8", "-----BEGIN PRIVATE KEY-----\r\nMIIEvQIBADANBgkqhkiG9w0B\r\n-----END PRIVATE KEY-----\r\n",
             "-----BEGIN PRIVATE KEY-----***-----END PRIVATE KEY-----\r\n"),
        ayni("PemSifreli", "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMIIFHDBOBgk-q\n-----END ENCRYPTED PRIVATE KEY-----",
             "-----BEGIN ENCRYPTED PRIVATE KEY-----***-----END ENCRYPTED PRIVATE KEY-----"),
        ayni("PemOpenssh", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n-----END OPENSSH PRIVATE KEY-----",
             "-----BEGIN OPENSSH PRIVATE KEY-----***-----END OPENSSH PRIVATE KEY-----"),
        // In JSON the line breaks are escapes: the key is on one line.
        ayni("PemJsonda", R"({"key":"-----BEGIN EC PRIVATE KEY-----\nMHcCAQEEIBcd\n-----END EC PRIVATE KEY-----\n","b":1})",
             R"({"key":"-----BEGIN EC PRIVATE KEY-----***-----END EC PRIVATE KEY-----\n","b":1})"),
        // A key cut off (a log tail, a truncated paste) is masked to the end of the text.
        ayni("PemKesik", "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADANBg\nkqhkiG9w0BAQEF pwd=x", "-----BEGIN PRIVATE KEY-----***"),
        // A hyphen inside the body, an END of another kind, two keys: each body up to its own END.
        ayni("PemIkiAnahtar",
             "-----BEGIN PRIVATE KEY-----\nA-B\n-----END CERTIFICATE-----\n-----END PRIVATE KEY-----\norta\n"
             "-----BEGIN DSA PRIVATE KEY-----\nC\n-----END DSA PRIVATE KEY-----",
             "-----BEGIN PRIVATE KEY-----***-----END PRIVATE KEY-----\norta\n-----BEGIN DSA PRIVATE KEY-----***-----END DSA PRIVATE KEY-----"),
        // SQL*Plus's PASSWORD: the command and the user stay, on a line of their own.
        ayni("Password", "PASSWORD hr Yeni_Sifre1", "PASSWORD hr ***"),
        ayni("PasswordKisaGirintili", "select 1 from dual;\n  passw hr Yeni1;\nexit", "select 1 from dual;\n  passw hr ***;\nexit"),
        ayni("PasswordTirnakli", "PASSWORD \"Hr\" \"Yeni Sifre 2\";\r\nexit", "PASSWORD \"Hr\" ***;\r\nexit"),
        ayni("PasswordSekme", "PASSWO\tsystem\tM4nager!", "PASSWO\tsystem\t***"),
        // ... or as a diagnostics log line's detail, which follows the line's last " | ".
        ayni("PasswordGunlukDetayi", "2026-12-14 04:45:46.123 | ws_calistir | 3.0 | password scott Yeni_Sifre1",
             "2026-12-14 04:45:46.123 | ws_calistir | 3.0 | password scott ***"),
        // ... or after SQL*Plus's prompt, as a copied session shows it.
        ayni("PasswordIstemli", "SQL> PASSWORD hr Yeni_Sifre1\nSQL>passw \"Hr\" \"a b\";",
             "SQL> PASSWORD hr ***\nSQL>passw \"Hr\" ***;"),
        // Keys naming a token or an API key, with ":" or "=", quoted or not.
        ayni("ApiKeyIkiNokta", "api_key: abc123XYZ", "api_key: ***"),
        ayni("ApikeyEsittir", "apikey=k1&x=2", "apikey=***&x=2"),
        ayni("ApiKeyTireBuyuk", "X-API-KEY = k3;", "X-API-KEY = ***;"),
        ayni("TokenIkiNokta", "token: abc, sonra", "token: ***, sonra"),
        IkiYol{"ApiKeyCiftTirnak", R"(api_key: "a b c")", "api_key: ***", R"(api_key: "***")"},
        IkiYol{"ApiKeyTekTirnak", "X-Api-Key: 'k 2'", "X-Api-Key: ***", "X-Api-Key: '***'"},
        IkiYol{"TokenJson", R"({"access_token": "eyJ.x y", "n": 1})", R"({"access_token": ***, "n": 1})",
               R"({"access_token": "***", "n": 1})"},
        IkiYol{"TokenEsittirTirnak", "token='t 1'", "token=***", "token='***'"},
        // A quoted password in user/password@service: blanks and at signs inside the quotes.
        ayni("TirnakliBaglanti", R"(sqlplus scott/"Alias S14"@TSVDL)", "sqlplus scott/***@TSVDL"),
        ayni("TirnakliBaglantiAtli", R"(hr/"p@ss w"@db as sysdba)", "hr/***@db as sysdba"),
        ayni("TirnakliBaglantiBos", R"(C##A$1/""@h)", "C##A$1/***@h"),
        // Ordinary text that must stay readable.
        ayni("ParolaNesri", "Password changed successfully\nPassword expired for HR\nPASSWORD hr",
             "Password changed successfully\nPassword expired for HR\nPASSWORD hr"),
        ayni("PasswordSatirIcinde", "the PASSWORD hr x command", "the PASSWORD hr x command"),
        ayni("PasswordAyracsizSatirIcinde", "a|PASSWORD hr x", "a|PASSWORD hr x"),
        ayni("Sertifika", "-----BEGIN CERTIFICATE-----\nMIIC\n-----END CERTIFICATE-----\n-----BEGIN PUBLIC KEY-----\nMFkw\n-----END PUBLIC KEY-----",
             "-----BEGIN CERTIFICATE-----\nMIIC\n-----END CERTIFICATE-----\n-----BEGIN PUBLIC KEY-----\nMFkw\n-----END PUBLIC KEY-----"),
        ayni("AnahtarSonuYalniz", "-----END RSA PRIVATE KEY-----", "-----END RSA PRIVATE KEY-----"),
        ayni("AnahtarBenzeri", "tokenizer: bert, api_keys: 3, token_count=5, the token is new",
             "tokenizer: bert, api_keys: 3, token_count=5, the token is new"),
        ayni("TirnakOncesiEgikYok", R"(mail "a b"@example.com and /home/u/"x" y)", R"(mail "a b"@example.com and /home/u/"x" y)")),
    iki_yol_adi);

// Bytes that are not UTF-8 inside a key's body do not end the key: the body up to the END marker
// is masked, the broken bytes with it, and the text after the key is masked as any other.
TEST(IkiYoldaMaske, AnahtarGovdesiBozukBaytlariAsar) {
  const std::string girdi = "-----BEGIN PRIVATE KEY-----\nMII\xff" "gizli\xc3\nsakla\n-----END PRIVATE KEY-----\nok pwd=x \xfe";
  const std::string beklenen = "-----BEGIN PRIVATE KEY-----***-----END PRIVATE KEY-----\nok pwd=*** \xfe";
  EXPECT_EQ(olcum_maskele(girdi), beklenen);
  EXPECT_EQ(rapor_maskele(girdi), beklenen);
  // Without its END marker, the rest of the text goes.
  EXPECT_EQ(rapor_maskele("x\xff-----BEGIN PRIVATE KEY-----\nMII\xff" "gizli"), "x\xff-----BEGIN PRIVATE KEY-----***");
}

TEST(AnahtarIsaretleri, BasVeSon) {
  EXPECT_EQ(anahtar_sonu_bul("ab-----END PRIVATE KEY-----"), 2u);
  EXPECT_EQ(anahtar_sonu_bul("------END A B C PRIVATE KEY-----"), 1u);
  EXPECT_EQ(anahtar_sonu_bul("-----END A B C D PRIVATE KEY-----"), std::string::npos) << "at most three words";
  EXPECT_EQ(anahtar_sonu_bul("-----END rsa PRIVATE KEY-----"), std::string::npos);
  EXPECT_EQ(anahtar_sonu_bul("-----END PRIVATE KEY----"), std::string::npos);
  EXPECT_EQ(anahtar_sonu_isareti("-----END RSA PRIVATE KEY-----x", 0), 29u);
  EXPECT_TRUE(anahtar_acik_kalir("-----BEGIN PRIVATE KEY-----\nabc"));
  EXPECT_FALSE(anahtar_acik_kalir("-----BEGIN PRIVATE KEY-----a-----END PRIVATE KEY-----"));
  EXPECT_TRUE(anahtar_acik_kalir("-----BEGIN PRIVATE KEY-----a-----END PRIVATE KEY----- -----BEGIN EC PRIVATE KEY-----"));
  EXPECT_FALSE(anahtar_acik_kalir("-----BEGIN PUBLIC KEY-----\nabc"));
  EXPECT_FALSE(anahtar_acik_kalir("-----BEGIN "));
}

// A log written line by line: the lines of a key after its BEGIN line go whole, up to its END line.
TEST(SatirMaskeleyici, AnahtarSatirlarBoyunca) {
  SatirMaskeleyici m(olcum_maske_kurallari());
  const std::pair<const char*, const char*> satirlar[] = {
      {"basla pwd=x", "basla pwd=***"},
      {"yuklendi: -----BEGIN RSA PRIVATE KEY-----", "yuklendi: -----BEGIN RSA PRIVATE KEY-----***"},
      {"MIIEpAIBAAKCAQEA1xq8Zk3", "***"},
      {"Q9f/Ab+9kL0pd2w==", "***"},
      {"-----END RSA PRIVATE KEY----- sonra pwd=y", "-----END RSA PRIVATE KEY----- sonra pwd=***"},
      {"MIIE sonra gelen satir", "MIIE sonra gelen satir"},
      {"-----BEGIN PRIVATE KEY-----abc-----END PRIVATE KEY-----", "-----BEGIN PRIVATE KEY-----***-----END PRIVATE KEY-----"},
      {"acik kalmadi", "acik kalmadi"},
      {"-----BEGIN EC PRIVATE KEY-----", "-----BEGIN EC PRIVATE KEY-----***"},
      {"MHcCAQEEIIm9-----END EC PRIVATE KEY-----", "***-----END EC PRIVATE KEY-----"},
      {"kapandi", "kapandi"},
  };
  for (const auto& [girdi, beklenen] : satirlar) EXPECT_EQ(m.maskele(girdi), beklenen) << girdi;
}

// --- the diagnostics log ---------------------------------------------------------------------

class OlcumMaskesi : public ::testing::TestWithParam<Durum> {};

TEST_P(OlcumMaskesi, Maskeler) { EXPECT_EQ(olcum_maskele(GetParam().girdi), GetParam().beklenen); }

INSTANTIATE_TEST_SUITE_P(
    Kurallar, OlcumMaskesi,
    ::testing::Values(
        Durum{"IdentifiedCiftTirnak", R"(alter user u identified by "a b";)", "alter user u identified by ***;"},
        Durum{"IdentifiedCiplak", "IDENTIFIED BY tiger)", "IDENTIFIED BY ***)"},
        Durum{"IdentifiedKapanmamis", "identified by 'abc def", "identified by ***"},
        Durum{"IdentifiedValues", "identified by values 'S:1'", "identified by values ***"},
        // JSON members keep their quotes here.
        Durum{"JsonSifre", R"({"şifre": "gizli"})", R"({"şifre": "***"})"},
        Durum{"JsonSifreAscii", R"({"sifre":"gizli"})", R"({"sifre":"***"})"},
        Durum{"JsonBuyukHarf", R"({"ŞIFRE":"x", "PAROLA" : ""})", R"({"ŞIFRE":"***", "PAROLA" : "***"})"},
        Durum{"JsonPwd", R"({"pwd":"a\"b"})", R"({"pwd":"***"b"})"},
        Durum{"AnahtarDeger", "sifre=abc;x PASSWORD : abc def pwd=a&b=c", "sifre=***;x PASSWORD : *** def pwd=***&b=c"},
        Durum{"AnahtarTireSonrasi", "-pwd=secret", "-pwd=***"},
        // Unicode case folding: the long s folds to s.
        Durum{"AnahtarUzunS", "paſsword=abc", "paſsword=***"},
        // A letter of another script before the word: no word boundary, nothing masked.
        Durum{"AnahtarUnicodeSinir", "ıpwd=secret", "ıpwd=secret"},
        Durum{"BaglantiDizesi", "scott/tiger@orcl", "scott/***@orcl"},
        Durum{"EtiketDahil", "pwd=abc | 1.0 | x", "pwd=*** | 1.0 | x"},
        // What only error reports mask stays here.
        Durum{"RaporaOzgu", "Bearer abcdefghij https://u:p@h ghp_abcdefghij client_secret=x",
              "Bearer abcdefghij https://u:p@h ghp_abcdefghij client_secret=x"},
        Durum{"DuzMetin", "passwordless; şifresiz", "passwordless; şifresiz"}),
    durum_adi);

// --- text that is not UTF-8 ------------------------------------------------------------------

TEST(MaskelemeGecersizUtf8, BaytlarKalirEslesmeOnlardaDurur) {
  EXPECT_EQ(olcum_maskele("\xff\xfepwd=abc\xc3("), "\xff\xfepwd=***\xc3(");
  EXPECT_EQ(olcum_maskele("pwd=ab\xff" "cd pwd=x"), "pwd=***\xff" "cd pwd=***");
  EXPECT_EQ(rapor_maskele("\xed\xa0\x80 token=\xe2\x82"), "\xed\xa0\x80 token=\xe2\x82");
  EXPECT_EQ(rapor_maskele(std::string("a\0b pwd=x", 9)), std::string("a\0b pwd=***", 11));
}

TEST(MaskelemeGecersizUtf8, DiziSiniflari) {
  struct {
    std::string s;
    std::size_t uzunluk;
    bool gecerli;
  } durumlar[] = {
      {"a", 1, true},           {"\xc3\xa7", 2, true},     {"\xe2\x82\xac", 3, true}, {"\xf0\x9f\x98\x80", 4, true},
      {"\xef\xbf\xbf", 3, true},  // a noncharacter is well-formed
      {"\xc0\x80", 1, false},     // overlong
      {"\xe0\x80\x80", 1, false}, {"\xed\xa0\x80", 1, false},  // surrogate
      {"\xf4\x90\x80\x80", 1, false},                        // above U+10FFFF
      {"\xf5", 1, false},         {"\x80", 1, false},
      {"\xe2\x82x", 2, false},    {"\xf0\x9f\x98", 3, false},  // cut short: the maximal subpart
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(::testing::PrintToString(d.s));
    const Utf8Dizisi r = utf8_dizisi(d.s, 0);
    EXPECT_EQ(r.uzunluk, d.uzunluk);
    EXPECT_EQ(r.gecerli, d.gecerli);
  }
}

// --- the engine --------------------------------------------------------------------------------

TEST(MaskeListesi, YerineKonanGruplarVeDuzMetin) {
  const MaskeKuraliTanimi t[] = {{"(a+)-(b+)", "${2}$${1}{x}${9"}};
  auto l = MaskeListesi::derle(t);
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(l->maskele("aa-b x a-bbb"), "b$aa{x}${9 x bbb$a{x}${9");
}

TEST(MaskeListesi, DerlenemeyenKuralHataVerir) {
  const MaskeKuraliTanimi bozuk[] = {{"x", "y"}, {"(", "z"}};
  auto a = MaskeListesi::derle(bozuk);
  ASSERT_FALSE(a);
  EXPECT_TRUE(a.error().starts_with("rule 2: ")) << a.error();
  const MaskeKuraliTanimi grupsuz[] = {{"(x)", "${2}"}};
  auto b = MaskeListesi::derle(grupsuz);
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error(), "rule 1: no group 2 in the pattern");
}

// A pattern that does run away: the engine stops at its limit, the error says so, and the text
// from where the engine gave up comes out masked rather than as it was.
TEST(MaskeListesi, MotorVazgecerseKalaniMaskeler) {
  const MaskeKuraliTanimi t[] = {{"(?:a+)+b|x", "X"}};
  for (bool jit : {true, false}) {
    SCOPED_TRACE(jit);
    auto l = MaskeListesi::derle(t, jit);
    ASSERT_TRUE(l);
    const std::string metin = "x gizli " + std::string(40, 'a');
    auto r = l->uygula(metin);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("masking rule 1 gave up at offset 1: ")) << r.error();
    EXPECT_EQ(l->maskele(metin), "X***");
  }
}

// The built-in rules compiled once more as the textbook forms of the patterns. The forms the
// program runs are written so that they cannot run away; on every input they must agree.
constexpr MaskeKuraliTanimi DUZ_ANAHTAR = {
    R"re((-----BEGIN (?:[A-Z0-9]+ ){0,3}PRIVATE KEY-----)[\s\S]*?(-----END (?:[A-Z0-9]+ ){0,3}PRIVATE KEY-----|\z))re",
    "${1}***${2}", nullptr, true};
constexpr MaskeKuraliTanimi DUZ_TIRNAKLI_PAROLA = {R"re(([A-Za-z0-9_$#]+)/"[^"\n]*"@)re", "${1}/***@"};
constexpr MaskeKuraliTanimi DUZ_PASSWORD = {
    R"re((?m)(?:^|(?<=\| ))(\h*(?:SQL>\h*)?(?:PASSW(?:O(?:RD?)?)?|passw(?:o(?:rd?)?)?)\h+(?:"[^"\n]+"|[A-Za-z0-9_$#]+)\h+)("[^"\n]*"|(?:[^\s";]|;(?!\h*\r?$))+)(?=\h*;?\h*\r?$))re",
    "${1}***"};
constexpr MaskeKuraliTanimi DUZ_OLCUM[] = {
    DUZ_ANAHTAR,
    {R"re((?i)(identified\s*by\s*(?:values\s*)?)("[^"]*"?|'[^']*'?|[^\s;,)]+))re", "${1}***"},
    {R"re((?i)("(?:sifre|şifre|password|parola|pwd)"\s*:\s*)"[^"]*")re", R"(${1}"***")"},
    {R"re((?i)\b((?:sifre|şifre|password|parola|pwd)\s*[=:]\s*)[^\s;,&]+)re", "${1}***"},
    DUZ_TIRNAKLI_PAROLA,
    {R"re(([A-Za-z0-9_$#]+)/[^\s/@]+@)re", "${1}/***@"},
    DUZ_PASSWORD,
    {R"re((?i)(["']?[\w\-]*(?:token|api[_\-]?key)["']?\s*(?:=>|:=|=|:)\s*)(?:(")[^"]*(")|(')[^']*(')|[^\s;,&)}\]]+))re",
     "${1}${2}${4}***${3}${5}"},
};
constexpr MaskeKuraliTanimi DUZ_RAPOR[] = {
    DUZ_ANAHTAR,
    {R"re((?i)(identified\s*by\s*(?:values\s*)?)("[^"]*"?|'[^']*'?|[^\s;,)]+))re", "${1}***"},
    DUZ_TIRNAKLI_PAROLA,
    {R"re(([A-Za-z0-9_$#]+)/[^\s/@]+@)re", "${1}/***@"},
    {R"re((?i)\b([a-z][a-z0-9+.\-]*://)[^/\s:@]+:[^/\s@]+@)re", "${1}***@"},
    {R"re((?i)\b(bearer|basic)(\s+)[A-Za-z0-9._~+/=\-]{8,})re", "${1}${2}***"},
    {R"re(\b(glpat-|ghp_|gho_|ghs_|ghu_|github_pat_|xox[abprs]-|sk-|AKIA)[A-Za-z0-9_\-]{8,})re", "${1}***"},
    {R"re((?i)\b(conn(?:ect)?\s+"?[A-Za-z0-9_$#.]+"?/)("[^"]*"|[^\s@;]+))re", "${1}***"},
    DUZ_PASSWORD,
    {R"re((?i)(["']?[\w\-]*(?:password|passwd|passphrase|pwd|secret|token|api[_\-]?key|sifre|şifre|parola|magaza)["']?\s*(?:=>|:=|=|:)\s*)("[^"]*"|'[^']*'|[^\s;,&)}\]]+))re",
     "${1}***"},
};

// Random texts from pieces chosen to meet the rules halfway: runs of name characters, slashes,
// at signs, schemes, key words, quotes and separators, letters of other scripts, the Kelvin sign
// and the long s (which fold to k and s), and bytes that are not UTF-8.
std::string rastgele_metin(std::mt19937& r, const std::vector<std::string>& parcalar) {
  std::string s;
  const int n = static_cast<int>(r() % 18);
  for (int i = 0; i < n; ++i) s += parcalar[r() % parcalar.size()];
  return s;
}

void karsilastir(const MaskeListesi& duz, const MaskeListesi& guvenli, const std::vector<std::string>& parcalar,
                 unsigned tohum) {
  std::mt19937 r(tohum);
  int farkli = 0;
  for (int i = 0; i < 20000 && farkli < 5; ++i) {
    const std::string s = rastgele_metin(r, parcalar);
    auto a = duz.uygula(s);
    auto b = guvenli.uygula(s);
    ASSERT_TRUE(a && b);
    if (*a != *b) {
      ++farkli;
      ADD_FAILURE() << "input " << ::testing::PrintToString(s) << "\n plain: " << ::testing::PrintToString(*a)
                    << "\n  runs: " << ::testing::PrintToString(*b);
    }
  }
}

const std::vector<std::vector<std::string>>& alfabeler() {
  static const std::vector<std::vector<std::string>> a = {
      // user/password@
      {"a", "Z9", "_", "$", "#", ".", "/", "@", " ", "-", "é", "\xff", ":"},
      // URLs
      {"a", "h", "1", "+", ".", "-", "_", "é", ":", "/", "//", "://", "@", " ", "\u212A", "x:y", "\xff", "ı"},
      // keys and values
      {"a", "pwd", "password", "api", "_", "-", "key", "'", "\"", " ", "=", "=>", ":=", ":", "é", "ş", "ifre",
       "ŞIFRE", ";", "&", "}", "\xff", "ſ", "x", "token", "magaza"},
      // everything at once
      {"identified by ", "values ", "\"", "'", "pwd", "şifre", ":", "=", "scott", "/", "@", "http", "://", "u:p",
       "Bearer ", "abcdefgh", "ghp_", "xoxb-", "AKIA", "conn ", ";", ",", ")", " ", "\xc3", "-", "."},
      // private keys, SQL*Plus's PASSWORD, quoted passwords in connect strings
      {"-----BEGIN ", "-----END ", "PRIVATE KEY-----", "RSA ", "A", "-", "--", "\n", "\r", " ", "\t", "MIIE", "=",
       "PASSWORD ", "passw ", "Passw ", "hr ", "\"", "/", "@", "s/", "\"a b\"", ";", "\u00a0", "\xff", "x", "é"},
      // token and API keys in the log's quoted forms
      {"token", "api", "_", "-", "key", "apikey", "'", "\"", " ", ":", "=", "=>", "x", "\n", ",", "}", "\u212A",
       "TOKEN", "ſ", "access_", "\xff"},
  };
  return a;
}

TEST(MaskeListesi, YazilanBicimlerDuzBicimlerleAyni) {
  for (bool jit : {true, false}) {
    SCOPED_TRACE(jit ? "JIT" : "interpreter");
    auto duz_olcum = MaskeListesi::derle(DUZ_OLCUM, jit);
    auto duz_rapor = MaskeListesi::derle(DUZ_RAPOR, jit);
    auto olcum = MaskeListesi::derle(olcum_maske_tanimlari(), jit);
    auto rapor = MaskeListesi::derle(rapor_maske_tanimlari(), jit);
    ASSERT_TRUE(duz_olcum && duz_rapor && olcum && rapor);
    unsigned tohum = 1;
    for (const auto& a : alfabeler()) {
      karsilastir(*duz_olcum, *olcum, a, tohum++);
      karsilastir(*duz_rapor, *rapor, a, tohum++);
    }
  }
}

// The report rules skip, by a literal scan, the stretches where they cannot match and run the
// engine only around candidates. Against the same patterns tried at every position the output
// must be the same byte for byte: on the pieces above, on pieces aimed at the scans' edges (the
// letters that fold onto ASCII, white space outside ASCII before a separator, words cut by
// ill-formed bytes), on random bytes and on log text of a few megabytes with secrets in it.
TEST(MaskeListesi, AdayTaramasiHerKonumuDenemekleAyni) {
  const std::vector<std::string> kenarlar = {
      "Basic ", "ba\u017Fic ", "BEARER\t", "to\u212Aen=", "api\u212Aey:", "\u00a0=", "x\u3000:", "passphrase\t=",
      "API-KEY:", "gh", "glpat-", "github_pat_", "xoxs-", "sk-", "AKI", "A", "://", "\u017F", "\u212A", "s", "k",
      "PaSsWoRd", "\"", "'", " ", "\n", "=", ":", "=>", ":=", "@", "/", "u", "12345678", "\xff", "\xc5", "\xe2\x84",
      "IDENTIFIED", "iDeNtIfIeD bY ", "CONNECT ", "conn", "é", "şifre", "ŞİFRE", "magaza", "-", "_", ".", "+", ";",
      "-----BEGIN ", "PRIVATE KEY-----", "-----END ", "\"@", "/\"", "PASSWORD ", "\n"};
  std::mt19937 r(99);
  std::vector<std::string> baytlar;
  for (int i = 0; i < 64; ++i) baytlar.push_back(std::string(1, static_cast<char>(r() % 256)));
  for (bool jit : {true, false}) {
    SCOPED_TRACE(jit ? "JIT" : "interpreter");
    auto adayli = MaskeListesi::derle(rapor_maske_tanimlari(), jit);
    auto tam = MaskeListesi::derle(rapor_maske_tanimlari(), jit, false);
    ASSERT_TRUE(adayli && tam);
    unsigned tohum = 100;
    for (const auto& a : alfabeler()) karsilastir(*tam, *adayli, a, tohum++);
    karsilastir(*tam, *adayli, kenarlar, tohum++);
    karsilastir(*tam, *adayli, baytlar, tohum++);

    // Log lines as olcum.log and sidecar.log hold them, with a secret of some kind now and then.
    const char* sirlar[] = {"conn hr/Gizli1@xe", "identified by \"Q w\"", "https://u:p4ss@h/x", "Bearer abcdefghijk",
                            "ghp_abcdefghij12", "\"password\": \"x y\"", "client_secret=s3cr3t&x=1", "scott/tiger@PROD",
                            "api-key => 'k'", "TO\u212AEN : v"};
    std::string log;
    for (int i = 0; log.size() < (jit ? 3u << 20 : 1u << 20); ++i) {
      log += fmt::format("2026-12-14 07:{:02}:{:02}.{:03} | ws_sorgu | {}.5 | satir={} select * from dual ", i % 60,
                         (i / 60) % 60, i % 1000, i % 5000, i);
      if (r() % 7 == 0) log += sirlar[r() % std::size(sirlar)];
      log += '\n';
    }
    auto a = tam->uygula(log);
    auto b = adayli->uygula(log);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*b, log);
    EXPECT_TRUE(*a == *b) << "the outputs differ first at byte "
                          << std::mismatch(a->begin(), a->end(), b->begin(), b->end()).first - a->begin();
  }
}

// Inputs of a few megabytes built against each pattern: runs that a textbook pattern would
// retry from each character, and texts with a match every few characters. The engine must not
// reach its limit (which would mask the rest of the text), with or without JIT; a pattern that
// ran away would keep this test from ending.
TEST(MaskeListesi, UzunGirdilerdeKacmaz) {
  auto tekrar = [](std::string_view s, std::size_t n) {
    std::string o;
    while (o.size() < n) o += s;
    return o;
  };
  struct {
    const char* parca;
    std::size_t boyut;
  } girdiler[] = {{"a", 4u << 20}, {"a.", 4u << 20}, {"-a", 4u << 20}, {"a/x ", 4u << 20},
                  {"\"pwd\":\"", 1u << 20}, {"identified by ", 1u << 20}, {"conn a/", 1u << 20}, {"'", 1u << 20}};
  for (bool jit : {true, false}) {
    auto olcum = MaskeListesi::derle(olcum_maske_tanimlari(), jit);
    auto rapor = MaskeListesi::derle(rapor_maske_tanimlari(), jit);
    ASSERT_TRUE(olcum && rapor);
    for (const auto& g : girdiler) {
      // The interpreter is slower: a quarter of the size shows the same.
      const std::string s = tekrar(g.parca, jit ? g.boyut : g.boyut / 4);
      SCOPED_TRACE(std::string(g.parca) + (jit ? " JIT" : " interpreter"));
      auto a = olcum->uygula(s);
      auto b = rapor->uygula(s);
      ASSERT_TRUE(a) << a.error();
      ASSERT_TRUE(b) << b.error();
    }
    // A run of name characters with an at sign far behind it is left alone.
    const std::string uzun = std::string(1u << 20, 'a') + "/x @";
    EXPECT_EQ(*rapor->uygula(uzun), uzun);
  }
}

}  // namespace
}  // namespace tessaravondel_test
