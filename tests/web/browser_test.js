// The browser build played in Debian's headless Chromium, through its DevTools protocol, the way a
// player on a phone plays it: touches on the canvas (touch emulation on), through the logos, the
// menu's start button, three houses dropped on the tower. The page runs with ?report, so the
// game prints its landings, the summary after three houses and the menu's record line to the
// console, where this script reads them. Then the page is reloaded in the same browser profile:
// the menu must show the best height of the game before.
//
//   node --experimental-websocket tests/web/browser_test.js <web folder> <output folder>
//
// Also checked on the way: no uncaught error, sound held until the first touch and running after
// it (the browser allows audio only after a gesture), the pause when the tab is hidden. Prints
// the download's sizes (as sent and gzip-compressed) and the time to the first frame; leaves
// screenshots of the start scene, the menu, the game and the menu after the reload in the output
// folder. Exits 0 when everything held, 1 otherwise.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { openChromium, consoleText, sleep } = require('../../scripts/chromium.js');

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error('usage: node --experimental-websocket browser_test.js <web folder> <output folder>');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const W = 540, H = 960;  // a phone held upright, in page pixels
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};

// --- a static file server on a loopback port -------------------------------------------------
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
let bytesSent = 0;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.resolve(webDir, name);
  if (!file.startsWith(path.resolve(webDir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  const body = fs.readFileSync(file);
  bytesSent += body.length;
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-store' });
  res.end(body);
});

// --- the browser -----------------------------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'housestack-browser-'));
let browser;
const finish = async code => {
  if (browser) await browser.close();
  server.close();
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch {}
  process.exit(code);
};
setTimeout(() => { console.error('FAIL the whole test took over 240 s'); finish(1); }, 240000).unref();

(async () => {
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${server.address().port}/index.html?report&max-houses=3`;
  // The real autoplay policy: sound waits for a gesture, as on a phone.
  browser = await openChromium({ width: W, height: H, profile,
                                 flags: ['--autoplay-policy=document-user-activation-required'] });
  const { send, evaluate } = browser;
  const lines = [];  // the page's console, in order
  const errors = [];
  let t0 = Date.now();
  browser.onEvent = d => {
    if (d.method === 'Runtime.consoleAPICalled') {
      const text = consoleText(d.params);
      lines.push(text);
      if (/^(summary|landing|perfect|menu record|game start|pause|resume)|housestack:/.test(text))
        console.log(`  [${((Date.now() - t0) / 1000).toFixed(1)} s] ${text}`);
    } else if (d.method === 'Runtime.exceptionThrown') {
      const e = d.params.exceptionDetails;
      errors.push((e.exception || {}).description || e.text);
    }
  };
  // The first console line at or after index `from` that matches, waited for up to `ms`.
  const waitLine = async (re, from, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) {
      for (let i = from; i < lines.length; i++) if (re.test(lines[i])) return { text: lines[i], at: i };
    }
    return null;
  };
  const shot = async name => {
    const png = await send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(outDir, name), Buffer.from(png.data, 'base64'));
  };
  // A tap of one finger at a point given as fractions of the canvas, lifted at `liftAt` (a
  // Date.now() time; at once by default) after 30 ms down. Returns when the finger went up: the
  // house goes with the lift.
  const tap = async (fx, fy, liftAt = 0) => {
    const box = JSON.parse(await evaluate('JSON.stringify(canvas.getBoundingClientRect())'));
    const x = box.left + fx * box.width, y = box.top + fy * box.height;
    if (liftAt) await sleep(liftAt - 30 - Date.now());
    await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(liftAt ? liftAt - Date.now() : 30);
    const lifted = Date.now();
    await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    return lifted;
  };
  const audioState = () => evaluate('(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none"');
  // Taps the middle of the screen until the menu prints its record line: through the notice and
  // the logos of the start scene.
  const toTheMenu = async from => {
    for (const end = Date.now() + 40000; Date.now() < end;) {
      const menu = await waitLine(/^menu record=/, from, 400);
      if (menu) return menu;
      await tap(0.5, 0.5);
    }
    return null;
  };
  const firstFrame = async from => {
    const line = await waitLine(/housestack: first frame (\d+) ms/, from, 60000);
    return line ? Number(/first frame (\d+) ms/.exec(line.text)[1]) : null;
  };

  await send('Runtime.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: 1, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

  // --- the first visit -------------------------------------------------------------------------
  t0 = Date.now();
  await send('Page.navigate', { url });
  const firstMs = await firstFrame(0);
  if (!check(firstMs !== null, 'the page drew its first frame')) return finish(1);
  console.log(`  first frame ${firstMs} ms after the page began loading; ${bytesSent} bytes downloaded`);
  let gzipped = 0;
  for (const f of fs.readdirSync(webDir)) {
    const body = fs.readFileSync(path.join(webDir, f));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    gzipped += gz;
    console.log(`  ${f}: ${body.length} bytes, ${gz} gzip-compressed`);
  }
  console.log(`  in all ${gzipped} bytes gzip-compressed`);
  check(gzipped < 8 * 1024 * 1024, 'the page transfers under 8 MB compressed');
  await sleep(500);
  await shot('start.png');
  const before = await audioState();
  check(before === 'suspended', `no sound before the first touch (the browser holds it): ${before}`);

  const menu1 = await toTheMenu(0);
  if (!check(menu1 !== null, 'taps through the logos reach the menu')) return finish(1);
  check(await audioState() === 'running', 'sound runs after the first touch');
  await sleep(800);
  await shot('menu.png');

  // Start from the menu, then drop three houses in up to three games: the first tap of a game
  // drops a house in the middle and sets the crane swinging, and the hook is over the middle
  // again after every sweep, so later taps wait for such a crossing.
  let summary = null;
  for (let game = 1; game <= 3 && !summary; game++) {
    const gameFrom = lines.length;
    if (game === 1) await tap(0.5, 0.49);  // 开始游戏
    else await send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 })
      .then(() => send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 }));
    const start = await waitLine(/^game start sweep_s=([0-9.]+)/, gameFrom, 15000);
    if (!check(start !== null, `game ${game} starts`)) break;
    const sweepMs = 1000 * Number(/sweep_s=([0-9.]+)/.exec(start.text)[1]);
    // The loading screen takes the taps it covers: tap until the first house lands.
    let swingAt = 0, first = null;
    for (let i = 0; i < 10 && !first; i++) {
      swingAt = await tap(0.5, 0.5);
      first = await waitLine(/^landing n=1 /, gameFrom, 3000);
    }
    if (!check(first !== null, `game ${game}: a touch drops the first house`)) break;
    for (const k of [3, 6]) await tap(0.5, 0.5, swingAt + k * sweepMs);
    const end = await waitLine(/^summary /, gameFrom, 15000);
    if (end && / houses=3 .*ended=max_houses/.test(end.text)) summary = end.text;
    else console.log(`  game ${game} ended before three houses: ${end ? end.text : 'no summary'}`);
  }
  if (!check(summary !== null, 'three houses dropped and the game sums up after them')) return finish(1);
  const height = /height_m=([0-9.]+)/.exec(summary)[1];
  check(Number(height) > 0, `the tower stands ${height} m high`);
  await shot('game.png');

  // The tab put in the background: the game pauses (its pause view comes up).
  const hideFrom = lines.length;
  await evaluate(`Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
                  Object.defineProperty(document, 'hidden', { value: true, configurable: true });
                  document.dispatchEvent(new Event('visibilitychange')); true`);
  await sleep(300);
  await evaluate(`delete document.visibilityState; delete document.hidden;
                  document.dispatchEvent(new Event('visibilitychange')); true`);
  check(await waitLine(/^pause t=/, hideFrom, 3000) !== null, 'a hidden tab pauses the game');
  await sleep(600);
  await shot('hidden.png');

  // The best height is in the browser's storage once a write-back has finished after it.
  const written = await evaluate('Module.hsStorage ? Module.hsStorage.written : 0');
  let settled = false;
  for (let i = 0; i < 100 && !settled; i++, await sleep(50))
    settled = await evaluate(`!!Module.hsStorage && !Module.hsStorage.busy && Module.hsStorage.written >= ${written}`);
  check(written > 0 && settled, 'the saves were written to the browser storage');

  // --- the reload ------------------------------------------------------------------------------
  const reloadFrom = lines.length;
  t0 = Date.now();
  await send('Page.reload', { ignoreCache: true });
  const againMs = await firstFrame(reloadFrom);
  check(againMs !== null, 'the reloaded page drew its first frame');
  const menu2 = await toTheMenu(reloadFrom);
  if (check(menu2 !== null, 'after the reload the taps reach the menu again')) {
    check(menu2.text.includes(`${height}m`), `the menu after the reload shows the best height ${height}m (${menu2.text})`);
    await sleep(800);
    await shot('menu_after_reload.png');
  }
  check(errors.length === 0, `no uncaught error in the page${errors.length ? ': ' + errors.join(' | ') : ''}`);
  console.log(failures.length ? `${failures.length} checks failed` : 'all checks held');
  finish(failures.length ? 1 : 0);
})().catch(e => { console.error(`FAIL ${e.stack || e}`); finish(1); });
