// What the browser tests and the benchmark share: a static server for build/web on 127.0.0.1, Debian's
// chromium started headless with software WebGL, and waits that always end.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// Serves `root` on 127.0.0.1 at a free port, gzip-compressed where the browser asks for it, as a
// production server would. Resolves to { url, close(), sent } (sent: compressed bytes per path).
function serve(root) {
  const sent = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    let body = fs.readFileSync(file);
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    sent[name] = (sent[name] || 0) + body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, sent, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

const CHROMIUM = process.env.SWINGRUN_CHROMIUM || '/usr/bin/chromium';

// Debian's chromium, headless, WebGL through SwiftShader, a profile folder of its own (removed on close).
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'swingrun-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--mute-audio',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, timeout: 60000,
                                           protocolTimeout: 120000 });
  const close = async () => {
    await browser.close().catch(() => browser.process() && browser.process().kill('SIGKILL'));
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// The game's own status (see WebGame::Status), read from the page.
function status(page) {
  return page.evaluate(() => window.swingrunStatus());
}

// Waits until `test(status)` holds, at most `ms`; rejects with the last status seen.
async function waitFor(page, test, ms, what) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await status(page).catch(() => null);
    if (last && test(last)) return last;
    if (last && last.phase === 'failed') break;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${what}: not within ${ms} ms; last status ${JSON.stringify(last)}`);
}

module.exports = { serve, launch, status, waitFor };
