// Figures of the browser build, as `name value` lines: the .wasm's size, what a first visit downloads
// (gzip-compressed, as the server sends it), and the time from opening the page to the start screen in
// headless chromium with SwiftShader (the median of a few fresh visits).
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
    console.log(`web.wasm_bytes ${fs.statSync(path.join(ROOT, 'swingrun.wasm')).size}`);
    console.log(`web.transfer_bytes ${transfer}`);
    console.log(`web.load_ms_to_start_screen ${loads[1]}`);
  } catch (e) {
    console.error(`web bench: ${e.message}`);
    code = 1;
  } finally {
    await chromium.close();
    await server.close();
  }
  process.exit(code);
})();
