// A new build reaches a returning player even from a server that lets every file be cached for a
// year: the page is visited once (build A, its service worker installs), the server then serves
// build B (a copy of the page with its own cache name and a mark in the page and in the game's
// script), the page is reloaded until B's worker has taken over, and one reload later the page
// runs B with every cached file B's own.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';

const longLived = { 'Cache-Control': 'public, max-age=31536000', 'Last-Modified': 'Mon, 01 Jan 2024 00:00:00 GMT' };

// Copies the page as build `mark`: its own cache name, and the mark in index.html and shortorder.js.
function makeBuild(pageDir, dir, mark) {
  fs.cpSync(pageDir, dir, { recursive: true });
  const edit = (name, change) => fs.writeFileSync(path.join(dir, name), change(fs.readFileSync(path.join(dir, name), 'utf8')));
  edit('sw.js', s => s.replace(/var CACHE = 'shortorder-([^']*)'/, "var CACHE = 'shortorder-$1-" + mark + "'"));
  edit('index.html', s => s.replace('<html lang="en">', '<html lang="en" data-build="' + mark + '">'));
  edit('shortorder.js', s => 'window.shortorderBuild = "' + mark + '";\n' + s);
  return dir;
}
function cacheName(dir) {
  return /var CACHE = '([^']*)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
}
function digest(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// What the page runs and what its worker's cache holds: the marks, the cache names, and the
// SHA-256 of each cached file.
async function pageState(page, cache) {
  return page.evaluate(async cache => {
    const hex = b => Array.from(new Uint8Array(b), x => x.toString(16).padStart(2, '0')).join('');
    const files = {};
    const c = await caches.open(cache);
    for (const request of await c.keys()) {
      const body = await (await c.match(request)).arrayBuffer();
      files[new URL(request.url).pathname] = hex(await crypto.subtle.digest('SHA-256', body));
    }
    return { page: document.documentElement.dataset.build || '', script: window.shortorderBuild || '',
             caches: (await caches.keys()).filter(n => n.startsWith('shortorder-')), files };
  }, cache);
}

export async function checkUpdateReachesPlayers(browser, pageDir, check) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'shortorder-update-'));
  const server = await serve(makeBuild(pageDir, path.join(work, 'a'), 'a'), 0, longLived);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const buildB = makeBuild(pageDir, path.join(work, 'b'), 'b');
    const url = 'http://127.0.0.1:' + server.address().port + '/';
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
    await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 60000 });
    server.root = buildB; // the new build is put on the server
    const newCache = cacheName(buildB);
    // A reload finds the new worker; it installs and takes over while the old build still runs.
    await page.reload();
    const end = Date.now() + 30000;
    while ((await page.evaluate(() => caches.keys())).filter(n => n.startsWith('shortorder-')).join() !== newCache) {
      if (Date.now() > end) throw new Error('the new build\'s worker did not take over');
      await page.waitForTimeout(200);
    }
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 60000 });
    const state = await pageState(page, newCache);
    check(state.page === 'b' && state.script === 'b',
          'one reload after the new worker took over, the new build runs (page ' + state.page + ', script ' + state.script + ')');
    check(state.caches.join() === newCache, 'only the new build\'s cache is kept (' + state.caches.join() + ')');
    const stale = Object.keys(state.files).filter(p => {
      const file = path.join(buildB, p.endsWith('/') ? p + 'index.html' : p);
      return !fs.existsSync(file) || digest(file) !== state.files[p];
    });
    check(Object.keys(state.files).length >= 8 && stale.length === 0,
          'every file in the new cache is the new build\'s (' + Object.keys(state.files).length + ' files' +
          (stale.length ? ', old: ' + stale.join(' ') : '') + ')');
  } finally {
    await context.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}
