// The browser build in Debian's chromium, as a phone held sideways, played by touch only.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { desktopPrefs, desktopShot, differingShare, launch, open, playReplay, serve, startLevel1 } from './lib.mjs';

let server;
const profiles = [];
function profile() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zolbar-profile-'));
  profiles.push(dir);
  return dir;
}

before(async () => { server = await serve(); });
after(async () => {
  await server.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
});

test('level 1 played to the end by touch opens level 2, and a reload still has it open', async () => {
  const context = await launch(profile());
  try {
    const game = await open(context, server.url, 'stepped');
    await game.step(10);
    await startLevel1(game);
    // The desktop's level 1 finish: 20 of the 24 books, and the end menu unlocks level 2.
    await playReplay(game, 'level1-finish.jsonl', 2044);
    assert.equal(await game.pref('Level02', 0), 1);
    assert.equal(await game.pref('TotalBooks', 0), 20);
    assert.equal(await game.saved(), true);

    await game.page.reload();
    const again = await open(context, server.url, 'stepped');
    await again.step(10);
    await again.tapTarget('PlayButton');
    await again.stepUntil(async () => (await again.scene()) === 31, 300, 'the level grid');
    await again.step(20);
    await again.tapTarget('Level02');
    await again.stepUntil(async () => (await again.scene()) === 2, 300, 'level 2 starting from the grid');
  } finally {
    await context.close();
  }
});

// The books are those the desktop counts by the same frame of the same replay.
test('a browser closed in the middle of a level finds the books it counted when it starts again', async () => {
  const dir = profile();
  const frames = 700;
  const desktop = desktopPrefs(['--scene', '1', '--input', 'tests/replays/level1-finish.jsonl', '--frames', String(frames)]);
  let counted;
  const first = await launch(dir);
  try {
    const game = await open(first, server.url, 'stepped');
    await game.step(10);
    await startLevel1(game);
    await playReplay(game, 'level1-finish.jsonl', frames);
    counted = await game.pref('TotalBooks', 0);
    assert.ok(counted > 0, 'books were collected');
    assert.equal(counted, desktop.TotalBooks);
    // What the game has written is in the browser's storage once the copy it started is done.
    assert.equal(await game.saved(), true);
  } finally {
    await first.close();
  }
  const second = await launch(dir);
  try {
    const game = await open(second, server.url, 'stepped');
    assert.equal(await game.pref('TotalBooks', 0), counted);
    assert.equal(await game.scene(), 0, 'a new start opens the main screen');
  } finally {
    await second.close();
  }
});

// The same frames as the desktop draws them: the main screen at rest, and level 1 a little
// after the start tap with the tutorial's pop-up. Only the edges of shapes and letters may
// differ (two renderers smooth them their own way).
test('the main screen and a frame of level 1 look as they do on the desktop', async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'zolbar-shots-'));
  profiles.push(dir);
  const none = path.join(dir, 'no-input.jsonl');
  writeFileSync(none, '');
  const context = await launch(profile());
  try {
    const cases = [
      { name: 'main', frame: 30, query: 'stepped', desktop: ['--input', none] },
      { name: 'level1', frame: 150, query: 'stepped&scene=1', replay: 'level1-finish.jsonl',
        desktop: ['--scene', '1', '--input', 'tests/replays/level1-finish.jsonl'] },
    ];
    for (const c of cases) {
      const game = await open(context, server.url, c.query);
      // Frames 0 to N: the picture on the page is frame N's.
      if (c.replay) await playReplay(game, c.replay, c.frame + 1);
      else await game.step(c.frame + 1);
      const browserShot = path.join(dir, `${c.name}-browser.png`);
      const desktop = path.join(dir, `${c.name}-desktop.png`);
      await game.page.screenshot({ path: browserShot });
      desktopShot(desktop, c.frame, c.desktop);
      const { share, error } = await differingShare(context, browserShot, desktop);
      assert.equal(error, undefined, c.name);
      assert.ok(share < 0.03, `${c.name}: ${(share * 100).toFixed(2)}% of the pixels differ`);
      if (process.env.ZOLBAR_SHOTS) {
        copyFileSync(browserShot, path.join(process.env.ZOLBAR_SHOTS, path.basename(browserShot)));
        copyFileSync(desktop, path.join(process.env.ZOLBAR_SHOTS, path.basename(desktop)));
      }
    }
  } finally {
    await context.close();
  }
});

// After a first visit the page plays with no network at all: the offline copy answers.
test('a second visit with no network starts the game from the offline copy', async () => {
  const context = await launch(profile());
  try {
    const game = await open(context, server.url, '');
    await game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      // Every file is kept once the worker is installed.
      for (;;) {
        const kept = await caches.open('zolbar').then((c) => c.keys());
        if (kept.length >= 12) return;
        await new Promise((r) => setTimeout(r, 100));
      }
    });
    await context.setOffline(true);
    await game.page.reload();
    await game.page.waitForFunction(() => window.zolbarReady === true, null, { timeout: 60000 });
    assert.equal(await game.scene(), 0);
  } finally {
    await context.close();
  }
});
