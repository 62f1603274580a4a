// Opens the browser build in Debian's headless Chromium and saves what the page shows; prints
// the page's console (the game's log), uncaught errors and the canvas size. Not part of any
// test run: a developer's look at the page, like --screenshot is for the desktop build.
//
//   node --experimental-websocket scripts/look-web.js <url> <out.png> [options]
//     --width W --height H   the browser window (default 540x960, a phone; try 1280x720)
//     --scale F              device pixels per page pixel (default 1; 3 for a phone screen)
//     --wait S               seconds to wait for the first frame (default 30)
//     --after MS             milliseconds to let the game run after it (default 3000)
//     --tap X,Y,MS           one click at X,Y (page pixels), then MS more milliseconds
//     --profile DIR          browser profile (default: a fresh one; reuse it to see saves kept)
//
// Serve the page first, e.g. python3 scripts/serve-web.py --port 8765 build-web/web.
// Needs Node.js with WebSocket (20 with --experimental-websocket, or 22) and `chromium`.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openChromium, consoleText, sleep } = require('./chromium.js');

const args = process.argv.slice(2);
const [url, out] = args;
const opt = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
if (!url || !out) {
  console.error('usage: node --experimental-websocket scripts/look-web.js <url> <out.png> [options]');
  process.exit(2);
}
const W = Number(opt('width', 540)), H = Number(opt('height', 960)), scale = Number(opt('scale', 1));
const waitS = Number(opt('wait', 30)), afterMs = Number(opt('after', 3000));
const tap = opt('tap', '');
const profile = opt('profile', fs.mkdtempSync(path.join(os.tmpdir(), 'housestack-look-')));
fs.mkdirSync(profile, { recursive: true });
let browser;
const finish = async code => {
  if (browser) await browser.close();
  process.exit(code);
};

(async () => {
  browser = await openChromium({ width: W, height: H, profile });
  const { send } = browser;
  const t0 = Date.now();
  let firstFrame = false;
  browser.onEvent = d => {
    if (d.method === 'Runtime.consoleAPICalled') {
      const text = consoleText(d.params);
      console.log(`[${Date.now() - t0} ms] ${text}`);
      if (text.includes('housestack: first frame')) firstFrame = true;
    } else if (d.method === 'Runtime.exceptionThrown') {
      const e = d.params.exceptionDetails;
      console.log(`[${Date.now() - t0} ms] uncaught: ${(e.exception || {}).description || e.text}`);
    }
  };
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: W, height: H, deviceScaleFactor: scale, mobile: scale > 1 });
  await send('Page.navigate', { url });
  const deadline = Date.now() + waitS * 1000;
  while (Date.now() < deadline && !firstFrame) await sleep(100);
  if (firstFrame) await sleep(afterMs);
  if (firstFrame && tap) {
    const [x, y, ms] = tap.split(',').map(Number);
    for (const type of ['mousePressed', 'mouseReleased'])
      await send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    await sleep(ms || 0);
  }
  const shot = await send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(out, Buffer.from(shot.data, 'base64'));
  console.log('canvas', await browser.evaluate(
    'JSON.stringify({shown: [canvas.clientWidth, canvas.clientHeight], pixels: [canvas.width, canvas.height]})'));
  console.log(firstFrame ? `saved ${out}` : `no first frame within ${waitS} s (saved ${out} anyway)`);
  finish(firstFrame ? 0 : 1);
})().catch(e => { console.error(e); finish(1); });
