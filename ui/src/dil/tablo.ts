// The UI's message table: every text the UI shows, in English and Turkish, by key.
import { AGAC_METINLERI } from './agacMetinleri';
import { AYAR_METINLERI } from './ayarMetinleri';
import { BAGLANTI_METINLERI } from './baglantiMetinleri';
import { IZGARA_METINLERI } from './izgaraMetinleri';
import { AKTARMA_METINLERI } from './aktarmaMetinleri';
import { CALISTIRMA_METINLERI } from './calistirmaMetinleri';
import { WORKSHEET_METINLERI } from './worksheetMetinleri';
import { GECMIS_METINLERI } from './gecmisMetinleri';
import { GIT_METINLERI } from './gitMetinleri';
import { GIT_PANEL_METINLERI } from './gitPanelMetinleri';
import { HATA_RAPORU_METINLERI } from './hataRaporuMetinleri';
import { KAYNAK_METINLERI } from './kaynakMetinleri';
import { DBA_METINLERI } from './dbaMetinleri';
import { DBA_RAPOR_METINLERI } from './dbaRaporMetinleri';
import { DBA_YONETIM_METINLERI } from './dbaYonetimMetinleri';
import { DBA_DEPOLAMA_METINLERI } from './dbaDepolamaMetinleri';
import { DBA_JOB_METINLERI } from './dbaJobMetinleri';
import { DERLE_METINLERI } from './derleMetinleri';
import { KATALOG_METINLERI } from './katalogMetinleri';
import { PALET_METINLERI } from './paletMetinleri';
import { PLAN_METINLERI } from './planMetinleri';
import { TUNING_METINLERI } from './tuningMetinleri';
import { ORA_METINLERI } from './oraMetinleri';
import { ISLER_METINLERI } from './islerMetinleri';
import { SOL_PANEL_METINLERI } from './solPanelMetinleri';
import { SEKME_METINLERI } from './sekmeMetinleri';
import { YENI_OBJE_METINLERI } from './yeniObjeMetinleri';
import { DIYALOG_METINLERI } from './diyalogMetinleri';
import { SEMA_METINLERI } from './semaMetinleri';
import { DESCRIBE_METINLERI } from './describeMetinleri';
import { VERI_AKTAR_METINLERI } from './veriAktarMetinleri';
import { TABLO_VERI_METINLERI } from './tabloVeriMetinleri';
import { EDITOR_SERVIS_METINLERI } from './editorServisMetinleri';
import { EXPORT_METINLERI } from './exportMetinleri';
import { EKLENTI_METINLERI } from './eklentiMetinleri';
import { DEBUG_METINLERI } from './debugMetinleri';
import { IZLEME_METINLERI } from './izlemeMetinleri';
import type { MesajCifti } from './tipler';

const GENEL: Record<string, MesajCifti> = {
  'ortak.kaydet': ['Save', 'Kaydet'],
  'ortak.vazgec': ['Cancel', 'Vazgeç'],
  'ortak.kapat': ['Close', 'Kapat'],
  'ortak.sil': ['Delete', 'Sil'],
  'ortak.kopyala': ['Copy', 'Kopyala'],
  'ortak.temizle': ['Clear', 'Temizle'],
  'ortak.yukleniyor': ['Loading…', 'Yükleniyor…'],
  'ortak.parca-yuklenemedi': ['This view could not be loaded: {0}', 'Bu görünüm yüklenemedi: {0}'],
  'ortak.parca-yuklenemedi-baslik': ['Could not open', 'Açılamadı'],
  'ortak.yenile': ['⟳ Refresh', '⟳ Yenile'],
  'ortak.onayla': ['Confirm', 'Onayla'],
  'ortak.degistir': ['Change', 'Değiştir'],
  'ortak.owner': ['Owner', 'Şema'],
  'ortak.ad': ['Name', 'Ad'],
  'ortak.tip': ['Type', 'Tip'],
  'ortak.durum': ['Status', 'Durum'],
  'ortak.aciklama': ['Description', 'Açıklama'],
  'ortak.kolonlar': ['Columns', 'Kolonlar'],
  'ortak.satir': ['row', 'satır'],
  'ortak.sn': ['s', 'sn'],
  'ortak.dk': ['min', 'dk'],
  'ortak.sa': ['h', 'sa'],
  'ortak.gun-kisa': ['d', 'g'],

  'sidecar.baglanti-yok': ['not connected: {0}', 'bağlantı yok: {0}'],
  'sidecar.baglanti-kapatildi': ['not connected: {0} (closed)', 'bağlantı yok: {0} (kapatıldı)'],
  'ws.baglanti-kapali': ["'{0}' is not connected — nothing was run. Connect first.", "'{0}' bağlantısı açık değil — sorgu koşmadı. Önce bağlan."],
  'nokta.bagli': ['connected', 'bağlı'],
  'nokta.baglaniyor': ['connecting…', 'bağlanıyor…'],
  'nokta.kapali': ['not connected', 'bağlı değil'],

  'uygulama.js-hata': ['Unexpected error (details in the log): {0}', 'Beklenmeyen hata (ayrıntı günlükte): {0}'],
  'uygulama.gorunum-yok': ['The view “{0}” is not available in this version.', '“{0}” görünümü bu sürümde yok.'],
  'uygulama.eylem-yok': ['This command is not available in this version.', 'Bu komut bu sürümde yok.'],
  'uygulama.sayfa-yeniden-yuklendi': [
    'This window’s page stopped unexpectedly and was loaded again; tabs and drafts are back as they were last saved.',
    'Bu pencerenin sayfası beklenmedik biçimde durdu ve yeniden yüklendi; sekmeler ve taslaklar son kaydedildikleri hâliyle geri geldi.',
  ],

  'pencere.main': ['Main window', 'Ana pencere'],
  'pencere.ayarlar': ['Settings', 'Ayarlar'],
  'pencere.baglantilar': ['Connections', 'Bağlantılar'],
  'pencere.export': ['Export', 'Dışa aktar'],
  'pencere.git-ayarlar': ['Git settings', 'Git ayarları'],
  'pencere.git-izlenen': ['Tracked objects', 'İzlenen objeler'],
  'pencere.hata-bildir': ['Report a problem', 'Hata bildir'],
  'pencere.ws': ['Worksheet {0}', 'Worksheet {0}'],

  'kosullar.baslik': ['Terms of Use', 'Kullanım Koşulları'],
  'kosullar.aciklama': [
    'Please read the Tessaravondel Terms of Use. You must accept them to use the application.',
    'Lütfen Tessaravondel Kullanım Koşulları\'nı oku. Uygulamayı kullanmak için kabul etmen gerekiyor.',
  ],
  'kosullar.onay': ['I have read and accept the Terms of Use', 'Kullanım Koşulları\'nı okudum ve kabul ediyorum'],
  'kosullar.web': ['Open in browser', 'Tarayıcıda aç'],
  'kosullar.reddet': ['Decline and quit', 'Reddet ve çık'],
  'kosullar.kabul': ['Accept', 'Kabul et'],

  'hata.oracle-metni': ['{0} · Oracle\'s message', '{0} · Oracle\'ın mesajı'],
  'hata.aile-baglanti': ['The connection to the database could not be made or was lost.', 'Veritabanı bağlantısı kurulamadı ya da koptu.'],
  'hata.aile-surucu': ['The Oracle driver could not process the request.', 'Oracle sürücüsü isteği işleyemedi.'],
  'hata.aile-plsql': ['PL/SQL compilation error.', 'PL/SQL derleme hatası.'],
  'hata.aile-oracle': ['Oracle rejected the operation.', 'Oracle işlemi reddetti.'],
  'hata.ne-baglanti': [
    'Check your network/VPN. When it is back, the next run reconnects; uncommitted changes of the lost session were not saved.',
    'Ağını/VPN\'ini kontrol et. Geri geldiğinde sonraki çalıştırma yeniden bağlanır; kopan oturumun commit edilmemiş değişiklikleri kaydedilmedi.',
  ],
  'hata.ne-surucu': [
    'Check the statement and its bind values, then run it again; if it persists, report it with the message below.',
    'İfadeyi ve bind değerlerini kontrol et, sonra yeniden çalıştır; sürerse aşağıdaki mesajla bildir.',
  ],
  'hata.ne-plsql': ['Go to the marked line and fix the statement, then compile again.', 'İşaretli satıra git, ifadeyi düzelt ve yeniden derle.'],
  'hata.ne-oracle': [
    'Read Oracle\'s message below and its help page; check the object name, your privileges and the statement.',
    'Aşağıdaki Oracle mesajını ve yardım sayfasını oku; nesne adını, yetkilerini ve ifadeyi kontrol et.',
  ],
  'hata.ne-baslik': ['What to do', 'Ne yapmalı'],
  'hata.indeks-yok': [
    'The local metadata index of this connection does not exist yet — sync metadata first.',
    'Bu bağlantının yerel metadata indeksi henüz yok — önce metadata senkronla.',
  ],
  'ora-ne.NJS-098': [
    'Give a value for every :name in the statement (Bind variables panel); a script statement without binds gets none.',
    'İfadedeki her :ad için bir değer ver (Bind değişkenleri paneli); bind içermeyen script ifadesine değer gönderilmez.',
  ],
  'ora-ne.NJS-123': [
    'Raise the query timeout in Settings or run the statement in the background (long jobs).',
    'Ayarlar\'dan sorgu zaman aşımını artır ya da ifadeyi arka planda çalıştır (uzun işler).',
  ],
  'ora-ne.NJS-138': [
    'Tessaravondel connects to Oracle Database 12.1 and later. Use another tool for this database.',
    'Tessaravondel Oracle Database 12.1 ve sonrasına bağlanır. Bu veritabanı için başka bir araç kullan.',
  ],
  'ora-ne.ORA-00054': ['Wait for the other session to finish, or find it in DBA › Sessions.', 'Diğer oturumun bitmesini bekle ya da onu DBA › Oturumlar\'da bul.'],
  'ora-ne.ORA-00942': ['Check the name and schema prefix; if it exists, ask for SELECT privilege.', 'Adı ve şema önekini kontrol et; nesne varsa SELECT yetkisi iste.'],
  'ora-ne.ORA-00955': ['Choose another name, or drop/replace the existing object first.', 'Başka bir ad seç ya da önce mevcut nesneyi sil/değiştir.'],
  'ora-ne.ORA-01031': ['Ask the schema owner or a DBA for the needed privilege.', 'Gereken yetkiyi şema sahibinden ya da bir DBA\'dan iste.'],
  'ora-ne.ORA-04089': ['Create the trigger on a table in another schema.', 'Trigger\'ı başka bir şemadaki tabloda oluştur.'],
  'ora-ne.ORA-08104': [
    'Ask a DBA to clean it up with DBMS_REPAIR.ONLINE_INDEX_CLEAN (the unfinished index is removed); recreate it afterwards if needed.',
    'Bir DBA\'dan DBMS_REPAIR.ONLINE_INDEX_CLEAN ile temizlemesini iste (yarım indeks kaldırılır); gerekirse sonra yeniden oluştur.',
  ],

  'durum.baglaniyor': ['connecting to {0}…', '{0} bağlanıyor…'],
  'durum.sekme-bagsiz': ['this tab is not connected', 'bu sekme bağlı değil'],
  'durum.kayit': ['REC {0}', 'KAYIT {0}'],
  'durum.kayit-ipucu': ['Monitoring is recording on {0}', '{0} üzerinde izleme kaydı sürüyor'],
  'durum.senkron': ['sync {0}/{1}', 'senkron {0}/{1}'],
  'durum.satir-kolon': ['Ln {0}, Col {1}', 'Satır {0}, Kolon {1}'],
  'durum.son-islem': ['last op {0} ms', 'son işlem {0} ms'],
  'bildirim.ayrinti': ['Details', 'Ayrıntı'],
  'guncelleme.baslik': ['Update available: v{0}', 'Güncelleme var: v{0}'],
  'guncelleme.indir-kur': ['Download and install', 'İndir ve kur'],
  'guncelleme.sonra': ['Later', 'Daha sonra'],
  'guncelleme.kuruluyor': ['Installing… {0}%', 'Kuruluyor… %{0}'],
  'guncelleme.guncel-baslik': ['You\'re up to date', 'Güncelsin'],
  'guncelleme.guncel-metin': ['Tessaravondel {0} is the latest version.', 'Tessaravondel {0} en güncel sürüm.'],
  'guncelleme.tamam': ['OK', 'Tamam'],
  'guncelleme.imza-hatasi': [
    'The update could not be verified, so nothing was installed ({0}).',
    'Güncelleme doğrulanamadı, hiçbir şey kurulmadı ({0}).',
  ],
  'ustbar.baglanti-yok': ['no connection', 'bağlantı yok'],
  'ustbar.ayarlar-ipucu': ['Settings ({0})', 'Ayarlar ({0})'],
  'ustbar.tema-ipucu': ['Light / dark theme', 'Açık / koyu tema'],
  'izleme.backoff': ['backed off', 'yavaşlatıldı'],

  'mesaj.baglanti-kapandi': ['{0} was closed', '{0} bağlantısı kapatıldı'],
  'mesaj.baglanti-tanimi-gitti': [
    '"{0}" was renamed or deleted while connected — its sessions were closed. Connect again from the saved connection.',
    '"{0}" bağlıyken yeniden adlandırıldı ya da silindi — oturumları kapatıldı. Kayıtlı bağlantıdan yeniden bağlan.',
  ],
  'mesaj.guncelleme-kontrol-hata': ['Could not check for updates: {0}', 'Güncelleme kontrol edilemedi: {0}'],
  'mesaj.zoom': ['Zoom: {0}%', 'Yakınlaştırma: %{0}'],
  'mesaj.baglandi': ['Connected: {0}', 'Bağlandı: {0}'],
  'mesaj.sifre-yakinda-doluyor': ['Password will expire soon: {0}', 'Şifre yakında doluyor: {0}'],
  'mesaj.sifre-keychain-hatasi': ['Connected, but the new password could not be saved: {0}', 'Bağlanıldı, ama yeni şifre kaydedilemedi: {0}'],
  'mesaj.grup-baglanamadi': ['{0}: could not connect — {1}', '{0}: bağlanamadı — {1}'],
  'mesaj.grup-prod-atlandi': [
    'Connect to all: PROD connections were skipped ({0}) — connect to each one separately (with its own confirmation)',
    'Hepsine bağlan: PROD bağlantıları atlandı ({0}) — her birine ayrı ayrı (kendi onayıyla) bağlan',
  ],
  'mesaj.senkron-basladi': ['Metadata sync started…', 'Metadata senkronu başladı…'],
  'mesaj.senkron-bitti': ['Sync finished: {0} objects, {1} s', 'Senkron bitti: {0} obje, {1} sn'],
  'mesaj.senkron-hatasi': ['Sync error: {0}', 'Senkron hatası: {0}'],
  'mesaj.senkron-kapali': ['Automatic sync is off (you can enable it in Settings)', 'Otomatik senkron kapalı (Ayarlar\'dan açabilirsin)'],
  'mesaj.baglanti-hatasi': ['Connection error ({0}): {1}', 'Bağlantı hatası ({0}): {1}'],
  'mesaj.surucu-hazir': ['Oracle driver ready (v{0}{1})', 'Oracle sürücüsü hazır (v{0}{1})'],
  'mesaj.surucu-thin': [', no Instant Client needed', ', Instant Client gerekmez'],
  'mesaj.surucu-thick': [', thick mode / Instant Client {0}', ', thick mod / Instant Client {0}'],
  'mesaj.surucu-thick-hatasi': [
    'Thick mode could not start ({0}) — continuing in thin mode. Check the Instant Client folder in Settings → Data.',
    'Thick mod başlatılamadı ({0}) — thin modla devam ediliyor. Ayarlar → Veri\'deki Instant Client dizinini kontrol et.',
  ],
  'mesaj.sidecar-hatasi': ['Driver error: {0}', 'Sürücü hatası: {0}'],
  'mesaj.tanim-yok': ['Definition not found: {0}', 'Tanım bulunamadı: {0}'],
  'mesaj.dosya-acma-hatasi': ['Open error: {0}', 'Açma hatası: {0}'],
  'is.bitti-mesaj-satir': ['Job {0} finished · {1} · {2} rows · {3} s', 'İş {0} bitti · {1} · {2} satır · {3} sn'],
  'is.bitti-mesaj': ['Job {0} finished · {1} · {2} s', 'İş {0} bitti · {1} · {2} sn'],

  'hatarapor.bildir': ['Report', 'Bildir'],
  'hatarapor.bildir-ipucu': ['Report this error to QVZ', 'Bu hatayı QVZ\'ya bildir'],
  'hatarapor.cokme-baslik': ['Something went wrong', 'Bir şeyler ters gitti'],
  'hatarapor.cokme-metin': [
    'The interface hit an unexpected error. Your connections and worksheets are kept; reloading usually helps.',
    'Arayüz beklenmeyen bir hatayla karşılaştı. Bağlantıların ve worksheet\'lerin korunuyor; yeniden yüklemek genelde yeter.',
  ],
  'hatarapor.cokme-yenile': ['Reload', 'Yeniden yükle'],

  'kisayol.statement': ['Run statement', 'İfadeyi çalıştır'],
  'kisayol.script': ['Run script', 'Script çalıştır'],
  'kisayol.plan': ['Explain plan', 'Çalışma planı'],
  'kisayol.yeni-worksheet': ['New worksheet', 'Yeni worksheet'],
  'kisayol.dosya-ac': ['Open file', 'Dosya aç'],
  'kisayol.kaydet': ['Save', 'Kaydet'],
  'kisayol.palet': ['Quick search', 'Hızlı arama'],
  'kisayol.sol-panel': ['Left panel', 'Sol panel'],
  'kisayol.alt-panel': ['Bottom panel', 'Alt panel'],
  'kisayol.satira-git': ['Go to line', 'Satıra git'],
  'kisayol.geri': ['Back', 'Geri'],
  'kisayol.ileri': ['Forward', 'İleri'],
  'kisayol.ayarlar': ['Settings', 'Ayarlar'],
  'kisayol.hata-bildir': ['Report a bug', 'Hata bildir'],
  'kisayol.sekme-kapat': ['Close tab', 'Sekmeyi kapat'],
  'kisayol.sekme-geri-ac': ['Reopen closed tab', 'Kapatılan sekmeyi geri aç'],
  'kisayol.disa-aktar': ['Export wizard', 'Dışa aktarma sihirbazı'],
  'kisayol.bul': ['Find', 'Bul'],
  'kisayol.degistir': ['Replace', 'Değiştir'],
  'kisayol.bicimlendir': ['Format', 'Biçimlendir'],
  'kisayol.yer-imi': ['Toggle bookmark', 'Yer imi koy / kaldır'],
  'kisayol.yer-imi-sonraki': ['Next bookmark', 'Sonraki yer imi'],
  'kisayol.yer-imi-onceki': ['Previous bookmark', 'Önceki yer imi'],
  'kisayol.buyut': ['Maximise editor', 'Editörü büyüt'],
  'kisayol.debug': ['Debug', 'Debug'],
  'kisayol.sabit-tab-odak': ['Tab moves the focus (on / off)', 'Tab odağı taşır (aç / kapat)'],
  'kisayol.sabit-zoom': ['Zoom in · out · reset', 'Yakınlaştır · uzaklaştır · sıfırla'],
  'debug.devam': ['Continue', 'Devam et'],
  'debug.atla': ['Step over', 'Üzerinden geç'],
  'debug.gir': ['Step into', 'İçine gir'],
  'debug.cik': ['Step out', 'Dışına çık'],
  'debug.durdur': ['Stop debugging', 'Debug\'ı durdur'],
  'editor.yorum-satir': ['Toggle line comment', 'Satır yorumu aç / kapat'],
  'editor.calistir': ['Run', 'Çalıştır'],
  'editor.script': ['Run Script', 'Script olarak çalıştır'],
  'editor.plan': ['Explain Plan', 'Plan göster'],
  'editor.arka-plan': ['Run in background', 'Arka planda çalıştır'],
  'editor.tanim-git': ['Go to Definition', 'Tanıma git'],
  'editor.tik': ['⌘click', '⌘tık'],
  'editor.bicimlendir': ['Format', 'Biçimlendir'],
  'editor.test-et': ['Test procedure', 'Yordamı test et'],
  'editor.yer-imi': ['Toggle bookmark', 'Yer imi koy / kaldır'],
  'editor.yorum-blok': ['Toggle block comment', 'Blok yorumu aç / kapat'],
  'editor.bul': ['Find', 'Bul'],
  'editor.degistir': ['Replace (regex)', 'Değiştir (regex)'],
  'editor.kes': ['Cut', 'Kes'],
  'editor.kopyala': ['Copy', 'Kopyala'],
  'editor.yapistir': ['Paste', 'Yapıştır'],
  'editor.tumunu-sec': ['Select All', 'Tümünü seç'],
  'editor.yer-imi-hover': ['Bookmark (⌘F2 removes it)', 'Yer imi (⌘F2 kaldırır)'],
  'editor.tab-odak-acik': ['Tab moves focus · {0}', 'Tab odağı taşır · {0}'],
  'editor.tab-odak-ipucu': [
    'Tab and Shift+Tab move focus out of the editor. {0} turns indentation with Tab back on.',
    'Tab ve Shift+Tab odağı editörün dışına taşır. {0} Tab ile girintiyi yeniden açar.',
  ],
  'debug.bp-hover': ['Breakpoint', 'Breakpoint'],
  'debug.bp-pasif-hover': ['Breakpoint (disabled)', 'Breakpoint (pasif)'],
  'import.ondalik-otomatik': ['Automatic', 'Otomatik'],
  'import.ondalik-virgul': ['Comma (1.234,5)', 'Virgül (1.234,5)'],
  'import.ondalik-nokta': ['Point (1,234.5)', 'Nokta (1,234.5)'],
};

/** Every text of the UI: key → [English, Turkish]. */
export const MESAJ_TABLOSU: Readonly<Record<string, MesajCifti>> = Object.freeze({
  ...GENEL,
  ...ORA_METINLERI,
  ...AYAR_METINLERI,
  ...BAGLANTI_METINLERI,
  ...IZGARA_METINLERI,
  ...AKTARMA_METINLERI,
  ...CALISTIRMA_METINLERI,
  ...WORKSHEET_METINLERI,
  ...GECMIS_METINLERI,
  ...KAYNAK_METINLERI,
  ...DERLE_METINLERI,
  ...KATALOG_METINLERI,
  ...PALET_METINLERI,
  ...PLAN_METINLERI,
  ...TUNING_METINLERI,
  ...IZLEME_METINLERI,
  ...AGAC_METINLERI,
  ...ISLER_METINLERI,
  ...SOL_PANEL_METINLERI,
  ...DEBUG_METINLERI,
  ...SEKME_METINLERI,
  ...YENI_OBJE_METINLERI,
  ...DIYALOG_METINLERI,
  ...SEMA_METINLERI,
  ...DESCRIBE_METINLERI,
  ...VERI_AKTAR_METINLERI,
  ...TABLO_VERI_METINLERI,
  ...EDITOR_SERVIS_METINLERI,
  ...EXPORT_METINLERI,
  ...GIT_METINLERI,
  ...GIT_PANEL_METINLERI,
  ...EKLENTI_METINLERI,
  ...HATA_RAPORU_METINLERI,
  ...DBA_METINLERI,
  ...DBA_RAPOR_METINLERI,
  ...DBA_YONETIM_METINLERI,
  ...DBA_DEPOLAMA_METINLERI,
  ...DBA_JOB_METINLERI,
});
