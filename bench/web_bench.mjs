// The browser build in the same headless chromium as its tests, as a phone held sideways:
//   node bench/web_bench.mjs      (after scripts/web.sh --build and npm ci in web/tests)
// Reports what a first visit downloads (as sent, and gzip-compressed as a compressing server
// sends it), the time from navigation to the loading picture and to the game's first frame,
// level 1's frame times (the work of each frame, stepped through the desktop's finish replay,
// and the frame rate the browser keeps while it runs by itself) and its memory.
import { gzipSync } from 'node:zlib';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { buildDir, launch, open, playReplay, serve, startLevel1 } from '../web/tests/lib.mjs';

const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

const server = await serve();
const profiles = [];
const fresh = () => {
  const d = mkdtempSync(path.join(os.tmpdir(), 'zolbar-bench-'));
  profiles.push(d);
  return d;
};

try {
  // A first visit: every file it fetches, and when the first pictures come.
  const visits = [];
  let files = new Map();
  for (let run = 0; run < 5; ++run) {
    const context = await launch(fresh());
    const page = context.pages()[0];
    files = new Map();
    page.on('response', (r) => {
      const u = new URL(r.url());
      if (u.origin + '/' === server.url) files.set(u.pathname, true);
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.zolbarFirstPicture !== undefined, null, { timeout: 60000 });
    visits.push(await page.evaluate(() => ({
      paint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,
      game: window.zolbarFirstPicture,
    })));
    await context.close();
  }
  let raw = 0, packed = 0;
  for (const name of files.keys()) {
    const file = path.join(buildDir, name.endsWith('/') ? name + 'index.html' : name);
    try {
      const bytes = readFileSync(file);
      raw += bytes.length;
      packed += gzipSync(bytes, { level: 9 }).length;
    } catch { /* not a file of the build (a missing optional one) */ }
  }
  console.log(`first visit: ${files.size} files, ${mb(raw)} as sent, ${mb(packed)} gzip-compressed`);
  console.log(`navigation to the loading picture: median ${quantile(visits.map((v) => v.paint), 0.5).toFixed(0)} ms`);
  console.log(`navigation to the game's first frame: median ${quantile(visits.map((v) => v.game), 0.5).toFixed(0)} ms ` +
    `(of ${visits.length}: ${visits.map((v) => v.game.toFixed(0)).join(', ')})`);

  // Level 1, stepped through the finish replay: the time each frame's work takes.
  const context = await launch(fresh());
  const game = await open(context, server.url, 'stepped');
  await game.step(10);
  await startLevel1(game);
  await game.page.evaluate(() => {
    window.zolbarTimes = [];
    const step = Module._zolbar_step;
    Module._zolbar_step = (n) => {
      const t = performance.now();
      const r = step(n);
      window.zolbarTimes.push(performance.now() - t);
      return r;
    };
  });
  await playReplay(game, 'level1-finish.jsonl', 2044);
  const work = await game.page.evaluate(() => window.zolbarTimes);
  console.log(`level 1 work per frame (${work.length} frames): median ${quantile(work, 0.5).toFixed(2)} ms, ` +
    `p99 ${quantile(work, 0.99).toFixed(2)} ms, max ${Math.max(...work).toFixed(2)} ms`);
  const memory = await game.page.evaluate(() => ({ wasm: Module.HEAP8.length }));
  const metrics = await (await context.newCDPSession(game.page)).send('Performance.getMetrics').catch(() => null);
  await context.close();

  // Level 1 running by itself at the browser's pace (started, then left to the hero).
  const live = await launch(fresh());
  const page = live.pages()[0];
  await page.goto(server.url + '?scene=1');
  await page.waitForFunction(() => window.zolbarFirstPicture !== undefined, null, { timeout: 60000 });
  await page.touchscreen.tap(480, 216);
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const t = [];
    const tick = (now) => {
      t.push(now);
      if (t.length < 301) requestAnimationFrame(tick);
      else resolve(t.slice(1).map((x, i) => x - t[i]));
    };
    requestAnimationFrame(tick);
  }));
  const heap = await page.evaluate(() => ({ wasm: Module.HEAP8.length }));
  await live.close();
  console.log(`level 1 at the browser's pace: ${(1000 / quantile(intervals, 0.5)).toFixed(1)} frames a second, ` +
    `frame interval median ${quantile(intervals, 0.5).toFixed(2)} ms, p99 ${quantile(intervals, 0.99).toFixed(2)} ms`);
  const jsHeap = metrics ? (metrics.metrics.find((m) => m.name === 'JSHeapUsedSize') || {}).value : undefined;
  console.log(`memory after level 1: WebAssembly ${mb(Math.max(memory.wasm, heap.wasm))}` +
    (jsHeap ? `, JavaScript heap ${mb(jsHeap)}` : ''));
} finally {
  await server.close();
  for (const d of profiles) rmSync(d, { recursive: true, force: true });
}
