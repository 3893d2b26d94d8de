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
const { serve, launch, status, waitFor } = require('./browser');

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

async function open(query, viewport) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  if (viewport) await page.setViewport(viewport);
  await page.goto(server.url + (query || ''), { waitUntil: 'load', timeout: START_MS });
  return { page, context, problems };
}

test('the page loads and reaches the start screen, with a progress bar while it loads', async () => {
  const { page, context, problems } = await open('?fresh=1');
  try {
    const s = await waitFor(page, (s) => s.phase === 'start', START_MS, 'the start screen');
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

test('on a phone, the page fits the screen and the canvas has the device pixel ratio', async () => {
  const { page, context } = await open('?fresh=1', PHONE);
  try {
    await waitFor(page, (s) => s.phase === 'start', START_MS, 'the start screen');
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
    assert.ok(Math.abs(fit.w - fit.cssW * fit.dpr) <= 1 && Math.abs(fit.h - fit.cssH * fit.dpr) <= 1,
              `the canvas is at the device pixel ratio: ${JSON.stringify(fit)}`);
  } finally {
    await context.close();
  }
});

test('a touch drag on a phone starts the run and moves the weapon', async () => {
  const { page, context } = await open('?fresh=1', PHONE);
  try {
    const ready = await waitFor(page, (s) => s.phase === 'start', START_MS, 'the start screen');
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

test('the bot wins level 1, and after a reload the stored level survives', async () => {
  const { page, context, problems } = await open('?bot=1&level=1&fresh=1');
  try {
    await waitFor(page, (s) => s.phase !== 'loading', START_MS, 'the game start');
    const won = await waitFor(page, (s) => s.wins >= 1, 180000, 'a won level 1');
    assert.strictEqual(won.losses, 0);
    await waitFor(page, (s) => s.level === 2, 30000, 'level 2 stored after the win');
    // The save reaches IndexedDB asynchronously after each save; wait for the write after the win.
    await settled(page);
    await page.goto(server.url, { waitUntil: 'load', timeout: START_MS });
    const again = await waitFor(page, (s) => s.phase === 'start', START_MS, 'the start screen after a reload');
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

test('the game\'s sound, held back by the browser, starts with the first touch', async () => {
  const { page, context, problems } = await open('?fresh=1', PHONE);
  try {
    await waitFor(page, (s) => s.phase === 'start', START_MS, 'the start screen');
    const states = () => page.evaluate(() => window.swingrunAudioContexts.map((c) => c.state));
    assert.ok((await states()).length >= 1, 'the game made its audio context');
    // Headless chromium lets sound play before any touch (a phone's browser does not): the blocked state
    // is made explicitly.
    await page.evaluate(() => Promise.all(window.swingrunAudioContexts.map((c) => c.suspend())));
    assert.ok((await states()).every((state) => state === 'suspended'), `before the touch: ${await states()}`);
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
    await page.touchscreen.tap(box[0] + box[2] * 0.5, box[1] + box[3] * 0.8);
    const end = Date.now() + 10000;
    while (Date.now() < end && !(await states()).every((state) => state === 'running')) {
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.ok((await states()).every((state) => state === 'running'), `after the touch: ${await states()}`);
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

test('a save made in the last second before the page goes survives: a reload, or a crash of a hidden page',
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
  for (const c of cases) {
    const { page, context } = await open('?bot=1&level=1&fresh=1');
    try {
      const before = await lastSecondChange(page);
      const after = await c.leave(page, context);
      const again = await waitFor(after, (s) => s.phase === 'start', START_MS, `the start screen (${c.name})`);
      assert.strictEqual(again.level, 2, `${c.name}: the reloaded game continues at level 2`);
      assert.ok(again.coins >= before.coins, `${c.name}: the coins held back are kept: ${before.coins} -> ${again.coins}`);
    } finally {
      await context.close();
    }
  }
});
