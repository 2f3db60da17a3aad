import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { dilAyarla } from './api/komut';
import { gecerliPencere } from './cerceve/pencere';
import { etiketSec, gorunumSec } from './baslangic/gorunum';
import { Kok } from './baslangic/Kok';
import './stil.css';

function arayuzDili(): 'tr' | 'en' {
  return (navigator.language ?? '').toLowerCase().startsWith('tr') ? 'tr' : 'en';
}

async function baslat(): Promise<void> {
  const cerceveEtiketi = await gecerliPencere()
    .etiket()
    .then((e) => e || null)
    .catch(() => null); // opened outside the program: no bridge
  const etiket = etiketSec(cerceveEtiketi, location.search);

  const dil = arayuzDili();
  document.documentElement.lang = dil;
  dilAyarla(dil).catch(() => undefined);

  const kok = document.getElementById('root');
  if (!kok) throw new Error('#root yok');
  createRoot(kok).render(
    <StrictMode>
      <Kok gorunum={gorunumSec(etiket)} cerceveEtiketi={cerceveEtiketi} />
    </StrictMode>,
  );
}

void baslat();
