// Texts of the error-report window, its attachments and the report commands' errors.
import paylasilan from '../api/paylasilan.json';
import type { MesajCifti } from './tipler';

const DESTEK = paylasilan.destekEPosta;

export const HATA_RAPORU_METINLERI: Record<string, MesajCifti> = {
  'hatarapor.baslik': ['Report a bug', 'Hata bildir'],
  'hatarapor.alan-baslik': ['Title', 'Başlık'],
  'hatarapor.alan-baslik-ipucu': ['What went wrong, in one line', 'Ne ters gitti, tek satırda'],
  'hatarapor.alan-aciklama': ['Description', 'Açıklama'],
  'hatarapor.alan-adimlar': ['Steps to reproduce', 'Tekrar adımları'],
  'hatarapor.alan-adimlar-ipucu': ['1. …\n2. …', '1. …\n2. …'],
  'hatarapor.alan-beklenen': ['Expected', 'Beklenen'],
  'hatarapor.alan-gerceklesen': ['Actual', 'Gerçekleşen'],
  'hatarapor.alan-onem': ['Severity', 'Önem'],
  'hatarapor.onem-dusuk': ['Low', 'Düşük'],
  'hatarapor.onem-orta': ['Medium', 'Orta'],
  'hatarapor.onem-yuksek': ['High', 'Yüksek'],
  'hatarapor.onem-engelleyici': ['Blocker', 'Engelleyici'],
  'hatarapor.alan-eposta': ['Contact e-mail', 'İletişim e-postası'],
  'hatarapor.ekler': ['Attachments', 'Ekler'],
  'hatarapor.ekler-toplaniyor': ['Collecting attachments…', 'Ekler toplanıyor…'],
  'hatarapor.ekler-toplam': ['{0} of {1} selected · {2}', '{0}/{1} seçili · {2}'],
  'hatarapor.bilgi': [
    'The report contains SQL and logs; it is sent to QVZ. Passwords, keys and tokens are masked.',
    "Rapor SQL ve log içerir; QVZ'ya gönderilir. Parola, anahtar ve token'lar maskelenir.",
  ],
  'hatarapor.onizle': ['Preview', 'Önizle'],
  'hatarapor.onizleme-kapat': ['Hide', 'Gizle'],
  'hatarapor.onizleme-kesildi': ['… (preview truncated; the full file is in the report)', '… (önizleme kısaltıldı; dosyanın tamamı raporda)'],
  'hatarapor.gonder': ['Send report', 'Raporu gönder'],
  'hatarapor.gonderiliyor': ['Sending…', 'Gönderiliyor…'],
  'hatarapor.gonderildi': ['Report sent. Report number: #{0}', 'Rapor gönderildi. Rapor numarası: #{0}'],
  'hatarapor.gonderildi-ek': [
    'QVZ has been notified. Please quote this number if you write to us.',
    'QVZ\'ya iletildi. Bize yazarsan bu numarayı belirt.',
  ],
  'hatarapor.zip-kaydet': ['Save as ZIP', 'ZIP olarak kaydet'],
  'hatarapor.zip-kaydedildi': [`Saved: {0}. Please e-mail it to ${DESTEK}.`, `Kaydedildi: {0}. ${DESTEK} adresine e-postayla gönder.`],
  'hatarapor.cevrimdisi-yol': [
    `The report could not be sent. Save it as a ZIP and e-mail it to ${DESTEK}.`,
    `Rapor gönderilemedi. ZIP olarak kaydedip ${DESTEK} adresine e-postayla gönder.`,
  ],

  'hatarapor.ek-sistem': ['Version, OS, architecture', 'Sürüm, işletim sistemi, mimari'],
  'hatarapor.ek-baglanti': ['Active connection definition', 'Etkin bağlantı tanımı'],
  'hatarapor.ek-baglam': ['The reported error', 'Bildirilen hata'],
  'hatarapor.ek-ws': ['Worksheet SQL', "Worksheet SQL'i"],
  'hatarapor.ek-mesajlar': ['Messages panel', 'Mesajlar paneli'],
  'hatarapor.ek-js-hatalari': ['Interface errors', 'Arayüz hataları'],
  'hatarapor.ek-arayuz': ['Interface state', 'Arayüz durumu'],
  'hatarapor.ek-olcum-log': ['Application log', 'Uygulama logu'],
  'hatarapor.ek-sidecar-log': ['Driver (sidecar) log', 'Sürücü (sidecar) logu'],
  'hatarapor.ek-ekran': ['Screenshot', 'Ekran görüntüsü'],

  'hatarapor.hata.baslik-zorunlu': ['A title is required.', 'Başlık zorunlu.'],
  'hatarapor.hata.cok-buyuk': [
    'The report is larger than 10 MB. Remove some attachments (logs, screenshot) and try again.',
    "Rapor 10 MB'tan büyük. Bazı ekleri (log, ekran görüntüsü) kaldırıp yeniden dene.",
  ],
  'hatarapor.hata.hiz-siniri': ['Too many reports in a short time. Wait a minute and try again.', 'Kısa sürede çok fazla rapor. Bir dakika bekleyip yeniden dene.'],
  'hatarapor.hata.reddedildi': ['The server rejected the report ({0}).', 'Sunucu raporu reddetti ({0}).'],
  'hatarapor.hata.ulasilamadi': ['Could not reach the report server.', 'Rapor sunucusuna ulaşılamadı.'],
  'hatarapor.hata.ek-bozuk': ['An attachment is corrupt.', 'Bir ek bozuk.'],
};
