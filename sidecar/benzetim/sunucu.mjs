// The simulated database server. One folder per instance under TSVDL_BENZETIM_DIZIN, one SQLite
// file per schema (SYS holds the dictionary and the session table), seeded from tohum/ on first
// use. Every server session has its own SQLite connection in WAL mode; its uncommitted work is
// kept in the session's layer between calls (katman.mjs), so it is invisible to other sessions,
// a rollback drops it, and writers of different sessions do not wait for each other.

import Database from 'better-sqlite3';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { oraHatasi } from './hatalar.mjs';
import { aralikMetni, dsAralikMetni, ymAralikMetni } from './aralik.mjs';
import { tipCoz, tipAdi, veriUzunlugu } from './tipler.mjs';
import {
  tarihBicimle, tarihOku, tarihCoz, tarihMetni, simdiUtc, sayiMetni, sayiBicimle, sayiOku,
  sunucuSaatiMs,
} from './bicim.mjs';
import { ariza, arizalar } from './arizalar.mjs';
import { KILIT_TABLOSU, kilitleriBirak } from './kilit.mjs';
import { SATIRNO_TABLOSU, satirNo, katmaniAt } from './katman.mjs';
import { imlecleriKapat } from './imlec.mjs';
import { kayitlilariKapat } from './anahtar_kilidi.mjs';
import { saklanacakDeger } from './yurutucu.mjs';
import { DIZI_TABLOSU, sonrakiDeger, simdikiDeger } from './dizi.mjs';
import { TABLO_DEGISIM_TABLOLARI, gizliKolonAdi } from './tablo_degisimi.mjs';
import { SQLTUNE_TABLOLARI, SQLTUNE_SOZLUGU, sqltuneGorunumleri } from './sqltune.mjs';
import { HESAP_TABLOLARI, HESAP_SOZLUGU, HESAP_YETKILI, hesapGorunumleri, parolaZamani, rolleriAc } from './hesaplar.mjs';
import { EK_NESNE_TABLOLARI, EK_NESNE_SOZLUGU, EK_NESNE_YETKILI, ekNesneGorunumleri } from './ek_nesneler.mjs';
import { oracleIslevleri } from './islevler.mjs';
import { siraIslevleri } from './sira.mjs';
import { planTablosuKur } from './plan.mjs';
import { sqlAlaniKur, SQL_ALANI_GORUNUMLERI } from './sql_alani.mjs';
import { dbaTablolari, dbaGorunumleri, DBA_GORUNUMLERI, oturumAdresi, istatistikArtir } from './dba_gorunumleri.mjs';
import { awrTablolari, awrGorunumleri, awrTablolariniGuncelle, AWR_GORUNUMLERI, AWR_TABLOLARI, ilkKonteyner } from './awr.mjs';
import { yonetimTablolari, yonetimGorunumleri, YONETIM_GORUNUMLERI } from './yonetim_gorunumleri.mjs';
import { depolamaGorunumleri, DEPOLAMA_GORUNUMLERI, DEPOLAMA_GENEL } from './depolama_gorunumleri.mjs';
import { aralikCoz } from './aralik.mjs';
import { ZAMANLAYICI_TABLOLARI, zamanlayiciTohumla } from './zamanlayici.mjs';
import { COP_TABLOSU, COP_YETKILI, COP_GENEL, copGorunumleri } from './cop_kutusu.mjs';
import { sistemTablolari, sistemGorunumleri, SISTEM_ISTATISTIK_GORUNUMLERI } from './sistem_istatistik.mjs';
import { keepIslevleriKur } from './keep.mjs';
import { izlemeTablolari, izlemeGorunumleri, IZLEME_GORUNUMLERI, beklemeSinifi, durumDegisecek } from './izleme_gorunumleri.mjs';
import { DERLEME_TABLOLARI, gecersizleriTohumla } from './derleme.mjs';
import { tabloKisitlari } from './kisitlar.mjs';
import { KISIT_DURUM_TABLOSU, kisitDurumlari, kapaliKisitlar } from './kisit_durumu.mjs';
import { BAGIMLILIK_GENEL, BAGIMLILIK_YETKILI, bagimlilikTablosu, bagimlilikGorunumleri } from './bagimlilik.mjs';
import { TETIK_KOLON_GENEL, TETIK_KOLON_YETKILI, tetikKolonTablosu, tetikKolonGorunumleri } from './tetik_kolonlari.mjs';
import { gorunumMetni } from './gorunum.mjs';
import { kipIzle, varsayilanKip } from './deyim_kipi.mjs';
import { yetkiAnahtari, nesneYetkileriniOku } from './nesne_yetkileri.mjs';
import { sinonimleriTohumla } from './tohum_sinonim.mjs';
import { HR_TABLOLARI, SYSTEM_INDEKSI, hrNesneleriniTohumla } from './hr_nesneleri.mjs';
import {
  METADATA_TABLOLARI, METADATA_SOZLUK_GENEL, METADATA_SOZLUK_YETKILI, metadataGorunumleri,
} from './metadata.mjs';
import { TABLO_SOZLUGU_SYS, TABLO_SOZLUGU_GORUNUMLERI, TABLO_SOZLUGU_YETKILI, tabloSozluguGorunumleri } from './tablo_sozlugu.mjs';
import {
  ondalikOku, topla, cikar, carp, bol, sqliteSayisi, ondalikMetni, hassasiyeteSigdir,
} from './ondalik.mjs';

const BURASI = path.dirname(fileURLToPath(import.meta.url));
const TOHUM = path.join(BURASI, 'tohum');

let kokDizin = null;
function kok() {
  if (kokDizin) return kokDizin;
  kokDizin = process.env.TSVDL_BENZETIM_DIZIN || fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-benzetim-'));
  fs.mkdirSync(kokDizin, { recursive: true });
  return kokDizin;
}

const SYS_SEMASI = `
CREATE TABLE "USER$" ("USER#" NUMBER PRIMARY KEY, NAME VARCHAR2(128) UNIQUE, PASSWORD VARCHAR2(128),
  ACCOUNT_STATUS VARCHAR2(32), GRACE_DAYS NUMBER, YETKILER VARCHAR2(4000), CREATED DATE);
CREATE TABLE "SESSION$" (SID NUMBER PRIMARY KEY, "SERIAL#" NUMBER, USERNAME VARCHAR2(128), STATUS VARCHAR2(8),
  SCHEMANAME VARCHAR2(128), OSUSER VARCHAR2(128), MACHINE VARCHAR2(64), PROGRAM VARCHAR2(84),
  MODULE VARCHAR2(64), ACTION VARCHAR2(64), CLIENT_IDENTIFIER VARCHAR2(64), CLIENT_INFO VARCHAR2(64),
  LOGON_TIME DATE, SON_CAGRI_MS NUMBER, EVENT VARCHAR2(64), SERVICE_NAME VARCHAR2(64), SAHIP_PID NUMBER);
CREATE TABLE "SAYAC$" (AD VARCHAR2(30) PRIMARY KEY, DEGER NUMBER);
CREATE TABLE "NESNE$" (OBJECT_ID NUMBER PRIMARY KEY, OWNER VARCHAR2(128), OBJECT_NAME VARCHAR2(128),
  OBJECT_TYPE VARCHAR2(23), CREATED DATE, LAST_DDL_TIME DATE, STATUS VARCHAR2(7),
  TABLO_SAHIBI VARCHAR2(128), TABLO_ADI VARCHAR2(128), BENZERSIZ VARCHAR2(9), METIN CLOB,
  UNIQUE (OWNER, OBJECT_NAME, OBJECT_TYPE));
CREATE TABLE "SOURCE$" (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(12), LINE NUMBER, TEXT VARCHAR2(4000));
CREATE TABLE "ERROR$" (OWNER VARCHAR2(128), NAME VARCHAR2(128), TYPE VARCHAR2(12), SEQUENCE NUMBER, LINE NUMBER,
  POSITION NUMBER, TEXT VARCHAR2(4000), ATTRIBUTE VARCHAR2(9), MESSAGE_NUMBER NUMBER);
CREATE TABLE "IND$" ("OBJ#" NUMBER PRIMARY KEY, FLAGS NUMBER);
CREATE TABLE "INSTANCE$" (INSTANCE_NUMBER NUMBER, INSTANCE_NAME VARCHAR2(16), HOST_NAME VARCHAR2(64),
  VERSION VARCHAR2(17), STARTUP_TIME DATE, STATUS VARCHAR2(12), DATABASE_STATUS VARCHAR2(17), INSTANCE_ROLE VARCHAR2(18));
CREATE TABLE "DATABASE$" (DBID NUMBER, NAME VARCHAR2(9), DB_UNIQUE_NAME VARCHAR2(30), CREATED DATE,
  LOG_MODE VARCHAR2(12), OPEN_MODE VARCHAR2(20), DATABASE_ROLE VARCHAR2(16), PLATFORM_NAME VARCHAR2(101));
`;

// Tables added after the first instances were laid out: created on every open when missing.
const SYS_EKLERI = `
CREATE INDEX IF NOT EXISTS "SOURCE$_BIRIM" ON "SOURCE$" (OWNER, NAME, TYPE, LINE);
CREATE INDEX IF NOT EXISTS "NESNE$_AD" ON "NESNE$" (OWNER, OBJECT_NAME, OBJECT_TYPE);
CREATE INDEX IF NOT EXISTS "ERROR$_BIRIM" ON "ERROR$" (OWNER, NAME, TYPE, SEQUENCE);
CREATE TABLE IF NOT EXISTS "TABSTAT$" (OWNER VARCHAR2(128), TABLE_NAME VARCHAR2(128), NUM_ROWS NUMBER, BLOCKS NUMBER,
  AVG_ROW_LEN NUMBER, SAMPLE_SIZE NUMBER, LAST_ANALYZED DATE, PRIMARY KEY (OWNER, TABLE_NAME));
CREATE TABLE IF NOT EXISTS "SYN$" (OWNER VARCHAR2(128), SYNONYM_NAME VARCHAR2(128), TABLE_OWNER VARCHAR2(128),
  TABLE_NAME VARCHAR2(128), DB_LINK VARCHAR2(128), PRIMARY KEY (OWNER, SYNONYM_NAME));
CREATE TABLE IF NOT EXISTS "LONGOPS$" (SID NUMBER, "SERIAL#" NUMBER, OPNAME VARCHAR2(64), TARGET VARCHAR2(64),
  TARGET_DESC VARCHAR2(32), SOFAR NUMBER, TOTALWORK NUMBER, UNITS VARCHAR2(32), START_TIME DATE, LAST_UPDATE_TIME DATE,
  TIME_REMAINING NUMBER, ELAPSED_SECONDS NUMBER, MESSAGE VARCHAR2(512), USERNAME VARCHAR2(128), SQL_ID VARCHAR2(13));
CREATE TABLE IF NOT EXISTS "PDB$" (CON_ID NUMBER, DBID NUMBER, CON_UID NUMBER, GUID RAW(16), NAME VARCHAR2(128),
  OPEN_MODE VARCHAR2(10), RESTRICTED VARCHAR2(3), OPEN_TIME TIMESTAMP WITH TIME ZONE(3), CREATE_SCN NUMBER, TOTAL_SIZE NUMBER,
  BLOCK_SIZE NUMBER, RECOVERY_STATUS VARCHAR2(8));
CREATE TABLE IF NOT EXISTS "PARAMETER$" (NUM NUMBER PRIMARY KEY, NAME VARCHAR2(80), TYPE NUMBER, VALUE VARCHAR2(4000),
  DEFAULT_VALUE VARCHAR2(255), ISDEFAULT VARCHAR2(9), ISSES_MODIFIABLE VARCHAR2(5), ISSYS_MODIFIABLE VARCHAR2(9),
  DESCRIPTION VARCHAR2(255));
`;

// The instance parameters V$PARAMETER lists: number, name, type (1 boolean, 2 string,
// 3 integer, 6 big integer), value, default, session-modifiable, system-modifiable, description.
function parametreler(t) {
  return [
    [66, 'processes', 3, '300', '100', 'FALSE', 'FALSE', 'user processes'],
    [71, 'sessions', 3, '472', null, 'FALSE', 'IMMEDIATE', 'user and system sessions'],
    [242, 'db_block_size', 3, '8192', '8192', 'FALSE', 'FALSE', 'Size of database block in bytes'],
    [361, 'compatible', 2, '19.0.0', '19.0.0', 'FALSE', 'FALSE', 'Database will be completely compatible with this software version'],
    [436, 'open_cursors', 3, '300', '50', 'FALSE', 'IMMEDIATE', 'max # cursors per session'],
    [648, 'nls_language', 2, 'AMERICAN', 'AMERICAN', 'TRUE', 'FALSE', 'NLS language name'],
    [649, 'nls_territory', 2, 'AMERICA', 'AMERICA', 'TRUE', 'FALSE', 'NLS territory name'],
    [656, 'nls_date_format', 2, null, null, 'TRUE', 'FALSE', 'NLS Oracle date format'],
    [1000, 'optimizer_mode', 2, 'ALL_ROWS', 'ALL_ROWS', 'TRUE', 'IMMEDIATE', 'optimizer mode'],
    [1058, 'cursor_sharing', 2, 'EXACT', 'EXACT', 'TRUE', 'IMMEDIATE', 'cursor sharing mode'],
    [1200, 'db_name', 2, t.db, null, 'FALSE', 'FALSE', 'database name specified in CREATE DATABASE'],
    [1201, 'instance_name', 2, t.ornekAdi, null, 'FALSE', 'FALSE', 'instance name supported by the instance'],
    [1202, 'service_names', 2, t.servis, null, 'FALSE', 'IMMEDIATE', 'service names supported by the instance'],
    [1300, 'undo_tablespace', 2, 'UNDOTBS1', null, 'FALSE', 'IMMEDIATE', 'use/switch undo tablespace'],
    [1400, 'sga_target', 6, '1610612736', '0', 'FALSE', 'IMMEDIATE', 'Target size of SGA'],
    [1401, 'pga_aggregate_target', 6, '536870912', '0', 'FALSE', 'IMMEDIATE', 'Target size for the aggregate PGA memory consumed by the instance'],
    [1500, 'control_management_pack_access', 2, t.paketErisimi ?? 'DIAGNOSTIC+TUNING', 'DIAGNOSTIC+TUNING', 'FALSE', 'IMMEDIATE', 'declares which manageability packs are enabled'],
  ];
}

function simdiMetni() {
  return tarihMetni(simdiUtc());
}

function tanimlar() {
  return JSON.parse(fs.readFileSync(path.join(TOHUM, 'ornekler.json'), 'utf8')).ornekler;
}

function nesneleriKaydet(sys, sema, dosya) {
  const db = new Database(dosya, { readonly: true });
  const satirlar = db.prepare("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid").all();
  db.close();
  for (const s of satirlar) {
    const tur = { table: 'TABLE', view: 'VIEW', index: 'INDEX' }[s.type];
    if (!tur) continue;
    nesneEkle(sys, {
      sahip: sema, ad: s.name, tur,
      tabloSahibi: tur === 'INDEX' ? sema : null, tabloAdi: tur === 'INDEX' ? s.tbl_name : null,
      benzersiz: tur === 'INDEX' ? (/^CREATE\s+UNIQUE/i.test(s.sql) ? 'UNIQUE' : 'NONUNIQUE') : null,
      // a view keeps its query as ALL_VIEWS shows it
      metin: tur === 'VIEW' ? gorunumMetni(s.sql) : null,
    });
    if (tur === 'TABLE') kisitIndeksleriniKaydet(sys, sema, s.name, s.sql);
  }
}

// A primary key or unique constraint comes with a unique index of the same name.
export function kisitIndeksleriniKaydet(sys, sema, tablo, sql) {
  for (const k of tabloKisitlari(sql, tablo)) {
    if (k.tur !== 'P' && k.tur !== 'U') continue;
    nesneEkle(sys, { sahip: sema, ad: k.ad, tur: 'INDEX', tabloSahibi: sema, tabloAdi: tablo, benzersiz: 'UNIQUE' });
  }
}

function sayac(sys, ad) {
  sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, 1) ON CONFLICT(AD) DO UPDATE SET DEGER = DEGER + 1').run(ad);
  return Number(sys.prepare('SELECT DEGER FROM "SAYAC$" WHERE AD = ?').get(ad).DEGER);
}

export function nesneEkle(sys, { sahip, ad, tur, durum = 'VALID', tabloSahibi = null, tabloAdi = null, benzersiz = null, metin = null }) {
  const simdi = simdiMetni();
  const var_ = sys.prepare('SELECT OBJECT_ID FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sahip, ad, tur);
  if (var_) {
    sys.prepare('UPDATE "NESNE$" SET LAST_DDL_TIME = ?, STATUS = ?, METIN = ? WHERE OBJECT_ID = ?').run(simdi, durum, metin, var_.OBJECT_ID);
    return Number(var_.OBJECT_ID);
  }
  const no = sayac(sys, 'OBJECT_ID') + 73000;
  sys.prepare(`INSERT INTO "NESNE$" (OBJECT_ID, OWNER, OBJECT_NAME, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS, TABLO_SAHIBI, TABLO_ADI, BENZERSIZ, METIN)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`).run(no, sahip, ad, tur, simdi, simdi, durum, tabloSahibi, tabloAdi, benzersiz, metin);
  return no;
}

// The dictionary's statements are a few fixed texts run on every driver call (the session's
// status among them): each is prepared once per connection and kept. A statement still being
// read is never handed out twice, and each caller gets it in the default mode.
function hazirlananlariSakla(db, sinir = 512) {
  const asil = db.prepare.bind(db);
  const hazir = new Map();
  db.prepare = (metin) => {
    let s = hazir.get(metin);
    if (s === undefined || s.busy) {
      s = kipIzle(asil(metin));
      if (hazir.size >= sinir) hazir.delete(hazir.keys().next().value);
      hazir.set(metin, s);
      return s;
    }
    return varsayilanKip(s);
  };
}

// SYS's own objects that users meet: the table DUAL and its public synonym (the table itself is
// answered by each session's DUAL view).
function sysNesneleri(sys) {
  const var_ = (sahip, ad, tur) => sys.prepare('SELECT 1 FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = ?').get(sahip, ad, tur);
  try {
    sys.transaction(() => {
      if (!var_('SYS', 'DUAL', 'TABLE')) nesneEkle(sys, { sahip: 'SYS', ad: 'DUAL', tur: 'TABLE' });
      if (!var_('PUBLIC', 'DUAL', 'SYNONYM')) nesneEkle(sys, { sahip: 'PUBLIC', ad: 'DUAL', tur: 'SYNONYM' });
      sys.prepare(`INSERT OR IGNORE INTO "SYN$" VALUES ('PUBLIC', 'DUAL', 'SYS', 'DUAL', NULL)`).run();
    }).immediate();
  } catch { /* another process opening the instance made them */ }
}

class Ornek {
  constructor(tanim) {
    this.tanim = tanim;
    this.dizin = path.join(kok(), tanim.servis);
    this.hazirla();
    this.sys = new Database(path.join(this.dizin, 'SYS.db'), { timeout: 5000 });
    hazirlananlariSakla(this.sys);
    this.sys.pragma('journal_mode = WAL');
    // The simulation's files are never synced: a commit still survives the simulation's process
    // being killed (it is written to the WAL, held by the operating system); only a crash of the
    // machine could lose or break them, and they are a test fixture, made anew. Every DDL
    // commits the dictionary, and the syncs (at each commit, or at each checkpoint) were most of
    // a DDL's cost.
    this.sys.pragma('synchronous = OFF');
    this.sys.exec(SYS_EKLERI);
    this.sys.exec(TABLO_SOZLUGU_SYS);
    this.sys.exec(KILIT_TABLOSU);
    this.sys.exec(SATIRNO_TABLOSU);
    this.sys.exec(DIZI_TABLOSU);
    this.sys.exec(TABLO_DEGISIM_TABLOLARI);
    this.sys.exec(COP_TABLOSU);
    this.sys.exec(HESAP_TABLOLARI);
    this.sys.exec(EK_NESNE_TABLOLARI);
    this.sys.exec(ZAMANLAYICI_TABLOLARI);
    zamanlayiciTohumla(this.sys, sunucuSaatiMs(), nesneEkle);
    this.sys.exec(DERLEME_TABLOLARI);
    this.sys.exec(METADATA_TABLOLARI);
    this.sys.exec(KISIT_DURUM_TABLOSU);
    this.sys.exec(AWR_TABLOLARI);
    awrTablolariniGuncelle(this.sys);
    if (tanim.konteyner && !this.sys.prepare('SELECT 1 FROM "PDB$"').get()) {
      this.sys.prepare(`INSERT INTO "PDB$" VALUES (3, ?, ?, NULL, ?, 'READ WRITE', 'NO', ?, 2200000, 1073741824, 8192, 'ENABLED')`)
        .run(tanim.dbid + 3, tanim.dbid + 3, tanim.konteyner, `${simdiMetni()}.000 +00:00`);
    }
    this.sys.exec(SQLTUNE_TABLOLARI);
    if (!this.sys.prepare('SELECT 1 FROM "PARAMETER$"').get()) {
      const ekle = this.sys.prepare('INSERT OR IGNORE INTO "PARAMETER$" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
      for (const [no, ad, tur, deger, varsayilan, oturum, sistem, aciklama] of parametreler(tanim)) {
        ekle.run(no, ad, tur, deger, varsayilan, deger === varsayilan ? 'TRUE' : 'FALSE', oturum, sistem, aciklama);
      }
    }
    sysNesneleri(this.sys);
    // the instance's own processes: sessions without a user, below the first user session's SID
    const arka = this.sys.prepare(`INSERT OR IGNORE INTO "SESSION$" (SID, "SERIAL#", USERNAME, STATUS, OSUSER, MACHINE, PROGRAM,
      LOGON_TIME, SON_CAGRI_MS, EVENT, SERVICE_NAME) SELECT ?, 1, NULL, 'ACTIVE', 'oracle', ?, ?, STARTUP_TIME, ?, ?, 'SYS$BACKGROUND' FROM "INSTANCE$"`);
    for (const [sid, ad, olay] of [[1, 'PMON', 'pmon timer'], [2, 'CLMN', 'pmon timer'], [3, 'PSP0', 'rdbms ipc message'],
      [4, 'VKTM', 'VKTM Logical Idle Wait'], [5, 'DBW0', 'rdbms ipc message'], [6, 'LGWR', 'rdbms ipc message'],
      [7, 'CKPT', 'rdbms ipc message'], [8, 'SMON', 'smon timer']]) {
      arka.run(sid, tanim.sunucu, `oracle@${tanim.sunucu} (${ad})`, Date.now(), olay);
    }
    sinonimleriTohumla(this.sys, TOHUM, this.tanim.kullanicilar.map((k) => k.ad), nesneEkle);
    this.canli = new Map();
    // what V$SESSION shows of this process's sessions stays in SESSION$ after it
    process.once('exit', () => {
      try {
        for (const o of this.canli.values()) o.durumuKaydet();
      } catch { /* the file may be gone with a test's folder */ }
    });
  }

  hazirla() {
    if (fs.existsSync(this.dizin)) return;
    const gecici = `${this.dizin}.hazir-${process.pid}-${Date.now()}`;
    fs.mkdirSync(gecici, { recursive: true });
    const sys = new Database(path.join(gecici, 'SYS.db'));
    sys.pragma('journal_mode = WAL');
    sys.exec(SYS_SEMASI);
    const t = this.tanim;
    const simdi = simdiMetni();
    sys.prepare('INSERT INTO "INSTANCE$" VALUES (1, ?, ?, ?, ?, ?, ?, ?)').run(t.ornekAdi, t.sunucu, t.surum, simdi, 'OPEN', 'ACTIVE', 'PRIMARY_INSTANCE');
    sys.prepare('INSERT INTO "DATABASE$" VALUES (?, ?, ?, ?, ?, ?, ?, ?)').run(t.dbid, t.db, t.db, simdi, 'NOARCHIVELOG', 'READ WRITE', 'PRIMARY', 'Linux x86 64-bit');
    // HR's further objects need SCOTT and SYSTEM, whom they name
    const hrEkleri = ['HR', 'SCOTT', 'SYSTEM'].every((ad) => t.kullanicilar.some((k) => k.ad === ad));
    t.kullanicilar.forEach((k, i) => {
      sys.prepare('INSERT INTO "USER$" VALUES (?, ?, ?, ?, NULL, ?, ?)').run(i === 0 && k.ad === 'SYS' ? 0 : 100 + i, k.ad, k.sifre, 'OPEN', k.yetkiler.join(','), simdi);
      const dosya = path.join(gecici, `${k.ad}.db`);
      if (k.ad !== 'SYS') {
        const db = new Database(dosya);
        db.pragma('journal_mode = WAL');
        const tohum = path.join(TOHUM, `${k.ad}.sql`);
        if (fs.existsSync(tohum)) db.exec(fs.readFileSync(tohum, 'utf8'));
        if (k.ad === 'HR' && hrEkleri) db.exec(HR_TABLOLARI);
        db.close();
        nesneleriKaydet(sys, k.ad, dosya);
      }
    });
    if (t.kullanicilar.some((k) => k.ad === 'SCOTT')) {
      sys.exec(DERLEME_TABLOLARI);
      gecersizleriTohumla(sys, nesneEkle);
    }
    if (hrEkleri) {
      sys.exec(SYS_EKLERI);
      sys.exec(DIZI_TABLOSU);
      sys.exec(DERLEME_TABLOLARI);
      sys.exec(TABLO_SOZLUGU_SYS);
      sys.exec(METADATA_TABLOLARI);
      const hr = new Database(path.join(gecici, 'HR.db'));
      hr.exec(SYSTEM_INDEKSI);
      hr.close();
      sys.transaction(() => hrNesneleriniTohumla(sys, nesneEkle))();
    }
    sys.close();
    try {
      fs.renameSync(gecici, this.dizin);
    } catch {
      fs.rmSync(gecici, { recursive: true, force: true });
    }
  }

  kullanici(ad) {
    return this.sys.prepare('SELECT * FROM "USER$" WHERE NAME = ?').get(ad) ?? null;
  }

  semalar() {
    return this.sys.prepare('SELECT NAME FROM "USER$" ORDER BY "USER#"').all().map((r) => r.NAME);
  }

  semaDosyasi(sema) {
    return path.join(this.dizin, `${sema}.db`);
  }

  // Password states scripted by a test take effect once, as if a DBA had changed the account.
  parolaArizalari() {
    for (const k of arizalar('parola')) {
      if (!k.kullanici) continue;
      const anahtar = `parola:${k.id ?? JSON.stringify(k)}`;
      const uygulandi = this.sys.prepare('SELECT 1 FROM "SAYAC$" WHERE AD = ?').get(anahtar);
      if (uygulandi) continue;
      const durum = { 'suresi-doldu': 'EXPIRED', 'dolmak-uzere': 'EXPIRED(GRACE)', kilitli: 'LOCKED', acik: 'OPEN' }[k.durum] ?? 'OPEN';
      const ad = k.kullanici.toUpperCase();
      this.sys.prepare('UPDATE "USER$" SET ACCOUNT_STATUS = ?, GRACE_DAYS = ? WHERE NAME = ?').run(durum, k.gun ?? 7, ad);
      // the dates DBA_USERS shows follow the state: an expired password expired now, one in its
      // grace period expires when the grace ends, a locked account was locked now
      const simdi = simdiMetni();
      if (k.durum === 'suresi-doldu') parolaZamani(this.sys, ad, { bitis: simdi });
      if (k.durum === 'dolmak-uzere') {
        parolaZamani(this.sys, ad, { bitis: this.sys.prepare("SELECT strftime('%Y-%m-%d %H:%M:%S', ?, ?)").pluck().get(simdi, `+${Number(k.gun ?? 7)} days`) });
      }
      if (k.durum === 'acik') parolaZamani(this.sys, ad, { degisti: simdi });
      if (k.durum === 'kilitli' || k.durum === 'acik') {
        this.sys.prepare(`INSERT INTO "USERTS$" (NAME, LOCK_DATE) VALUES (?, ?) ON CONFLICT(NAME) DO UPDATE SET LOCK_DATE = excluded.LOCK_DATE`)
          .run(ad, k.durum === 'kilitli' ? simdi : null);
      }
      this.sys.prepare('INSERT INTO "SAYAC$" (AD, DEGER) VALUES (?, 1)').run(anahtar);
    }
  }

  // Logon. Returns the server session and the warning the logon produced, or throws the error
  // Oracle gives.
  girisYap({ kullanici, sifre, yeniSifre, yetki, program }) {
    this.parolaArizalari();
    const ad = (kullanici ?? '').startsWith('"') ? kullanici.slice(1, -1) : (kullanici ?? '').toUpperCase();
    const k = this.kullanici(ad);
    if (!k || k.PASSWORD !== sifre) throw oraHatasi(1017);
    const yetkiler = (k.YETKILER ?? '').split(',').filter(Boolean);
    if (yetki && !yetkiler.includes(yetki)) throw oraHatasi(1031);
    if (k.ACCOUNT_STATUS === 'LOCKED') throw oraHatasi(28000);
    let uyari = null;
    if (yeniSifre !== undefined && yeniSifre !== null) {
      if (yeniSifre === sifre) throw oraHatasi(28007);
      this.sys.prepare('UPDATE "USER$" SET PASSWORD = ?, ACCOUNT_STATUS = ? WHERE NAME = ?').run(yeniSifre, 'OPEN', ad);
      parolaZamani(this.sys, ad, { degisti: simdiMetni() });
    } else if (k.ACCOUNT_STATUS === 'EXPIRED') {
      throw oraHatasi(28001);
    } else if (k.ACCOUNT_STATUS === 'EXPIRED(GRACE)') {
      uyari = oraHatasi(28002, { args: [k.GRACE_DAYS ?? 7] });
    }
    const oturum = new SunucuOturumu(this, {
      kullanici: ad, yetkiler, program, sysdba: yetki === 'SYSDBA',
      sema: yetki === 'SYSDBA' ? 'SYS' : ad,
    });
    istatistikArtir(oturum, 'oturumAcma');
    return { oturum, uyari };
  }

  sifreDegistir(ad, eski, yeni) {
    const k = this.kullanici(ad);
    if (!k || k.PASSWORD !== eski) throw oraHatasi(1017);
    if (eski === yeni) throw oraHatasi(28007);
    this.sys.prepare('UPDATE "USER$" SET PASSWORD = ?, ACCOUNT_STATUS = ? WHERE NAME = ?').run(yeni, 'OPEN', ad);
  }

  // ALTER SYSTEM KILL SESSION.
  oldur(sid, serial) {
    const satir = this.sys.prepare('SELECT * FROM "SESSION$" WHERE SID = ?').get(sid);
    if (!satir || Number(satir['SERIAL#']) !== serial) throw oraHatasi(30);
    if (satir.USERNAME === null) throw oraHatasi(29);
    const o = this.canli.get(sid);
    if (o && o.serial === serial) o.sunucudaBitir(28);
    else this.sys.prepare('DELETE FROM "SESSION$" WHERE SID = ?').run(sid);
  }
}

const ornekler = new Map();

export function ornekBul(servis) {
  const ad = servis.toUpperCase();
  if (ornekler.has(ad)) return ornekler.get(ad);
  const tanim = tanimlar().find((t) => t.servis.toUpperCase() === ad);
  if (!tanim) return null;
  const o = new Ornek(tanim);
  ornekler.set(ad, o);
  return o;
}

// ---------------------------------------------------------------------------------------------
// Server sessions

const SYS_PAKETLERI = ['DBMS_APPLICATION_INFO', 'DBMS_DEBUG', 'DBMS_LOB', 'DBMS_LOCK', 'DBMS_METADATA', 'DBMS_MVIEW', 'DBMS_OUTPUT',
  'DBMS_SCHEDULER', 'DBMS_SESSION', 'DBMS_STANDARD', 'DBMS_STATS', 'DBMS_HPROF', 'DBMS_SQLTUNE'];
const SOZLUK_GENEL = ['DUAL', 'PRODUCT_COMPONENT_VERSION', 'ALL_OBJECTS', 'USER_OBJECTS', 'ALL_SOURCE', 'USER_SOURCE', 'ALL_ERRORS',
  'USER_ERRORS', 'ALL_TAB_COLUMNS', 'USER_TAB_COLUMNS', 'ALL_TABLES', 'USER_TABLES', 'ALL_VIEWS',
  'USER_VIEWS', 'ALL_INDEXES', 'USER_INDEXES', 'ALL_USERS', 'ALL_SYNONYMS', 'USER_SYNONYMS', 'USER_SEGMENTS',
  'ALL_SEQUENCES', 'USER_SEQUENCES', 'ALL_CONSTRAINTS', 'USER_CONSTRAINTS', 'ALL_CONS_COLUMNS', 'USER_CONS_COLUMNS',
  'ALL_IND_COLUMNS', 'USER_IND_COLUMNS', 'ALL_PLSQL_OBJECT_SETTINGS', 'USER_PLSQL_OBJECT_SETTINGS', ...TABLO_SOZLUGU_GORUNUMLERI, ...HESAP_SOZLUGU, ...SQLTUNE_SOZLUGU, ...EK_NESNE_SOZLUGU, ...METADATA_SOZLUK_GENEL, ...BAGIMLILIK_GENEL, ...TETIK_KOLON_GENEL, ...DEPOLAMA_GENEL, ...COP_GENEL];
const SOZLUK_YETKILI = ['DBA_OBJECTS', 'DBA_SOURCE', 'DBA_ERRORS', 'DBA_TAB_COLUMNS', 'DBA_TABLES',
  'DBA_VIEWS', 'DBA_INDEXES', 'DBA_USERS', 'V$SESSION', 'GV$SESSION', 'V$INSTANCE', 'V$DATABASE', 'V$VERSION',
  'DBA_SYNONYMS', 'DBA_SEGMENTS', 'V$PARAMETER', 'V$PDBS', 'V$SESSION_LONGOPS', 'DBA_SEQUENCES', 'DBA_CONSTRAINTS',
  'DBA_CONS_COLUMNS', 'DBA_IND_COLUMNS', 'DBA_PLSQL_OBJECT_SETTINGS', ...SQL_ALANI_GORUNUMLERI, ...DBA_GORUNUMLERI, ...AWR_GORUNUMLERI, ...YONETIM_GORUNUMLERI, ...DEPOLAMA_GORUNUMLERI, ...COP_YETKILI, ...SISTEM_ISTATISTIK_GORUNUMLERI, ...IZLEME_GORUNUMLERI, ...TABLO_SOZLUGU_YETKILI, ...HESAP_YETKILI, ...EK_NESNE_YETKILI, ...METADATA_SOZLUK_YETKILI, ...BAGIMLILIK_YETKILI, ...TETIK_KOLON_YETKILI];
export const SOZLUK = new Set([...SOZLUK_GENEL, ...SOZLUK_YETKILI]);
const SOZLUK_GENEL_KUMESI = new Set(SOZLUK_GENEL);


export class SunucuOturumu {
  constructor(ornek, { kullanici, yetkiler, program, sema, sysdba = false }) {
    this.ornek = ornek;
    this.kullanici = kullanici;
    this.sysdba = sysdba;
    this.yetkiOkuma = { anahtar: null };
    this.sema = sema;
    this.nls = {
      tarih: 'DD-MON-RR',
      zaman: 'DD-MON-RR HH.MI.SSXFF AM',
      zamanTz: 'DD-MON-RR HH.MI.SSXFF AM TZR',
    };
    this.istemciKimligi = null;
    this.modul = program ?? null;
    this.eylem = null;
    this.cikti = { acik: false, satirlar: [], yarim: '' };
    this.diziler = new Map(); // CURRVAL of each sequence this session has drawn from
    this.bitti = null; // the Oracle error number that ended the session on the server
    this.konteyner = ilkKonteyner(ornek.tanim); // ALTER SESSION SET CONTAINER moves it
    this.saltOkunur = false; // SET TRANSACTION READ ONLY, until the transaction ends
    const sys = ornek.sys;
    const kullanilan = new Set(sys.prepare('SELECT SID FROM "SESSION$"').all().map((r) => Number(r.SID)));
    // Like Oracle, a new session takes the lowest free slot: a SID is reused once its session
    // has ended, only the serial tells the two apart.
    let sid = 18;
    while (kullanilan.has(sid)) sid++;
    this.sid = sid;
    this.serial = sayac(sys, 'SERIAL#') * 7 + 11000;
    sys.prepare(`INSERT INTO "SESSION$" (SID, "SERIAL#", USERNAME, STATUS, SCHEMANAME, OSUSER, MACHINE, PROGRAM, MODULE,
      LOGON_TIME, SON_CAGRI_MS, EVENT, SERVICE_NAME, SAHIP_PID) VALUES (?, ?, ?, 'INACTIVE', ?, ?, ?, ?, ?, ?, ?, 'SQL*Net message from client', ?, ?)`)
      .run(sid, this.serial, kullanici, sema, os.userInfo().username, os.hostname(), program ?? 'node', program ?? null,
        simdiMetni(), Date.now(), ornek.tanim.servis, process.pid);
    ornek.canli.set(sid, this);
    this.baglan();
  }

  baglan() {
    const db = new Database(':memory:', { timeout: 0 });
    db.defaultSafeIntegers(true);
    const semalar = this.ornek.semalar();
    if (!semalar.includes('SYS')) semalar.push('SYS');
    const sira = [this.sema, ...semalar.filter((s) => s !== this.sema)];
    for (const s of sira) {
      db.prepare('ATTACH DATABASE ? AS ' + `"${s}"`).run(this.ornek.semaDosyasi(s));
      // (never synced, as the dictionary)
      db.pragma(`"${s}".synchronous = OFF`);
    }
    db.pragma('foreign_keys = ON');
    // Oracle compares LIKE patterns with case
    db.pragma('case_sensitive_like = ON');
    this.db = db;
    this.semaListesi = semalar;
    islevleriKaydet(db, this);
    dbaTablolari(db, this);
    awrTablolari(db, this);
    yonetimTablolari(db, this);
    sistemTablolari(db, this);
    izlemeTablolari(db, this);
    sozlukGorunumleri(db, semalar.filter((s) => s !== 'SYS'), this.ornek.tanim.eksikPaketler ?? []);
    hesapGorunumleri(db, this);
    ekNesneGorunumleri(db, this);
    planTablosuKur(db, this.ornek);
    sqlAlaniKur(db);
    keepIslevleriKur(db);
  }

  simdi() {
    return simdiMetni();
  }

  // The ROWID of a row of a table, from SQLite's rowid; null for what is no table here.
  rowidOf(sema, tablo, satir) {
    const no = this.ornek.sys.prepare(`SELECT OBJECT_ID FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sema, tablo)?.OBJECT_ID;
    return no === undefined || satir === undefined || satir === null ? null : rowidMetni(no, satir);
  }

  // Fills the constraint and index-column tables of the dictionary views from the declarations.
  kisitlariYenile() {
    const db = this.db;
    db.exec('DELETE FROM temp."KISIT_T"; DELETE FROM temp."KISITKOL_T"; DELETE FROM temp."INDKOL_T";');
    const kisitlar = [];
    const indeksler = [];
    const tipler = new Map();
    const ifadeSayisi = new Map();
    const indeksSahibi = this.ornek.sys.prepare(`SELECT OWNER FROM "NESNE$" WHERE OBJECT_TYPE = 'INDEX' AND TABLO_SAHIBI = ?
      AND OBJECT_NAME = ? AND TABLO_ADI = ? ORDER BY OWNER = TABLO_SAHIBI DESC LIMIT 1`);
    for (const sema of this.semaListesi.filter((x) => x !== 'SYS')) {
      for (const r of db.prepare(`SELECT type, name, tbl_name, sql FROM "${sema}".sqlite_master WHERE name NOT LIKE 'sqlite_%' AND sql IS NOT NULL`).all()) {
        if (r.type === 'table') {
          tipler.set(`${sema}.${r.name}`, new Map(db.prepare('SELECT name, type FROM pragma_table_info(?, ?)').all(r.name, sema).map((k) => [k.name, tipCoz(k.type)])));
          for (const k of tabloKisitlari(r.sql, r.name)) kisitlar.push({ ...k, sema, tablo: r.name, acik: true });
        } else if (r.type === 'index') {
          // an expression stands for a hidden column of the table, numbered after its columns
          const kolonSayisi = db.prepare('SELECT COUNT(*) FROM pragma_table_info(?, ?)').pluck().get(r.tbl_name, sema);
          const gizli = (ifadeSayisi.get(`${sema}.${r.tbl_name}`) ?? 0);
          let n = 0;
          const kolonlar = db.prepare(`SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno`).all(r.name, sema)
            .map((k) => k.name ?? gizliKolonAdi(Number(kolonSayisi), gizli + ++n));
          ifadeSayisi.set(`${sema}.${r.tbl_name}`, gizli + n);
          // an index of another schema lives in its table's file; its owner is the dictionary's
          const sahip = indeksSahibi.get(sema, r.name, r.tbl_name)?.OWNER ?? sema;
          indeksler.push({ sema, sahip, ad: r.name, tablo: r.tbl_name, kolonlar, azalan: [] });
        }
      }
    }
    // disabled constraints are kept aside, out of the declarations SQLite enforces
    const semalar = new Set(this.semaListesi);
    for (const k of kapaliKisitlar(this.ornek.sys)) if (semalar.has(k.sema)) kisitlar.push({ ...k, acik: false });
    const durumlar = kisitDurumlari(this.ornek.sys);
    const nesne = this.ornek.sys.prepare(`SELECT CREATED FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`);
    const ekleK = db.prepare('INSERT INTO temp."KISIT_T" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)');
    const ekleKK = db.prepare('INSERT INTO temp."KISITKOL_T" VALUES (?, ?, ?, ?, ?)');
    for (const k of kisitlar) {
      let rSahip = null;
      let rAd = null;
      if (k.tur === 'R') {
        rSahip = k.rSema ?? k.sema;
        const hedef = kisitlar.find((x) => x.sema === rSahip && x.tablo === k.rTablo && (k.rKolonlar
          ? (x.tur === 'P' || x.tur === 'U') && x.kolonlar.join(',') === k.rKolonlar.join(',') : x.tur === 'P'));
        rAd = hedef?.ad ?? null;
      }
      // a disabled key has no index
      const indeksli = (k.tur === 'P' || k.tur === 'U') && k.acik;
      const durum = durumlar.get(`${k.sema}.${k.ad}`);
      ekleK.run(k.sema, k.ad, k.tur, k.tablo, k.arama ?? null, rSahip, rAd, k.tur === 'R' ? k.silme : null,
        k.uretilmis ? 'GENERATED NAME' : 'USER NAME', indeksli ? k.sema : null, indeksli ? k.ad : null,
        durum?.LAST_CHANGE ?? nesne.get(k.sema, k.tablo)?.CREATED ?? null,
        k.acik ? 'ENABLED' : 'DISABLED', durum?.VALIDATED ?? 'VALIDATED');
      k.kolonlar.forEach((kol, n) => ekleKK.run(k.sema, k.ad, k.tablo, kol, k.tur === 'C' ? null : n + 1));
      if (indeksli) indeksler.push({ sema: k.sema, ad: k.ad, tablo: k.tablo, kolonlar: k.kolonlar });
    }
    const ekleI = db.prepare('INSERT INTO temp."INDKOL_T" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)');
    for (const x of indeksler) {
      x.kolonlar.forEach((kol, n) => {
        const t = tipler.get(`${x.sema}.${x.tablo}`)?.get(kol);
        const karakter = t && /CHAR/.test(t.ad);
        const bayt = karakter && t.karakter ? t.uzunluk * 4 : t?.uzunluk ?? null;
        ekleI.run(x.sahip ?? x.sema, x.ad, x.sema, x.tablo, kol, n + 1, bayt, karakter ? t.uzunluk : 0, 'ASC');
      });
    }
  }

  // The user's privileges as granted now: a GRANT or REVOKE made by another session counts
  // from this session's next statement on. Read again only when the privilege generation moved
  // or another process wrote the SYS file: DDL that grants nothing leaves them as they are.
  get yetkiSeti() {
    const anahtar = yetkiAnahtari(this.ornek);
    if (this.yetkiOkuma.anahtar !== anahtar) {
      const sys = this.ornek.sys;
      const k = this.ornek.kullanici(this.kullanici);
      const liste = rolleriAc(sys, (k?.YETKILER ?? '').split(',').filter(Boolean));
      // a SYSDBA logon has the DBA role however the account's grants change
      if (this.sysdba && !liste.includes('DBA')) liste.push('DBA');
      this.yetkiOkuma = {
        anahtar, liste, sistem: new Set(liste), nesne: nesneYetkileriniOku(sys, [this.kullanici, 'PUBLIC', ...liste]),
      };
    }
    return this.yetkiOkuma;
  }

  get yetkiler() {
    return this.yetkiSeti.liste;
  }

  yetkiliMi(yetki) {
    const y = this.yetkiSeti.sistem;
    return y.has('DBA') || y.has(yetki);
  }

  // The DBA_ and V$ views: for the holders of SELECT ANY DICTIONARY or SELECT_CATALOG_ROLE
  // (DBA includes both).
  sozlukYetkisi(ad) {
    if (SOZLUK_GENEL_KUMESI.has(ad)) return true;
    return this.yetkiliMi('SELECT ANY DICTIONARY') || this.yetkiliMi('SELECT_CATALOG_ROLE');
  }

  // The session's state as V$SESSION shows it, changed on every call: kept in memory (a write
  // of the SYS file per call cost more than the call), read by V$SESSION through
  // ORA_OTURUM_ALANI, and written to SESSION$ when the process ends.
  durumYaz(durum, olay, { tutan = null, p1raw = null } = {}) {
    if (this.bitti !== null) return;
    // the activity history and the wait totals see the state that ends here
    durumDegisecek(this, durum, olay);
    const once = this.gorunen;
    // a wait goes on while the event stays the same; the waiting loops write it again each round
    const beklemeBas = once && once.EVENT === olay && once.STATUS === durum ? once.BEKLEME_BAS_MS : Date.now();
    this.gorunen = {
      BEKLEME_BAS_MS: beklemeBas, BLOCKING_SESSION: tutan, P1RAW: p1raw ?? olayP1(olay),
      // a session of a call that runs on the CPU last waited for the client; every other event is a wait now
      STATE: durum === 'ACTIVE' && olay === 'SQL*Net message from client' ? 'WAITED SHORT TIME' : 'WAITING',
      STATUS: durum, EVENT: olay, SON_CAGRI_MS: Date.now(), MODULE: this.modul, ACTION: this.eylem,
      CLIENT_IDENTIFIER: this.istemciKimligi, SCHEMANAME: this.sema,
      // the statement running now (set when it starts, kept while its call goes on to wait) and the one before it
      SQL_ID: durum === 'ACTIVE' && once?.STATUS === 'ACTIVE' ? once.SQL_ID : null,
      SQL_CHILD_NUMBER: durum === 'ACTIVE' && once?.STATUS === 'ACTIVE' ? once.SQL_CHILD_NUMBER : null, PREV_SQL_ID: this.sonImlec?.sqlId ?? null, PREV_CHILD_NUMBER: this.sonImlec?.cocuk ?? null,
    };
  }

  durumuKaydet() {
    const g = this.gorunen;
    if (!g || this.bitti !== null) return;
    this.ornek.sys.prepare(`UPDATE "SESSION$" SET STATUS = ?, EVENT = ?, SON_CAGRI_MS = ?, MODULE = ?, ACTION = ?,
      CLIENT_IDENTIFIER = ?, SCHEMANAME = ? WHERE SID = ? AND "SERIAL#" = ?`)
      .run(g.STATUS, g.EVENT, g.SON_CAGRI_MS, g.MODULE, g.ACTION, g.CLIENT_IDENTIFIER, g.SCHEMANAME, this.sid, this.serial);
  }

  // The server ends this session (kill, or logoff): its transaction is rolled back.
  sunucudaBitir(num) {
    if (this.bitti !== null) return;
    this.bitti = num;
    imlecleriKapat(this);
    try {
      katmaniAt(this);
    } catch { /* the connection is going away anyway */ }
    try { this.db.close(); } catch { /* already closed */ }
    kayitlilariKapat(this);
    this.kilitli = true;
    kilitleriBirak(this);
    this.ornek.sys.prepare('DELETE FROM "SESSION$" WHERE SID = ? AND "SERIAL#" = ?').run(this.sid, this.serial);
    this.ornek.canli.delete(this.sid);
  }

  kimlik() {
    const k = ariza('kimlik', { oturum: this.istemciKimligi }, { tuket: false });
    return {
      db: k?.db ?? this.ornek.tanim.db,
      kullanici: k?.kullanici ?? this.kullanici,
    };
  }
}

// P1 of the wait, as V$SESSION.P1RAW shows it: the driver id of a client wait, name|mode of an
// enqueue; the library cache's handle is given by the waiter.
function olayP1(olay) {
  if (olay === 'SQL*Net message from client') return '0000000054435000';
  if (olay === 'enq: TX - row lock contention') return '0000000054580006';
  if (olay === 'enq: TX - contention') return '0000000054580004';
  return '0000000000000000';
}

// ---------------------------------------------------------------------------------------------
// SQL functions of a session connection

function metinMi(x) {
  return typeof x === 'string';
}


function sayisal(x) {
  return typeof x === 'bigint' ? Number(x) : x;
}

// Dates as whole seconds since the epoch, for DATE arithmetic (a DATE has no time zone).
function tarihSaniye(t) {
  return Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye) / 1000;
}

function saniyedenTarih(sn) {
  const d = new Date(sn * 1000);
  return tarihMetni({
    yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(), saat: d.getUTCHours(), dakika: d.getUTCMinutes(), saniye: d.getUTCSeconds(), tzs: null,
  });
}

function tarihDegeri(x) {
  return typeof x === 'string' ? tarihCoz(x) : null;
}

// date + days: the fraction of a day is kept to the second, as a DATE holds it.
function tariheGun(t, gun, isaret) {
  if (t.tzs !== null) throw oraHatasi(3001);
  const sn = carp(gun, { m: 86400n, s: 0 });
  const yuvarlak = Number(ondalikMetni(sn).replace(/^(-?)\./, '$10.'));
  return saniyedenTarih(tarihSaniye(t) + isaret * Math.round(yuvarlak));
}

// timestamp ± day-to-second interval: the same wall clock moved, in the timestamp's own offset
function zamanaAralik(t, us, isaret) {
  const kesir = Number((t.kesir ?? '').padEnd(6, '0').slice(0, 6));
  const toplam = Date.UTC(t.yil, t.ay - 1, t.gun, t.saat, t.dakika, t.saniye) * 1000 + kesir + isaret * us;
  const ms = Math.floor(toplam / 1000);
  const d = new Date(ms);
  return tarihMetni({
    yil: d.getUTCFullYear(), ay: d.getUTCMonth() + 1, gun: d.getUTCDate(), saat: d.getUTCHours(), dakika: d.getUTCMinutes(),
    saniye: d.getUTCSeconds(), kesir: String(toplam - ms * 1000 + d.getUTCMilliseconds() * 1000).padStart(6, '0'), tzs: t.tzs, tzd: t.tzd,
  }, 6);
}

function aritmetik(op) {
  return (a, b) => {
    if (a === null || b === null || a === undefined || b === undefined) return null;
    const aa = aralikCoz(a);
    const ab = aralikCoz(b);
    if (aa !== null || ab !== null) {
      const t = aa === null ? tarihDegeri(a) : null;
      // a timestamp with an interval; interval arithmetic of its own is not kept here
      if (t && ab !== null && (op === '+' || op === '-') && t.kesir !== null) return zamanaAralik(t, ab, op === '+' ? 1 : -1);
      throw oraHatasi(3001);
    }
    const ta = tarihDegeri(a);
    const tb = tarihDegeri(b);
    if (ta || tb) {
      if (op === '+' && ta && !tb) return tariheGun(ta, ondalikOku(b), 1);
      if (op === '+' && tb && !ta) return tariheGun(tb, ondalikOku(a), 1);
      if (op === '-' && ta && !tb) return tariheGun(ta, ondalikOku(b), -1);
      if (op === '-' && ta && tb) {
        // TIMESTAMP - TIMESTAMP is an INTERVAL, which the simulation has no type for
        if (ta.kesir !== null || tb.kesir !== null || ta.tzs !== null || tb.tzs !== null) throw oraHatasi(3001);
        return sqliteSayisi(bol({ m: BigInt(tarihSaniye(ta) - tarihSaniye(tb)), s: 0 }, { m: 86400n, s: 0 }));
      }
      throw oraHatasi(932, { args: ['NUMBER', 'DATE'] });
    }
    const x = ondalikOku(Buffer.isBuffer(a) ? a.toString() : a);
    const y = ondalikOku(Buffer.isBuffer(b) ? b.toString() : b);
    const r = op === '+' ? topla(x, y) : op === '-' ? cikar(x, y) : op === '*' ? carp(x, y) : bol(x, y);
    return sqliteSayisi(r);
  };
}

const ROWID_ABECESI = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';

function taban64(n, hane) {
  let s = '';
  let x = BigInt(n);
  for (let i = 0; i < hane; i++) { s = ROWID_ABECESI[Number(x % 64n)] + s; x /= 64n; }
  return s;
}

// An extended ROWID (data object number, relative file, block, row in block), the rows of a
// table numbered into blocks of 64 from SQLite's rowid.
export function rowidMetni(nesneNo, satirNo) {
  const n = BigInt(satirNo) - 1n;
  return taban64(nesneNo, 6) + taban64(12, 3) + taban64(131n + n / 64n, 6) + taban64(n % 64n, 3);
}

function islevleriKaydet(db, o) {
  const f = (ad, fn, secenek = {}) => db.function(ad, { varargs: true, deterministic: false, ...secenek }, fn);
  const nesneNolari = new Map();
  f('ORA_ROWID', (sema, tablo, satir) => {
    if (satir === null || satir === undefined) return null;
    const anahtar = `${sema ?? o.sema}.${tablo}`;
    let no = nesneNolari.get(anahtar);
    if (no === undefined) {
      no = o.ornek.sys.prepare(`SELECT OBJECT_ID FROM "NESNE$" WHERE OWNER = ? AND OBJECT_NAME = ? AND OBJECT_TYPE = 'TABLE'`).get(sema ?? o.sema, tablo)?.OBJECT_ID ?? null;
      // a view or a dictionary view has no rows of its own here
      if (no === null) throw oraHatasi(3001);
      nesneNolari.set(anahtar, no);
    }
    return rowidMetni(no, satir);
  });
  const tamsayi = (v) => (v >= -(2n ** 63n) && v < 2n ** 63n ? v : v.toString());
  f('ORA_NEXTVAL', (sahip, ad) => tamsayi(sonrakiDeger(o, sahip ?? o.sema, ad)));
  f('ORA_CURRVAL', (sahip, ad) => tamsayi(simdikiDeger(o, sahip ?? o.sema, ad)));
  f('ORA_SATIR_NO', (sema, tablo, secilen) => satirNo(o, sema, tablo, secilen));
  f('ORA_SATIR_NO_SON', () => o.sonNumaralama?.yeni ?? null);
  f('ORA_SAKLA', (decl, sema, tablo, kolon, deger) => saklanacakDeger(o, decl, sema, tablo, kolon, deger));
  f('ORA_TOPLA', aritmetik('+'), { deterministic: true });
  f('ORA_CIKAR', aritmetik('-'), { deterministic: true });
  f('ORA_CARP', aritmetik('*'), { deterministic: true });
  f('ORA_BOL', aritmetik('/'), { deterministic: true });
  // || skips NULLs; numbers and dates take their text form (dates by the session's format)
  f('ORA_BIRLESTIR', (a, b) => {
    const metin = (x) => {
      if (x === null || x === undefined) return '';
      if (typeof x === 'bigint' || typeof x === 'number') return sayiMetni(x);
      if (Buffer.isBuffer(x)) return x.toString('hex').toUpperCase();
      const t = tarihCoz(x);
      if (t) return tarihBicimle(x, t.tzs !== null ? o.nls.zamanTz : t.kesir !== null ? o.nls.zaman : o.nls.tarih);
      return String(x);
    };
    const s = metin(a) + metin(b);
    return s === '' ? null : s;
  });
  // a session of this process answers from memory; one of another process from SESSION$
  f('ORA_OTURUM_ALANI', (sid, serial, alan, tablodaki) => {
    const x = o.ornek.canli.get(Number(sid));
    if (!x || BigInt(x.serial) !== BigInt(serial) || !x.gorunen) return tablodaki;
    const v = x.gorunen[alan];
    return typeof v === 'number' ? BigInt(v) : v;
  });
  f('ORA_OTURUM_PARAMETRESI', (ad, deger) => o.oturumParametreleri?.get(String(ad).toLowerCase()) ?? deger);
  f('ORA_SYSDATE', () => simdiMetni());
  f('ORA_SYSTIMESTAMP', () => tarihMetni({ ...simdiUtc(), tzs: '+00', tzd: '00' }, 6));
  f('ORA_LOCALTIMESTAMP', () => tarihMetni(simdiUtc(), 6));
  // CAST(x AS TIMESTAMP WITH TIME ZONE): a value without a zone (a TIMESTAMP, or a TIMESTAMP
  // WITH LOCAL TIME ZONE, kept in the database's zone) takes the session's, which is UTC here as
  // the database's; a value with a zone keeps it.
  f('ORA_DILIMLE', (x) => {
    if (x === null || x === undefined) return null;
    const t = tarihCoz(String(x));
    if (!t) throw oraHatasi(1858);
    return tarihMetni(t.tzs === null ? { ...t, tzs: '+00', tzd: '00' } : t, 6);
  });
  f('ORA_USER', () => o.kimlik().kullanici);
  f('ORA_DBA_MI', () => (o.yetkiliMi('DBA') ? 1 : 0));
  // a system privilege over other schemas' objects (EXECUTE ANY PROCEDURE, SELECT ANY TABLE…),
  // beside the dictionary's own
  f('ORA_HER_SEMA_YETKISI', () => ([...o.yetkiSeti.sistem].some((y) => / ANY /.test(y) && y !== 'SELECT ANY DICTIONARY') ? 1 : 0));
  f('ORA_SIMDI_MS', () => BigInt(Date.now()));
  f('ORA_BEKLEME_SINIFI', (olay) => beklemeSinifi(olay));
  f('ORA_OTURUM_SADDR', (sid) => (sid === null ? null : oturumAdresi(sid)));
  f('ORA_HAM', (h) => (h === null ? null : Buffer.from(String(h), 'hex')));
  // the bytes of a table's segment: eight blocks, or what a test scripted for it
  f('ORA_SEGMENT_BAYT', (owner, ad, tur) => {
    if (tur !== 'TABLE') return 65536n;
    const kural = arizalar('segment').find((k) => String(k.nesne).toUpperCase() === `${owner}.${ad}`);
    return kural && Number.isSafeInteger(kural.bayt) && kural.bayt > 0 ? BigInt(kural.bayt) : 65536n;
  });
  f('UPPER', (a) => (a === null ? null : String(a).toUpperCase()), { deterministic: true });
  f('LOWER', (a) => (a === null ? null : String(a).toLowerCase()), { deterministic: true });
  f('NVL', (a, b) => (a === null ? b : a));
  f('NVL2', (a, b, c) => (a === null ? c : b));
  f('DECODE', (...a) => {
    const x = a[0];
    for (let i = 1; i + 1 < a.length; i += 2) {
      const y = a[i];
      if (x === y || (x === null && y === null) || (x !== null && y !== null && String(x) === String(y))) return a[i + 1];
    }
    return a.length % 2 === 0 ? a[a.length - 1] : null;
  });
  f('TO_CHAR', (x, bicim) => {
    if (x === null) return null;
    if (metinMi(x)) {
      const t = tarihCoz(x);
      // a text with a number format model is converted to a NUMBER first
      if (!t && bicim) return sayiBicimle(x, bicim);
      if (!t) return x;
      const b = bicim ?? (t.tzs !== null ? o.nls.zamanTz : t.kesir !== null ? o.nls.zaman : o.nls.tarih);
      return tarihBicimle(x, b);
    }
    if (Buffer.isBuffer(x)) return x.toString('hex').toUpperCase();
    return bicim ? sayiBicimle(x, bicim) : sayiMetni(x);
  });
  f('TO_DATE', (x, bicim) => (x === null ? null : tarihOku(String(x), bicim ?? o.nls.tarih)));
  // TO_TIMESTAMP_TZ with an offset (TZH:TZM or TZR as +hh:mi) or none, which takes the
  // session's zone (UTC here); a region name needs the time zone file the simulation has not.
  f('TO_TIMESTAMP_TZ', (x, bicim) => {
    if (x === null || x === undefined) return null;
    const m = String(x);
    if (/\p{L}{2,}\/|\b(UTC|GMT|EST|PST|CET)\b/u.test(m)) throw oraHatasi(3001);
    const t = tarihCoz(tarihOku(m, bicim ?? o.nls.zamanTz, { kesirli: true }));
    return tarihMetni(t.tzs === null ? { ...t, tzs: '+00', tzd: '00' } : t, 6);
  });
  f('TO_DSINTERVAL', (x) => dsAralikMetni(x));
  // NUMTODSINTERVAL(n, 'DAY' | 'HOUR' | 'MINUTE' | 'SECOND'), the unit in any case; its result
  // has the widest precisions, INTERVAL DAY(9) TO SECOND(9)
  f('NUMTODSINTERVAL', (n, birim) => {
    if (n === null || n === undefined || birim === null || birim === undefined) return null;
    const carpan = { DAY: 86400e6, HOUR: 3600e6, MINUTE: 60e6, SECOND: 1e6 }[String(birim).trim().toUpperCase()];
    if (!carpan) throw oraHatasi(1760);
    return aralikMetni(Number(n) * carpan, 9, 9);
  });
  f('TO_YMINTERVAL', (x) => ymAralikMetni(x));
  f('TO_TIMESTAMP', (x, bicim) => (x === null ? null : tarihOku(String(x), bicim ?? o.nls.zaman, { kesirli: true })));
  // exact in decimal, by the format model when one is given
  f('TO_NUMBER', (x, bicim) => {
    if (x === null || x === undefined) return null;
    if (bicim === undefined || bicim === null) return sqliteSayisi(ondalikOku(typeof x === 'string' ? x.trim() : x));
    return sqliteSayisi(ondalikOku(sayiOku(x, bicim)));
  });
  // CAST(x AS NUMBER[(p, s)]): a date is no number; text is read in decimal
  f('ORA_SAYIYA', (x, p, s) => {
    if (x === null || x === undefined) return null;
    if (Buffer.isBuffer(x) || (typeof x === 'string' && tarihCoz(x))) throw oraHatasi(932, { args: ['NUMBER', 'DATE'] });
    const d = ondalikOku(typeof x === 'string' ? x.trim() : x);
    return sqliteSayisi(p === null ? d : hassasiyeteSigdir(d, Number(p), Number(s)));
  });
  f('BITAND', (a, b) => (a === null || b === null ? null : BigInt.asIntN(64, BigInt(a) & BigInt(b))));
  f('LPAD', (s, n, d = ' ') => (s === null ? null : String(s).padStart(Number(n), d).slice(0, Number(n))));
  f('RPAD', (s, n, d = ' ') => (s === null ? null : String(s).padEnd(Number(n), d).slice(0, Number(n))));
  f('INITCAP', (s) => (s === null ? null : String(s).toLowerCase().replace(/(^|[^\p{L}\p{N}])(\p{L})/gu, (m, a, b) => a + b.toUpperCase())));
  f('CONCAT', (a, b) => ((a ?? '') + (b ?? '')) || null);
  f('SYS_CONTEXT', (ns, ad) => {
    if (String(ns).toUpperCase() !== 'USERENV') return null;
    const k = o.kimlik();
    switch (String(ad).toUpperCase()) {
      case 'SID': return String(o.sid);
      case 'INSTANCE': return '1';
      case 'INSTANCE_NAME': return o.ornek.tanim.ornekAdi;
      case 'DB_NAME': case 'CON_NAME': return k.db;
      case 'DB_UNIQUE_NAME': return k.db;
      case 'SERVICE_NAME': return o.ornek.tanim.servis;
      case 'SERVER_HOST': return o.ornek.tanim.sunucu;
      case 'SESSION_USER': return k.kullanici;
      case 'CURRENT_SCHEMA': case 'CURRENT_USER': return o.sema;
      case 'CLIENT_IDENTIFIER': return o.istemciKimligi;
      case 'MODULE': return o.modul;
      case 'ACTION': return o.eylem;
      case 'HOST': return os.hostname();
      case 'OS_USER': return os.userInfo().username;
      case 'NLS_DATE_FORMAT': return o.nls.tarih;
      case 'ISDBA': return o.yetkiliMi('DBA') ? 'TRUE' : 'FALSE';
      default: return null;
    }
  });
  const tip = (fn) => (d) => {
    const t = tipCoz(d);
    const v = t ? fn(t) : null;
    return typeof v === 'number' ? BigInt(v) : v;
  };
  f('ORA_TIP_ADI', (d) => tipAdi(d));
  f('ORA_TIP_UZUNLUK', tip((t) => veriUzunlugu(t)));
  f('ORA_TIP_HASSASIYET', tip((t) => t.hassasiyet ?? null));
  f('ORA_TIP_OLCEK', tip((t) => (t.ad.startsWith('TIMESTAMP') ? t.kesir : t.olcek ?? null)));
  f('ORA_TIP_KARAKTER', tip((t) => (/CHAR/.test(t.ad) ? t.uzunluk : 0)));
  f('ORA_TIP_KULLANIM', tip((t) => (/CHAR/.test(t.ad) ? (t.karakter ? 'C' : 'B') : null)));
  oracleIslevleri(db);
  siraIslevleri(db);
}

// Dictionary views of one session: temporary views over the SYS tables and the schemas'
// own catalogues, with Oracle's column names.
function sozlukGorunumleri(db, semalar, eksikPaketler) {
  const g = (ad, sql) => db.exec(`CREATE TEMP VIEW "${ad}" AS ${sql}`);
  g('DUAL', "SELECT 'X' AS DUMMY");
  const alan = (k) => `ORA_OTURUM_ALANI(SID, "SERIAL#", '${k}', ${k})`;
  const oturum = `SELECT SID, "SERIAL#", USERNAME, ${alan('STATUS')} AS STATUS, ${alan('SCHEMANAME')} AS SCHEMANAME, OSUSER, MACHINE,
    PROGRAM, CASE WHEN USERNAME IS NULL THEN 'BACKGROUND' ELSE 'USER' END AS TYPE, ORA_OTURUM_ALANI(SID, "SERIAL#", 'SQL_ID', NULL) AS SQL_ID,
    ORA_OTURUM_ALANI(SID, "SERIAL#", 'SQL_CHILD_NUMBER', NULL) AS SQL_CHILD_NUMBER, ORA_OTURUM_ALANI(SID, "SERIAL#", 'PREV_SQL_ID', NULL) AS PREV_SQL_ID,
    ORA_OTURUM_ALANI(SID, "SERIAL#", 'PREV_CHILD_NUMBER', NULL) AS PREV_CHILD_NUMBER, ${alan('MODULE')} AS MODULE, ${alan('ACTION')} AS ACTION,
    ${alan('CLIENT_IDENTIFIER')} AS CLIENT_IDENTIFIER, CLIENT_INFO, LOGON_TIME,
    CAST((ORA_SIMDI_MS() - ${alan('SON_CAGRI_MS')}) / 1000 AS INTEGER) AS LAST_CALL_ET, ${alan('EVENT')} AS EVENT,
    SERVICE_NAME, ORA_HAM(ORA_OTURUM_SADDR(SID)) AS SADDR, ORA_OTURUM_ALANI(SID, "SERIAL#", 'STATE', 'WAITING') AS STATE,
    ORA_BEKLEME_SINIFI(${alan('EVENT')}) AS WAIT_CLASS,
    CAST((ORA_SIMDI_MS() - ORA_OTURUM_ALANI(SID, "SERIAL#", 'BEKLEME_BAS_MS', SON_CAGRI_MS)) / 1000 AS INTEGER) AS SECONDS_IN_WAIT,
    ORA_OTURUM_ALANI(SID, "SERIAL#", 'BLOCKING_SESSION', NULL) AS BLOCKING_SESSION,
    ORA_HAM(ORA_OTURUM_ALANI(SID, "SERIAL#", 'P1RAW', '0000000054435000')) AS P1RAW FROM SYS."SESSION$"`;
  g('V$SESSION', oturum);
  sistemGorunumleri(g);
  izlemeGorunumleri(g);
  g('GV$SESSION', 'SELECT 1 AS INST_ID, * FROM "V$SESSION"');
  dbaGorunumleri(g);
  awrGorunumleri(g);
  yonetimGorunumleri(g);
  depolamaGorunumleri(g);
  copGorunumleri(g);
  g('V$INSTANCE', 'SELECT * FROM SYS."INSTANCE$"');
  g('V$DATABASE', 'SELECT * FROM SYS."DATABASE$"');
  g('PRODUCT_COMPONENT_VERSION', `SELECT 'Oracle Database 19c Enterprise Edition' AS PRODUCT, VERSION, VERSION AS VERSION_FULL,
    'Production' AS STATUS FROM SYS."INSTANCE$"`);
  g('V$VERSION', "SELECT 'Oracle Database 19c Enterprise Edition Release ' || VERSION || ' - Production' AS BANNER FROM SYS.\"INSTANCE$\"");
  sqltuneGorunumleri(g);
  // the supplied packages the simulation answers are objects of SYS as well (an instance may
  // lack some: its definition's eksikPaketler)
  const paketler = SYS_PAKETLERI.map((p, i) => (eksikPaketler.includes(p) ? null : `SELECT 'SYS' AS OWNER, '${p}' AS OBJECT_NAME, NULL AS SUBOBJECT_NAME, ${900001 + i} AS OBJECT_ID,
    NULL AS DATA_OBJECT_ID, 'PACKAGE' AS OBJECT_TYPE, '2019-04-17 00:52:00' AS CREATED, '2019-04-17 00:52:00' AS LAST_DDL_TIME, 'VALID' AS STATUS,
    'N' AS TEMPORARY, 'N' AS GENERATED, 'N' AS SECONDARY`)).filter(Boolean).join(' UNION ALL ');
  const nesne = `SELECT OWNER, OBJECT_NAME, NULL AS SUBOBJECT_NAME, OBJECT_ID, OBJECT_ID AS DATA_OBJECT_ID, OBJECT_TYPE,
    CREATED, LAST_DDL_TIME, STATUS, 'N' AS TEMPORARY, 'N' AS GENERATED, 'N' AS SECONDARY FROM SYS."NESNE$" UNION ALL ${paketler}`;
  const kullaniciGorunumu = (tum, kullanici, kolonlar) => {
    g(`ALL_${tum}`, kolonlar.all);
    g(`DBA_${tum}`, kolonlar.all);
    g(`USER_${tum}`, `SELECT ${kolonlar.kullanici} FROM (${kolonlar.all}) WHERE ${kullanici} = ORA_USER()`);
  };
  kullaniciGorunumu('OBJECTS', 'OWNER', {
    all: nesne,
    kullanici: 'OBJECT_NAME, SUBOBJECT_NAME, OBJECT_ID, DATA_OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME, STATUS, TEMPORARY, GENERATED, SECONDARY',
  });
  kullaniciGorunumu('PLSQL_OBJECT_SETTINGS', 'OWNER', {
    all: `SELECT OWNER, NAME, TYPE, PLSQL_OPTIMIZE_LEVEL, PLSQL_CODE_TYPE, PLSQL_DEBUG, PLSQL_WARNINGS,
      NLS_LENGTH_SEMANTICS, PLSQL_CCFLAGS, PLSCOPE_SETTINGS, 0 AS ORIGIN_CON_ID FROM SYS."PLSQLAYAR$"`,
    kullanici: `NAME, TYPE, PLSQL_OPTIMIZE_LEVEL, PLSQL_CODE_TYPE, PLSQL_DEBUG, PLSQL_WARNINGS, NLS_LENGTH_SEMANTICS,
      PLSQL_CCFLAGS, PLSCOPE_SETTINGS, ORIGIN_CON_ID`,
  });
  // no EXECUTE grants are kept: another schema's source is seen through the DBA role only
  kullaniciGorunumu('SOURCE', 'OWNER', {
    all: 'SELECT OWNER, NAME, TYPE, LINE, TEXT FROM SYS."SOURCE$" WHERE OWNER = ORA_USER() OR ORA_DBA_MI() = 1',
    kullanici: 'NAME, TYPE, LINE, TEXT',
  });
  kullaniciGorunumu('ERRORS', 'OWNER', {
    all: 'SELECT OWNER, NAME, TYPE, SEQUENCE, LINE, POSITION, TEXT, ATTRIBUTE, MESSAGE_NUMBER FROM SYS."ERROR$"',
    kullanici: 'NAME, TYPE, SEQUENCE, LINE, POSITION, TEXT, ATTRIBUTE, MESSAGE_NUMBER',
  });
  // statistics are those DBMS_STATS gathered last; a table never analysed has none
  kullaniciGorunumu('TABLES', 'OWNER', {
    all: `SELECT n.OWNER, n.OBJECT_NAME AS TABLE_NAME, COALESCE((SELECT TABLESPACE_NAME FROM SYS."SEGTS$" ts WHERE ts.OWNER = n.OWNER
      AND ts.NAME = n.OBJECT_NAME AND ts.TYPE = 'TABLE'), 'USERS') AS TABLESPACE_NAME, NULL AS CLUSTER_NAME, NULL AS IOT_NAME,
      'VALID' AS STATUS, 10 AS PCT_FREE, NULL AS PCT_USED, 1 AS INI_TRANS, 255 AS MAX_TRANS, 'YES' AS LOGGING,
      s.NUM_ROWS, s.BLOCKS, 0 AS EMPTY_BLOCKS, 0 AS AVG_SPACE, 0 AS CHAIN_CNT, s.AVG_ROW_LEN, '         1' AS DEGREE,
      '         1' AS INSTANCES, '    N' AS CACHE, 'ENABLED' AS TABLE_LOCK, s.SAMPLE_SIZE, s.LAST_ANALYZED, 'NO' AS PARTITIONED,
      NULL AS IOT_TYPE, 'N' AS TEMPORARY, 'N' AS SECONDARY, 'NO' AS NESTED, 'DEFAULT' AS BUFFER_POOL,
      'DISABLED' AS ROW_MOVEMENT, CASE WHEN s.LAST_ANALYZED IS NULL THEN 'NO' ELSE 'YES' END AS GLOBAL_STATS, 'NO' AS USER_STATS,
      'YES' AS MONITORING, 'DISABLED' AS DEPENDENCIES, 'DISABLED' AS COMPRESSION, 'NO' AS DROPPED, 'NO' AS READ_ONLY
      FROM SYS."NESNE$" n LEFT JOIN SYS."TABSTAT$" s ON s.OWNER = n.OWNER AND s.TABLE_NAME = n.OBJECT_NAME
      WHERE n.OBJECT_TYPE = 'TABLE'`,
    kullanici: `TABLE_NAME, TABLESPACE_NAME, CLUSTER_NAME, IOT_NAME, STATUS, PCT_FREE, PCT_USED, INI_TRANS, MAX_TRANS, LOGGING,
      NUM_ROWS, BLOCKS, EMPTY_BLOCKS, AVG_SPACE, CHAIN_CNT, AVG_ROW_LEN, DEGREE, INSTANCES, CACHE, TABLE_LOCK, SAMPLE_SIZE,
      LAST_ANALYZED, PARTITIONED, IOT_TYPE, TEMPORARY, SECONDARY, NESTED, BUFFER_POOL, ROW_MOVEMENT, GLOBAL_STATS, USER_STATS,
      MONITORING, DEPENDENCIES, COMPRESSION, DROPPED, READ_ONLY`,
  });
  g('ALL_SEQUENCES', `SELECT OWNER AS SEQUENCE_OWNER, SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG,
    ORDER_FLAG, CACHE_SIZE, LAST_NUMBER, 'N' AS SCALE_FLAG, 'N' AS EXTEND_FLAG, 'N' AS SHARDED_FLAG, 'N' AS SESSION_FLAG,
    'N' AS KEEP_VALUE FROM SYS."SEQ$"`);
  g('DBA_SEQUENCES', 'SELECT * FROM ALL_SEQUENCES');
  g('USER_SEQUENCES', `SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE,
    LAST_NUMBER, SCALE_FLAG, EXTEND_FLAG, SHARDED_FLAG, SESSION_FLAG, KEEP_VALUE FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = ORA_USER()`);
  kullaniciGorunumu('SYNONYMS', 'OWNER', {
    all: 'SELECT OWNER, SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK, 0 AS ORIGIN_CON_ID FROM SYS."SYN$"',
    kullanici: 'SYNONYM_NAME, TABLE_OWNER, TABLE_NAME, DB_LINK, ORIGIN_CON_ID',
  });
  // one extent of eight blocks per table and index (a table's size can be scripted: the fault
  // rule `segment`)
  const segment = `SELECT OWNER, OBJECT_NAME AS SEGMENT_NAME, NULL AS PARTITION_NAME, OBJECT_TYPE AS SEGMENT_TYPE,
      'ASSM' AS SEGMENT_SUBTYPE, 'USERS' AS TABLESPACE_NAME, 12 AS HEADER_FILE, 130 AS HEADER_BLOCK,
      ORA_SEGMENT_BAYT(OWNER, OBJECT_NAME, OBJECT_TYPE) AS BYTES, ORA_SEGMENT_BAYT(OWNER, OBJECT_NAME, OBJECT_TYPE) / 8192 AS BLOCKS,
      CASE WHEN ORA_SEGMENT_BAYT(OWNER, OBJECT_NAME, OBJECT_TYPE) > 65536 THEN 1 + (ORA_SEGMENT_BAYT(OWNER, OBJECT_NAME, OBJECT_TYPE) - 1) / 8388608 ELSE 1 END AS EXTENTS, 65536 AS INITIAL_EXTENT, 1048576 AS NEXT_EXTENT, 1 AS MIN_EXTENTS,
      2147483645 AS MAX_EXTENTS, 2147483645 AS MAX_SIZE, NULL AS RETENTION, NULL AS MINRETENTION, NULL AS PCT_INCREASE,
      NULL AS FREELISTS, NULL AS FREELIST_GROUPS, 12 AS RELATIVE_FNO, 'DEFAULT' AS BUFFER_POOL
    FROM SYS."NESNE$" WHERE OBJECT_TYPE IN ('TABLE', 'INDEX')`;
  g('DBA_SEGMENTS', segment);
  g('USER_SEGMENTS', `SELECT SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, SEGMENT_SUBTYPE, TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS,
    INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, MAX_SIZE, RETENTION, MINRETENTION, PCT_INCREASE, FREELISTS,
    FREELIST_GROUPS, BUFFER_POOL FROM (${segment}) WHERE OWNER = ORA_USER()`);
  // a parameter the session has changed shows the session's value, flagged MODIFIED
  g('V$PARAMETER', `SELECT NUM, NAME, TYPE, ORA_OTURUM_PARAMETRESI(NAME, VALUE) AS VALUE,
    ORA_OTURUM_PARAMETRESI(NAME, VALUE) AS DISPLAY_VALUE, DEFAULT_VALUE, ISDEFAULT, ISSES_MODIFIABLE,
    ISSYS_MODIFIABLE, 'FALSE' AS ISPDB_MODIFIABLE, 'FALSE' AS ISINSTANCE_MODIFIABLE,
    CASE WHEN ORA_OTURUM_PARAMETRESI(NAME, NULL) IS NULL THEN 'FALSE' ELSE 'MODIFIED' END AS ISMODIFIED,
    'FALSE' AS ISADJUSTED, 'FALSE' AS ISDEPRECATED, 'FALSE' AS ISBASIC, DESCRIPTION, NULL AS UPDATE_COMMENT,
    NULL AS HASH, 0 AS CON_ID FROM SYS."PARAMETER$"`);
  // a non-container database has no rows; a container database its one pluggable database
  g('V$PDBS', 'SELECT * FROM SYS."PDB$"');
  g('V$SESSION_LONGOPS', `SELECT SID, "SERIAL#", OPNAME, TARGET, TARGET_DESC, SOFAR, TOTALWORK, UNITS, START_TIME,
    LAST_UPDATE_TIME, LAST_UPDATE_TIME AS TIMESTAMP, TIME_REMAINING, ELAPSED_SECONDS, 0 AS CONTEXT, MESSAGE, USERNAME,
    NULL AS SQL_ADDRESS, NULL AS SQL_HASH_VALUE, SQL_ID, NULL AS SQL_PLAN_HASH_VALUE, NULL AS SQL_EXEC_START,
    NULL AS SQL_EXEC_ID, NULL AS SQL_PLAN_LINE_ID, NULL AS SQL_PLAN_OPERATION, NULL AS SQL_PLAN_OPTIONS, NULL AS QCSID,
    0 AS CON_ID FROM SYS."LONGOPS$"`);
  kullaniciGorunumu('VIEWS', 'OWNER', {
    // the length of the text in bytes
    all: `SELECT OWNER, OBJECT_NAME AS VIEW_NAME, LENGTH(CAST(METIN AS BLOB)) AS TEXT_LENGTH, METIN AS TEXT FROM SYS."NESNE$" WHERE OBJECT_TYPE = 'VIEW'`,
    kullanici: 'VIEW_NAME, TEXT_LENGTH, TEXT',
  });
  kullaniciGorunumu('INDEXES', 'OWNER', {
    all: `SELECT n.OWNER, n.OBJECT_NAME AS INDEX_NAME, COALESCE(x.INDEX_TYPE, 'NORMAL') AS INDEX_TYPE, n.TABLO_SAHIBI AS TABLE_OWNER,
      n.TABLO_ADI AS TABLE_NAME, 'TABLE' AS TABLE_TYPE, n.BENZERSIZ AS UNIQUENESS, COALESCE(x.COMPRESSION, 'DISABLED') AS COMPRESSION,
      COALESCE(ts.TABLESPACE_NAME, 'USERS') AS TABLESPACE_NAME, n.STATUS, COALESCE(x.DEGREE, '1') AS DEGREE, 'NO' AS PARTITIONED,
      COALESCE(x.VISIBILITY, 'VISIBLE') AS VISIBILITY
      FROM SYS."NESNE$" n LEFT JOIN SYS."INDSEC$" x ON x.OWNER = n.OWNER AND x.INDEX_NAME = n.OBJECT_NAME
      LEFT JOIN SYS."SEGTS$" ts ON ts.OWNER = n.OWNER AND ts.NAME = n.OBJECT_NAME AND ts.TYPE = 'INDEX'
      WHERE n.OBJECT_TYPE = 'INDEX'`,
    kullanici: 'INDEX_NAME, INDEX_TYPE, TABLE_OWNER, TABLE_NAME, TABLE_TYPE, UNIQUENESS, COMPRESSION, TABLESPACE_NAME, STATUS, DEGREE, PARTITIONED, VISIBILITY',
  });
  const kolonlar = semalar.map((s) => `SELECT '${s}' AS OWNER, m.name AS TABLE_NAME, p.name AS COLUMN_NAME,
      ORA_TIP_ADI(p.type) AS DATA_TYPE, ORA_TIP_UZUNLUK(p.type) AS DATA_LENGTH, ORA_TIP_HASSASIYET(p.type) AS DATA_PRECISION,
      ORA_TIP_OLCEK(p.type) AS DATA_SCALE, CASE WHEN p."notnull" OR p.pk > 0 THEN 'N' ELSE 'Y' END AS NULLABLE, p.cid + 1 AS COLUMN_ID,
      p.dflt_value AS DATA_DEFAULT, ORA_TIP_KARAKTER(p.type) AS CHAR_LENGTH, ORA_TIP_KULLANIM(p.type) AS CHAR_USED
    FROM "${s}".sqlite_master m, pragma_table_info(m.name, '${s}') p
    WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite%'`)
    .concat(`SELECT 'SYS', 'DUAL', 'DUMMY', 'VARCHAR2', 1, NULL, NULL, 'Y', 1, NULL, 1, 'B'`).join(' UNION ALL ');
  kullaniciGorunumu('TAB_COLUMNS', 'OWNER', {
    all: kolonlar || "SELECT NULL AS OWNER WHERE 0",
    kullanici: 'TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, COLUMN_ID, DATA_DEFAULT, CHAR_LENGTH, CHAR_USED',
  });
  // constraints and index columns, filled from the schemas' declarations before a query reads them
  db.exec(`CREATE TEMP TABLE "KISIT_T" (OWNER VARCHAR2(128), CONSTRAINT_NAME VARCHAR2(128), CONSTRAINT_TYPE VARCHAR2(1),
      TABLE_NAME VARCHAR2(128), SEARCH_CONDITION VARCHAR2(4000), R_OWNER VARCHAR2(128), R_CONSTRAINT_NAME VARCHAR2(128),
      DELETE_RULE VARCHAR2(9), GENERATED VARCHAR2(14), INDEX_OWNER VARCHAR2(128), INDEX_NAME VARCHAR2(128), LAST_CHANGE DATE,
      STATUS VARCHAR2(8), VALIDATED VARCHAR2(13));
    CREATE TEMP TABLE "KISITKOL_T" (OWNER VARCHAR2(128), CONSTRAINT_NAME VARCHAR2(128), TABLE_NAME VARCHAR2(128),
      COLUMN_NAME VARCHAR2(4000), POSITION NUMBER);
    CREATE TEMP TABLE "INDKOL_T" (INDEX_OWNER VARCHAR2(128), INDEX_NAME VARCHAR2(128), TABLE_OWNER VARCHAR2(128),
      TABLE_NAME VARCHAR2(128), COLUMN_NAME VARCHAR2(4000), COLUMN_POSITION NUMBER, COLUMN_LENGTH NUMBER,
      CHAR_LENGTH NUMBER, DESCEND VARCHAR2(4));`);
  kullaniciGorunumu('CONSTRAINTS', 'OWNER', {
    all: `SELECT OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, SEARCH_CONDITION, SEARCH_CONDITION AS SEARCH_CONDITION_VC,
      R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE, STATUS, 'NOT DEFERRABLE' AS "DEFERRABLE", 'IMMEDIATE' AS "DEFERRED",
      VALIDATED, GENERATED, NULL AS BAD, NULL AS RELY, LAST_CHANGE, INDEX_OWNER, INDEX_NAME, NULL AS INVALID,
      NULL AS VIEW_RELATED, 0 AS ORIGIN_CON_ID FROM temp."KISIT_T"`,
    kullanici: `CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, SEARCH_CONDITION, SEARCH_CONDITION_VC, R_OWNER, R_CONSTRAINT_NAME,
      DELETE_RULE, STATUS, "DEFERRABLE", "DEFERRED", VALIDATED, GENERATED, BAD, RELY, LAST_CHANGE, INDEX_OWNER, INDEX_NAME, INVALID,
      VIEW_RELATED, ORIGIN_CON_ID`,
  });
  kullaniciGorunumu('CONS_COLUMNS', 'OWNER', {
    all: 'SELECT OWNER, CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, POSITION FROM temp."KISITKOL_T"',
    kullanici: 'CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, POSITION',
  });
  kullaniciGorunumu('IND_COLUMNS', 'INDEX_OWNER', {
    all: `SELECT INDEX_OWNER, INDEX_NAME, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION, COLUMN_LENGTH, CHAR_LENGTH,
      DESCEND FROM temp."INDKOL_T"`,
    kullanici: 'INDEX_NAME, TABLE_NAME, COLUMN_NAME, COLUMN_POSITION, COLUMN_LENGTH, CHAR_LENGTH, DESCEND',
  });
  // Triggers, statistics and partitions; the object grants once, for the table grants (TABPRIV$,
  // also filled by the seeded metadata) and the directory grants (OBJAUTH$), each grant's type
  // from the object it is on.
  const yetkisiz = (ad, sql) => { if (!/_TAB_PRIVS$/.test(ad)) g(ad, sql); };
  tabloSozluguGorunumleri(yetkisiz);
  const yetki = `SELECT GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE, HIERARCHY, 'NO' AS COMMON,
    (SELECT MIN(OBJECT_TYPE) FROM SYS."NESNE$" n WHERE n.OWNER = p.TABLE_SCHEMA AND n.OBJECT_NAME = p.TABLE_NAME) AS TYPE,
    'NO' AS INHERITED FROM (SELECT GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE, 'NO' AS HIERARCHY
      FROM SYS."OBJAUTH$" UNION ALL SELECT GRANTOR, GRANTEE, TABLE_SCHEMA, TABLE_NAME, PRIVILEGE, GRANTABLE, HIERARCHY
      FROM SYS."TABPRIV$") p`;
  g('DBA_TAB_PRIVS', `SELECT GRANTEE, TABLE_SCHEMA AS OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY, COMMON, TYPE,
    INHERITED FROM (${yetki})`);
  g('ALL_TAB_PRIVS', `SELECT * FROM (${yetki}) WHERE ORA_USER() IN (GRANTOR, GRANTEE, TABLE_SCHEMA) OR GRANTEE = 'PUBLIC'`);
  g('USER_TAB_PRIVS', `SELECT GRANTEE, TABLE_SCHEMA AS OWNER, TABLE_NAME, GRANTOR, PRIVILEGE, GRANTABLE, HIERARCHY, COMMON,
    TYPE, INHERITED FROM (${yetki}) WHERE ORA_USER() IN (GRANTOR, GRANTEE, TABLE_SCHEMA)`);
  metadataGorunumleri(yetkisiz);
  bagimlilikTablosu(db);
  bagimlilikGorunumleri(g);
  tetikKolonTablosu(db);
  tetikKolonGorunumleri(g);
  g('ALL_USERS', 'SELECT NAME AS USERNAME, "USER#" AS USER_ID, CREATED FROM SYS."USER$"');
}
