// The UI's line icons: each a path on a 24 × 24 grid, drawn in the text colour.
import type { CSSProperties } from 'react';

export const IKONLAR = {
  'dosya-ac': 'M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v1M3 7v11a2 2 0 0 0 2 2h12l4-8H7l-4 8',
  bocek: 'M8 8a4 4 0 0 1 8 0v6a4 4 0 0 1-8 0zM12 12v6M4 10h4M16 10h4M4 16h4M16 16h4M9 4l1.5 2M15 4l-1.5 2',
  kaydet: 'M5 3h11l3 3v13a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zM7 3v5h8V3M7 21v-7h10v7',
  bul: 'M11 4a7 7 0 1 1 0 14a7 7 0 0 1 0-14zM20 20l-4-4',
  bicimlendir: 'M4 6h16M4 10h10M4 14h16M4 18h10',
  gecmis: 'M3 12a9 9 0 1 0 3-6.7M3 4v4h4M12 7v5l3 2',
  buyut: 'M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5',
  eklenti: 'M9 3v4M15 3v4M6 7h12v4a6 6 0 0 1-12 0zM12 17v4',
  fis: 'M9 2v6M15 2v6M6 8h12v3a6 6 0 0 1-12 0zM12 17v5',
  kilit: 'M6 11h12v10H6zM8 11V7a4 4 0 0 1 8 0v4',
  'kilit-acik': 'M6 11h12v10H6zM8 11V7a4 4 0 0 1 7.5-2',
  gunes: 'M12 8a4 4 0 1 1 0 8a4 4 0 0 1 0-8zM12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4',
  ay: 'M20 14.5A8 8 0 1 1 9.5 4a6.5 6.5 0 0 0 10.5 10.5z',
  // A toothed wheel: rays round a circle would read as the sun beside it in the top bar.
  ayarlar: 'M10.4 2.1L13.6 2.1L14.1 4.7L15.7 5.4L17.9 3.9L20.1 6.1L18.6 8.3L19.3 9.9L21.9 10.4L21.9 13.6L19.3 14.1L18.6 15.7L20.1 17.9L17.9 20.1L15.7 18.6L14.1 19.3L13.6 21.9L10.4 21.9L9.9 19.3L8.3 18.6L6.1 20.1L3.9 17.9L5.4 15.7L4.7 14.1L2.1 13.6L2.1 10.4L4.7 9.9L5.4 8.3L3.9 6.1L6.1 3.9L8.3 5.4L9.9 4.7zM12 9a3 3 0 1 1 0 6a3 3 0 0 1 0-6z',
  dba: 'M12 3c4.4 0 8 1.3 8 3s-3.6 3-8 3s-8-1.3-8-3s3.6-3 8-3zM4 6v12c0 1.7 3.6 3 8 3s8-1.3 8-3V6M4 12c0 1.7 3.6 3 8 3s8-1.3 8-3',
  git: 'M6 3v12M6 15a3 3 0 1 0 0 6a3 3 0 0 0 0-6zM18 6a3 3 0 1 0 0 .01M18 9a9 9 0 0 1-9 9',
  ozet: 'M4 4h7v7H4zM13 4h7v7h-7zM4 13h7v7H4zM13 13h7v7h-7z',
  izleme: 'M3 12h4l3-8l4 16l3-8h4',
  oturumlar: 'M9 11a4 4 0 1 0 0-8a4 4 0 0 0 0 8zM2 21a7 7 0 0 1 14 0M17 3.5a4 4 0 0 1 0 7M22 21a7 7 0 0 0-4-6.3',
  alert: 'M12 3l10 18H2zM12 10v5M12 18v.01',
  awr: 'M4 20V10M10 20V4M16 20v-7M22 20H2',
  redoundo: 'M3 8h12a5 5 0 0 1 0 10H8M7 4L3 8l4 4',
  tablespace: 'M3 5h18v4H3zM3 11h18v4H3zM3 17h18v3H3z',
  cop: 'M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3',
  joblar: 'M12 3a9 9 0 1 1 0 18a9 9 0 0 1 0-18zM12 7v5h4',
  aq: 'M3 6h14M3 12h14M3 18h14M19 4l2 2l-2 2M19 10l2 2l-2 2',
  parametre: 'M4 6h10M18 6h2M4 12h4M12 12h8M4 18h12M20 18h0M14 4v4M8 10v4M16 16v4',
  kullanicilar: 'M12 11a4 4 0 1 0 0-8a4 4 0 0 0 0 8zM4 21a8 8 0 0 1 16 0',
  rman: 'M12 3l8 3v6c0 5-3.5 8-8 9c-4.5-1-8-4-8-9V6zM9 12l2 2l4-4',
  invalid: 'M12 3a9 9 0 1 1 0 18a9 9 0 0 1 0-18zM5.6 5.6l12.8 12.8',
  resourceManager: 'M4 20V14M9 20V9M14 20V12M19 20V5M2 20h20',
  raporlar: 'M6 3h9l4 4v14H6zM15 3v4h4M9 12h7M9 16h7',
  yenile: 'M20 11a8 8 0 1 0-2.3 6.3M20 4v7h-7',
  durdur: 'M6 6h12v12H6z',
  anahtar: 'M15 3a6 6 0 1 1-5.3 8.8L3 18.5V21h2.5l1-1H8v-1.5h1.5L14.2 14A6 6 0 0 1 15 3zM16.5 7.5v.01',
  yukle: 'M12 3v12M7 10l5 5l5-5M4 21h16',
  derle: 'M8 6l-6 6l6 6M16 6l6 6l-6 6M14 4l-4 16',
  guc: 'M12 2v10M6.3 6.3a8 8 0 1 0 11.4 0',
  tablo: 'M3 4h18v16H3zM3 10h18M3 15h18M9 10v10M15 10v10',
  view: 'M2 12s3.6-7 10-7s10 7 10 7s-3.6 7-10 7s-10-7-10-7zM12 9a3 3 0 1 1 0 6a3 3 0 0 1 0-6z',
  mview: 'M2 12s3.6-7 10-7s10 7 10 7s-3.6 7-10 7s-10-7-10-7zM12 9a3 3 0 1 1 0 6a3 3 0 0 1 0-6zM4 21h16',
  paket: 'M12 2l9 5v10l-9 5l-9-5V7zM3 7l9 5l9-5M12 12v10',
  'paket-govde': 'M12 2l9 5v10l-9 5l-9-5V7zM3 7l9 5l9-5M12 12v10M7.5 14.5l3 1.7',
  procedure: 'M5 4h14v16H5zM9 9l3 3l-3 3M13 15h3',
  function: 'M14 4h-2a3 3 0 0 0-3 3v13M6 11h7M15 14l4 5M19 14l-4 5',
  trigger: 'M13 2L4 14h7l-1 8l9-12h-7z',
  sequence: 'M4 7h3M4 12h3M4 17h3M10 7h10M10 12h10M10 17h10',
  indeks: 'M6 3v18M6 5h10l-3 3l3 3H6',
  tip: 'M4 6V4h16v2M12 4v16M9 20h6',
  synonym: 'M7 7h10M7 7l3-3M7 7l3 3M17 17H7M17 17l-3-3M17 17l-3 3',
  obje: 'M4 4h16v16H4z',
  ok: 'M9 6l6 6l-6 6',
  arti: 'M12 5v14M5 12h14',
  eksi: 'M5 12h14',
  script: 'M8 4h11v12a4 4 0 0 1-4 4H6a3 3 0 0 1-3-3v-1h12v1a3 3 0 0 0 3 3M8 4a3 3 0 0 0-3 3v9M11 9h5M11 13h5',
  plan: 'M5 3v6M5 9h7v6M12 15h7v6M5 9v12',
  commit: 'M12 8a4 4 0 1 1 0 8a4 4 0 0 1 0-8zM2 12h6M16 12h6',
  rollback: 'M9 14l-5-5l5-5M4 9h11a5 5 0 0 1 0 10h-3',
  kapat: 'M6 6l12 12M18 6L6 18',
  yorum: 'M4 5h16v11H9l-5 4z',
  'yer-imi': 'M6 3h12v18l-6-4l-6 4z',
  'coklu-sec': 'M4 5h4v4H4zM4 15h4v4H4zM11 7h9M11 17h9M5 7l1 1l2-2',
  klasor: 'M3 6a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z',
  dosya: 'M6 3h8l5 5v13H6zM14 3v5h5',
  solpanel: 'M3 4h18v16H3zM9 4v16',
  'ana-pencere': 'M3 4h18v16H3zM3 9h18',
} as const;

export type IkonAdi = keyof typeof IKONLAR;

export interface IkonOzellikleri {
  ad: IkonAdi;
  boyut?: number;
  kalinlik?: number;
  sinif?: string;
  stil?: CSSProperties;
}

export function Ikon({ ad, boyut = 16, kalinlik = 2, sinif, stil }: IkonOzellikleri) {
  return (
    <svg
      className={sinif ? `ikon ${sinif}` : 'ikon'}
      style={stil}
      width={boyut}
      height={boyut}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={kalinlik}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d={IKONLAR[ad]} />
    </svg>
  );
}
