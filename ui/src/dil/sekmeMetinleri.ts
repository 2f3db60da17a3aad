// Texts of the worksheet tabs: the strip, its menus, split view, the closing questions, the
// detached windows and the idle-session closer.
import type { MesajCifti } from './tipler';

export const SEKME_METINLERI: Record<string, MesajCifti> = {
  'sekme.tablist': ['Open tabs', 'Açık sekmeler'],
  'sekme.hosgeldin': ['Welcome', 'Hoş geldin'],
  'sekme.hosgeldin-metin': ['Open a worksheet with the + button or Ctrl+T.', '+ düğmesi ya da Ctrl+T ile bir worksheet açın.'],
  'sekme.kapat': ['Close', 'Kapat'],
  'sekme.digerlerini': ['Close others', 'Diğerlerini kapat'],
  'sekme.sagdakileri': ['Close to the right', 'Sağdakileri kapat'],
  'sekme.tumunu': ['Close all', 'Tümünü kapat'],
  'sekme.yeniden-adlandir': ['Rename', 'Yeniden adlandır'],
  'sekme.sabitle': ['Pin', 'Sabitle'],
  'sekme.sabiti-kaldir': ['Unpin', 'Sabitlemeyi kaldır'],
  'sekme.cogalt': ['Duplicate', 'Çoğalt'],
  'sekme.cogalt-baslik': ['{0} (copy)', '{0} (kopya)'],
  'sekme.panelde-goster': ['Show in the git panel', 'Git panelinde göster'],
  'sekme.bolmede-ac': ['Open in split view', 'Bölmede aç'],
  'sekme.sabit-kapanamaz': ['{0} is pinned; unpin it to close it.', '{0} sabitli; kapatmak için sabitlemeyi kaldırın.'],
  'sekme.sabit-atlandi': ['{0} is pinned and stayed open.', '{0} sabitli olduğu için açık kaldı.'],
  'sekme.geri-ac-yok': ['No closed worksheet to reopen.', 'Yeniden açılacak kapatılmış worksheet yok.'],
  'sekme.geri-acildi': ['Reopened: {0}', 'Yeniden açıldı: {0}'],
  'sekme.geri-ac-dugme': ['Reopen', 'Yeniden aç'],
  'sekme.kapatildi-geri-al': ['{0} closed ({1} reopens it).', '{0} kapatıldı ({1} yeniden açar).'],
  'sekme.toplu-kapatildi-geri-al': ['{0} worksheets closed ({1} reopens them one by one).', '{0} worksheet kapatıldı ({1} teker teker yeniden açar).'],
  'sekme.kayit-dolu': [
    'The open worksheets could not be stored (the storage is full); the last stored list is kept. Save large worksheets to files.',
    'Açık worksheet’ler saklanamadı (depo dolu); son saklanan liste korunuyor. Büyük worksheet’leri dosyaya kaydedin.',
  ],
  'sekme.yer-imi-sayisi': ['{0} bookmarks', '{0} yer imi'],
  'sekme.kapat-ipucu': ['Close {0}', '{0} kapat'],
  // Panel tabs restored from the saved list (their views belong to their own areas).
  'git.sekme-baslik': ['Git', 'Git'],
  'eklentiler.sekme-baslik': ['Plug-ins', 'Eklentiler'],
  'ws.yeni': ['New worksheet', 'Yeni worksheet'],
  'ws.bol': ['Split view', 'Bölünmüş görünüm'],
  'ws.dosya-zaten-acik': ['{0} is already open.', '{0} zaten açık.'],
  'ws.baglanti-yeniden-atandi': [
    '{0}: the connection {1} no longer exists; choose another one.',
    '{0}: {1} bağlantısı artık yok; başka bir bağlantı seçin.',
  ],
  'bolme.kapat': ['Close split view', 'Bölmeyi kapat'],
  'bolme.ortak': ['Tab in the right pane', 'Sağ bölmedeki sekme'],
  'ornek.sql': [
    '-- Run the statement under the cursor with F9, the whole script with F5.\nSELECT * FROM dual;\n',
    '-- İmleçteki ifadeyi F9, tüm betiği F5 ile çalıştırın.\nSELECT * FROM dual;\n',
  ],

  'islem.sekme-mesaj': [
    '{0} has an uncommitted transaction. Commit or roll it back before closing?',
    '{0} içinde commit edilmemiş bir transaction var. Kapatmadan önce commit mi, rollback mi?',
  ],
  'islem.sekme-bilinmiyor-mesaj': [
    'Whether {0} holds an uncommitted transaction could not be checked in time. Commit or roll back before closing?',
    '{0} içinde commit edilmemiş transaction olup olmadığı zamanında öğrenilemedi. Kapatmadan önce commit mi, rollback mi?',
  ],
  'islem.commit-kapat': ['Commit and close', 'Commit et ve kapat'],
  'islem.rollback-kapat': ['Roll back and close', 'Rollback yap ve kapat'],
  'islem.kosuyor-baslik': ['Statement running', 'İfade çalışıyor'],
  'islem.kosuyor-mesaj': ['{0} is still running a statement. Close it anyway?', '{0} hâlâ bir ifade çalıştırıyor. Yine de kapatılsın mı?'],
  'islem.kosuyor-kapat': ['Close anyway', 'Yine de kapat'],
  'islem.kirli-mesaj': ['{0} has unsaved changes.', '{0} içinde kaydedilmemiş değişiklikler var.'],
  'islem.kirli-kaydet-kapat': ['Save and close', 'Kaydet ve kapat'],
  'islem.kirli-kapat': ['Close without saving', 'Kaydetmeden kapat'],
  'islem.toplu-kirli-mesaj': ['{0} tabs have unsaved changes: {1}', '{0} sekmede kaydedilmemiş değişiklik var: {1}'],
  'islem.toplu-kirli-kapat': ['Close all without saving', 'Hepsini kaydetmeden kapat'],
  'islem.toplu-kaydet-iptal': ['{0} was not saved; nothing was closed.', '{0} kaydedilmedi; hiçbir sekme kapatılmadı.'],
  'islem.toplu-kaynak-acik': ['Uncompiled source tabs stay open: {0}', 'Derlenmemiş kaynak sekmeleri açık kaldı: {0}'],
  'islem.atlandi': ['{0} holds an uncommitted transaction and stayed open.', '{0} commit edilmemiş transaction tuttuğu için açık kaldı.'],
  'islem.atlandi-bilinmiyor': [
    'Open transactions could not be checked in time; worksheets with a session stayed open.',
    'Açık transaction’lar zamanında denetlenemedi; oturumu olan worksheet’ler açık kaldı.',
  ],

  'ws.bosta-kapandi': ['{0}: idle session closed (reopens on the next run)', '{0}: boşta kalan oturum kapatıldı (sonraki çalıştırmada yeniden açılır)'],
  'ws.bosta-kapandi-toplu': ['{0} idle sessions closed: {1}', '{0} boşta oturum kapatıldı: {1}'],
};
