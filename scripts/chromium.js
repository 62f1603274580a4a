// Debian's headless Chromium driven through its DevTools protocol, for the page's look
// (scripts/look-web.js) and the browser test (tests/web/browser_test.js). No npm packages: Node's
// own fetch and WebSocket (Node 20 with --experimental-websocket, or 22).
//
//   const browser = await openChromium({ width, height, profile, flags });
//   await browser.send('Page.navigate', { url });
//   browser.onEvent = message => { ... };   // console lines, uncaught errors, ...
//   await browser.close();
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

const sleep = ms => new Promise(r => setTimeout(r, ms));

// `profile`: the browser's profile folder (it must exist); `flags`: more command-line flags.
async function openChromium({ width, height, profile, flags = [] }) {
  // Port 0: the browser picks a free port and writes it into the profile.
  const portFile = path.join(profile, 'DevToolsActivePort');
  fs.rmSync(portFile, { force: true });
  const chrome = spawn('chromium', ['--headless=new', '--no-sandbox', '--remote-debugging-port=0',
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--no-default-browser-check', `--window-size=${width},${height}`, `--user-data-dir=${profile}`,
    ...flags, 'about:blank'], { stdio: 'ignore', detached: true });
  // The browser and its helper processes go together (they write into the profile until they end).
  const close = async () => {
    if (chrome.exitCode !== null || chrome.signalCode !== null) return;
    const gone = new Promise(r => chrome.once('exit', r));
    try { process.kill(-chrome.pid, 'SIGKILL'); } catch { chrome.kill('SIGKILL'); }
    await Promise.race([gone, sleep(5000)]);
  };
  try {
    for (let i = 0; i < 150 && !fs.existsSync(portFile); i++) await sleep(100);
    if (!fs.existsSync(portFile)) throw new Error('chromium did not open its debugging port');
    await sleep(100);
    const port = fs.readFileSync(portFile, 'utf8').split('\n')[0];
    let page;
    for (let i = 0; i < 50 && !page; i++) {
      try {
        page = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).find(t => t.type === 'page');
      } catch { await sleep(100); }
    }
    if (!page) throw new Error('chromium shows no page');
    const ws = new WebSocket(page.webSocketDebuggerUrl);
    await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });

    let id = 0;
    const pending = {};
    const browser = {
      onEvent: () => {},
      // One protocol call; rejects with the browser's error message.
      send: (method, params = {}) => new Promise((resolve, reject) => {
        pending[++id] = { resolve, reject, method };
        ws.send(JSON.stringify({ id, method, params }));
      }),
      // The value of a JavaScript expression in the page.
      evaluate: async expression =>
        (await browser.send('Runtime.evaluate', { expression, returnByValue: true })).result.value,
      close,
    };
    ws.onmessage = m => {
      const d = JSON.parse(m.data);
      if (d.id && pending[d.id]) {
        const p = pending[d.id];
        delete pending[d.id];
        if (d.error) p.reject(new Error(`${p.method}: ${d.error.message}`));
        else p.resolve(d.result);
      } else if (d.method) {
        browser.onEvent(d);
      }
    };
    return browser;
  } catch (e) {
    await close();
    throw e;
  }
}

// The text of a Runtime.consoleAPICalled event's arguments, as the console shows it.
const consoleText = params => params.args.map(a => (a.value !== undefined ? a.value : a.description)).join(' ');

module.exports = { openChromium, consoleText, sleep };
