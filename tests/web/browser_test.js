// The browser build played in Debian's headless Chromium, through its DevTools protocol, the way a
// player on a phone plays it: touches on the canvas (touch emulation on), through the logos, the
// menu's start button, three houses dropped on the tower. The page runs with ?report, so the
// game prints its landings, the summary after three houses and the menu's record line to the
// console, where this script reads them. Then the page is reloaded in the same browser profile:
// the menu must show the best height of the game before.
//
//   node --experimental-websocket tests/web/browser_test.js <web folder> <output folder>
//
// The page is served by scripts/serve-web.py (the compressed copies, as a player gets them) from
// a copy of the folder. The first visit comes over a slow line, and the loading bar must follow
// the bytes that arrive. Also checked on the way: no uncaught error, no warning in the console
// for a tap, sound held until the first touch and running after it (the browser allows audio
// only after a gesture), the pause when the tab is hidden, the browser's installability check
// (manifest, icons, service worker). Prints the download's sizes (as sent, and as they are) and
// the time to the first frame; leaves screenshots of each step in the output folder.
//
// Then phones that are not 9:16, 390x844 upright and 844x390 on its side (three device pixels
// to a page pixel, with a notch's and a home bar's safe-area insets), where the game fills the
// screen: every corner button of the menu and of the game, and three level buttons (two of them
// locked on a fresh page), tapped where they are drawn, each checked by what it does (the page runs with ?log-level=info as well, so
// the game's own lines show it); the insets reach the game's safe area; the first tap asks for
// the whole screen. On the still pause views the page must stay idle: the browser's frames keep
// their rate, the page's main thread is mostly free, and a key is answered within a few frames.
//
// Then the network goes off (the server stops): the page opens from its offline copy and a game
// is played. A new build served afterwards replaces that copy. Last, what a player sees when
// things go wrong: a bad flag in the address, a developer's scene without the developer flag, a
// browser without IndexedDB and one whose storage refuses writes each show a message on the page.
// At the end, on the upright phone, the bot builds a tower of 60 houses (the page's clock sped up
// until then) and the browser's frame times over the next three seconds are reported.
// Exits 0 when everything held, 1 otherwise.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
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

// --- the page's server, on a loopback port ------------------------------------------------------
// A copy of the build, so that a new build can be served later without touching the real one.
const site = fs.mkdtempSync(path.join(os.tmpdir(), 'housestack-site-'));
fs.cpSync(webDir, site, { recursive: true });
const sent = [];  // what the server sent: { path, status, encoding, bytes }
let server = null;
const serve = port => new Promise((resolve, reject) => {
  const proc = spawn('python3', [path.join(__dirname, '../../scripts/serve-web.py'), '--port', String(port), site],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: proc.stdout });
  lines.on('line', line => {
    const m = /^serving http:\/\/[^:]+:(\d+)\//.exec(line);
    if (m) { server = proc; resolve(Number(m[1])); return; }
    const r = /^GET (\S+) (\d+) (\S+) (\d+)$/.exec(line);
    if (r) sent.push({ path: r[1], status: Number(r[2]), encoding: r[3], bytes: Number(r[4]) });
  });
  proc.once('exit', code => reject(new Error(`serve-web.py ended with ${code} before it listened`)));
});
const stopServing = () => new Promise(resolve => {
  if (!server || server.exitCode !== null) { resolve(); return; }
  server.once('exit', resolve);
  server.kill('SIGTERM');
  server = null;
});

// --- the browser -----------------------------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'housestack-browser-'));
let browser;
const finish = async code => {
  if (browser) await browser.close();
  await stopServing();
  for (const dir of [profile, site])
    try { fs.rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch {}
  process.exit(code);
};
setTimeout(() => { console.error('FAIL the whole test took over 340 s'); finish(1); }, 340000).unref();

(async () => {
  const port = await serve(0);
  const origin = `http://127.0.0.1:${port}`;
  const url = `${origin}/index.html?report&max-houses=3`;
  // The real autoplay policy: sound waits for a gesture, as on a phone.
  browser = await openChromium({ width: W, height: H, profile,
                                 flags: ['--autoplay-policy=document-user-activation-required'] });
  const { send, evaluate } = browser;
  const lines = [];  // the page's console, in order
  const kinds = [];  // each line's kind (log, warning, error)
  const times = [];  // when each line was written (ms since the epoch, the page's clock)
  const errors = [];
  const received = {};  // bytes of each file that reached the page (unpacked), from the network events
  const requestFile = {};
  let t0 = Date.now();
  let echoGame = true;  // the game's landings and own lines shown in the test's output (else its summary only)
  browser.onEvent = d => {
    if (d.method === 'Runtime.consoleAPICalled') {
      const text = consoleText(d.params);
      lines.push(text);
      kinds.push(d.params.type);
      times.push(d.params.timestamp);
      if (echoGame ? /^(summary|landing|perfect|menu record|game start|pause|resume)|housestack:/.test(text)
                   : /^summary /.test(text))
        console.log(`  [${((Date.now() - t0) / 1000).toFixed(1)} s] ${text}`);
    } else if (d.method === 'Runtime.exceptionThrown') {
      const e = d.params.exceptionDetails;
      errors.push((e.exception || {}).description || e.text);
    } else if (d.method === 'Network.requestWillBeSent') {
      const name = new URL(d.params.request.url).pathname.replace(/^\//, '');
      requestFile[d.params.requestId] = name;
    } else if (d.method === 'Network.dataReceived') {
      const name = requestFile[d.params.requestId];
      if (name) received[name] = (received[name] || 0) + d.params.dataLength;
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
  // A tap of one finger at a point of the page (CSS pixels), lifted at `liftAt` (a Date.now()
  // time; at once by default) after 30 ms down. Returns when the finger went up: the house goes
  // with the lift.
  const tapAt = async (x, y, liftAt = 0) => {
    if (liftAt) await sleep(liftAt - 30 - Date.now());
    await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(liftAt ? liftAt - Date.now() : 30);
    const lifted = Date.now();
    await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    return lifted;
  };
  // A tap at a point given as fractions of the canvas (which covers the page).
  const tap = async (fx, fy, liftAt = 0) => {
    const box = JSON.parse(await evaluate('JSON.stringify(canvas.getBoundingClientRect())'));
    return tapAt(box.left + fx * box.width, box.top + fy * box.height, liftAt);
  };
  const key = async (name, code) => {
    const sentAt = Date.now();
    for (const type of ['keyDown', 'keyUp'])
      await send('Input.dispatchKeyEvent', { type, key: name, code: name, windowsVirtualKeyCode: code });
    return sentAt;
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
  const firstFrame = async (from, ms = 60000) => {
    const line = await waitLine(/housestack: first frame (\d+) ms/, from, ms);
    return line ? Number(/first frame (\d+) ms/.exec(line.text)[1]) : null;
  };
  const messageShown = () => evaluate(`(() => { const m = document.getElementById('message');
    return m && getComputedStyle(m).display !== 'none' ? m.textContent : ''; })()`);
  // Start from the menu (a tap on 开始游戏 the first time, Enter on the game-over view after),
  // then drop three houses in up to three games: the first tap of a game drops a house in the
  // middle and sets the crane swinging, and the hook is over the middle again after every sweep,
  // so later taps wait for such a crossing. Returns the summary line, or null.
  const playThreeHouses = async what => {
    for (let game = 1; game <= 3; game++) {
      const gameFrom = lines.length;
      if (game === 1) await tap(0.5, 0.49);  // 开始游戏
      else await key('Enter', 13);
      const start = await waitLine(/^game start sweep_s=([0-9.]+)/, gameFrom, 15000);
      if (!check(start !== null, `${what}: game ${game} starts`)) return null;
      const sweepMs = 1000 * Number(/sweep_s=([0-9.]+)/.exec(start.text)[1]);
      // The loading screen takes the taps it covers: tap until the first house lands.
      let swingAt = 0, first = null;
      for (let i = 0; i < 10 && !first; i++) {
        swingAt = await tap(0.5, 0.5);
        first = await waitLine(/^landing n=1 /, gameFrom, 3000);
      }
      if (!check(first !== null, `${what}: game ${game}: a touch drops the first house`)) return null;
      for (const k of [3, 6]) await tap(0.5, 0.5, swingAt + k * sweepMs);
      const end = await waitLine(/^summary /, gameFrom, 15000);
      if (end && / houses=3 .*ended=max_houses/.test(end.text)) return end.text;
      console.log(`  game ${game} ended before three houses: ${end ? end.text : 'no summary'}`);
    }
    return null;
  };

  await send('Runtime.enable');
  await send('Page.enable');
  await send('Network.enable');
  await send('Performance.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: 1, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });

  // --- the first visit, over a slow line ---------------------------------------------------------
  // 1.6 Mbit/s down: the loading bar is watched while the files arrive, and must say what share
  // of the bytes the page waits for has come (code, compiled code and data alike).
  const sizes = JSON.parse(fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/var pageFiles = (\{[^}]*\})/)[1]);
  const totalBytes = Object.values(sizes).reduce((a, b) => a + b, 0);
  await send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 200000, uploadThroughput: 100000 });
  t0 = Date.now();
  await send('Page.navigate', { url });
  const bar = [];  // [what the bar said, the share of the bytes that had arrived]
  // Until the navigation has committed, the old blank document answers (it has no bar): the bar
  // is gone only once it has been seen, or when the new page shows none at all.
  let barSeen = false;
  for (const end = Date.now() + 40000; Date.now() < end; await sleep(100)) {
    const text = await evaluate(`(() => { if (!document.getElementById('progress')) return 'absent';
      const l = document.getElementById('loading');
      return l && getComputedStyle(l).display !== 'none' ? document.getElementById('progress').textContent : null; })()`);
    if (text === 'absent') { if (barSeen || Date.now() - t0 > 10000) break; continue; }
    if (text === null) break;
    barSeen = true;
    const m = /(\d+)%/.exec(text);
    const arrived = Object.keys(sizes).reduce((a, f) => a + (received[f] || 0), 0);
    if (m) bar.push([Number(m[1]), 100 * arrived / totalBytes]);
  }
  await send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const firstMs = await firstFrame(0);
  if (!check(firstMs !== null, 'the page drew its first frame')) return finish(1);
  const shown = [...new Set(bar.map(b => b[0]))];
  const worst = bar.reduce((w, [said, real]) => Math.max(w, Math.abs(said - real)), 0);
  check(shown.length >= 5 && shown.some(p => p >= 20 && p <= 80) && worst <= 12,
        `the loading bar moves with the bytes: ${shown.length} steps (${shown.slice(0, 12).join(' ')}…), ` +
        `at most ${worst.toFixed(1)} points from the share that had arrived (12 allowed)`);
  console.log(`  first frame ${firstMs} ms after the page began loading (at 1.6 Mbit/s)`);
  for (const f of Object.keys(sizes)) {
    const r = sent.find(x => x.path === '/' + f);
    check(r && r.encoding !== 'identity', `${f} came compressed (${r ? `${r.encoding}, ${r.bytes}` : 0} bytes for ${sizes[f]})`);
  }
  await sleep(500);
  await shot('start.png');
  const before = await audioState();
  check(before === 'suspended', `no sound before the first touch (the browser holds it): ${before}`);

  const menu1 = await toTheMenu(0);
  if (!check(menu1 !== null, 'taps through the logos reach the menu')) return finish(1);
  check(await audioState() === 'running', 'sound runs after the first touch');
  await sleep(800);
  await shot('menu.png');

  const summary = await playThreeHouses('first visit');
  if (!check(summary !== null, 'three houses dropped and the game sums up after them')) return finish(1);
  const tapLines = lines.filter(l => l === '触摸').length;
  const tapWarnings = lines.filter((l, i) => kinds[i] === 'warning' && l === '触摸').length;
  check(tapLines > 0 && tapWarnings === 0, `the game's taps are logged, and not as warnings (${tapLines} lines, ${tapWarnings} warnings)`);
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

  // Installable: a manifest with its icons, a service worker in charge of the page.
  let controlled = false;
  for (let i = 0; i < 100 && !controlled; i++, await sleep(100))
    controlled = await evaluate('!!navigator.serviceWorker.controller');
  check(controlled, 'a service worker keeps the page');
  // What the first visit cost, the offline copy included (that one comes from the browser's cache).
  const over = sent.reduce((a, r) => a + r.bytes, 0);
  for (const r of sent) console.log(`  ${r.path}: ${r.status} ${r.encoding} ${r.bytes} bytes`);
  check(over < 2 * 1024 * 1024, `the first visit transfers under 2 MB, its offline copy included (${over} bytes)`);
  const installable = await send('Page.getInstallabilityErrors');
  const manifest = await send('Page.getAppManifest');
  check(installable.installabilityErrors.length === 0 && manifest.errors.length === 0,
        `the browser finds the page installable (${JSON.stringify(installable.installabilityErrors)} ` +
        `${JSON.stringify(manifest.errors)})`);
  check(!sent.some(r => r.status === 404), `nothing the page asked for was missing (${sent.filter(r => r.status === 404).map(r => r.path).join(' ')})`);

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
  // Where each button is drawn, in page pixels, on a page of w × h with safe-area insets `inset`
  // (top, bottom). The menu's canvas shows the whole 720 × 1280 design (its scale is the smaller
  // of the two ratios), the game's overlay the mean of the two; each button keeps to its corner
  // or edge of the safe area, at its design distance from it (canvas units, y down).
  const place = (w, h, inset) => {
    const menuScale = Math.min(w / 720, h / 1280), gameScale = Math.sqrt((w / 720) * (h / 1280));
    const at = (scale, x, y) => [x * scale, inset.top + y * scale];
    const room = scale => ({ w: w / scale, h: (h - inset.top - inset.bottom) / scale });
    const m = room(menuScale), g = room(gameScale);
    const wide = g.w > g.h;
    const top = wide ? 140 : 240, shrink = Math.min(1, (g.h - top - 16) / 720);
    return {
      menuPause: at(menuScale, m.w - 72, 70),
      menuGear: at(menuScale, m.w - 180, 70),
      menuMusicSwitch: at(menuScale, m.w - 104, 140 + 140),
      level1: at(menuScale, m.w / 2 + (0.178 - 0.5) * 720, m.h - (1 - 0.693) * 1280),
      level11: at(menuScale, m.w / 2 + (0.178 - 0.5) * 720, m.h - (1 - 0.834) * 1280),
      level20: at(menuScale, m.w / 2 + (0.822 - 0.5) * 720, m.h - (1 - 0.916) * 1280),
      gameReturn: at(gameScale, 72, 70),
      gamePause: at(gameScale, g.w - 72, 70),
      gameGear: wide ? at(gameScale, g.w - 180, 70) : at(gameScale, g.w - 72, 180),
      gameSettingsLeave: at(gameScale, g.w - 230 * shrink, top + 644 * shrink),
    };
  };
  const levelLine = n => new RegExp(`^${n - 1}  \\(`);  // the level buttons log the level (from 0)
  const lockedLine = n => new RegExp(`^第 ${n} 关未解锁`);  // a level not opened yet says so
  // A fresh page has only level 1 open: a locked button answers with its line and starts nothing.
  const locked = async (n, shape, at) => {
    const m = lines.length;
    await tapAt(...at[`level${n}`]);
    check(await waitLine(lockedLine(n), m, 2000) !== null, `${shape}: the button of level ${n} says it is locked`);
    check(await waitLine(/^game start /, m, 1500) === null, `${shape}: the locked level ${n} starts no game`);
  };
  // A notch and a home bar upright; the rounded corners on its side.
  const phones = [{ w: 390, h: 844, inset: { top: 47, bottom: 34, left: 0, right: 0 } },
                  { w: 844, h: 390, inset: { top: 0, bottom: 0, left: 47, right: 47 } }];
  for (const { w, h, inset } of phones) {
    const shape = `${w}x${h}`;
    const at = place(w, h, inset);
    const tapOn = (where, liftAt) => tapAt(where[0], where[1], liftAt);
    console.log(`  a phone of ${shape} page pixels, three device pixels each, safe-area insets ${JSON.stringify(inset)}`);
    await send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: 3, mobile: true });
    await send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
    // A new visit starts outside the whole screen (headless Chromium keeps a page opened from a
    // whole-screen page from asking for it again).
    await send('Runtime.evaluate', { awaitPromise: true, expression: 'document.fullscreenElement ? document.exitFullscreen() : 0' });
    const from = lines.length;
    await send('Page.navigate', { url: `${url}&log-level=info` });
    if (!check(await firstFrame(from) !== null, `${shape}: the page drew its first frame`)) continue;
    const bands = [['顶部', inset.top], ['底部', inset.bottom], ['左侧', inset.left], ['右侧', inset.right]];
    const heard = bands.every(([side, css]) => lines.slice(from).includes(`${side}非安全区域：${3 * css}像素  (SafeArea)`));
    check(heard, `${shape}: the browser's safe-area insets are the game's unsafe bands (${bands.map(b => 3 * b[1]).join(', ')} pixels)`);
    const full = await evaluate('[canvas.width, canvas.height, innerWidth, innerHeight].join(" ")');
    check(full === `${3 * w} ${3 * h} ${w} ${h}`, `${shape}: the canvas covers the page at three pixels each (${full})`);
    // Above the start button, so that a tap that comes as the menu appears presses nothing.
    const menu = await toTheMenu(from, () => tapAt(w / 2, inset.top + 0.12 * h));
    if (!check(menu !== null, `${shape}: taps through the logos reach the menu`)) continue;
    check(await evaluate('!!document.fullscreenElement'), `${shape}: the first tap asks for the whole screen`);
    await sleep(800);
    await shot(`menu_${shape}.png`);
    // The menu's pause button holds the music behind its 继续 view; Esc lets it go.
    let mark = lines.length;
    await tapOn(at.menuPause);
    check(await waitLine(/^暂停音乐与音效/, mark, 2000) !== null, `${shape}: the menu's pause button pauses the menu`);
    await sleep(500);
    await stillView(`${shape}: the menu's pause view`);
    mark = lines.length;
    await answered(`${shape}: Esc resumes the paused menu`, await key('Escape', 27), /^继续音乐与音效/, mark);
    // The menu's gear slides the settings window in: its music switch is there to be pressed and
    // saves the mute at once (pressed twice, so nothing changes). The gear slides it out again.
    await sleep(500);
    await tapOn(at.menuGear);
    await sleep(700);
    await shot(`menu_settings_${shape}.png`);
    const writes = await evaluate('Module.hsStorage ? Module.hsStorage.written : 0');
    await tapOn(at.menuMusicSwitch);
    let saved = false;
    for (let i = 0; i < 40 && !saved; i++, await sleep(50))
      saved = await evaluate(`!!Module.hsStorage && Module.hsStorage.written > ${writes}`);
    check(saved, `${shape}: the menu's gear opens the settings window (its music switch saves the mute)`);
    await sleep(300);
    await tapOn(at.menuMusicSwitch);
    await sleep(300);
    await tapOn(at.menuGear);
    await sleep(700);
    // Level 20, the grid's last button, is locked; level 1, the first, chooses level 1 and starts it.
    await locked(20, shape, at);
    mark = lines.length;
    await tapOn(at.level1);
    check(await waitLine(levelLine(1), mark, 2000) !== null, `${shape}: the button of level 1 chooses level 1`);
    if (!check(await waitLine(/^game start /, mark, 15000) !== null, `${shape}: level 1 starts the game`)) continue;
    await sleep(500);
    await shot(`game_${shape}.png`);
    // The game's pause button, and its pause view left alone.
    mark = lines.length;
    await tapOn(at.gamePause);
    check(await waitLine(/^pause t=/, mark, 2000) !== null, `${shape}: the game's pause button pauses the game`);
    await sleep(500);
    await shot(`game_paused_${shape}.png`);
    await stillView(`${shape}: the game's pause view`);
    mark = lines.length;
    await answered(`${shape}: Esc resumes the paused game`, await key('Escape', 27), /^resume t=/, mark);
    // The game's gear: the settings window, whose 返回大厅 goes back to the menu (and no pause).
    await sleep(500);
    mark = lines.length;
    await tapOn(at.gameGear);
    await sleep(700);
    await shot(`game_settings_${shape}.png`);
    check(await waitLine(/^pause t=/, mark, 10) === null, `${shape}: the game's gear does not pause the game`);
    await tapOn(at.gameSettingsLeave);
    check(await waitLine(/^menu record=/, mark, 15000) !== null,
          `${shape}: the game's gear opens the settings window (its 返回大厅 goes back to the menu)`);
    // Level 11, the first of the grid's third row, is locked; level 1 again, then the game's
    // return arrow.
    await sleep(800);
    await locked(11, shape, at);
    mark = lines.length;
    await tapOn(at.level1);
    check(await waitLine(levelLine(1), mark, 2000) !== null, `${shape}: the button of level 1 chooses it again`);
    if (!check(await waitLine(/^game start /, mark, 15000) !== null, `${shape}: level 1 starts the game again`)) continue;
    await sleep(500);
    mark = lines.length;
    await tapOn(at.gameReturn);
    check(await waitLine(/^menu record=/, mark, 15000) !== null, `${shape}: the game's return arrow goes back to the menu`);
  }
  await send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: 1, mobile: true });

  // --- without the network -------------------------------------------------------------------------
  await stopServing();
  const offlineFrom = lines.length;
  const sentBefore = sent.length;
  await send('Page.navigate', { url });
  if (check(await firstFrame(offlineFrom) !== null, 'with the server gone the page opens from its offline copy')) {
    if (check(await toTheMenu(offlineFrom) !== null, 'offline: taps through the logos reach the menu'))
      check(await playThreeHouses('offline') !== null, 'offline: a game is played (three houses and the summary)');
  }
  check(sent.length === sentBefore, 'offline: nothing reached the server');

  // --- a new build ---------------------------------------------------------------------------------
  // The page and its worker change; the first visit after it is served still opens the build it
  // keeps (and fetches the new one behind it), the next opens the new one.
  const marker = `new build ${Date.now()}`;
  for (const copy of ['index.html.br', 'index.html.gz']) fs.rmSync(path.join(site, copy), { force: true });
  const indexPath = path.join(site, 'index.html'), workerPath = path.join(site, 'sw.js');
  fs.writeFileSync(indexPath, fs.readFileSync(indexPath, 'utf8').replace('<title>', `<meta name="build" content="${marker}"><title>`));
  fs.writeFileSync(workerPath, fs.readFileSync(workerPath, 'utf8').replace(/const BUILD = "([0-9a-f]+)"/, 'const BUILD = "$1next"'));
  await serve(port);
  const newCache = /const BUILD = "([0-9a-f]+next)"/.exec(fs.readFileSync(workerPath, 'utf8'))[1];
  await send('Page.navigate', { url });
  let caches = [];
  for (let i = 0; i < 100; i++, await sleep(100)) {
    caches = (await send('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression: 'caches.keys()' })).result.value;
    if (caches.length === 1 && caches[0] === `housestack-${newCache}`) break;
  }
  check(caches.length === 1 && caches[0] === `housestack-${newCache}`, `the new build's files replace the old ones (${caches.join(', ')})`);
  const updateFrom = lines.length;
  await send('Page.navigate', { url });
  await firstFrame(updateFrom, 20000);
  check(await evaluate(`!!document.querySelector('meta[name=build][content="${marker}"]')`), 'the next visit opens the new build');

  // --- what a player sees when things go wrong ------------------------------------------------------
  // Each opens the page afresh; `script` runs in it before the page's own.
  const troubles = [
    { what: 'a bad flag in the address', query: '?seed=abc', message: /地址里的选项有误[\s\S]*seed/, plays: false },
    { what: "a developer's scene without the developer flag", query: '?report&scene=gallery', message: /不认识的选项[\s\S]*scene=gallery/, plays: true },
    { what: 'a browser without IndexedDB', query: '?report', plays: true, noSaves: true, message: /不能保存/,
      script: 'Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true });' },
    { what: 'a storage that refuses writes', query: '?report', plays: true, noSaves: true, message: /不能保存/,
      script: 'IDBObjectStore.prototype.put = function () { throw new DOMException("the disk is full", "QuotaExceededError"); };' },
  ];
  for (const t of troubles) {
    const added = t.script ? await send('Page.addScriptToEvaluateOnNewDocument', { source: t.script }) : null;
    const from = lines.length;
    await send('Page.navigate', { url: `${origin}/index.html${t.query}` });
    let text = '';
    for (let i = 0; i < 100 && !text; i++, await sleep(100)) text = await messageShown();
    if (t.plays) {
      const drew = await firstFrame(from, 20000) !== null;
      const menu = drew && await toTheMenu(from);
      check(!!menu, `${t.what}: the game plays`);
    }
    await sleep(300);
    await shot(`trouble_${t.what.replace(/[^a-z]+/gi, '_')}.png`);
    check(t.message.test(text), `${t.what}: the page says so (${text.replace(/\s+/g, ' ').slice(0, 140)})`);
    if (t.noSaves) {
      const later = lines.slice(from);
      const offLines = later.filter(l => /Saving is off/.test(l)).length;
      check(!later.some(l => /保存数据成功|保存存档列表成功/.test(l)) && offLines === 1,
            `${t.what}: no save is reported done, and the log says once that saving is off (${offLines})`);
    }
    if (added) await send('Page.removeScriptToEvaluateOnNewDocument', { identifier: added.identifier });
  }

  // --- a challenge link, opened in a browser that has never seen the game -----------------------
  // The link carries a seed and a level (the code as the game writes it: a layout byte, flags,
  // the two numbers, four bytes of their MD5); the game it opens must be that seed's. A link
  // whose code was changed is refused with a message on the page, and the game starts as usual.
  {
    const varint = n => { const out = []; while (n >= 0x80) { out.push((n & 0x7f) | 0x80); n = Math.floor(n / 128); } out.push(n); return out; };
    const challengeCode = (seed, level) => {
      const body = Buffer.from([1, 0, ...varint(seed), ...varint(level)]);
      const check = require('crypto').createHash('md5').update(body).digest().subarray(0, 4);
      return Buffer.concat([body, check]).toString('base64url');
    };
    const seed = 31337, level = 3;
    const good = challengeCode(seed, level);
    const freshProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'housestack-fresh-'));
    const fresh = await openChromium({ width: W, height: H, profile: freshProfile });
    const freshLines = [];
    fresh.onEvent = d => { if (d.method === 'Runtime.consoleAPICalled') freshLines.push(consoleText(d.params)); };
    try {
      await fresh.send('Runtime.enable');
      await fresh.send('Page.enable');
      await fresh.send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: 1, mobile: true });
      // A page without focus pauses its game, as a window does; this one keeps it.
      await fresh.send('Emulation.setFocusEmulationEnabled', { enabled: true });
      const freshWait = async (re, ms) => {
        for (const end = Date.now() + ms; Date.now() < end; await sleep(100))
          for (const l of freshLines) if (re.test(l)) return l;
        return null;
      };
      await fresh.send('Page.navigate', { url: `${origin}/index.html?c=${good}` });
      const game = await freshWait(/^对局 seed=\d+ level=\d+ kind=\w+/, 30000);
      check(game === `对局 seed=${seed} level=${level} kind=play`,
            `a challenge link in a fresh profile plays the seed and level it carries (${game || 'no game started'})`);
      await sleep(1500);
      const png = await fresh.send('Page.captureScreenshot', { format: 'png' });
      fs.writeFileSync(path.join(outDir, 'challenge_link.png'), Buffer.from(png.data, 'base64'));

      // A game recorded by the desktop program (tests/game/data/eight_houses.replay.json, the code
      // `housestack --replay` prints for it) plays back here landing for landing: the browser's
      // floating point gives the same game.
      const desktopGame = 'AQH-0d7wBwAFMC4xLjAIPmaUAWRjZGZkCH0AvgZi6AG2E5EBAPYfYAPILF9khDlfYtBFYXu2Ul5zql-yBwRsZWZ05AQqTz4J';
      freshLines.length = 0;
      await fresh.send('Page.navigate', { url: `${origin}/index.html?c=${desktopGame}` });
      // A headless page may start without focus, which pauses the game behind its 继续 view
      // as on a desktop: 继续 (the middle of the screen) lets the replay run.
      if (await freshWait(/^暂停音乐与音效/, 4000)) {
        for (const type of ['mousePressed', 'mouseReleased'])
          await fresh.send('Input.dispatchMouseEvent', { type, x: W / 2, y: H * 0.49, button: 'left', clickCount: 1 });
      }
      const verdict = await freshWait(/^replay matched=/, 60000);
      check(verdict !== null && /^replay matched=yes landings=8 /.test(verdict),
            `a desktop replay plays back in the browser with every landing matched (${verdict || 'no verdict'})`);

      const bad = good.slice(0, -2) + (good.slice(-2) === 'AA' ? 'BB' : 'AA');
      freshLines.length = 0;
      await fresh.send('Page.navigate', { url: `${origin}/index.html?c=${bad}` });
      const said = await freshWait(/^housestack: --challenge: the challenge code is damaged/, 30000);
      check(said !== null, `a changed challenge link is refused in the log (${said || 'nothing said'})`);
      let text = '';
      for (let i = 0; i < 100 && !text; i++, await sleep(100))
        text = await fresh.evaluate(`(() => { const m = document.getElementById('message');
          return m && getComputedStyle(m).display !== 'none' ? m.textContent : ''; })()`);
      check(/挑战链接打不开/.test(text), `a changed challenge link: the page says so (${text.replace(/\s+/g, ' ').slice(0, 120)})`);
      check(await freshWait(/housestack: first frame/, 20000) !== null && !(await freshWait(/^对局 /, 1500)),
            'a changed challenge link: the game starts as usual (the start scene, no game of the link)');
    } finally {
      await fresh.close();
      try { fs.rmSync(freshProfile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 }); } catch {}
    }
  }

  // --- the frame time with a tall tower, on the upright phone ----------------------------------
  // The bot plays seed 1's endless game from the start (in the page it lands 73 houses; the
  // browser's standard library draws the bot's random numbers differently from the desktop's, so
  // a seed's game here is not the desktop's). To keep the test short the page's clock runs eight
  // times as fast until the 60th landing: the game runs in whole steps, so it only takes more of
  // them a frame and lands the same houses. From there the clock is the real one again, and for
  // three seconds the browser's own frame times (the time stamps it gives animation frames) are
  // taken: the frame time a player sees, in headless Chromium with software GL. Reported, not
  // judged; the check is only that the tower got there and frames were counted.
  {
    const { w, h, inset } = phones[0];
    await send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: 3, mobile: true });
    await send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
    const fastClock = await send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
      const real = performance.now.bind(performance);
      let base = 0, from = 0, rate = 8;
      performance.now = () => base + (real() - from) * rate;
      window.hsClockRate = r => { base = performance.now(); from = real(); rate = r; };
    })();` });
    echoGame = false;
    const from = lines.length, started = Date.now();
    await send('Page.navigate', { url: `${origin}/index.html?autoplay&seed=1&mute&log-level=warning` });
    const sixtieth = await waitLine(/^landing n=60 /, from, 90000);
    await send('Page.removeScriptToEvaluateOnNewDocument', { identifier: fastClock.identifier });
    if (check(sixtieth !== null, `the bot's tower reaches 60 houses (${((Date.now() - started) / 1000).toFixed(1)} s at the fast clock)`)) {
      await evaluate('hsClockRate(1)');
      const busy = async () => (await send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
      const busyBefore = await busy(), wallBefore = Date.now();
      const stamps = (await send('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
        `new Promise(done => { const at = []; let end = 0;
           const frame = t => { at.push(t); if (!end) end = t + 3000; if (t < end) requestAnimationFrame(frame); else done(at); };
           requestAnimationFrame(frame); })` })).result.value;
      const share = (await busy() - busyBefore) / ((Date.now() - wallBefore) / 1000);
      const houses = lines.slice(from).filter(l => /^landing /.test(l)).length;
      const ended = lines.slice(from).some(l => /^summary /.test(l));
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]).sort((a, b) => a - b);
      const pick = q => gaps[Math.min(gaps.length - 1, Math.ceil(q * gaps.length) - 1)];
      if (check(gaps.length >= 30 && !ended, `frames measured with the tower standing (${gaps.length} frames, ` +
                `${houses} houses landed by the end, the game ${ended ? 'over' : 'still on'})`)) {
        console.log(`  frame time at 60 houses: median ${pick(0.5).toFixed(1)} ms, p99 ${pick(0.99).toFixed(1)} ms ` +
                    `(${gaps.length} frames), the page's main thread busy ${(100 * share).toFixed(0)}% of the time`);
      }
      await shot(`tower_60_${w}x${h}.png`);
    }
    echoGame = true;
  }

  const unexpected = errors.filter(e => !/ExitStatus/.test(e));
  check(unexpected.length === 0, `no uncaught error in the page${unexpected.length ? ': ' + unexpected.join(' | ') : ''}`);
  console.log(failures.length ? `${failures.length} checks failed` : 'all checks held');
  finish(failures.length ? 1 : 0);
})().catch(e => { console.error(`FAIL ${e.stack || e}`); finish(1); });
