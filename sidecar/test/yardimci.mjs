// Starts the real sidecar as a child process and talks JSON lines to it, as the back end does.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const BETIK = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'index.mjs');

export const HR = { kullanici: 'hr', sifre: 'hr', baglantiDizesi: 'localhost:1521/TSVDL', rol: 'normal' };
export const SYSTEM = { kullanici: 'system', sifre: 'manager', baglantiDizesi: 'localhost:1521/TSVDL', rol: 'normal' };

export class Sidecar {
  // benzetim: run against the simulated database (a fresh instance folder of its own).
  constructor({ benzetim = true, env = {} } = {}) {
    this.dizin = fs.mkdtempSync(path.join(os.tmpdir(), 'tsvdl-sidecar-test-'));
    this.arizaDosyasi = path.join(this.dizin, 'arizalar.json');
    const ortam = { ...process.env, ...env };
    delete ortam.NODE_OPTIONS;
    delete ortam.TSVDL_SURUCU_MODU;
    delete ortam.TSVDL_INSTANT_CLIENT;
    if (benzetim) {
      ortam.NODE_OPTIONS = '--conditions=benzetim';
      ortam.TSVDL_BENZETIM_DIZIN = path.join(this.dizin, 'db');
      ortam.TSVDL_BENZETIM_ARIZA = this.arizaDosyasi;
    }
    Object.assign(ortam, env);
    this.surec = spawn(process.execPath, [BETIK], { env: ortam, stdio: ['pipe', 'pipe', 'pipe'] });
    this.sayac = 0;
    this.bekleyen = new Map();
    this.satirlar = [];
    this.hataCiktisi = '';
    let tampon = '';
    this.surec.stdout.setEncoding('utf8');
    this.surec.stdout.on('data', (d) => {
      tampon += d;
      let i;
      while ((i = tampon.indexOf('\n')) >= 0) {
        const satir = tampon.slice(0, i);
        tampon = tampon.slice(i + 1);
        this.satirlar.push(satir);
        const yanit = JSON.parse(satir);
        const bekleyen = this.bekleyen.get(yanit.id);
        if (bekleyen) {
          this.bekleyen.delete(yanit.id);
          bekleyen(yanit);
        }
      }
    });
    this.surec.stderr.setEncoding('utf8');
    this.surec.stderr.on('data', (d) => { this.hataCiktisi += d; });
    this.bitis = new Promise((coz) => this.surec.on('exit', coz));
  }

  // Writes a raw line and waits for the reply with `id`.
  hamGonder(satir, id) {
    const sonuc = new Promise((coz) => this.bekleyen.set(id, coz));
    this.surec.stdin.write(satir + '\n');
    return sonuc;
  }

  // One request; resolves with the whole reply object.
  cagir(metod, params = {}) {
    const id = ++this.sayac;
    return this.hamGonder(JSON.stringify({ id, metod, params }), id);
  }

  // One request that must succeed; resolves with its `sonuc`.
  async basari(metod, params = {}) {
    const y = await this.cagir(metod, params);
    if (typeof y.hata === 'string') throw new Error(`${metod} failed: ${y.hata}`);
    return y.sonuc;
  }

  async hata(metod, params = {}) {
    const y = await this.cagir(metod, params);
    if (typeof y.hata !== 'string') throw new Error(`${metod} was expected to fail, got ${JSON.stringify(y.sonuc)}`);
    return y;
  }

  baglan(ad, kimlik = HR, ek = {}) {
    return this.basari('baglan', { ad, ...kimlik, ...ek });
  }

  sorgu(ad, sql, degiskenler = {}, maxSatir = 1000) {
    return this.basari('sorgula', { ad, sql, degiskenler, maxSatir });
  }

  // The fault rules the simulated database reads; written whole and renamed into place.
  arizalar(kurallar) {
    const gecici = `${this.arizaDosyasi}.${process.pid}.tmp`;
    fs.writeFileSync(gecici, JSON.stringify({ kurallar }));
    fs.renameSync(gecici, this.arizaDosyasi);
  }

  async kapat() {
    this.surec.stdin.end();
    await this.bitis;
    fs.rmSync(this.dizin, { recursive: true, force: true });
  }
}

// Waits until `kosul` holds for the sidecar's "durum" reply (the session is running its call).
export async function durumBekle(s, kosul) {
  for (;;) {
    const d = await s.basari('durum');
    if (kosul(d)) return d;
    await new Promise((r) => setImmediate(r));
  }
}
