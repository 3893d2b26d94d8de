// swingrun's browser build in Debian's headless chromium, served from 127.0.0.1: it starts, a finger
// plays it, the bot wins with it, and what it saved survives a reload.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { serve, launch, status, waitFor } = require('./browser');

const ROOT = process.env.SWINGRUN_WEB || path.join(__dirname, '..', '..', 'build', 'web');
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
