// Figures of the browser build, as `name value` lines: the .wasm's size, what a first visit downloads
// (the bodies, precompressed, as the server sends them), the bytes on the wire of a first and a second
// visit through `swingrun serve` (SWINGRUN_DESKTOP; the second with the browser's cache and the offline
// worker), the time from opening the page to the start screen in headless chromium with SwiftShader
// (the median of a few fresh visits), and the median time of a frame of level 12's finish fight, the
// bot playing (the game's tick, the drawing and the GL work finished, as the desktop's render bench
// counts it: 120 frames after 60 to warm up) on a 540x960 canvas, and on a phone's 390x844 at pixel
// ratio 3 (drawn at the page's cap of 2) beside the same at ratio 1.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { serve, serveWithSwingrun, wire, launch, waitFor } = require('./browser');

const ROOT = process.env.SWINGRUN_WEB || path.join(__dirname, '..', '..', 'build', 'web');
const DESKTOP = process.env.SWINGRUN_DESKTOP || path.join(__dirname, '..', '..', 'build', 'debug', 'app', 'swingrun');

// The median frame of level 12's finish fight at a viewport.
async function fightFrame(chromium, url, viewport) {
  const context = await chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(url + '?bot=1&level=12&fresh=1&bench=1&pixelRatio=2', { waitUntil: 'load', timeout: 90000 });
    const timed = await waitFor(page, (s) => s.frameMs && s.frameMs.length >= 180, 240000, 'level 12\'s finish fight');
    const fight = timed.frameMs.slice(60, 180).sort((a, b) => a - b);
    return fight[fight.length >> 1];
  } finally {
    await context.close();
  }
}

// Bytes on the wire of a first visit and of a second one, through `swingrun serve`.
async function visits(chromium) {
  const game = await serveWithSwingrun(DESKTOP, ROOT);
  const context = await chromium.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const counted = await wire(chromium.browser, page);
    await page.goto(game.url + '?fresh=1', { waitUntil: 'load', timeout: 90000 });
    await waitFor(page, (s) => s.phase === 'tap', 90000, 'the tap-to-play card');
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await new Promise((r) => setTimeout(r, 1000));
    const first = counted.bytes();
    counted.reset();
    await page.goto(game.url, { waitUntil: 'load', timeout: 90000 });
    await waitFor(page, (s) => s.phase === 'tap', 90000, 'the tap-to-play card again');
    await new Promise((r) => setTimeout(r, 1000));
    return [first, counted.bytes()];
  } finally {
    await context.close();
    await game.close();
  }
}

(async () => {
  const server = await serve(ROOT);
  const chromium = await launch();
  let code = 0;
  try {
    const loads = [];
    let transfer = 0;
    for (let i = 0; i < 3; ++i) {
      for (const k of Object.keys(server.sent)) delete server.sent[k];
      const context = await chromium.browser.createBrowserContext();
      const page = await context.newPage();
      const t0 = Date.now();
      await page.goto(server.url + '?fresh=1', { waitUntil: 'load', timeout: 90000 });
      await waitFor(page, (s) => s.phase === 'tap', 90000, 'the tap-to-play card');
      loads.push(Date.now() - t0);
      transfer = Object.values(server.sent).reduce((a, b) => a + b, 0);
      await context.close();
    }
    loads.sort((a, b) => a - b);

    const fight = await fightFrame(chromium, server.url, { width: 540, height: 960, deviceScaleFactor: 1 });
    const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };
    const dpr3 = await fightFrame(chromium, server.url, { ...phone, deviceScaleFactor: 3 });
    const dpr1 = await fightFrame(chromium, server.url, { ...phone, deviceScaleFactor: 1 });
    const wasm = fs.readdirSync(ROOT).find((n) => /^swingrun\.[0-9a-f]+\.wasm$/.test(n));
    console.log(`web.wasm_bytes ${fs.statSync(path.join(ROOT, wasm)).size}`);
    console.log(`web.transfer_bytes ${transfer}`);
    if (fs.existsSync(DESKTOP)) {
      const [first, second] = await visits(chromium);
      console.log(`web.first_visit_bytes ${first}`);
      console.log(`web.second_visit_bytes ${second}`);
    } else {
      console.log(`== no desktop game at ${DESKTOP} to serve the page: no visit figures`);
    }
    console.log(`web.load_ms_to_start_screen ${loads[1]}`);
    console.log(`web.ms_per_frame_level12_finish ${fight.toFixed(3)}`);
    console.log(`web.ms_per_frame_level12_finish_dpr3 ${dpr3.toFixed(3)}`);
    console.log(`web.ms_per_frame_level12_finish_dpr1_phone ${dpr1.toFixed(3)}`);
  } catch (e) {
    console.error(`web bench: ${e.message}`);
    code = 1;
  } finally {
    await chromium.close();
    await server.close();
  }
  process.exit(code);
})();
