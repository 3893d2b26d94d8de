// Figures of the browser build, as `name value` lines: the .wasm's size, what a first visit downloads
// (gzip-compressed, as the server sends it), the time from opening the page to the start screen in
// headless chromium with SwiftShader (the median of a few fresh visits), and the median time of a
// frame of level 12's finish fight on a 540x960 canvas, the bot playing (the game's tick, the drawing
// and the GL work finished, as the desktop's render bench counts it: 120 frames after 60 to warm up).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { serve, launch, waitFor } = require('./browser');

const ROOT = process.env.SWINGRUN_WEB || path.join(__dirname, '..', '..', 'build', 'web');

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
      await waitFor(page, (s) => s.phase === 'start', 90000, 'the start screen');
      loads.push(Date.now() - t0);
      transfer = Object.values(server.sent).reduce((a, b) => a + b, 0);
      await context.close();
    }
    loads.sort((a, b) => a - b);

    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(server.url + '?bot=1&level=12&fresh=1&bench=1', { waitUntil: 'load', timeout: 90000 });
    const timed = await waitFor(page, (s) => s.frameMs && s.frameMs.length >= 180, 240000, 'level 12\'s finish fight');
    await context.close();
    const fight = timed.frameMs.slice(60, 180).sort((a, b) => a - b);
    console.log(`web.wasm_bytes ${fs.statSync(path.join(ROOT, 'swingrun.wasm')).size}`);
    console.log(`web.transfer_bytes ${transfer}`);
    console.log(`web.load_ms_to_start_screen ${loads[1]}`);
    console.log(`web.ms_per_frame_level12_finish ${fight[fight.length >> 1].toFixed(3)}`);
  } catch (e) {
    console.error(`web bench: ${e.message}`);
    code = 1;
  } finally {
    await chromium.close();
    await server.close();
  }
  process.exit(code);
})();
