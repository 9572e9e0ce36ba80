// What the browser tests and the benchmark share: a static server for the build, Debian's
// chromium (found on PATH, never downloaded) emulating a phone held sideways, real touches
// through the browser's touch events, and the page's hooks into the game.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const buildDir = path.resolve(root, process.env.ZOLBAR_WEB_BUILD || 'build-web');

// A phone of 2400 x 1080 pixels held sideways: 960 x 432 CSS pixels at a pixel ratio of 2.5.
export const phone = {
  viewport: { width: 960, height: 432 },
  deviceScaleFactor: 2.5,
  isMobile: true,
  hasTouch: true,
};

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// Serves the build folder on a free loopback port; resolves to { url, close, bytes }, where
// bytes counts what was sent.
export function serve(dir = buildDir) {
  if (!existsSync(path.join(dir, 'zolbar.wasm'))) throw new Error(`no browser build in ${dir} (scripts/web.sh --build)`);
  let bytes = 0;
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const size = statSync(file).size;
    bytes += size;
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': size });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        bytes: () => bytes,
        close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
      });
    });
  });
}

export function chromiumPath() {
  if (process.env.ZOLBAR_CHROMIUM) return process.env.ZOLBAR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/web-install.sh installs it)');
}

// A browser on a profile folder of its own, so that a second start finds what the first saved.
export async function launch(profileDir) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(),
    headless: true,
    ...phone,
    // Software WebGL in a headless browser with no GPU.
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens the game and waits until it runs; `query` adds to the address ("stepped", "scene=1").
export async function open(context, url, query = '') {
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(url + (query ? '?' + query : ''));
  await page.waitForFunction(() => window.zolbarReady === true, null, { timeout: 60000 });
  return new Game(page);
}

export class Game {
  constructor(page) {
    this.page = page;
    this.cdp = null;
  }

  step(frames = 1) { return this.page.evaluate((n) => Module._zolbar_step(n), frames); }
  frame() { return this.page.evaluate(() => Module._zolbar_frame()); }
  scene() { return this.page.evaluate(() => Module._zolbar_scene()); }
  pref(key, fallback = -1) {
    return this.page.evaluate(([k, f]) => Module.ccall('zolbar_pref_int', 'number', ['string', 'number'], [k, f]), [key, fallback]);
  }
  saved() { return this.page.evaluate(() => Module.zolbarSaved()); }

  // Canvas pixels -> CSS pixels of the page.
  async toPage(x, y) {
    return this.page.evaluate(([px, py]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left + (px * r.width) / c.width, y: r.top + (py * r.height) / c.height };
    }, [x, y]);
  }

  // Where a screen target is, in CSS pixels, or null when it is not on screen.
  async locate(target) {
    const packed = await this.page.evaluate((t) => Module.ccall('zolbar_locate', 'number', ['string'], [t]), target);
    if (packed < 0) return null;
    return this.toPage(Math.floor(packed / 65536), packed % 65536);
  }

  // Touches through the browser's own touch events (what a phone's screen sends). `points` are
  // the fingers down after this event, each { id, x, y } in CSS pixels.
  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // A finger down, a frame, the finger up, a frame: the game sees a tap.
  async tap(at, id = 0) {
    await this.touch('touchStart', [{ id, ...at }]);
    await this.step(1);
    await this.touch('touchEnd', []);
    await this.step(1);
  }

  async tapTarget(target) {
    const at = await this.locate(target);
    if (!at) throw new Error(`${target} is not on screen`);
    await this.tap(at);
  }

  // Steps until `test` holds, at most `limit` frames; returns the frames it took.
  async stepUntil(test, limit, what) {
    for (let i = 0; i < limit; ++i) {
      if (await test()) return i;
      await this.step(1);
    }
    throw new Error(`not within ${limit} frames: ${what}`);
  }
}

// The desktop's replay file, played by touch: its taps (window pixels of its 1280 x 720
// window) land at the same place on this screen, and its jump key becomes a finger on the jump
// button, held as long as the key. Each event goes in before the frame it names, counted from
// the first frame of the scene that runs now; returns after `frames` frames.
export async function playReplay(game, file, frames) {
  const events = readFileSync(path.join(root, 'tests/replays', file), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  const [width, height] = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  const at = new Map();
  const add = (frame, change) => { if (!at.has(frame)) at.set(frame, []); at.get(frame).push(change); };
  for (const e of events) {
    if (e.type === 'tap' && e.x !== undefined) {
      add(e.frame, { finger: 0, down: true, where: { x: (e.x * width) / 1280, y: (e.y * height) / 720 } });
      add(e.frame + 1, { finger: 0, down: false });
    } else if (e.type === 'key' && e.key === 'w') {
      add(e.frame, { finger: 1, down: e.down, target: 'GUI/JumpButton' });
    } else {
      throw new Error(`${file}: no touch stands for ${JSON.stringify(e)}`);
    }
  }
  const down = new Map();
  for (let f = 0; f < frames; ++f) {
    for (const c of at.get(f) || []) {
      if (c.down) {
        const p = c.target ? await game.locate(c.target) : await game.toPage(c.where.x, c.where.y);
        if (!p) throw new Error(`frame ${f}: ${c.target} is not on screen`);
        down.set(c.finger, p);
      } else {
        down.delete(c.finger);
      }
      await game.touch(c.down ? 'touchStart' : 'touchEnd', [...down].map(([id, p]) => ({ id, ...p })));
    }
    await game.step(1);
  }
}

// From the main screen to the first frame of level 1: PLAY, the level's button on the grid,
// and on a first visit the opening story, a tap a page.
export async function startLevel1(game) {
  await game.tapTarget('PlayButton');
  await game.stepUntil(async () => (await game.scene()) === 31, 300, 'the level grid');
  await game.step(20);
  await game.tapTarget('Level01');
  const page = await game.toPage(...(await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width / 2, c.height / 2];
  })));
  for (let turned = 0; (await game.scene()) !== 1; ++turned) {
    if (turned > 20) throw new Error('level 1 did not start');
    await game.step(30);
    if ((await game.scene()) !== 1) await game.tap(page);
  }
}

// The desktop game's picture of a frame: the program the desktop suite built, in a window of
// the phone's size under Xvfb, with a fresh store; `args` choose the scene and its input.
export function desktopShot(file, frame, args) {
  const bin = process.env.ZOLBAR_BIN || path.join(root, 'build/zolbar');
  if (!existsSync(bin)) throw new Error(`no desktop build at ${bin} (scripts/test.sh builds it)`);
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zolbar-shot-'));
  try {
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 2400x1080x24', bin, '--prefs', path.join(dir, 'prefs.sqlite'),
      '--size', '2400x1080', '--screenshot', file, '--at-frame', String(frame), ...args],
      { cwd: root, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'] });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// What the desktop game's prefs store holds after a headless run from a fresh store.
export function desktopPrefs(args) {
  const bin = process.env.ZOLBAR_BIN || path.join(root, 'build/zolbar');
  if (!existsSync(bin)) throw new Error(`no desktop build at ${bin} (scripts/test.sh builds it)`);
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zolbar-run-'));
  try {
    const prefs = path.join(dir, 'prefs.sqlite');
    const env = { ...process.env, SDL_AUDIODRIVER: 'dummy' };
    execFileSync(bin, ['--prefs', prefs, '--headless', ...args], { cwd: root, env, stdio: ['ignore', 'ignore', 'pipe'] });
    return JSON.parse(execFileSync(bin, ['--prefs', prefs, 'prefs', 'dump'], { cwd: root, env }).toString());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Compares two pictures of the same size in a page of the browser: the share of pixels whose
// colour differs by more than `tolerance` in any channel.
export async function differingShare(context, a, b, tolerance = 40) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([one, two, tol]) => {
      const pixels = async (data) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = new OffscreenCanvas(img.width, img.height);
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height);
      };
      const [p, q] = [await pixels(one), await pixels(two)];
      if (p.width !== q.width || p.height !== q.height) return { error: `${p.width}x${p.height} against ${q.width}x${q.height}` };
      let differ = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        if (Math.abs(p.data[i] - q.data[i]) > tol || Math.abs(p.data[i + 1] - q.data[i + 1]) > tol ||
            Math.abs(p.data[i + 2] - q.data[i + 2]) > tol) ++differ;
      }
      return { share: differ / (p.width * p.height) };
    }, [readFileSync(a).toString('base64'), readFileSync(b).toString('base64'), tolerance]);
  } finally {
    await page.close();
  }
}
