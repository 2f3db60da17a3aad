import { baslat } from './baslangic/baslat';
import { guncellemeKontrolEt, guncellemeKurVeYenidenBaslat } from './cerceve/guncelleyici';
import './tasarim/degiskenler.css';
import './tasarim/bilesenler.css';

void baslat({ guncelleyici: { kontrolEt: guncellemeKontrolEt, kurVeYenidenBaslat: guncellemeKurVeYenidenBaslat } });
