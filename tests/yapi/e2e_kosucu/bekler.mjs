// Starts a process that stands for the program a file drives, writes its pid and waits until the
// test's time is over.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { dosyaTesti } from './ortak.mjs';

dosyaTesti('bekler', ({ dizin, sinyal }) => {
  const program = spawn(process.execPath, ['-e', 'setInterval(() => {}, 60000)'], { stdio: 'ignore' });
  fs.writeFileSync(path.join(dizin, 'bekler.pid.yeni'), String(program.pid));
  fs.renameSync(path.join(dizin, 'bekler.pid.yeni'), path.join(dizin, 'bekler.pid'));
  return new Promise((_, red) =>
    sinyal.addEventListener('abort', () => {
      program.kill('SIGKILL');
      red(new Error('stopped'));
    }),
  );
});
