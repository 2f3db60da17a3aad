// The end-user terms, shipped with the program. Changing the "Last updated" date makes every
// user accept them again.
export const KOSULLAR_BELGESI = `<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><title>Tessaravondel — Terms of Use</title></head>
<body>
<main class="legal">
<h1>Tessaravondel Terms of Use</h1>
<p class="meta">Last updated: 4 November 2026</p>
<h2>1. What these terms cover</h2>
<p>These terms govern your use of Tessaravondel, a desktop application for developing and administering Oracle databases, including its updates, plug-ins from its store and the services it reaches on your request (update checks, the plug-in store and error reports).</p>
<h2>2. Your databases and your responsibility</h2>
<p>Tessaravondel runs the statements you write or confirm against the databases you connect to. You are responsible for what you run, for having the right to access those databases, and for keeping backups. The application asks before statements it recognises as dangerous, but it cannot know every consequence of a statement.</p>
<h2>3. Your data</h2>
<p>Connection definitions, settings, query history and the local object catalogue stay on your computer. Passwords are kept in your operating system's credential store. Nothing is sent to us unless you send an error report; a report contains what it lists before you send it, with passwords, keys and tokens masked.</p>
<h2>4. Licences of Oracle features</h2>
<p>Some views use database features that Oracle licenses separately (for example the Diagnostics and Tuning Packs). They stay off until you turn them on; turn them on only when your database is licensed for them.</p>
<h2>5. Updates and plug-ins</h2>
<p>Updates are signed and verified before they are installed. Plug-ins and local models from the store are provided by their authors under their own terms.</p>
<h2>6. No warranty</h2>
<p>The application is provided as it is, without warranty of any kind, to the extent the law allows. We are not liable for lost data, lost profits or damage arising from its use, except where the law does not allow this to be limited.</p>
<h2>7. Changes</h2>
<p>We may change these terms. A new version is shown when the application starts, and you are asked to accept it before you go on. The current version is also available at <a href="https://orvantel.com/tessaravondel/terms">orvantel.com/tessaravondel/terms</a>.</p>
</main>
</body>
</html>`;

/** The maker's online copy of the terms. */
export const KOSULLAR_ADRESI = 'https://orvantel.com/tessaravondel/terms';
