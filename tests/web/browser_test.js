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
// folder.
//
// Then the page on phones that are not 9:16, 390x844 upright and 844x390 on its side (three
// device pixels to a page pixel), where the picture is letterboxed inside the canvas: every
// corner button of the menu and of the game, and three level buttons, tapped where they are drawn,
// each checked by what it does (the page runs with ?log-level=info as well, so the game's own
// lines show it). On the still pause views the page must stay idle: the browser's frames keep
// their rate, the page's main thread is mostly free, and a key is answered within a few frames.
// Exits 0 when everything held, 1 otherwise.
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
setTimeout(() => { console.error('FAIL the whole test took over 280 s'); finish(1); }, 280000).unref();

(async () => {
  await new Promise(r => server.listen(0, '127.0.0.1', r));
  const url = `http://127.0.0.1:${server.address().port}/index.html?report&max-houses=3`;
  // The real autoplay policy: sound waits for a gesture, as on a phone.
  browser = await openChromium({ width: W, height: H, profile,
                                 flags: ['--autoplay-policy=document-user-activation-required'] });
  const { send, evaluate } = browser;
  const lines = [];  // the page's console, in order
  const times = [];  // when each line was written (ms since the epoch, the page's clock)
  const errors = [];
  let t0 = Date.now();
  browser.onEvent = d => {
    if (d.method === 'Runtime.consoleAPICalled') {
      const text = consoleText(d.params);
      lines.push(text);
      times.push(d.params.timestamp);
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
  // A tap at a point of the game's picture, given as fractions of it: the largest 9:16 area
  // centred in the canvas, where the game draws (the rest of the canvas is its black bars).
  const tapPicture = async (fx, fy) => {
    const box = JSON.parse(await evaluate('JSON.stringify(canvas.getBoundingClientRect())'));
    const w = Math.min(box.width, box.height * 9 / 16), h = Math.min(box.height, box.width * 16 / 9);
    return tap((box.width - w) / box.width / 2 + fx * w / box.width, (box.height - h) / box.height / 2 + fy * h / box.height);
  };
  const key = async (name, code) => {
    const sent = Date.now();
    for (const type of ['keyDown', 'keyUp'])
      await send('Input.dispatchKeyEvent', { type, key: name, code: name, windowsVirtualKeyCode: code });
    return sent;
  };
  // The browser's frame rate and the share of the time the page's main thread was busy, over
  // `ms` of a screen left alone.
  const idle = async ms => {
    const busyNow = async () => (await send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
    const b0 = await busyNow(), w0 = Date.now();
    const frames = (await send('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
      `new Promise(done => { let n = 0; const end = performance.now() + ${ms};
         const count = () => { n++; if (performance.now() < end) requestAnimationFrame(count); else done(n); };
         requestAnimationFrame(count); })` })).result.value;
    const wall = (Date.now() - w0) / 1000;
    return { fps: frames / wall, busy: (await busyNow() - b0) / wall };
  };
  // A still screen keeps the page idle, and a key is answered (a matching console line) soon.
  const stillView = async what => {
    const { fps, busy } = await idle(2000);
    check(fps >= 30 && busy < 0.5, `${what} stays idle: ${fps.toFixed(1)} frames/s, the page busy ` +
          `${(100 * busy).toFixed(0)}% of the time (at least 30 frames/s, under 50%)`);
  };
  const answered = async (what, sentAt, re, from) => {
    const line = await waitLine(re, from, 3000);
    const ms = line ? times[line.at] - sentAt : null;
    check(line && ms < 250, `${what}${line ? ` within ${Math.round(ms)} ms (under 250)` : ': no answer'}`);
  };
  const audioState = () => evaluate('(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none"');
  // Taps the middle of the screen (or as `tapOnce` taps) until the menu prints its record line:
  // through the notice and the logos of the start scene.
  const toTheMenu = async (from, tapOnce = () => tap(0.5, 0.5)) => {
    for (const end = Date.now() + 40000; Date.now() < end;) {
      const menu = await waitLine(/^menu record=/, from, 400);
      if (menu) return menu;
      await tapOnce();
    }
    return null;
  };
  const firstFrame = async from => {
    const line = await waitLine(/housestack: first frame (\d+) ms/, from, 60000);
    return line ? Number(/first frame (\d+) ms/.exec(line.text)[1]) : null;
  };

  await send('Runtime.enable');
  await send('Page.enable');
  await send('Performance.enable');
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
  await stillView('the pause view');
  const resumeFrom = lines.length;
  await answered('Esc resumes the game', await key('Escape', 27), /^resume t=/, resumeFrom);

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

  // --- phones that are not 9:16 ------------------------------------------------------------------
  // Where each button is drawn, as fractions of the game's picture.
  const at = {
    menuGear: [0.75, 0.053], menuPause: [0.9, 0.053], menuMusicSwitch: [0.854, 0.219],
    level1: [0.178, 0.670], level11: [0.178, 0.834], level20: [0.822, 0.916],
    gameReturn: [0.1, 0.055], gamePause: [0.9, 0.055], gameGear: [0.9, 0.14], gameSettingsLeave: [0.68, 0.564],
  };
  const levelLine = n => new RegExp(`^${n - 1}  \\(`);  // the level buttons log the level (from 0)
  const lockedLine = n => new RegExp(`^第 ${n} 关未解锁`);  // a level not opened yet says so
  // A fresh page has only level 1 open: a locked button answers with its line and starts nothing.
  const locked = async (n, shape) => {
    const m = lines.length;
    await tapPicture(...at[`level${n}`]);
    check(await waitLine(lockedLine(n), m, 2000) !== null, `${shape}: the button of level ${n} says it is locked`);
    check(await waitLine(/^game start /, m, 1500) === null, `${shape}: the locked level ${n} starts no game`);
  };
  for (const [w, h] of [[390, 844], [844, 390]]) {
    const shape = `${w}x${h}`;
    console.log(`  a phone of ${shape} page pixels, three device pixels each`);
    await send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: 3, mobile: true });
    const from = lines.length;
    await send('Page.navigate', { url: `${url}&log-level=info` });
    if (!check(await firstFrame(from) !== null, `${shape}: the page drew its first frame`)) continue;
    // Above the start button, so that a tap that comes as the menu appears presses nothing.
    const menu = await toTheMenu(from, () => tapPicture(0.5, 0.28));
    if (!check(menu !== null, `${shape}: taps through the logos reach the menu`)) continue;
    await sleep(800);
    await shot(`menu_${shape}.png`);
    // The menu's pause button holds the music behind its 继续 view; Esc lets it go.
    let mark = lines.length;
    await tapPicture(...at.menuPause);
    check(await waitLine(/^暂停音乐与音效/, mark, 2000) !== null, `${shape}: the menu's pause button pauses the menu`);
    await sleep(500);
    await stillView(`${shape}: the menu's pause view`);
    mark = lines.length;
    await answered(`${shape}: Esc resumes the paused menu`, await key('Escape', 27), /^继续音乐与音效/, mark);
    // The menu's gear slides the settings window in: its music switch is there to be pressed and
    // saves the mute at once (pressed twice, so nothing changes). The gear slides it out again.
    await sleep(500);
    await tapPicture(...at.menuGear);
    await sleep(700);
    await shot(`menu_settings_${shape}.png`);
    const writes = await evaluate('Module.hsStorage ? Module.hsStorage.written : 0');
    await tapPicture(...at.menuMusicSwitch);
    let saved = false;
    for (let i = 0; i < 40 && !saved; i++, await sleep(50))
      saved = await evaluate(`!!Module.hsStorage && Module.hsStorage.written > ${writes}`);
    check(saved, `${shape}: the menu's gear opens the settings window (its music switch saves the mute)`);
    await sleep(300);
    await tapPicture(...at.menuMusicSwitch);
    await sleep(300);
    await tapPicture(...at.menuGear);
    await sleep(700);
    // Level 20, the grid's last button, is locked; level 1, the first, chooses level 1 and starts it.
    await locked(20, shape);
    mark = lines.length;
    await tapPicture(...at.level1);
    check(await waitLine(levelLine(1), mark, 2000) !== null, `${shape}: the button of level 1 chooses level 1`);
    if (!check(await waitLine(/^game start /, mark, 15000) !== null, `${shape}: level 1 starts the game`)) continue;
    await sleep(500);
    await shot(`game_${shape}.png`);
    // The game's pause button, and its pause view left alone.
    mark = lines.length;
    await tapPicture(...at.gamePause);
    check(await waitLine(/^pause t=/, mark, 2000) !== null, `${shape}: the game's pause button pauses the game`);
    await sleep(500);
    await shot(`game_paused_${shape}.png`);
    await stillView(`${shape}: the game's pause view`);
    mark = lines.length;
    await answered(`${shape}: Esc resumes the paused game`, await key('Escape', 27), /^resume t=/, mark);
    // The game's gear: the settings window, whose 返回大厅 goes back to the menu (and no pause).
    await sleep(500);
    mark = lines.length;
    await tapPicture(...at.gameGear);
    await sleep(700);
    await shot(`game_settings_${shape}.png`);
    check(await waitLine(/^pause t=/, mark, 10) === null, `${shape}: the game's gear does not pause the game`);
    await tapPicture(...at.gameSettingsLeave);
    check(await waitLine(/^menu record=/, mark, 15000) !== null,
          `${shape}: the game's gear opens the settings window (its 返回大厅 goes back to the menu)`);
    // Level 11, the first of the grid's third row, is locked; level 1 again, then the game's
    // return arrow.
    await sleep(800);
    await locked(11, shape);
    mark = lines.length;
    await tapPicture(...at.level1);
    check(await waitLine(levelLine(1), mark, 2000) !== null, `${shape}: the button of level 1 chooses it again`);
    if (!check(await waitLine(/^game start /, mark, 15000) !== null, `${shape}: level 1 starts the game again`)) continue;
    await sleep(500);
    mark = lines.length;
    await tapPicture(...at.gameReturn);
    check(await waitLine(/^menu record=/, mark, 15000) !== null, `${shape}: the game's return arrow goes back to the menu`);
  }

  check(errors.length === 0, `no uncaught error in the page${errors.length ? ': ' + errors.join(' | ') : ''}`);
  console.log(failures.length ? `${failures.length} checks failed` : 'all checks held');
  finish(failures.length ? 1 : 0);
})().catch(e => { console.error(`FAIL ${e.stack || e}`); finish(1); });
