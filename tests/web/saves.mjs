// Saved progress in the browser: a save survives the browser being killed the moment the save
// has returned, and a storage that refuses a save is told once in the game, play goes on, and
// the next save tries again.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { get, waitFor, tapObject, startGame } from './game.mjs';

// The music button of the settings: each tap switches music and saves the store at once.
async function openSettings(page) {
  await tapObject(page, 'Canvas/ResturantSelectionMenu/TopBar/Settings', false);
  await waitFor(page, 'UIManager.m_SelectedMenu', 'Settings');
  await page.waitForTimeout(600); // the panel's entry
}
async function tapMusic(page) {
  const before = await get(page, 'GlobalInfo.g_MusicOn');
  await tapObject(page, 'Canvas/SettingsMenu/Body/Music', false);
  await waitFor(page, 'GlobalInfo.g_MusicOn', before === 'true' ? 'false' : 'true', 5);
}
// Waits until the browser's storage has answered every write so far.
async function saved(page) {
  await page.evaluate(() => Module.storage && Module.storage.settled ? Module.storage.settled() : null);
}

// Chromium of our own, with a profile kept in `profile`, driven through its debugging port, so
// that the test can kill it as a crash or a phone's task killer would.
async function launchOwnChromium(chromium, executable, profile) {
  const child = spawn(executable, ['--headless', '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                                   '--no-first-run', '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
                                   '--user-data-dir=' + profile, 'about:blank'],
                      { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stderr });
    const timer = setTimeout(() => reject(new Error('Chromium did not open its debugging port')), 30000);
    lines.on('line', line => {
      const m = /DevTools listening on (ws:\S+)/.exec(line);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', () => reject(new Error('Chromium ended before it opened its debugging port')));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const kill = () => new Promise(resolve => {
    if (child.exitCode !== null) { resolve(); return; }
    child.on('exit', resolve);
    process.kill(-child.pid, 'SIGKILL'); // the browser and its helper processes, at once
  });
  return { browser, kill };
}

export async function checkSaveSurvivesKill(chromium, executable, url, check, watch) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'shortorder-profile-'));
  let own = null;
  try {
    own = await launchOwnChromium(chromium, executable, profile);
    let page = await own.browser.contexts()[0].newPage();
    watch(page, 'killed');
    await startGame(page, url);
    await openSettings(page);
    await tapMusic(page); // music off, saved
    await saved(page);
    await own.kill();
    own = await launchOwnChromium(chromium, executable, profile);
    page = await own.browser.contexts()[0].newPage();
    watch(page, 'after the kill');
    await startGame(page, url);
    check(await get(page, 'store.MusicOnOff') === '0' && await get(page, 'GlobalInfo.g_MusicOn') === 'false',
          'a save made just before the browser was killed is there after a restart');
    check(await page.evaluate(() => Module.storage.kind) === 'indexeddb', 'the saves are kept in IndexedDB');
  } finally {
    if (own) await own.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Progress kept in localStorage by the page's earlier versions is read and moved into IndexedDB.
export async function checkOldSavesMove(browser, url, check, watch) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const old = '{"format": 1, "ints": {"Diamonds": 42, "TotalLevelsUnlockedDONUT": 3}, "floats": {}}';
    await context.addInitScript(text => { // before the page's first visit only
      if (sessionStorage.getItem('seeded')) return;
      localStorage.setItem('shortorder:settings.json', btoa(text));
      sessionStorage.setItem('seeded', '1');
    }, old);
    const page = await context.newPage();
    watch(page, 'old saves');
    await startGame(page, url);
    check(await get(page, 'GlobalInfo.g_Diamonds') === '42' &&
          await get(page, 'ResturantManager.m_Resturants[0].m_LevelsUnlocked') === '3',
          'progress kept in localStorage by an earlier page is read');
    await page.waitForFunction(() => localStorage.getItem('shortorder:settings.json') === null, null, { timeout: 10000 });
    await startGame(page, url);
    check(await get(page, 'GlobalInfo.g_Diamonds') === '42', 'it is moved into IndexedDB and still there after a reload');
  } finally {
    await context.close();
  }
}

export async function checkFullStorage(browser, url, check, watch, shot) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    await context.addInitScript(() => {
      window.persistAsked = 0;
      if (navigator.storage && navigator.storage.persist) {
        const persist = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => { window.persistAsked++; return persist(); };
      }
    });
    const page = await context.newPage();
    watch(page, 'full storage', /stored settings not saved/);
    await startGame(page, url);
    check(await page.evaluate(() => window.persistAsked) > 0, 'the page asks for persistent storage');
    await page.evaluate(() => {
      window.announced = [];
      const announce = Module.announce;
      Module.announce = text => { window.announced.push(text); announce(text); };
    });
    const cdp = await context.newCDPSession(page);
    const origin = new URL(url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    await openSettings(page);
    await tapMusic(page); // off: refused
    await saved(page);
    await page.waitForTimeout(300); // the next frame tells it
    await shot(page, 'storage_full.png');
    let told = await page.evaluate(() => window.announced);
    check(told.length === 1 && /could not be saved/.test(told[0]), 'a refused save is told in the game (' + told.join(' | ') + ')');
    await tapMusic(page); // on: refused again
    await saved(page);
    await page.waitForTimeout(300);
    check(await get(page, 'GlobalInfo.g_MusicOn') === 'true', 'the game plays on from memory');
    told = await page.evaluate(() => window.announced);
    check(told.length === 1, 'it is told once, not at every save (' + told.length + ')');
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await tapMusic(page); // off: kept
    await saved(page);
    check(await page.evaluate(() => Module.storage.refused) === 2, 'the next save is tried again and kept');
    await startGame(page, url);
    check(await get(page, 'store.MusicOnOff') === '0', 'what the retried save kept is there after a reload');
  } finally {
    await context.close();
  }
}

// Where IndexedDB cannot be opened, localStorage keeps the saves; filled up, it refuses them, and
// that is told in the game just the same.
export async function checkFullLocalStorage(browser, url, check, watch) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { get: () => undefined }));
    const page = await context.newPage();
    watch(page, 'full localStorage', /stored settings not saved/);
    await startGame(page, url);
    check(await page.evaluate(() => Module.storage.kind) === 'localstorage', 'without IndexedDB the saves go to localStorage');
    await openSettings(page);
    await page.evaluate(() => {
      window.announced = [];
      const announce = Module.announce;
      Module.announce = text => { window.announced.push(text); announce(text); };
      let n = 0; // ever smaller fillers until not one more character fits
      for (let size = 1 << 20; size >= 1; size >>= 1)
        for (;;) {
          try { localStorage.setItem('filler' + n++, 'x'.repeat(size)); } catch (e) { break; }
        }
    });
    await tapMusic(page); // off: refused
    await page.waitForTimeout(300);
    const told = await page.evaluate(() => window.announced);
    check(told.length === 1 && /could not be saved/.test(told[0]), 'a full localStorage is told in the game');
    await page.evaluate(() => Object.keys(localStorage).filter(k => k.startsWith('filler')).forEach(k => localStorage.removeItem(k)));
    await tapMusic(page); // on: kept
    await tapMusic(page); // off: kept
    await startGame(page, url);
    check(await get(page, 'store.MusicOnOff') === '0', 'with room again, the next saves are kept');
  } finally {
    await context.close();
  }
}
