// swingrun's browser build in Debian's headless chromium, served from 127.0.0.1: it starts, a finger
// plays it, it draws what the desktop draws, the bot wins with it, its sound wakes on the first touch,
// and what it saved survives a reload, even a save made just before the page went.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve, serveWithSwingrun, wire, launch, status, waitFor } = require('./browser');

const ROOT = process.env.SWINGRUN_WEB || path.join(__dirname, '..', '..', 'build', 'web');
// The desktop game, whose pictures the page's are held against.
const DESKTOP = process.env.SWINGRUN_DESKTOP || path.join(__dirname, '..', '..', 'build', 'debug', 'app', 'swingrun');
const START_MS = 90000;
// A phone held upright: the viewport, pixel ratio and touch of a mid-size phone.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let server;
let chromium;
before(async () => {
  server = await serve(ROOT);
  chromium = await launch();
});
after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.close();
});

// Waits until the browser has written every save of the game to IndexedDB: no write for 1.5 s, longer
// than the game holds a change back before it saves it.
async function settled(page) {
  let saves = -1;
  let quiet = 0;
  for (let i = 0; i < 60; ++i) {
    const now = await page.evaluate(() => (document.body.dataset.saving === '1' ? -1 : +document.body.dataset.saves || 0));
    quiet = now > 0 && now === saves ? quiet + 1 : 0;
    if (quiet >= 3) return;
    saves = now;
    await new Promise((r) => setTimeout(r, 500));
  }
  throw new Error('the game\'s saves did not reach the browser\'s storage');
}

// Opens the page in a browser context of its own (or `options.context`); `options.before` runs in the
// page before any of its scripts.
async function open(query, viewport, options = {}) {
  const context = options.context || await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  if (process.env.SWINGRUN_TEST_CONSOLE) page.on('console', (m) => { if (!/GL Driver/.test(m.text())) console.log(query, m.text()); });
  if (viewport) await page.setViewport(viewport);
  if (options.before) await page.evaluateOnNewDocument(options.before);
  await page.goto(server.url + (query || ''), { waitUntil: 'load', timeout: START_MS });
  return { page, context, problems };
}

// The centre of an element of the page, in CSS pixels.
async function centre(page, selector) {
  const r = await page.$eval(selector, (e) => { const b = e.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; });
  return [r[0] + r[2] / 2, r[1] + r[3] / 2];
}

// A player's visit opens on the "Tap to play" card: waits for it, taps it, waits for the start screen.
async function tapToPlay(page, viewport) {
  await waitFor(page, (s) => s.phase === 'tap', START_MS, 'the tap-to-play card');
  const [x, y] = await centre(page, '#card .big');
  if (viewport && viewport.hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  return waitFor(page, (s) => s.phase === 'start', 10000, 'the start screen after the tap');
}

test('the page loads and reaches the start screen, with a progress bar while it loads', async () => {
  const { page, context, problems } = await open('?fresh=1');
  try {
    const s = await tapToPlay(page);
    assert.strictEqual(s.level, 1);
    assert.deepStrictEqual(problems, []);
    const loading = await page.$eval('#loading', (e) => getComputedStyle(e).display);
    assert.strictEqual(loading, 'none', 'the loading bar is gone once the game runs');
    const fill = await page.$eval('#fill', (e) => e.style.width);
    assert.strictEqual(fill, '100%');
  } finally {
    await context.close();
  }
});

test('on a phone, the page fits the screen and the canvas has the device pixel ratio, capped at 2', async () => {
  const { page, context } = await open('?fresh=1', PHONE);
  try {
    await tapToPlay(page, PHONE);
    const fit = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
               cssW: r.width, cssH: r.height, w: c.width, h: c.height, dpr: window.devicePixelRatio,
               vw: window.innerWidth, vh: window.innerHeight };
    });
    assert.ok(fit.scrollW <= fit.vw && fit.scrollH <= fit.vh, `no scrolling: ${JSON.stringify(fit)}`);
    assert.ok(fit.cssW <= fit.vw + 0.5 && fit.cssH <= fit.vh + 0.5, `the canvas fits: ${JSON.stringify(fit)}`);
    assert.ok(fit.cssH > fit.cssW, 'portrait');
    // The phone's ratio is 3; the drawing buffer stops at 2 pixels per CSS pixel.
    const ratio = Math.min(fit.dpr, 2);
    assert.ok(Math.abs(fit.w - fit.cssW * ratio) <= 1 && Math.abs(fit.h - fit.cssH * ratio) <= 1,
              `the canvas is at the capped pixel ratio: ${JSON.stringify(fit)}`);
  } finally {
    await context.close();
  }
});

test('a touch drag on a phone starts the run and moves the weapon', async () => {
  const { page, context } = await open('?fresh=1', PHONE);
  try {
    const ready = await tapToPlay(page, PHONE);
    // Wait for the cover to lift: the level is ready once the weapon stands still in front of the hero.
    await new Promise((r) => setTimeout(r, 1500));
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
    const x0 = box[0] + box[2] * 0.5, y0 = box[1] + box[3] * 0.65;
    let started = null;
    // Drag to and fro, as a player's first swipe, until the run is on (bounded).
    await page.touchscreen.touchStart(x0, y0);
    for (let i = 0; i < 40 && !started; ++i) {
      await page.touchscreen.touchMove(x0 + (i % 2 ? 40 : -40), y0);
      await new Promise((r) => setTimeout(r, 50));
      const s = await status(page);
      if (s.phase === 'playing') started = s;
    }
    assert.ok(started, 'the drag started the run');
    const before = (await status(page)).weapon;
    for (let i = 1; i <= 15; ++i) {
      await page.touchscreen.touchMove(x0 + i * 12, y0);
      await new Promise((r) => setTimeout(r, 40));
    }
    await new Promise((r) => setTimeout(r, 300));
    const afterDrag = (await status(page)).weapon;
    await page.touchscreen.touchEnd();
    assert.ok(ready.weapon && before && afterDrag);
    assert.ok(Math.abs(afterDrag[0] - before[0]) > 0.2,
              `a drag to the right moves the weapon sideways: ${before} -> ${afterDrag}`);
  } finally {
    await context.close();
  }
});

test('the bot wins level 1, its kills reach the phone\'s motor, and after a reload the stored level survives', async () => {
  const { page, context, problems } = await open('?bot=1&level=1&fresh=1', null, { before: spyOnTheBrowser });
  try {
    await waitFor(page, (s) => s.phase !== 'loading', START_MS, 'the game start');
    const won = await waitFor(page, (s) => s.wins >= 1, 180000, 'a won level 1');
    assert.strictEqual(won.losses, 0);
    const asked = await page.evaluate(() => window.asked);
    assert.ok(asked.some((a) => a.startsWith('vibrate')), `the haptics vibrate: ${asked}`);
    await waitFor(page, (s) => s.level === 2, 30000, 'level 2 stored after the win');
    // The save reaches IndexedDB asynchronously after each save; wait for the write after the win.
    await settled(page);
    await page.goto(server.url, { waitUntil: 'load', timeout: START_MS });
    const again = await tapToPlay(page);
    assert.strictEqual(again.level, 2, 'the reloaded game continues at level 2');
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

// What a player notices of a picture (PNG bytes): the share of each cell of a cols x rows grid that has
// the hero's colour (near black) and the track's (warm red, far from the sky's blue), as the desktop's
// picture tests tell them. Decoded by the browser in `page`.
async function colourCells(page, png, cols, rows) {
  return page.evaluate(async (base64, cols, rows) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    const hero = new Array(cols * rows).fill(0), track = new Array(cols * rows).fill(0);
    const cw = image.width / cols, ch = image.height / rows;
    for (let y = 0; y < image.height; ++y) {
      for (let x = 0; x < image.width; ++x) {
        const i = (y * image.width + x) * 4, r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        const cell = Math.floor(y / ch) * cols + Math.floor(x / cw);
        if (r < 70 && g < 70 && b < 80) hero[cell] += 1 / (cw * ch);
        if (r > 150 && r > g + 50 && r > b + 50) track[cell] += 1 / (cw * ch);
      }
    }
    return { width: image.width, height: image.height, hero, track };
  }, Buffer.from(png).toString('base64'), cols, rows);
}

test('a picture of the page at two seconds of level 1 shows the hero and the track where the desktop shows them',
     async (t) => {
  if (!fs.existsSync(DESKTOP)) {
    t.skip(`no desktop game at ${DESKTOP} to compare with (SWINGRUN_DESKTOP)`);
    return;
  }
  const file = path.join(os.tmpdir(), `swingrun-desktop-shot-${process.pid}.png`);
  execFileSync(DESKTOP, ['shot', '--level', '1', '--seconds', '2', '--size', '540x960', '--out', file],
               { timeout: 120000, stdio: 'ignore' });
  const desktopPng = fs.readFileSync(file);
  fs.rmSync(file, { force: true });
  // The same bot run on a 540x960 canvas, held still at two game seconds.
  const { page, context, problems } = await open('?bot=1&level=1&fresh=1&stopAt=2',
                                                 { width: 540, height: 960, deviceScaleFactor: 1 });
  try {
    await waitFor(page, (s) => s.time >= 1.99, START_MS, 'two seconds of level 1');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const webPng = await (await page.$('#canvas')).screenshot();
    const cols = 6, rows = 12;
    const web = await colourCells(page, webPng, cols, rows);
    const desktop = await colourCells(page, desktopPng, cols, rows);
    assert.deepStrictEqual([web.width, web.height], [desktop.width, desktop.height]);
    const heroCells = desktop.hero.filter((share) => share > 0.1).length;
    const trackCells = desktop.track.filter((share) => share > 0.5).length;
    assert.ok(heroCells >= 2 && trackCells >= 20, 'the desktop picture shows the hero on the track');
    // The bottom row holds the advert banner, which comes and goes with the ad service's timing.
    for (let cell = 0; cell < cols * (rows - 1); ++cell) {
      const where = `cell ${cell % cols},${Math.floor(cell / cols)} of ${cols}x${rows}`;
      assert.ok(Math.abs(web.hero[cell] - desktop.hero[cell]) < 0.08,
                `the hero's colour at ${where}: ${web.hero[cell].toFixed(2)} in the page, ` +
                `${desktop.hero[cell].toFixed(2)} on the desktop`);
      assert.ok(Math.abs(web.track[cell] - desktop.track[cell]) < 0.15,
                `the track's colour at ${where}: ${web.track[cell].toFixed(2)} in the page, ` +
                `${desktop.track[cell].toFixed(2)} on the desktop`);
    }
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

// What the page asks of the browser, recorded: the full screen, the orientation lock, vibrations,
// persistent storage.
function spyOnTheBrowser() {
  window.asked = [];
  const note = (what) => (...args) => { window.asked.push(what + ':' + JSON.stringify(args)); return Promise.resolve(true); };
  Element.prototype.requestFullscreen = note('fullscreen');
  if (window.screen.orientation) window.screen.orientation.lock = note('orientation');
  navigator.vibrate = (...args) => { window.asked.push('vibrate:' + JSON.stringify(args)); return true; };
  if (navigator.storage) navigator.storage.persist = note('persist');
}

test('the card\'s tap starts the sound and asks for the full screen; a finger then held down for 2 s starts ' +
     'the run with the sound on, and vibrations reach the phone', async () => {
  const { page, context, problems } = await open('?fresh=1', PHONE, { before: spyOnTheBrowser });
  try {
    await waitFor(page, (s) => s.phase === 'tap', START_MS, 'the tap-to-play card');
    const states = () => page.evaluate(() => window.swingrunAudioContexts.map((c) => c.state));
    assert.ok((await states()).length >= 1, 'the game made its audio context');
    // Headless chromium lets sound play before any gesture (a phone's browser does not): the blocked
    // state is made explicitly.
    await page.evaluate(() => Promise.all(window.swingrunAudioContexts.map((c) => c.suspend())));
    assert.ok((await states()).every((state) => state === 'suspended'), `before the tap: ${await states()}`);
    const [x, y] = await centre(page, '#card .big');
    await page.touchscreen.tap(x, y);
    await waitFor(page, (s) => s.phase === 'start', 10000, 'the start screen after the tap');
    const end = Date.now() + 10000;
    while (Date.now() < end && !(await states()).every((state) => state === 'running')) {
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok((await states()).every((state) => state === 'running'), `after the tap: ${await states()}`);
    const asked = await page.evaluate(() => window.asked);
    assert.ok(asked.some((a) => a.startsWith('fullscreen')), `the full screen is asked for: ${asked}`);
    assert.ok(asked.some((a) => a.startsWith('orientation:["portrait"]')), `portrait is asked for: ${asked}`);
    assert.ok(asked.some((a) => a.startsWith('persist')), `persistent storage is asked for: ${asked}`);

    // The finger comes down and drags for 2 s without lifting: the run starts, and the sound plays.
    await new Promise((r) => setTimeout(r, 1500));
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
    const x0 = box[0] + box[2] * 0.5, y0 = box[1] + box[3] * 0.65;
    await page.touchscreen.touchStart(x0, y0);
    const held = Date.now();
    let playing = false;
    while (Date.now() - held < 2000) {
      await page.touchscreen.touchMove(x0 + ((Date.now() / 100) % 2 < 1 ? 30 : -30), y0);
      await new Promise((r) => setTimeout(r, 50));
      playing = playing || (await status(page)).phase === 'playing';
    }
    assert.ok(playing, 'the held drag started the run');
    assert.ok((await states()).every((state) => state === 'running'), `during the drag: ${await states()}`);
    await page.touchscreen.touchEnd();
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('a page that was hidden comes back on a pause screen, the game held still until the tap', async () => {
  const { page, context, problems } = await open('?fresh=1', PHONE);
  try {
    await tapToPlay(page, PHONE);
    const hide = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await hide(false);
    const paused = await waitFor(page, (s) => s.phase === 'paused', 5000, 'the pause screen');
    await new Promise((r) => setTimeout(r, 1000));
    const still = await status(page);
    assert.ok(still.time - paused.time < 0.05, `the game is held still: ${paused.time} -> ${still.time}`);
    const [x, y] = await centre(page, '#pause .big');
    await page.touchscreen.tap(x, y);
    const on = await waitFor(page, (s) => s.phase === 'start', 5000, 'the game again after the tap');
    await new Promise((r) => setTimeout(r, 500));
    assert.ok((await status(page)).time > on.time, 'the game goes on');
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('two tabs: the newer takes the profile, the older stops with a button to take it back, and closing ' +
     'the older never writes its stale copy', async () => {
  const context = await chromium.browser.createBrowserContext();
  try {
    const first = (await open('?fresh=1&level=3', null, { context })).page;
    await tapToPlay(first);
    await settled(first);
    // The newer tab moves the profile on (level 5 stored at its start).
    const second = (await open('?level=5', null, { context })).page;
    await second.bringToFront();
    const s2 = await tapToPlay(second);
    assert.strictEqual(s2.level, 5);
    await waitFor(first, (s) => s.phase === 'elsewhere', 10000, 'the older tab stopped');
    assert.match(await first.$eval('#taken', (e) => e.textContent), /another tab/);
    await settled(second);
    // The older tab closes: its pagehide must not write level 3 back.
    await first.close({ runBeforeUnload: true });
    const third = (await open('', null, { context })).page;
    await third.bringToFront();
    const s3 = await tapToPlay(third);
    assert.strictEqual(s3.level, 5, 'the newer tab\'s progress is kept');
    await waitFor(second, (s) => s.phase === 'elsewhere', 10000, 'the second tab stopped by the third');
    // The player goes back to the second tab: its button takes the profile back, with the newest save.
    await second.bringToFront();
    const [x, y] = await centre(second, '#takeBack');
    await second.mouse.click(x, y);
    const back = await tapToPlay(second);
    assert.strictEqual(back.level, 5);
    await waitFor(third, (s) => s.phase === 'elsewhere', 10000, 'the third tab stopped when the second took it back');
  } finally {
    await context.close();
  }
});

test('without IndexedDB the game plays on localStorage and says so once; with neither it says that nothing ' +
     'is kept, and plays', async () => {
  const noIndexedDb = () => { Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }); };
  const noStorage = () => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
  };
  const context = await chromium.browser.createBrowserContext();
  try {
    let { page, problems } = await open('?fresh=1&level=4', null, { context, before: noIndexedDb });
    let s = await tapToPlay(page);
    assert.strictEqual(s.level, 4);
    assert.match(s.notices.join('\n'), /local storage.*may not last/);
    assert.strictEqual(s.notices.length, 1, 'said once');
    await page.close();
    ({ page } = await open('', null, { context, before: noIndexedDb }));
    s = await tapToPlay(page);
    assert.strictEqual(s.level, 4, 'the progress kept in localStorage is played on the next visit');
    assert.deepStrictEqual(problems, []);
    await page.close();
    ({ page, problems } = await open('?level=2', null, { context, before: noStorage }));
    s = await tapToPlay(page);
    assert.strictEqual(s.level, 2);
    assert.match(s.notices.join('\n'), /keep nothing/);
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

// A change the game made just before the page went: the bot's win of level 1 (level 2 stored at once)
// and what follows it within the save throttle's second (held back, `savePending`).
async function lastSecondChange(page) {
  await waitFor(page, (s) => s.phase !== 'loading', START_MS, 'the game start');
  return waitFor(page, (s) => s.level === 2 && s.savePending, 180000, 'a held-back save after the win of level 1');
}

test('a save made in the last second before the page goes survives: a reload, or a crash of a hidden page; ' +
     'a win survives a crash of a visible page right after it',
     async () => {
  const cases = [
    {
      name: 'reload',
      leave: async (page) => {
        await page.goto(server.url, { waitUntil: 'load', timeout: START_MS });
        return page;
      },
    },
    {
      // The player switches away (the page is hidden), then the browser kills the page: no pagehide.
      name: 'hidden, then crashed',
      leave: async (page, context) => {
        await page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { value: true, configurable: true });
          Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        const session = await page.createCDPSession();
        const crashed = new Promise((resolve) => page.once('error', resolve));
        session.send('Page.crash').catch(() => {});  // answered by no one: the page is gone
        await Promise.race([crashed, new Promise((resolve) => setTimeout(resolve, 10000))]);
        const again = await context.newPage();
        await again.goto(server.url, { waitUntil: 'load', timeout: START_MS });
        return again;
      },
    },
  ];
  // The renderer killed while the page is visible, right after the win: the win is kept before the
  // win screen shows.
  cases.push({
    name: 'crashed right after the win',
    // Coins that fly in after the win wait for the save throttle's second, as on the desktop.
    coinsHeldBack: true,
    before: (page) => waitFor(page, (s) => s.level === 2, 180000, 'the win of level 1'),
    leave: async (page, context) => {
      const session = await page.createCDPSession();
      const crashed = new Promise((resolve) => page.once('error', resolve));
      session.send('Page.crash').catch(() => {});
      await Promise.race([crashed, new Promise((resolve) => setTimeout(resolve, 10000))]);
      const again = await context.newPage();
      await again.goto(server.url, { waitUntil: 'load', timeout: START_MS });
      return again;
    },
  });
  for (const c of cases) {
    const { page, context } = await open('?bot=1&level=1&fresh=1');
    try {
      const before = c.before ? await c.before(page) : await lastSecondChange(page);
      const after = await c.leave(page, context);
      const again = await tapToPlay(after);
      assert.strictEqual(again.level, 2, `${c.name}: the reloaded game continues at level 2`);
      if (!c.coinsHeldBack) {
        assert.ok(again.coins >= before.coins, `${c.name}: the coins held back are kept: ${before.coins} -> ${again.coins}`);
      } else {
        assert.ok(again.coins > 0, `${c.name}: the coins of the won level are kept: ${again.coins}`);
      }
    } finally {
      await context.close();
    }
  }
});

test('through swingrun serve: a first visit comes compressed, the loading bar counts every file, a second ' +
     'visit takes next to nothing, and the game plays offline once the server is gone', async (t) => {
  if (!fs.existsSync(DESKTOP)) {
    t.skip(`no desktop game at ${DESKTOP} to serve the page (SWINGRUN_DESKTOP)`);
    return;
  }
  const game = await serveWithSwingrun(DESKTOP, ROOT);
  let stopped = false;
  const context = await chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const counted = await wire(chromium.browser, page);
    await page.goto(game.url + '?fresh=1&level=2', { waitUntil: 'load', timeout: START_MS });
    await tapToPlay(page);
    const first = counted.bytes();
    const loaded = await page.evaluate(() => window.swingrunLoaded);
    const names = Object.keys(counted.encodings);
    for (const kind of ['js', 'wasm', 'data']) {
      const name = names.find((n) => new RegExp(`^swingrun\\.[0-9a-f]{12}\\.${kind}$`).test(n));
      assert.ok(name, `a content-named .${kind} was loaded: ${names}`);
      assert.strictEqual(counted.encodings[name], 'br', `${name} came brotli-compressed`);
      assert.strictEqual(loaded[kind], fs.statSync(path.join(ROOT, name)).size, `the bar counted all of ${name}`);
    }
    // The offline worker has everything once it is ready.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await new Promise((r) => setTimeout(r, 1000));
    counted.reset();
    await page.goto(game.url, { waitUntil: 'load', timeout: START_MS });
    const again = await tapToPlay(page);
    assert.strictEqual(again.level, 2);
    const second = counted.bytes();
    assert.ok(second < first / 20, `the second visit downloads little: ${second} bytes after ${first}`);
    await game.close();
    stopped = true;
    await page.reload({ waitUntil: 'load', timeout: START_MS });
    const offline = await tapToPlay(page);
    assert.strictEqual(offline.level, 2, 'offline, the game plays on with the saved progress');
  } finally {
    await context.close();
    if (!stopped) await game.close();
  }
});
