// The page in a real browser: Debian's chromium, headless, loads build/web/
// from a local server and is checked against the native binary.
//   - the canvas at a frame of a replay equals the native --screenshot --at
//     of the same replay, pixel for pixel (the title, and a room mid-play);
//   - key events move the player, and the first of them starts the sound;
//   - a save written in one page load is there after a reload;
//   - on a phone-sized touch screen the phone profile is chosen, the touch
//     pad shows, and a finger on one of its buttons presses its key;
//   - a tablet-sized touch screen gets the pad too, a touch screen beside a
//     mouse and a desktop do not.
// Screenshots and the canvases compared are kept in build/web-test/.
//   node web/test-web.mjs
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser } from './cdp.mjs';
import { readPng, writePng } from './png.mjs';
import { serve } from './serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const page_dir = path.join(root, 'build/web');
const native = path.join(root, 'build/release/src/app/coreshard');
const out = path.join(root, 'build/web-test');
const W = 480, H = 270;

for (const [file, what] of [[path.join(page_dir, 'coreshard.wasm'), 'make web'],
                            [native, 'make build']]) {
  if (!fs.existsSync(file)) {
    console.error(`test-web: ${file} is missing (${what} builds it)`);
    process.exit(1);
  }
}
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'replays'), { recursive: true });

// Replays of the checks, in the --replay format.
const replays = {
  // Into the lab, jumping and firing on the way.
  'walk.txt': ['10 down right', '60 tap z', '90 tap x', '130 tap z', '170 tap x',
               '240 up right', '250 down left', '262 up left', '270 down right',
               '400 up right'],
};
for (const [name, lines] of Object.entries(replays))
  fs.writeFileSync(path.join(out, 'replays', name), lines.join('\n') + '\n');

const failures = [];
let checks = 0;
function check(ok, what) {
  ++checks;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The native binary's frame `at` of a run, as RGBA bytes.
function nativeFrame(name, args, at) {
  const saves = fs.mkdtempSync(path.join(os.tmpdir(), 'coreshard-web-test-'));
  const file = path.join(out, `${name}-native.png`);
  try {
    execFileSync(native, ['--headless', '--save-dir', saves, '--frames', String(at + 1),
                          '--screenshot', file, '--at', String(at), ...args]);
  } finally {
    fs.rmSync(saves, { recursive: true, force: true });
  }
  return readPng(fs.readFileSync(file)).pixels;
}

async function canvasPixels(page) {
  const b64 = await page.evaluate(`(() => {
    const c = document.getElementById('canvas');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  return Buffer.from(b64, 'base64');
}

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) ++n;
  return n;
}

// Loads the page with `query`, lets it run its `frames` and compares the
// canvas with the native frame of the same run.
async function compareFrame(page, name, query, nativeArgs, frames) {
  await forgetSaves(page);
  await page.goto(`${base}/?${query}&frames=${frames}`);
  await page.waitFor('window.Module && Module.stopped === true');
  const web = await canvasPixels(page);
  fs.writeFileSync(path.join(out, `${name}-canvas.png`), writePng(W, H, web));
  await page.screenshot(path.join(out, `${name}.png`));
  const want = nativeFrame(name, nativeArgs, frames - 1);
  const diff = web.length === want.length ? differing(web, want) : W * H;
  check(diff === 0, `${name}: the canvas at frame ${frames - 1} equals the native screenshot` +
                    (diff ? ` (${diff} pixels differ)` : ''));
  return { web, want };
}

// The page's saves, as a first visit has them (none): the native runs it is
// compared with start from an empty save folder too.
async function forgetSaves(page) {
  await page.goto('about:blank');
  await page.call('Storage.clearDataForOrigin', { origin: base, storageTypes: 'indexeddb' });
}

async function player(page) {
  const state = await page.evaluate('JSON.stringify(coreshard.state())');
  const entities = JSON.parse(state).entities || [];
  return entities.find((e) => e.kind === 'O_p');
}

async function framesLater(page, n) {
  const start = await page.evaluate('coreshard.frame()');
  await page.waitFor(`coreshard.frame() >= ${start + n}`);
}

const started = Date.now();
const server = await serve(page_dir, 0, { '/replays/': path.join(out, 'replays') });
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await Browser.launch();
try {
  const page = await browser.page();

  // The title, from a fresh profile: no save yet, as the native run has none.
  await compareFrame(page, 'title', 'platform=linux&fast=10', [], 500);
  const timing = await page.evaluate(`(() => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return { firstVisit: Module.firstFrameMs,
             transfer: entries.reduce((n, e) => n + e.transferSize, 0),
             decoded: entries.reduce((n, e) => n + e.decodedBodySize, 0),
             files: entries.map((e) => e.name.replace(/^.*\\//, '')).join(' ') };
  })()`);

  // Time to the first frame, over five loads of the page.
  const firstFrames = [];
  for (let i = 0; i < 5; ++i) {
    await page.goto(`${base}/?platform=linux&frames=2`);
    await page.waitFor('window.Module && Module.stopped === true');
    firstFrames.push(await page.evaluate('Module.firstFrameMs'));
  }
  firstFrames.sort((a, b) => a - b);

  // A room mid-play, from a replay, ten frames a display refresh.
  await compareFrame(page, 'room', 'platform=linux&room=room_tuto&replay=/replays/walk.txt&fast=10',
                     ['--room', 'room_tuto', '--replay', path.join(out, 'replays/walk.txt')], 300);

  // Keys typed into the page move the player and start the sound.
  await page.goto(`${base}/?platform=linux&room=room_tuto`);
  await page.waitFor('window.coreshard && coreshard.frame() > 30');
  const before = await player(page);
  const audioBefore = await page.evaluate('Module.audioState ? Module.audioState() : "none"');
  const arrow = { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 };
  await page.call('Input.dispatchKeyEvent', { type: 'keyDown', ...arrow });
  await framesLater(page, 40);
  await page.call('Input.dispatchKeyEvent', { type: 'keyUp', ...arrow });
  await framesLater(page, 2);
  const after = await player(page);
  check(before && after && after.x > before.x + 20,
        `keys: holding the right arrow moves the player (x ${before?.x} -> ${after?.x})`);
  await page.waitFor('Module.audioState() === "running"', 5000).catch(() => {});
  const audioAfter = await page.evaluate('Module.audioState()');
  await page.waitFor('Module.audioPlaying() > 0', 5000).catch(() => {});
  const playing = await page.evaluate('Module.audioPlaying()');
  check(audioAfter === 'running' && playing > 0,
        `sound: ${audioBefore} before the first key, ${audioAfter} after, ${playing} voices heard`);

  // A save written in one load is read back after a reload: the walk writes
  // exp at its frame 299, which a short run of the room never does.
  await forgetSaves(page);
  await page.goto(`${base}/?platform=linux&room=room_tuto&replay=/replays/walk.txt&fast=10&frames=320`);
  await page.waitFor('window.Module && Module.stopped === true');
  await page.waitFor('Module.savesBusy === false');
  const written = await page.evaluate('coreshard.readSave("data.ini")');
  await page.goto(`${base}/?platform=linux&room=room_tuto&frames=2`);
  await page.waitFor('window.Module && Module.stopped === true');
  const reread = await page.evaluate('coreshard.readSave("data.ini")');
  check(/\bexp=0\b/.test(written || '') && /\bexp=0\b/.test(reread || ''),
        'saves: what one page load wrote is there after a reload');

  // A phone: a narrow touch screen, landscape, three device pixels a pixel.
  await page.call('Emulation.setDeviceMetricsOverride',
                  { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
                    screenWidth: 844, screenHeight: 390 });
  await page.call('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const phone = await compareFrame(page, 'phone', 'room=room_tuto',
                                   ['--room', 'room_tuto', '--platform', 'android'], 60);
  const platform = await page.evaluate('coreshard.platform');
  check(platform === 'android', `phone: the page chose the phone profile (${platform})`);
  const desktop = nativeFrame('phone-desktop', ['--room', 'room_tuto'], 59);
  check(differing(phone.want, desktop) > 1000, 'phone: the touch pad is on the canvas');

  await page.goto(`${base}/?room=room_tuto`);
  await page.waitFor('window.coreshard && coreshard.frame() > 30');
  const pad = JSON.parse(await page.evaluate('JSON.stringify(coreshard.state())'))
                  .entities.find((e) => e.kind === 'o_pad_right');
  const rect = await page.evaluate(`(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  })()`);
  const finger = { x: rect.left + (pad.x + 48) * rect.width / W,
                   y: rect.top + (pad.y + 48) * rect.height / H, id: 1 };
  const onPad = await player(page);
  await page.call('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
  await framesLater(page, 40);
  await page.call('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await framesLater(page, 2);
  const offPad = await player(page);
  check(offPad.x > onPad.x + 20,
        `phone: a finger on the pad's right button moves the player (x ${onPad.x} -> ${offPad.x})`);
  // A short tap on the jump button jumps.
  const jump = JSON.parse(await page.evaluate('JSON.stringify(coreshard.state())'))
                   .entities.find((e) => e.kind === 'o_pad_up');
  const thumb = { x: rect.left + (jump.x + 48) * rect.width / W,
                  y: rect.top + (jump.y + 48) * rect.height / H, id: 2 };
  const standing = await player(page);
  await page.call('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [thumb] });
  await framesLater(page, 8);
  await page.call('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await framesLater(page, 4);
  const jumping = await player(page);
  check(jumping.y < standing.y - 8,
        `phone: a tap on the pad's jump button jumps (y ${standing.y} -> ${jumping.y})`);
  await page.screenshot(path.join(out, 'phone-play.png'));

  // A tablet without a keyboard, however large its screen, plays the touch
  // profile: without the pad it could not be played at all.
  const profile = async (query) => {
    await page.goto(`${base}/?room=room_tuto${query}`);
    await page.waitFor('window.coreshard && coreshard.frame() > 30');
    const pads = JSON.parse(await page.evaluate('JSON.stringify(coreshard.state())'))
                     .entities.filter((e) => e.kind.startsWith('o_pad_')).length;
    return { platform: await page.evaluate('coreshard.platform'), pads };
  };
  for (const [w, h] of [[1024, 768], [1280, 800]]) {
    await page.call('Emulation.setDeviceMetricsOverride',
                    { width: w, height: h, deviceScaleFactor: 2, mobile: true,
                      screenWidth: w, screenHeight: h });
    const tablet = await profile('');
    check(tablet.platform === 'android' && tablet.pads > 0,
          `tablet ${w} x ${h}: the touch profile and its pad (${tablet.platform}, ${tablet.pads} pad buttons)`);
    await page.screenshot(path.join(out, `tablet-${w}x${h}.png`));
  }
  // A touch screen beside a mouse or trackpad, as on a touch laptop, keeps the
  // desktop. Chromium emulates no fine pointer beside touch, so the page is
  // told of one through matchMedia.
  const { identifier } = await page.call('Page.addScriptToEvaluateOnNewDocument', {
    source: `(() => {
      const real = window.matchMedia.bind(window);
      window.matchMedia = (q) => /any-pointer: fine/.test(q) ? { matches: true, media: q } : real(q);
    })()`,
  });
  const laptop = await profile('');
  check(laptop.platform === 'linux' && laptop.pads === 0,
        `touch laptop: the desktop profile, no pad (${laptop.platform}, ${laptop.pads} pad buttons)`);
  await page.call('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  const forced = await profile('&platform=linux');
  check(forced.platform === 'linux' && forced.pads === 0, `tablet: ?platform=linux still chooses the desktop (${forced.platform})`);
  // A desktop: no touch screen, no pad.
  await page.call('Emulation.setTouchEmulationEnabled', { enabled: false });
  await page.call('Emulation.clearDeviceMetricsOverride');
  const desk = await profile('');
  check(desk.platform === 'linux' && desk.pads === 0,
        `desktop: the desktop profile, no pad (${desk.platform}, ${desk.pads} pad buttons)`);

  const warnings = page.console.filter((line) => /coreshard:|exception/.test(line));
  check(warnings.length === 0, 'the page logged no warnings' +
                               (warnings.length ? ':\n  ' + warnings.join('\n  ') : ''));

  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log(`page: ${mb(timing.transfer)} transferred (${mb(timing.decoded)} unpacked): ${timing.files}`);
  console.log(`page: first frame ${Math.round(timing.firstVisit)} ms after the load began on the ` +
              `first visit; on reloads ${firstFrames.map(Math.round).join(', ')} ms ` +
              `(median ${Math.round(firstFrames[2])} ms)`);
  console.log(`test-web: ${checks - failures.length} of ${checks} checks passed in ${seconds} s; ` +
              `screenshots in ${path.relative(root, out)}/`);
} catch (e) {
  failures.push(e.message);
  console.error(e.stack || e.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures.length ? 1 : 0);
