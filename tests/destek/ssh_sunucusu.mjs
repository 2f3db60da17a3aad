// A loopback ssh server for remote tests: each connection to its port is handed to its own
// `sshd -i` (inetd mode) with the test's configuration, so the server runs as the test user with
// no daemon, no privileged port and no readiness to wait for: the port listens before its number
// is printed.
//
// Run on its own: `node ssh_sunucusu.mjs '<json>'` with {sshd, ayar} (sshd: the program's path,
// ayar: the sshd_config file); it prints "port <n>" on its first line and serves until its
// standard input closes, ending the sessions still open.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { fileURLToPath } from 'node:url';

export function sshSunucusuBaslat({ sshd, ayar }) {
  const cocuklar = new Set();
  const sunucu = net.createServer({ pauseOnConnect: true }, (soket) => {
    // The child gets the connection's own descriptor; this process lets go of its copy, which
    // closes nothing while sshd holds the other.
    const cocuk = spawn(sshd, ['-i', '-f', ayar], { stdio: [soket, soket, 'ignore'] });
    cocuklar.add(cocuk);
    cocuk.on('exit', () => cocuklar.delete(cocuk));
    cocuk.on('error', () => cocuklar.delete(cocuk));
    soket.destroy();
  });
  return new Promise((coz, reddet) => {
    sunucu.on('error', reddet);
    sunucu.listen(0, '127.0.0.1', () =>
      coz({
        port: sunucu.address().port,
        kapat: () =>
          new Promise((k) => {
            for (const c of cocuklar) c.kill('SIGTERM');
            sunucu.close(() => k());
          }),
      }),
    );
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const s = await sshSunucusuBaslat(JSON.parse(process.argv[2]));
  process.stdout.write(`port ${s.port}\n`);
  process.stdin.resume();
  process.stdin.on('end', async () => {
    await s.kapat();
    process.exit(0);
  });
}
