#include "cekirdek/mesajlar.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "cekirdek/metin.hpp"

namespace tessaravondel_lib {

std::atomic<bool> DIL_TURKCE{false};

namespace {

// Grouped by area in the order people look for them; the lookup works on a sorted copy.
// One entry a line or a few, however long its texts: a table is read by rows.
// clang-format off
constexpr MesajGirdisi TABLO[] = {
    {"menu.ac", "Aç…", "Open…"},
    {"menu.aktar-csv", "CSV Olarak Dışa Aktar…", "Export as CSV…"},
    {"menu.aktar-insert", "INSERT Script'i Olarak Dışa Aktar…", "Export as INSERT Script…"},
    {"menu.aktar-json", "JSON Olarak Dışa Aktar…", "Export as JSON…"},
    {"menu.aktar-tumu", "Tüm Satırları Dışa Aktar…", "Export All Rows…"},
    {"menu.aktar-xlsx", "Excel Olarak Dışa Aktar…", "Export as Excel…"},
    {"menu.alt-panel", "Alt Panel", "Bottom Panel"},
    {"menu.araclar", "Araçlar", "Tools"},
    {"menu.ayarlar", "Ayarlar…", "Settings…"},
    {"menu.baglanti-kapat", "Bağlantıyı Kapat", "Close Connection"},
    {"menu.baglantilar", "Bağlantılar…", "Connections…"},
    {"menu.bicimlendir", "SQL'i Biçimlendir", "Format SQL"},
    {"menu.bul", "Bul…", "Find…"},
    {"menu.calistir", "Çalıştır", "Run"},
    {"menu.calistir-script", "Betiği Çalıştır (Script)", "Run as Script"},
    {"menu.calistir-statement", "İfadeyi Çalıştır", "Run Statement"},
    {"menu.cik", "Tessaravondel'den Çık", "Quit Tessaravondel"},
    {"menu.commit", "Commit", "Commit"},
    {"menu.dba", "DBA Panelleri", "DBA Panels"},
    {"menu.debug", "Debug…", "Debug…"},
    {"menu.degistir", "Değiştir…", "Replace…"},
    {"menu.digerlerini-gizle", "Diğerlerini Gizle", "Hide Others"},
    {"menu.disa-aktar", "Dışa Aktarma Sihirbazı…", "Export Wizard…"},
    {"menu.dosya", "Dosya", "File"},
    {"menu.duzen", "Düzen", "Edit"},
    {"menu.editor-buyut", "Editörü/Sonucu Büyüt", "Maximise Editor/Result"},
    {"menu.eklentiler", "Eklentiler", "Plugins"},
    {"menu.gecmis", "Sorgu Geçmişi", "Query History"},
    {"menu.geri-al", "Geri Al", "Undo"},
    {"menu.git", "Git", "Git"},
    {"menu.gizle", "Tessaravondel'i Gizle", "Hide Tessaravondel"},
    {"menu.gorunum", "Görünüm", "View"},
    {"menu.guncelle-kontrol", "Güncellemeleri Kontrol Et…", "Check for Updates…"},
    {"menu.hakkinda", "Tessaravondel Hakkında", "About Tessaravondel"},
    {"menu.hata-bildir", "Hata bildir…", "Report a Bug…"},
    {"menu.hizli-arama", "Hızlı Arama", "Quick Search"},
    {"menu.iptal", "Çalışan Sorguyu İptal Et", "Cancel Running Query"},
    {"menu.kaydet", "Kaydet", "Save"},
    {"menu.kes", "Kes", "Cut"},
    {"menu.kisayollar", "Klavye Kısayolları…", "Keyboard Shortcuts…"},
    {"menu.kopyala", "Kopyala", "Copy"},
    {"menu.obje-paneli", "Obje Paneli", "Object Panel"},
    {"menu.onceki-sekme", "Önceki Sekme", "Previous Tab"},
    {"menu.panel-baglantilar", "Bağlantılar", "Connections"},
    {"menu.panel-breakpoints", "Breakpoint'ler", "Breakpoints"},
    {"menu.panel-dba", "DBA Gezgini", "DBA Navigator"},
    {"menu.panel-favori", "Favoriler", "Favorites"},
    {"menu.panel-git", "Git Klasörü", "Git Folder"},
    {"menu.panel-isler", "Uzun İşlemler", "Long Operations"},
    {"menu.panel-son", "Son Açılanlar", "Recent"},
    {"menu.panel-sorgular", "Kayıtlı Sorgular", "Saved Queries"},
    {"menu.panel-worksheets", "Worksheet'ler", "Worksheets"},
    {"menu.panel-yerimleri", "Yer İmleri", "Bookmarks"},
    {"menu.pencere", "Pencere", "Window"},
    {"menu.plan", "Çalışma Planı (Explain Plan)", "Explain Plan"},
    {"menu.rollback", "Rollback", "Rollback"},
    {"menu.satira-git", "Satıra Git…", "Go to Line…"},
    {"menu.sekme-bol", "Bölmeyi Aç/Kapat", "Toggle Split"},
    {"menu.sekme-digerleri", "Diğer Sekmeleri Kapat", "Close Other Tabs"},
    {"menu.sekme-geri-ac", "Kapatılan Sekmeyi Geri Aç", "Reopen Closed Tab"},
    {"menu.sekme-kapat", "Sekmeyi Kapat", "Close Tab"},
    {"menu.sekme-tumu", "Tüm Sekmeleri Kapat", "Close All Tabs"},
    {"menu.servisler", "Servisler", "Services"},
    {"menu.sonraki-sekme", "Sonraki Sekme", "Next Tab"},
    {"menu.tema", "Temayı Değiştir", "Toggle Theme"},
    {"menu.tumunu-sec", "Tümünü Seç", "Select All"},
    {"menu.tuning", "SQL Tuning Advisor…", "SQL Tuning Advisor…"},
    {"menu.veri", "Veri", "Data"},
    {"menu.veritabani", "Veritabanı", "Database"},
    {"menu.ws-ayir", "Worksheet'i Ayrı Pencereye Al", "Move Worksheet to New Window"},
    {"menu.yapistir", "Yapıştır", "Paste"},
    {"menu.yardim", "Yardım", "Help"},
    {"menu.yeni", "Yeni", "New"},
    {"menu.yeni-dblink", "Veritabanı linki (DATABASE LINK)…", "DATABASE LINK…"},
    {"menu.yeni-directory", "Dizin (DIRECTORY)…", "DIRECTORY…"},
    {"menu.yeni-function", "Fonksiyon (FUNCTION)…", "FUNCTION…"},
    {"menu.yeni-index", "İndeks (INDEX)…", "INDEX…"},
    {"menu.yeni-job", "İş (JOB)…", "JOB…"},
    {"menu.yeni-mview", "Materyalize görünüm (MATERIALIZED VIEW)…", "MATERIALIZED VIEW…"},
    {"menu.yeni-package", "Paket (PACKAGE)…", "PACKAGE…"},
    {"menu.yeni-procedure", "Prosedür (PROCEDURE)…", "PROCEDURE…"},
    {"menu.yeni-role", "Rol (ROLE)…", "ROLE…"},
    {"menu.yeni-sequence", "Sıra (SEQUENCE)…", "SEQUENCE…"},
    {"menu.yeni-synonym", "Eş anlamlı (SYNONYM)…", "SYNONYM…"},
    {"menu.yeni-table", "Tablo (TABLE)…", "TABLE…"},
    {"menu.yeni-trigger", "Tetikleyici (TRIGGER)…", "TRIGGER…"},
    {"menu.yeni-type", "Tip (TYPE)…", "TYPE…"},
    {"menu.yeni-user", "Kullanıcı (USER)…", "USER…"},
    {"menu.yeni-view", "Görünüm (VIEW)…", "VIEW…"},
    {"menu.yeni-worksheet", "Yeni Worksheet", "New Worksheet"},
    {"menu.yer-imi", "Yer İmi Ekle/Kaldır", "Toggle Bookmark"},
    {"menu.yer-imi-onceki", "Önceki Yer İmi", "Previous Bookmark"},
    {"menu.yer-imi-sonraki", "Sonraki Yer İmi", "Next Bookmark"},
    {"menu.yinele", "Yinele", "Redo"},

    {"dba.alert-log-yetkisiz",
     "Bu görünüm için yetkin yok — Alert Log'u görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Alert Log requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.audit-yetkisiz",
     "Bu görünüm için yetkin yok — Auditing panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Auditing panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.audit-unified-yetkisiz",
     "Bu görünüm için yetkin yok — unified audit trail'i görebilmek için AUDIT_VIEWER veya AUDIT_ADMIN rolü ya da SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the unified audit trail requires the AUDIT_VIEWER or AUDIT_ADMIN role or a SYS/SYSDBA connection."},
    {"dba.awr-yetkisiz",
     "Bu görünüm için yetkin yok — AWR/ADDM raporları Diagnostics Pack lisansı ve SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanmayı gerektirir.",
     "You don't have permission for this view — AWR/ADDM reports require a Diagnostics Pack license and SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.bagimlilik-yetkisiz",
     "Bu görünüm için yetkin yok — Bağımlılıklar panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Dependencies panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.geri-getir-dogrulanamadi",
     "{0} geri getirilemedi: tablo hâlâ çöp kutusunda (Oracle hata vermedi ama işlem gerçekleşmedi)",
     "{0} was not restored: the table is still in the recycle bin (Oracle reported no error but nothing changed)"},
    {"dba.geri-getir-yetkisiz",
     "Bu objeyi geri getirmek için yetkin yok — FLASHBACK TABLE için ilgili şema üzerinde yeterli yetkin olmayabilir.",
     "You don't have permission to restore this object — you may lack sufficient privilege on the target schema for FLASHBACK TABLE."},
    {"dba.geri-getirildi", "{0} çöp kutusundan geri getirildi", "{0} restored from the recycle bin"},
    {"dba.job-degistir-yetkisiz",
     "Bu job'u enable/disable etmek için yetkin yok — DBMS_SCHEDULER üzerinde yönetim yetkisi (ör. MANAGE SCHEDULER veya işin sahibi olma) gerekir.",
     "You don't have permission to enable/disable this job — it requires management privilege on DBMS_SCHEDULER (e.g. MANAGE SCHEDULER, or being the job's owner)."},
    {"dba.joblar-yetkisiz",
     "Bu görünüm için yetkin yok — Jobs panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Jobs panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.kilitler-yetkisiz",
     "Bu görünüm için yetkin yok — Kilitler panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Locks panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.kilitli-objeler-yetkisiz",
     "Kilitli objeler okunamadı — v$locked_object ya da dba_lock için SELECT_CATALOG_ROLE veya SYS/SYSDBA gerekir.",
     "Locked objects could not be read — v$locked_object or dba_lock requires SELECT_CATALOG_ROLE or SYS/SYSDBA."},
    {"dba.kill-tamam", "Oturum {0},{1} sonlandırıldı", "Session {0},{1} has been killed"},
    {"dba.kill-yetkisiz",
     "Bu oturumu sonlandırmak için yetkin yok — ALTER SYSTEM KILL SESSION için DBA rolü veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission to kill this session — ALTER SYSTEM KILL SESSION requires the DBA role or a SYS/SYSDBA connection."},
    {"dba.kullanicilar-yetkisiz",
     "Bu görünüm için yetkin yok — Kullanıcılar/Profiller panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Users/Profiles panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.longops-yetkisiz",
     "Bu görünüm için yetkin yok — ilerleme çubuğunu görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the progress bar requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.oturum-detay-yetkisiz",
     "Bu görünüm için yetkin yok — oturum detayını (ilerleme/istatistik) görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing session details (progress/statistics) requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.oturumlar-yetkisiz",
     "Bu görünüm için yetkin yok — Oturumlar panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Sessions panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.ozet-yetkisiz",
     "Bu görünüm için yetkin yok — Özet (Instance Viewer) panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Summary (Instance Viewer) panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.rapor-calistir-yetkisiz",
     "Bu rapor sorgusu için yetkin yok — sorgudaki objelere SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this report query — the objects it references require SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.rapor-yalniz-select",
     "Rapor sorgusu yalnız SELECT (ya da WITH ile başlayan) tek bir ifade olabilir.",
     "A report query must be a single SELECT (or a WITH-prefixed) statement."},
    {"dba.recyclebin-yetkisiz",
     "Bu görünüm için yetkin yok — Recycle Bin panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Recycle Bin panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.redo-undo-temp-yetkisiz",
     "Bu görünüm için yetkin yok — Redo/Undo/Temp panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Redo/Undo/Temp panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.resource-manager-yetkisiz",
     "Bu görünüm için yetkin yok — Resource Manager panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Resource Manager panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.rman-yetkisiz",
     "Bu görünüm için yetkin yok — RMAN/Yedek panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the RMAN/Backup panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},
    {"dba.tablespace-yetkisiz",
     "Bu görünüm için yetkin yok — Tablespace panelini görebilmek için SELECT_CATALOG_ROLE veya SYS/SYSDBA ile bağlanman gerekir.",
     "You don't have permission for this view — viewing the Tablespace panel requires SELECT_CATALOG_ROLE or a SYS/SYSDBA connection."},

    {"kopru.acilamadi", "açılamadı: {0}", "could not open: {0}"},
    {"kopru.adres-metin", "ac: adres bir metin olmalı", "ac: the address must be a text"},
    {"kopru.arguman-json", "invoke: argümanlar JSON metni olarak verilmeli", "invoke: the arguments must be given as JSON text"},
    {"kopru.arguman-sayisi", "{0}: {1} argüman beklenir, {2} verildi", "{0}: {1} argument(s) expected, {2} given"},
    {"kopru.cagri-numarasi", "{0}: çağrı numarası 32 bitlik bir tamsayı olmalı", "{0}: the call number must be a 32-bit integer"},
    {"kopru.cikis-kodu", "cikis: çıkış kodu 32 bitlik bir tamsayı olmalı", "cikis: the exit code must be a 32-bit integer"},
    {"kopru.erisim-yok", "erişim reddedildi", "access denied"},
    {"kopru.goruntu-yok", "görüntü alınamadı", "could not take the screenshot"},
    {"kopru.komut-adi", "invoke: komut adı bir metin olmalı", "invoke: the command name must be a text"},
    {"kopru.komut-coktu", "komut beklenmeyen bir hatayla sonlandı", "the command ended with an unexpected error"},
    {"kopru.olay-metinleri", "olayYay: ad, yük ve hedef metin olmalı", "olayYay: the name, the payload and the target must be texts"},
    {"kopru.pencere-islemi", "bilinmeyen pencere işlemi: {0}", "unknown window operation: {0}"},
    {"kopru.pencere-metinleri", "pencereIslem: işlem ve argüman metin olmalı", "pencereIslem: the operation and the argument must be texts"},
    {"kopru.pencere-yok", "pencere yok: {0}", "no such window: {0}"},
    {"kopru.surum-metin", "guncellemeKur: sürüm bir metin olmalı", "guncellemeKur: the version must be a text"},

    {"sidecar.baglanti-kapatildi", "bağlantı yok: {0} (kapatıldı)", "not connected: {0} (closed)"},
    {"sidecar.baglanti-yok", "bağlantı yok: {0}", "not connected: {0}"},
    {"sidecar.baslatilamadi",
     "sidecar başlatılamadı (node PATH'te mi?): {0}",
     "could not start the sidecar (is node on PATH?): {0}"},
    {"sidecar.betik-yok", "sidecar/index.mjs bulunamadı", "sidecar/index.mjs not found"},
    {"sidecar.bilinmeyen-metod", "bilinmeyen metod: {0}", "unknown method: {0}"},
    {"sidecar.blob-onbellek-yok",
     "BLOB artık bellekte tutulmuyor — kaydetmek için sorguyu yeniden çalıştır",
     "the BLOB is no longer held in memory — run the query again to save it"},
    {"sidecar.bozuk-json", "bozuk JSON", "malformed JSON"},
    {"surucu.dizin-uzun",
     "Instant Client klasörü çok uzun ({0} bayt): sistem bir yolu en çok {1} bayt kabul eder",
     "the Instant Client folder is too long ({0} bytes): the system accepts a path of at most {1} bytes"},
    {"surucu.dizin-nul", "Instant Client klasörü NUL karakteri içeremez",
     "the Instant Client folder cannot contain a NUL character"},
    {"sidecar.saglik-koptu",
     "Bağlantı koptu: veritabanı bağlantısı sağlık kontrolünden geçemedi (ağ kopmuş olabilir), bu taraftan kapatıldı; sunucudaki oturum ağ dönene kadar açık kalabilir",
     "Connection lost: the link to the database failed its health check (the network may be down), so it was closed on this side; the session on the server may stay open until the network returns"},
    {"sidecar.saglik-koptu-sid",
     "Bağlantı koptu: veritabanı bağlantısı sağlık kontrolünden geçemedi (ağ kopmuş olabilir), bu taraftan kapatıldı; sunucudaki oturum (SID {0}) ağ dönene kadar açık kalabilir",
     "Connection lost: the link to the database failed its health check (the network may be down), so it was closed on this side; the session on the server (SID {0}) may stay open until the network returns"},
    {"sidecar.oturum-gitti",
     "sidecar süreci sona erdi ve bu işin veritabanı oturumu onunla gitti — işi yeniden başlat",
     "the sidecar process ended and this work's database session went with it — start the work again"},
    {"sidecar.sonlandi",
     "sidecar süreci (veritabanıyla konuşan yardımcı süreç) yanıt vermeden sona erdi: öldürülmüş ya da çökmüş olabilir; bir sonraki çağrıda yeniden başlar",
     "the sidecar process (the helper that talks to the database) ended before it answered: it may have been killed or have crashed; it starts again with the next call"},
    {"sidecar.stdin-yok", "sidecar stdin alınamadı", "could not take the sidecar stdin"},
    {"sidecar.stdout-yok", "sidecar stdout alınamadı", "could not take the sidecar stdout"},
    {"sidecar.toplu-satir", "{0} (satır {1})", "{0} (row {1})"},
    {"sidecar.yanit-cok-buyuk",
     "sidecar'ın yanıtı {0} baytı aştı ve alınmadı",
     "the sidecar's reply was longer than {0} bytes and was not taken"},
    {"sidecar.yanit-yok",
     "sidecar 120 sn içinde yanıt vermedi (süreç ölmüş olabilir ya da ağ/bağlantı kopmuş olabilir) — tekrar dene",
     "the sidecar did not respond within 120s (the process may have died, or the network/connection may be down) — please retry"},
    {"sidecar.yazma-hatasi", "sidecar yazma hatası: {0}", "sidecar write error: {0}"},
    {"sidecar.zaten-bagli", "'{0}' zaten bağlı", "'{0}' is already connected"},

    {"oturum.eski-baska",
     "eski oturum (SID {0}) sunucuda zaten kapanmış; bu SID artık başka bir oturumun, ona dokunulmadı",
     "the old session (SID {0}) is already gone on the server; that SID now belongs to another session, which was left untouched"},
    {"oturum.eski-belirsiz",
     "eski oturum sunucuda kalmış olabilir: SID {0}",
     "the old session may still be open on the server: SID {0}"},
    {"oturum.eski-kapandi", "eski oturum (SID {0}) kapatıldı", "the old session (SID {0}) was closed"},
    {"oturum.eski-kapatilamadi",
     "eski oturum (SID {0}) sunucuda kapatılamadı: {1}",
     "the old session (SID {0}) could not be closed on the server: {1}"},
    {"oturum.eski-neden-kimlik",
     "SID ve seri numarası tutuyor ama client_identifier/module beklenen değil; dokunulmadı",
     "SID and serial match but client_identifier/module do not; left untouched"},
    {"oturum.eski-neden-rac",
     "başka bir RAC örneğinde (inst {0}); dokunulmadı",
     "it is on another RAC instance (inst {0}); left untouched"},
    {"oturum.eski-neden-seri",
     "seri numarası (SERIAL#) bilinmiyor; yanlış oturumu kapatmamak için dokunulmadı",
     "its SERIAL# is unknown; left untouched so that no other session is killed by mistake"},
    {"oturum.eski-neden-vsession",
     "v$session okunamadı ({0}); doğrulanamadığı için dokunulmadı",
     "v$session could not be read ({0}); left untouched because it could not be verified"},
    {"oturum.eski-neden-yetki",
     "ALTER SYSTEM yetkisi yok (ORA-01031); sunucu onu kendi zaman aşımıyla kapatır",
     "no ALTER SYSTEM privilege (ORA-01031); the server will close it on its own timeout"},
    {"oturum.eski-sonlandirildi",
     "eski oturum (SID {0}) sunucuda sonlandırıldı",
     "the old session (SID {0}) was terminated on the server"},
    {"oturum.eski-yok",
     "eski oturum (SID {0}) sunucuda zaten kapanmış",
     "the old session (SID {0}) is already gone on the server"},
    {"oturum.yeniden-acildi",
     "{0}: bağlantı koptu, oturum yeniden açıldı ({1})",
     "{0}: the connection dropped, the session was reopened ({1})"},

    {"kaynak.baglanti-yok",
     "bağlantı yok — kaynak yalnızca cache'ten okunabilirdi",
     "no connection — the source could only be read from cache"},
    {"kaynak.dblink-yok", "{0} database link'i bulunamadı", "database link {0} not found"},
    {"kaynak.dblink-yorum",
     "-- DATABASE LINK tanımı (all_db_links · oluşturulma: {0})",
     "-- DATABASE LINK definition (all_db_links · created: {0})"},
    {"kaynak.ddl-yorum",
     "-- {0} DDL'i (DBMS_METADATA · salt okunur)",
     "-- {0} DDL (DBMS_METADATA · read-only)"},
    {"kaynak.derleme-suruyor",
     "Bu bağlantıda bir derleme zaten sürüyor — birimi başka bir oturum kullanıyor olabilir                  (DBA ▸ Kilitler'de tutan oturum görünür). O oturum bitince derleme kendiliğinden tamamlanır.",
     "A compile is already running on this connection — another session may be using the unit                  (see DBA ▸ Locks for the holder). The compile completes by itself once that session is done."},
    {"kaynak.gizli", "<gizli>", "<hidden>"},
    {"kaynak.mview-yok", "{0} materialized view'ı bulunamadı", "materialized view {0} not found"},
    {"kaynak.mview-yorum",
     "-- MATERIALIZED VIEW tanımı (all_mviews · son tazeleme: {0} {1} · tazelik: {2})",
     "-- MATERIALIZED VIEW definition (all_mviews · last refresh: {0} {1} · staleness: {2})"},
    {"kaynak.seq-yorum",
     "-- SEQUENCE tanımı (canlı değerler all_sequences'tan · sıradaki değer: {0})",
     "-- SEQUENCE definition (live values from all_sequences · next value: {0})"},
    {"kaynak.sequence-yok", "{0} sequence'ı bulunamadı", "sequence {0} not found"},
    {"kaynak.tip-derlenmez", "'{0}' ALTER … COMPILE'ın aldığı bir nesne türü değil; gönderilmedi",
     "'{0}' is not an object type ALTER … COMPILE takes; it was not sent"},
    {"kaynak.yok",
     "{0} ({1}) için kaynak bulunamadı (wrap'li olabilir)",
     "no source found for {0} ({1}) — it may be wrapped"},

    {"is.kopuk-mesaj",
     "Arka plan işi ({0}): bağlantı koptu — iş Oracle'da sürüyor olabilir. Uzun İşlemler › Denetle sunucudaki durumunu söyler; durdurmak için DBA › Oturumlar'dan sonlandır.",
     "Background job ({0}): the connection was lost — the job may still be running in Oracle. Long Operations › Check shows its state on the server; to stop it, kill it from DBA › Sessions."},
    {"is.kosan-silinmez",
     "Koşan iş silinemez — önce iptal et",
     "A running job cannot be removed — cancel it first"},
    {"is.mesaj", "Arka plan işi ({0}): {1}", "Background job ({0}): {1}"},
    {"is.online-iz-kesin",
     "Yarıda kalan ONLINE indeks işi sözlükte yarım iz bıraktı: {0} (online oluşturma bayrağı açık). Tablo DDL'i ORA-08104 verebilir. Bir DBA DBMS_REPAIR.ONLINE_INDEX_CLEAN ile temizlemeli (yarım indeks sözlükten kalkar); gerekiyorsa indeks sonra yeniden oluşturulur.",
     "The interrupted ONLINE index job left an unfinished entry in the dictionary: {0} (online-build flag set). DDL on the table may fail with ORA-08104. A DBA should clean it up with DBMS_REPAIR.ONLINE_INDEX_CLEAN (the unfinished index leaves the dictionary); recreate the index afterwards if needed."},
    {"is.online-iz-olasi",
     "Yarıda kalan ONLINE indeks işi yarım iz bırakmış olabilir: {0} sözlükte duruyor (bayrak okunamadı). Tablo DDL'i ORA-08104 verirse bir DBA DBMS_REPAIR.ONLINE_INDEX_CLEAN ile temizlemeli.",
     "The interrupted ONLINE index job may have left an unfinished entry: {0} is in the dictionary (the flag could not be read). If DDL on the table fails with ORA-08104, a DBA should clean it up with DBMS_REPAIR.ONLINE_INDEX_CLEAN."},
    {"is.sunucu-bekliyor-degil",
     "İşin oturumu Oracle'da duruyor ama çalışmıyor (SID {0}, INACTIVE) — iş bitmiş olabilir; sonucu kontrol et. Oturum sunucunun zaman aşımıyla kapanır.",
     "The job's session is still in Oracle but idle (SID {0}, INACTIVE) — the job may have finished; check the result. The server closes the session on its own timeout."},
    {"is.sunucu-okunamadi",
     "İşin Oracle'daki durumu doğrulanamadı: {0}",
     "The job's state in Oracle could not be verified: {0}"},
    {"is.sunucu-suruyor",
     "İş Oracle'da hâlâ sürüyor: SID {0} ({1}, {2} sn). Durdurmak için DBA › Oturumlar'dan bu oturumu sonlandır.",
     "The job is still running in Oracle: SID {0} ({1}, {2} s). To stop it, kill this session from DBA › Sessions."},
    {"is.sunucu-yok",
     "Oracle'da bu işin oturumu yok — iş bitti ya da geri alındı; sonucu kontrol et.",
     "There is no session for this job in Oracle — it finished or was rolled back; check the result."},

    {"baglanti.keychain-yazilamadi",
     "Sistem parola deposuna yazılamadı: {0}",
     "Could not write to system credential store: {0}"},
    {"baglanti.keychain-yok",
     "'{0}' için sistem parola deposunda şifre yok — bağlantıyı düzenleyip şifreyi kaydet",
     "No password in system credential store for '{0}' — edit the connection and save the password"},
    {"baglanti.pencere", "Tessaravondel — Bağlantılar", "Tessaravondel — Connections"},
    {"baglanti.tanim-yok", "bağlantı tanımı yok: {0}", "no such connection: {0}"},
    {"baglanti.zorunlu-ozel", "ad ve bağlantı dizesi zorunlu", "name and connect string are required"},
    {"baglanti.zorunlu-servis", "ad, host ve servis/SID zorunlu", "name, host and service/SID are required"},
    {"baglanti.zorunlu-tns", "ad ve TNS takma adı zorunlu", "name and TNS alias are required"},

    {"dosya.aktarma-izinsiz",
     "'{0}' yazılmadı: bu dışa aktarma için kaydetme penceresinde seçilen yol değil",
     "'{0}' was not written: it is not the path chosen in this export's save dialog"},
    {"dosya.baglanti-filtre",
     "Bağlantı dosyaları (XML, JSON, CONNECTIONS)",
     "Connection files (XML, JSON, CONNECTIONS)"},
    {"dosya.cok-buyuk",
     "{0} içe aktarılamaz: {1} MB'tan büyük, içe aktarma en çok bu kadarını okur",
     "{0} cannot be imported: it is larger than {1} MB, the most the import reads"},
    {"dosya.desteklenmiyor",
     "bu dosya türü açılamaz (.sql, .pks, .pkb, .pls, .prc, .txt)",
     "this file type cannot be opened (.sql, .pks, .pkb, .pls, .prc, .txt)"},
    {"dosya.filtre", "SQL dosyaları", "SQL files"},
    {"dosya.nul-yol", "yolda NUL karakteri var", "the path contains a NUL character"},
    {"dosya.okunamadi", "okunamadı: {0}", "could not read: {0}"},
    {"dosya.parcali-cok", "bitmemiş çok fazla parçalı kayıt var", "too many saves in pieces are unfinished"},
    {"dosya.parcali-yok", "{0} numaralı parçalı kayıt yok (bitti ya da bırakıldı)", "no save in pieces numbered {0} (it ended or was dropped)"},
    {"dosya.programin-dosyasi",
     "'{0}' yazılmadı: programın kendi dosyalarından biri",
     "'{0}' was not written: it is one of the program's own files"},
    {"dosya.tum-dosyalar", "Tüm dosyalar", "All files"},
    {"dosya.veri-filtre", "Veri dosyaları (CSV, Excel)", "Data files (CSV, Excel)"},
    {"dosya.yazilamadi", "yazılamadı: {0}", "could not write: {0}"},

    {"ws.baglanti-kapali",
     "'{0}' bağlantısı açık değil — sorgu koşmadı. Önce bağlan.",
     "'{0}' is not connected — nothing was run. Connect first."},
    {"ws.kimlik-uyusmuyor",
     "Güvenlik durdurması: '{0}' için açılan oturum {2} çıktı, bağlantı {1} — oturum kapatıldı, hiçbir şey koşmadı.",
     "Safety stop: the session opened for '{0}' is {2}, but the connection is {1} — the session was closed, nothing was run."},
    {"ws.kopma-geri-alindi",
     "Oturum koptu — commit edilmemiş değişiklikler KAYDEDİLMEDİ. Oracle onları eski oturum sunucuda kapanınca geri alır; o zamana dek satır kilitleri sürebilir (yeniden bağlanınca kapatılması denenir — sonucu Mesajlar'da). İfadeleri yeniden çalıştır. ({0})",
     "The session was lost — uncommitted changes were NOT saved. Oracle rolls them back when the old session ends on the server; until then its row locks may persist (on reconnect the app tries to close it — see Messages). Run the statements again. ({0})"},
    {"ws.sidecar-oldu", "veritabanı yardımcı süreci sona erdi", "the database helper process ended"},
    {"ws.onaysiz-tehlikeli",
     "Bu ifade onay gerektiriyor; koşmadı.",
     "This statement needs confirmation and was not run."},
    {"ws.tekrar-edilmedi",
     "Bağlantı koptu, yeniden bağlanıldı (açık işlem varsa kayboldu; {1}). Komut güvenlik gereği otomatik tekrarlanmadı; tekrar çalıştır. ({0})",
     "The connection dropped and was re-established (any open transaction is gone; {1}). The statement was not retried automatically for safety; run it again. ({0})"},
    {"ws.yeniden-baglanilamadi",
     "Bağlantı koptu, yeniden bağlanılamadı: {0} (ilk hata: {1})",
     "The connection dropped and could not be re-established: {0} (first error: {1})"},

    {"debug.baslatma-iptal", "Debug başlatılırken durduruldu", "Debug was stopped while starting"},
    {"debug.blok-cok-uzun",
     "Debug bloğu 32.000 karakteri aşıyor — bloğu kısalt ya da işi bir prosedüre taşıyıp onu çağır",
     "Debug block exceeds 32,000 characters — shorten it or move the code into a procedure and call that"},
    {"sozluk.yetki-gerekli",
     "Bunun için {0} üzerinde SELECT ya da SELECT_CATALOG_ROLE gerekir ({1})",
     "This needs SELECT on {0}, or SELECT_CATALOG_ROLE ({1})"},
    {"tuning.lisans-ayari",
     "Ayarlar'da Tuning Pack lisansının onayı (control_management_pack_access okunamıyor)",
     "the Tuning Pack licence confirmed in Settings (control_management_pack_access cannot be read)"},
    {"debug.blok-bindli",
     "Debug bloğu bağlama değişkeni kullanıyor ({0}); debug koşusu onlara değer veremez — yerlerine değerlerini ya da yerel değişkenler yaz",
     "The debug block uses bind variables ({0}), which a debug run cannot give values to — write their values or local variables in their place"},
    {"debug.derleme-hatasi",
     "{0} debug için derlenirken hata verdi, debug başlatılmadı: {1} — bu birimin işaretini kaldırıp yeniden başlatabilirsin (oradaki breakpoint'ler tutmaz).",
     "{0} failed to compile for debugging, debug was not started: {1} — untick this unit and start again (its breakpoints will not be hit)."},
    {"debug.oturum-acilmadi",
     "Debug oturumu açılamadı (Oracle oturum kimliği boş döndü)",
     "Debug session could not be opened (Oracle returned an empty session id)"},
    {"debug.suruyor",
     "Bu bağlantıda bir debug oturumu hâlâ sürüyor — önce ■ ile durdur",
     "A debug session is still running on this connection — stop it with ■ first"},

    {"sema.bos", "Çalıştırılacak ifade boş", "The statement to run is empty"},
    {"sema.calisti", "{0} çalıştı ({1} ms)", "{0} executed ({1} ms)"},
    {"sema.dba-izinsiz",
     "'{0}' bu kanaldan çalıştırılamaz — yalnız izinli DBMS çağrıları (stats toplama, MView refresh) tek çağrı olarak geçer",
     "'{0}' cannot run through this channel — only allow-listed DBMS calls (gather stats, MView refresh) pass as a single call"},
    {"sema.fiil-yok",
     "'{0}' şema sihirbazı kanalından çalıştırılamaz (yalnız CREATE / ALTER / DROP / COMMENT); bunun yeri worksheet'tir",
     "'{0}' cannot run through the schema wizard channel (only CREATE / ALTER / DROP / COMMENT); use a worksheet for that"},
    {"sema.tek-ifade",
     "Tek onayla tek ifade çalıştırılır — metinde birden çok ifade var",
     "One confirmation runs one statement — the text contains more than one"},

    {"tns.aranan-yerlerde-yok",
     "tnsnames.ora bulunamadı — formda dosya yolunu belirt (TNS_ADMIN, ~/tnsnames.ora da aranır)",
     "tnsnames.ora not found — set the file path in the form (TNS_ADMIN and ~/tnsnames.ora are also searched)"},
    {"tns.bulunamadi", "tnsnames.ora bulunamadı: {0}", "tnsnames.ora not found: {0}"},
    {"tns.okunamadi", "{0} okunamadı: {1}", "could not read {0}: {1}"},
    {"tns.takma-ad-yok", "'{0}' takma adı {1} içinde yok", "alias '{0}' is not in {1}"},

    {"hakkinda.ad", "Ad", "Name"},
    {"hakkinda.surum", "Sürüm", "Version"},
    {"hakkinda.ucuncu-taraf",
     "Tessaravondel şu açık kaynak bileşenlerle yapılmıştır: Qt 6 (LGPL-3.0), React (MIT), Monaco Editor (MIT), node-oracledb (Apache-2.0 / UPL-1.0) ve Node.js (MIT). Lisans metinleri ilgili projeler tarafından yayımlanır.",
     "Tessaravondel is built with these open-source components: Qt 6 (LGPL-3.0), React (MIT), Monaco Editor (MIT), node-oracledb (Apache-2.0 / UPL-1.0) and Node.js (MIT). Their licence texts are published by the respective projects."},

    {"cekirdek.appdata-yok", "app_data dizini bulunamadı: {0}", "app_data directory not found: {0}"},
    {"cekirdek.sqlite-saglam", "SQLite sağlam: {0} kayıt, {1}", "SQLite is healthy: {0} rows, {1}"},

    {"kalici.ad-yok", "saklanan böyle bir değer yok: {0}", "no such kept value: {0}"},
    {"kalici.okunamadi", "{0} okunamadı: {1}", "could not read {0}: {1}"},
    {"kalici.cok-buyuk", "{0} çok büyük: {1} bayt (en çok {2})", "{0} is too large: {1} bytes (at most {2})"},
    {"kalici.dizi-degil", "{0} bir JSON dizisi olmalı", "{0} must be a JSON array"},
    {"kalici.nesne-degil", "{0} bir JSON nesnesi olmalı", "{0} must be a JSON object"},

    {"git.oto-commit-cok",
     "Tessaravondel: {0} obje DB'den senkronlandı",
     "Tessaravondel: {0} objects synced from the database"},
    {"git.oto-commit-tek",
     "Tessaravondel: {0} DB'den senkronlandı",
     "Tessaravondel: {0} synced from the database"},

    {"gitdosya.yol-gecersiz", "geçersiz yol: {0}", "invalid path: {0}"},
    {"gitdosya.zaten-var", "zaten var: {0}", "already exists: {0}"},

    {"eklenti.basliyor",
     "Eklenti henüz başlatılıyor, LLM sunucusunun hazır olması bekleniyor: {0}",
     "The plugin is still starting, waiting for its LLM server to be ready: {0}"},
    {"eklenti.baslatma-durduruldu",
     "Eklenti başlatılırken durduruldu: {0}",
     "The plugin was stopped while it was starting: {0}"},

    {"eklenti.gecersiz-kimlik",
     "Geçersiz eklenti kimliği ya da dosya adı",
     "Not a valid plugin id or file name"},

    {"indirme.akis-koptu", "İndirme akışı koptu: {0}", "The download broke off: {0}"},
    {"indirme.boyut-yok",
     "Sunucu dosyanın boyutunu bildirmedi; indirmenin tamamlandığı doğrulanamadı",
     "The server did not state the file's size; the download could not be verified as complete"},
    {"indirme.diske-yazilamadi", "Diske yazılamadı: {0}", "Could not write to disk: {0}"},
    {"indirme.dosya-degisti",
     "İndirme isteği başarısız: dosya her denemede diskte değişti",
     "The download failed: the file changed on disk during every attempt"},
    {"indirme.eksik",
     "İndirme eksik kaldı: {0}/{1} bayt (bağlantı koptu, devam ettirilebilir)",
     "The download is incomplete: {0}/{1} bytes (the connection broke off; it can be resumed)"},
    {"indirme.http", "İndirme başarısız: HTTP {0}", "The download failed: HTTP {0}"},
    {"indirme.istek-basarisiz", "İndirme isteği başarısız: {0}", "The download request failed: {0}"},
    {"indirme.yanit-yok", "İndirme isteği yanıt almadı", "The download request got no reply"},
    {"indirme.zaten-indiriliyor",
     "Bu dosya zaten indiriliyor; aynı dosyanın ikinci indirmesi başlatılmadı: {0}",
     "This file is already being downloaded; a second download of it was not started: {0}"},
    {"indirme.cok-buyuk",
     "İndirilen dosya bu dosyaya izin verilen {0} baytı geçti; indirme durduruldu ve dosya silindi",
     "The download went past {0} bytes, the most this file may have; it was stopped and the file deleted"},

    {"magaza.anahtar-okunamadi",
     "Mağazanın imza anahtarı okunamadı: {0}",
     "Could not read the store's signing key: {0}"},
    {"magaza.anahtar-yok",
     "Bu kurulumda mağazanın imza anahtarı ayarlanmamış",
     "No store signing key is set up for this installation"},
    {"magaza.eksik-indirme",
     "Bu dosyanın indirmesi tamamlanıp doğrulanmadı; önce yeniden indirin",
     "This file's download did not complete and verify; download it again first"},
    {"magaza.indirme-duraklatildi", "İndirme duraklatıldı", "The download was paused"},
    {"magaza.kurulum-baslatilamadi",
     "Kurulum programı başlatılamadı: {0}",
     "The setup program could not be started: {0}"},
    {"magaza.katalog-alinamadi",
     "Mağaza kataloğu alınamadı: {0}",
     "Could not fetch the store catalogue: {0}"},
    {"magaza.katalog-gecersiz",
     "Mağazanın yanıtı geçerli bir katalog değil",
     "The store's answer is not a valid catalogue"},
    {"magaza.katalog-http",
     "Mağaza kataloğu istenemedi: HTTP {0}",
     "The store refused the catalogue request: HTTP {0}"},
    {"magaza.katalog-koken",
     "Mağaza kataloğu mağazanın kendi adresinden gelmedi, başka bir adrese yönlendirildi: {0}",
     "The store catalogue did not come from the store's own address; it was redirected to {0}"},
    {"magaza.katalogda-yok",
     "Mağaza kataloğunda yok: {0}",
     "Not in the store catalogue: {0}"},
    {"magaza.sunucu-yok",
     "Bu kurulumda mağaza ayarlanmamış",
     "No store is set up for this installation"},
    {"magaza.imza-alinamadi",
     "İmza dosyası alınamadı: {0}",
     "Could not fetch the signature file: {0}"},
    {"magaza.imza-gecerli", "minisign: geçerli · {0} · {1}", "minisign: valid · {0} · {1}"},
    {"magaza.imza-gecersiz",
     "İndirilen dosyanın minisign imzası mağaza anahtarıyla doğrulanmadı ({0}); dosya silindi, kurulum başlatılmadı",
     "The downloaded file's minisign signature does not verify against the store key ({0}); the file was deleted and setup was not started"},
    {"magaza.imza-yok",
     "Dosyanın denetlenebilecek bir imzası yok ({0}); doğrulanamayan kurulum dosyası çalıştırılmaz",
     "The file has no signature that could be checked ({0}); an unverified installer is not run"},
    {"magaza.ozet-tutmuyor",
     "İndirilen dosyanın SHA-256 özeti katalogdakiyle tutmuyor (beklenen {0}, gelen {1}); dosya silindi, kurulum başlatılmadı",
     "The downloaded file's SHA-256 does not match the catalogue (expected {0}, got {1}); the file was deleted and setup was not started"},
    {"magaza.ozet-yok",
     "Katalogda bu dosyanın özeti yok; doğrulanamayan kurulum dosyası çalıştırılmaz",
     "The catalogue has no checksum for this file; an unverified installer is not run"},

    {"pencere.cik", "Çık", "Quit"},
    {"pencere.sayfa-coktu", "Pencerenin sayfası durdu", "The window's page stopped"},
    {"pencere.sayfa-yine-coktu",
     "Pencerenin sayfası yeniden yüklendikten hemen sonra yine durdu. Programdan çıkabilir ya da sayfayı bir kez daha yükleyebilirsiniz.",
     "The window's page stopped again right after it was reloaded. You can quit the program or load the page once more."},
    {"pencere.yeniden-yukle", "Yeniden yükle", "Reload"},

    {"plan.calisma-once-calistir",
     "Bu worksheet'te sorguyu önce çalıştır",
     "Run the query in this worksheet first"},
    {"plan.capraz-sema-ipucu",
     "{0} — bu SQL başka bir şemaya ait bir objeye erişiyor olabilir ('Paylaşılan Havuzda Bul' farklı şemalardan SQL getirebilir); tahmini plan bu bağlantının şemasında alınamıyor.",
     "{0} — this SQL may reference an object owned by a different schema ('Find in Shared Pool' can surface SQL from any schema); the estimated plan cannot be built under this connection's schema."},

    {"ayarlar.pencere", "Tessaravondel — Ayarlar", "Tessaravondel — Settings"},
    {"ddl.alinamadi", "-- DDL alınamadı: {0}", "-- Could not fetch DDL: {0}"},
    {"export.asama-constraint", "constraint'ler", "constraints"},
    {"export.asama-ddl", "DDL", "DDL"},
    {"export.asama-index", "index'ler", "indexes"},
    {"export.asama-refconstraint", "foreign key'ler", "foreign keys"},
    {"export.asama-veri", "veri", "data"},
    {"export.ayar-uygulanmadi", "DDL ayarı {0} uygulanamadı: {1}", "DDL setting {0} not applied: {1}"},
    {"export.baslik-veri", "veri", "data"},
    {"export.betik-basligi", "ana yükleme betiği", "main load script"},
    {"export.betik-yazilamadi", "yükleme betiği yazılamadı: {0}", "load script not written: {0}"},
    {"export.blob-yer-tutucu", "ikili değerler yer tutucuyla yazıldı", "binary values written as placeholders"},
    {"export.clob-siniri", "CLOB sınırı aşıldı", "CLOB limit exceeded"},
    {"export.clob-yazilmadi", "sınırı aşan CLOB değerleri yazılmadı", "CLOB values over the limit not written"},
    {"export.constraintler-ayri", "ayrı", "separate"},
    {"export.constraintler-icinde", "tablo içinde", "in table"},
    {"export.constraintler-yok", "yok", "none"},
    {"export.ddl-okunamaz",
     "DDL okunamıyor: başka bir şemanın metadatası SELECT_CATALOG_ROLE ister",
     "DDL not readable: another schema's metadata needs SELECT_CATALOG_ROLE"},
    {"export.devam-disarida",
     "Sürdürülecek klasör '{0}' çıktı klasörü ya da onun doğrudan alt klasörü değil.",
     "The folder to resume '{0}' is neither the output folder nor a folder directly in it."},
    {"export.devam-uyusmaz",
     "'{0}' klasöründeki koşu sürdürülemez: günlüğü başka bir bağlantının ya da ayarları özetiyle uyuşmuyor.",
     "The run in '{0}' cannot be resumed: its log belongs to another connection or its settings do not match their digest."},
    {"export.grant-eksik",
     "{0} şemasının grantları: DBA_TAB_PRIVS okunamadı ({1}); yalnız bu kullanıcının taraf olduğu grantlar yazıldı",
     "grants of {0}: DBA_TAB_PRIVS could not be read ({1}); only the grants this user takes part in were written"},
    {"export.gunluk-yazilamadi", "koşu günlüğü yazılamadı: {0}", "run log not written: {0}"},
    {"export.ic-hata", "iç hata", "internal error"},
    {"export.index-okunamaz",
     "{0}.{1} index'i yazılmadı: {2} başka şemaların metadatasını okuyamaz (SELECT_CATALOG_ROLE gerekir)",
     "index {0}.{1} not written: {2} cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)"},
    {"export.is-kosmadi", "iş koşmadı", "the job did not run"},
    {"export.is-parcacigi", "iş parçacığı başlatılamadı: {0}", "worker thread not started: {0}"},
    {"export.isci-durdu", "dışa aktarma işçisi beklenmedik biçimde durdu", "an export worker stopped unexpectedly"},
    {"export.istatistik-alinamadi", "istatistikler yazılmadı: {0}", "statistics not written: {0}"},
    {"export.istatistik-yok",
     "istatistik yazılmadı: tablonun istatistiği hiç toplanmamış",
     "no statistics written: the table's statistics were never gathered"},
    {"export.klasor-disarida",
     "Koşu klasörü '{0}' çıktı klasörünün dışında: alt klasör kalıbı çıktı klasörünün içinde bir ad vermeli.",
     "The run folder '{0}' lies outside the output folder: the sub-folder pattern must name a folder inside it."},
    {"export.kural-hatali", "kural '{0}': {1}", "rule '{0}': {1}"},
    {"export.kosu-durdu", "dışa aktarma beklenmedik biçimde durdu", "the export stopped unexpectedly"},
    {"export.pencere", "Tessaravondel — Dışa aktar", "Tessaravondel — Export"},
    {"export.sema-okunamaz",
     "{0} şemasının DDL'i atlandı: {1} başka şemaların metadatasını okuyamaz (SELECT_CATALOG_ROLE gerekir)",
     "DDL of {0} skipped: {1} cannot read other schemas' metadata (needs SELECT_CATALOG_ROLE)"},
    {"export.sozluk-alinamadi", "yorumlar ve grantlar alınamadı: {0}", "comments and grants could not be read: {0}"},
    {"export.sutun-bilgisi-yok", "sütun bilgisi alınamadı", "column information could not be read"},
    {"export.sutun-yok",
     "dışa aktarılabilecek sütun yok (LONG, LONG RAW, BFILE ya da atlanan LOB)",
     "no column that can be exported (LONG, LONG RAW, BFILE or a skipped LOB)"},
    {"export.tablespace-parca",
     "tablespace eşlemesinin {0} parçası kullanılmadı: KAYNAK=HEDEF biçiminde olmalı, çift tırnak ve denetim karakteri içeremez",
     "the tablespace mapping's piece {0} was not used: it must read SOURCE=TARGET, with no double quote or control character"},
    {"export.tek-dosya-basligi", "tek dosya", "single file"},
    {"export.tek-dosya-yazilamadi", "tek dosya yazılamadı: {0}", "single file not written: {0}"},
    {"export.xlsx-kesildi", "32767 karakteri aşan metinler kesildi", "texts over 32767 characters cut"},
    {"export.yazilmayan-sutunlar", "yazılmayan sütunlar", "columns not written"},
    {"export.zip-dosya-degisti", "{0}: dosya arşivlenirken değişti", "{0}: the file changed while it was archived"},
    {"export.zip-girdi-siniri", "ZIP arşivi en çok 65535 dosya alır", "a ZIP archive holds at most 65535 files"},
    {"export.zip-yazilamadi", "ZIP arşivi yazılamadı: {0}", "ZIP archive not written: {0}"},
    {"export.where-gecersiz",
     "Veri filtresi {0} tek bir koşul değil: ';' ya da eşi olmayan parantez içeremez.",
     "The data filter {0} is not one condition: it may hold no ';' and no unmatched parenthesis."},
    {"git-ayarlar.pencere", "Tessaravondel — Git ayarları", "Tessaravondel — Git settings"},
    {"git-izlenen.pencere", "Tessaravondel — İzlenen objeler", "Tessaravondel — Tracked objects"},
    {"hata-bildir.pencere", "Tessaravondel — Hata bildir", "Tessaravondel — Report a problem"},
    // The report commands' errors (the window's keys hatarapor.hata.*), as the report window shows
    // them: its table has the same texts.
    {"hatarapor.baslik-zorunlu", "Başlık zorunlu.", "A title is required."},
    {"hatarapor.cok-buyuk", "Rapor 10 MB'tan büyük. Bazı ekleri (log, ekran görüntüsü) kaldırıp yeniden dene.",
     "The report is larger than 10 MB. Remove some attachments (logs, screenshot) and try again."},
    {"hatarapor.ek-bozuk", "Bir ek bozuk.", "An attachment is corrupt."},
    {"hatarapor.hiz-siniri", "Kısa sürede çok fazla rapor. Bir dakika bekleyip yeniden dene.",
     "Too many reports in a short time. Wait a minute and try again."},
    {"hatarapor.reddedildi", "Sunucu raporu reddetti ({0}).", "The server rejected the report ({0})."},
    {"hatarapor.ulasilamadi", "Rapor sunucusuna ulaşılamadı.", "Could not reach the report server."},
    {"hatarapor.zip-siniri", "Rapor tek bir ZIP arşivine sığmayacak kadar büyük. Bazı ekleri kaldırıp yeniden dene.",
     "The report is too large for one ZIP archive. Remove some attachments and try again."},
    {"izleme.lisans-kapali",
     "Lisanslı izleme katmanı kapalı (Diagnostics/Tuning Pack). Sorgu kurulmadı — Ayarlar → İzleme'den açabilirsin; lisansı olmayan veritabanında denetim riski doğurur.",
     "The licensed monitoring layer is off (Diagnostics/Tuning Pack). No query was built — enable it under Settings → Monitoring; on an unlicensed database this carries audit risk."},
    {"log.dosya-yok", "(log dosyası henüz yok)", "(no log file yet)"},
    {"katalog.sentetik-kapali",
     "sentetik katalog yalnız ölçümlerde ve testlerde kurulur ({0}=1 ile)",
     "the synthetic catalogue is built only for measurements and tests (with {0}=1)"},
    {"katalog.sentetik-sinir",
     "sentetik katalog en çok {0} obje ve en çok {1} (obje sayısını aşmayan) kaynaklı paket tutar",
     "the synthetic catalogue holds at most {0} objects and at most {1} packages with sources (no more than the objects)"},
    {"senkron.yazilamadi",
     "katalog dosyası {0} yazılamadı ({1}): senkron geri alındı, katalog önceki hâliyle duruyor",
     "the catalogue file {0} could not be written ({1}): the sync was rolled back and the catalogue is as it was before"},
    {"senkron.zaten-suruyor",
     "Bu bağlantı için metadata senkronu zaten sürüyor",
     "A metadata sync is already running for this connection"},
    {"tuning.advisor-yetkisi-yok",
     "SQL Tuning Advisor için ADVISOR yetkisi gerekiyor (DBA: GRANT ADVISOR TO <kullanıcı>). Oracle hatası: {0}",
     "SQL Tuning Advisor needs the ADVISOR privilege (DBA: GRANT ADVISOR TO <user>). Oracle error: {0}"},
    {"veri.kapi-red",
     "İçe aktarma yalnız üretecin tek INSERT kalıbını kabul eder",
     "Import accepts only the generator's single INSERT statement"},
};
// clang-format on

constexpr std::size_t GIRDI_SAYISI = std::size(TABLO);
constexpr std::size_t EN_KISA_ANAHTAR = 7;
constexpr std::size_t EN_UZUN_ANAHTAR = 29;

// Sorted by (length, bytes): a key of a length no entry has misses before any comparison, and
// within one length the byte order is plain string order.
constexpr bool once_gelir(const MesajGirdisi& a, const MesajGirdisi& b) {
    if (a.anahtar.size() != b.anahtar.size()) return a.anahtar.size() < b.anahtar.size();
    return a.anahtar < b.anahtar;
}

constexpr std::array<MesajGirdisi, GIRDI_SAYISI> SIRALI = [] {
    std::array<MesajGirdisi, GIRDI_SAYISI> a{};
    std::ranges::copy(TABLO, a.begin());
    std::ranges::sort(a, once_gelir);
    return a;
}();

// BOLGE[n] is the index of the first sorted entry whose key is at least n bytes long.
constexpr std::array<std::uint16_t, EN_UZUN_ANAHTAR + 2> BOLGE = [] {
    std::array<std::uint16_t, EN_UZUN_ANAHTAR + 2> b{};
    std::size_t i = 0;
    for (std::size_t n = 0; n < b.size(); ++n) {
        while (i < SIRALI.size() && SIRALI[i].anahtar.size() < n) ++i;
        b[n] = static_cast<std::uint16_t>(i);
    }
    return b;
}();

constexpr bool tablo_saglam() {
    for (std::size_t i = 0; i < SIRALI.size(); ++i) {
        const auto n = SIRALI[i].anahtar.size();
        if (n < EN_KISA_ANAHTAR || n > EN_UZUN_ANAHTAR) return false;
        if (i > 0 && SIRALI[i - 1].anahtar == SIRALI[i].anahtar) return false;
    }
    return true;
}

static_assert(GIRDI_SAYISI == 346);
static_assert(tablo_saglam(), "every key 7..29 bytes long and unique");
static_assert(BOLGE[EN_UZUN_ANAHTAR + 1] == GIRDI_SAYISI);

const MesajGirdisi* girdi_bul(std::string_view anahtar) noexcept {
    const auto n = anahtar.size();
    if (n < EN_KISA_ANAHTAR || n > EN_UZUN_ANAHTAR) return nullptr;
    const auto* ilk = SIRALI.data() + BOLGE[n];
    const auto* son = SIRALI.data() + BOLGE[n + 1];
    // All candidates have the key's length, so comparing the bytes alone keeps the order.
    const auto* bulunan = std::lower_bound(ilk, son, anahtar, [](const MesajGirdisi& g, std::string_view a) {
        return g.anahtar < a;
    });
    if (bulunan == son || bulunan->anahtar != anahtar) return nullptr;
    return bulunan;
}

// Arguments one after the other, each over the text the previous ones produced, so an argument
// that itself holds a placeholder of a later position is filled in when that position comes, and
// one of an earlier or its own position stays as it is. Both overloads share this so the two
// argument forms can never disagree.
// Every placeholder of every message is filled here, so this is the one place an input is cut to
// its quote.
std::string_view doldurulan(const std::string& a, std::string& tampon) {
    if (a.size() <= ALINTI_BAYT) return a;
    return tampon = alintila(a);
}
std::string_view doldurulan(const BicimArgumani& a, std::string& tampon) {
    if (a.tam() || a.metin().size() <= ALINTI_BAYT) return a.metin();
    return tampon = alintila(a.metin());
}

template <class Araliklar>
std::string bicimle(std::string_view anahtar, const Araliklar& argumanlar) {
    std::string metin(ceviri(anahtar, DIL_TURKCE.load(std::memory_order_relaxed)));
    std::size_t sira = 0;
    std::string tampon;
    for (const auto& a : argumanlar) {
        const std::string_view arguman = doldurulan(a, tampon);
        const std::string yer = "{" + std::to_string(sira++) + "}";
        std::size_t bulunan = metin.find(yer);
        if (bulunan == std::string::npos) continue;
        std::string yeni;
        yeni.reserve(metin.size() + arguman.size());
        std::size_t bas = 0;
        while (bulunan != std::string::npos) {
            yeni.append(metin, bas, bulunan - bas);
            yeni.append(arguman);
            bas = bulunan + yer.size();
            bulunan = metin.find(yer, bas);
        }
        yeni.append(metin, bas, std::string::npos);
        metin = std::move(yeni);
    }
    return metin;
}

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) into code points
// with the byte offset where each starts; nothing when the bytes are not UTF-8.
struct KodNoktasi {
    char32_t deger;
    std::size_t bas;
};

std::optional<std::vector<KodNoktasi>> utf8_coz(std::string_view s) {
    std::vector<KodNoktasi> sonuc;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t uzunluk;
        char32_t deger;
        char32_t en_kucuk;
        if (b0 < 0x80) {
            sonuc.push_back({b0, i});
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            uzunluk = 2, deger = b0 & 0x1F, en_kucuk = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            uzunluk = 3, deger = b0 & 0x0F, en_kucuk = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            uzunluk = 4, deger = b0 & 0x07, en_kucuk = 0x10000;
        } else {
            return std::nullopt;
        }
        if (s.size() - i < uzunluk) return std::nullopt;
        for (std::size_t k = 1; k < uzunluk; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            deger = (deger << 6) | (b & 0x3F);
        }
        if (deger < en_kucuk || deger > 0x10FFFF || (deger >= 0xD800 && deger <= 0xDFFF)) return std::nullopt;
        sonuc.push_back({deger, i});
        i += uzunluk;
    }
    return sonuc;
}

// Unicode White_Space. The file may have been edited by hand, so a line end or a no-break space
// around the code still counts; a BOM is not white space and is not trimmed.
constexpr bool beyaz_bosluk(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

constexpr std::string_view MENU_DILI_DOSYASI = "menu-dili.txt";

}  // namespace

std::string_view ceviri(std::string_view anahtar, bool turkce) noexcept {
    const MesajGirdisi* g = girdi_bul(anahtar);
    if (g == nullptr) return EKSIK_CEVIRI;
    return turkce ? g->turkce : g->ingilizce;
}

std::string ceviri_bicimle(std::string_view anahtar, std::span<const std::string> argumanlar) {
    return bicimle(anahtar, argumanlar);
}

std::string ceviri_bicimle(std::string_view anahtar, std::initializer_list<BicimArgumani> argumanlar) {
    return bicimle(anahtar, argumanlar);
}

std::span<const MesajGirdisi> mesaj_tablosu() noexcept { return TABLO; }

std::optional<std::string> menu_dili_oku(const std::filesystem::path& veri_dizini) {
    std::string icerik;
    try {
        std::ifstream dosya(veri_dizini / MENU_DILI_DOSYASI, std::ios::binary);
        if (!dosya) return std::nullopt;
        // The stream buffer throws on a read error (a folder in place of the file, for one) even
        // with the stream's exceptions off; an unreadable file simply leaves the language alone.
        icerik.assign(std::istreambuf_iterator<char>(dosya), std::istreambuf_iterator<char>());
        if (dosya.bad()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }

    const auto noktalar = utf8_coz(icerik);
    if (!noktalar) return std::nullopt;
    std::size_t bas = 0;
    std::size_t son = noktalar->size();
    while (bas < son && beyaz_bosluk((*noktalar)[bas].deger)) ++bas;
    while (son > bas && beyaz_bosluk((*noktalar)[son - 1].deger)) --son;
    const std::size_t bayt_bas = bas < noktalar->size() ? (*noktalar)[bas].bas : icerik.size();
    const std::size_t bayt_son = son < noktalar->size() ? (*noktalar)[son].bas : icerik.size();
    const std::string_view kirpik = std::string_view(icerik).substr(bayt_bas, bayt_son - bayt_bas);

    if (kirpik == "tr" || kirpik == "en") return std::string(kirpik);
    return std::nullopt;
}

void menu_dili_yaz(const std::filesystem::path& veri_dizini, std::string_view dil) {
    std::error_code hata_kodu;
    std::filesystem::create_directories(veri_dizini, hata_kodu);

    // A half-written file would lose the choice at the next start, so the bytes go to a temporary
    // name in the same folder and replace the old file in one rename.
    const auto hedef = veri_dizini / MENU_DILI_DOSYASI;
    auto gecici = hedef;
    gecici += ".yaziliyor";
    const std::string_view icerik = dil == "tr" ? "tr" : "en";
    {
        std::ofstream dosya(gecici, std::ios::binary | std::ios::trunc);
        if (!dosya) return;
        dosya.write(icerik.data(), static_cast<std::streamsize>(icerik.size()));
        dosya.close();
        if (!dosya) {
            std::filesystem::remove(gecici, hata_kodu);
            return;
        }
    }
    std::filesystem::rename(gecici, hedef, hata_kodu);
    if (hata_kodu) std::filesystem::remove(gecici, hata_kodu);
}

}  // namespace tessaravondel_lib
