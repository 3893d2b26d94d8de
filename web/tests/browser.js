// What the browser tests and the benchmark share: a static server for build/web on 127.0.0.1, Debian's
// chromium started headless with software WebGL, and waits that always end.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a free port as `swingrun serve` does: the brotli or gzip copy made by
// the build when the browser takes it, files named by their content cached for good, the rest
// revalidated. Resolves to { url, close(), sent } (sent: bytes of the bodies sent, per path).
function serve(root) {
  const sent = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    const stat = fs.statSync(file);
    const tag = `"${stat.size.toString(16)}-${stat.mtimeMs.toString(16)}"`;
    const hashed = /\.[0-9a-f]{8,}\./.test(path.basename(file));
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', ETag: tag,
                      'Cache-Control': hashed ? 'public, max-age=31536000, immutable' : 'no-cache', Vary: 'Accept-Encoding' };
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    const accept = req.headers['accept-encoding'] || '';
    let body = null;
    for (const [coding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${coding}\\b`).test(accept) && fs.existsSync(file + ext)) {
        body = fs.readFileSync(file + ext);
        headers['Content-Encoding'] = coding;
        break;
      }
    }
    body = body || fs.readFileSync(file);
    headers['Content-Length'] = body.length;
    sent[name] = (sent[name] || 0) + body.length;
    res.writeHead(200, headers).end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      const close = () => new Promise((r) => { server.close(r); server.closeAllConnections(); });
      resolve({ url: `http://127.0.0.1:${port}/`, sent, close });
    });
  });
}

// `swingrun serve` (the desktop executable `exe`) on a free port of 127.0.0.1 for `root`. Resolves to
// { url, close() }.
function serveWithSwingrun(exe, root) {
  const { spawn } = require('node:child_process');
  const child = spawn(exe, ['serve', '--dir', root, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    let started = false;
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error('swingrun serve did not start')); }, 20000);
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`swingrun serve ended (${code}): ${out}`)); });
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (!m || started) return;
      started = true;
      clearTimeout(timer);
      child.removeAllListeners('exit');
      const close = () => new Promise((r) => { child.once('exit', r); child.kill('SIGTERM'); });
      resolve({ url: m[1], close });
    });
  });
}

// Counts the bytes that reach the browser over the network for `page` and for its service worker
// (headers and bodies as they came, compressed): { bytes(), encodings: {file: content-encoding}, reset() }.
async function wire(browser, page) {
  const counted = { total: 0, encodings: {} };
  const watch = async (session) => {
    await session.send('Network.enable');
    session.on('Network.loadingFinished', (e) => { counted.total += e.encodedDataLength; });
    session.on('Network.responseReceived', (e) => {
      if (e.response.fromServiceWorker || e.response.fromDiskCache) return;
      const headers = e.response.headers;
      counted.encodings[new URL(e.response.url).pathname.split('/').pop()] =
        headers['content-encoding'] || headers['Content-Encoding'] || 'identity';
    });
  };
  await watch(await page.createCDPSession());
  const watched = new Set();
  const onTarget = async (target) => {
    if (target.type() !== 'service_worker' || watched.has(target)) return;
    watched.add(target);
    await watch(await target.createCDPSession()).catch(() => {});
  };
  browser.on('targetcreated', onTarget);
  for (const target of browser.targets()) await onTarget(target);
  return {
    bytes: () => counted.total,
    encodings: counted.encodings,
    reset: () => { counted.total = 0; for (const k of Object.keys(counted.encodings)) delete counted.encodings[k]; },
  };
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

module.exports = { serve, serveWithSwingrun, wire, launch, status, waitFor };
