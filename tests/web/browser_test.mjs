// Plays the browser build in a real headless Chromium: loads the page from a server on
// localhost, waits for the restaurant selection, taps into level 1 and plays its tutorial order
// to the customer, reloads and finds the saved progress, starts again offline from the service
// worker's cache, quits and opens the shop again, and plays once more as a phone (touch, 844x390
// at device scale 3, turned upright and back). Between them: the icons, the console's levels,
// the sound while the page is away, a new build reaching a returning player (updates.mjs), and
// saves surviving a killed browser, moving from localStorage and meeting a full storage
// (saves.mjs), and a German-speaking browser starting the game and the page in German. Takes
// screenshots and fails on any console error.
//
//   node tests/web/browser_test.mjs PAGE_DIR [SCREENSHOT_DIR]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';
import { get, waitFor, tapObject, startGame, playFirstOrder, playToLevelComplete } from './game.mjs';
import { checkUpdateReachesPlayers } from './updates.mjs';
import { checkSaveSurvivesKill, checkOldSavesMove, checkFullStorage, checkFullLocalStorage } from './saves.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
if (shotDir) fs.mkdirSync(shotDir, { recursive: true });
let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log('ok ' + what); } else { failures++; console.log('FAIL ' + what); }
}

function report(label, stats) {
  console.log('frame time, ' + label + ': ' + stats);
}
async function shot(page, name) {
  if (shotDir) await page.screenshot({ path: path.join(shotDir, name) });
}

const server = await serve(pageDir);
const url = 'http://127.0.0.1:' + server.address().port + '/';
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
});
const consoleErrors = [];
// Collects the page's console errors (but those `expected` matches) and its messages by level.
function watch(page, label, expected = null) {
  const messages = [];
  page.on('console', m => {
    messages.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error' && !(expected && expected.test(m.text()))) consoleErrors.push(label + ': ' + m.text());
  });
  page.on('pageerror', e => consoleErrors.push(label + ': ' + e.message));
  return messages;
}

// The page is away (another tab, the screen off): visibilityState as the browser would set it.
async function setPageHidden(page, hidden) {
  await page.evaluate(hidden => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await page.waitForTimeout(200);
}

// The manifest offers a plain icon for `any` and a maskable one whose art lies within the
// central circle of 80 % diameter that masking launchers keep, on a background reaching the edges.
async function checkIcons(page) {
  const icons = await page.evaluate(async () => (await (await fetch('manifest.webmanifest')).json()).icons);
  const any = icons.filter(i => (i.purpose || 'any').split(' ').includes('any'));
  const maskable = icons.filter(i => (i.purpose || '').split(' ').includes('maskable'));
  check(any.length > 0 && maskable.length > 0 && !icons.some(i => /any/.test(i.purpose) && /maskable/.test(i.purpose)),
        'the manifest has plain icons for any and a separate maskable one (' + icons.map(i => i.purpose).join(', ') + ')');
  if (!maskable.length) return;
  const look = await page.evaluate(async src => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const at = (x, y) => px.subarray(4 * (y * c.width + x), 4 * (y * c.width + x) + 4);
    const bg = Array.from(at(0, 0));
    let transparent = 0, artOutside = 0;
    const r = 0.4 * c.width, mid = c.width / 2;
    for (let y = 0; y < c.height; ++y)
      for (let x = 0; x < c.width; ++x) {
        const p = at(x, y);
        if (p[3] < 255) transparent++;
        const outside = Math.hypot(x + 0.5 - mid, y + 0.5 - mid) > r;
        if (outside && Math.max(...[0, 1, 2].map(i => Math.abs(p[i] - bg[i]))) > 8) artOutside++;
      }
    return { transparent, artOutside, size: c.width };
  }, maskable[0].src);
  check(look.transparent === 0 && look.artOutside === 0,
        'the maskable icon is opaque to its edges with its art inside the safe zone (' + look.size + ' px, ' +
        look.transparent + ' transparent, ' + look.artOutside + ' outside)');
}

try {
  // A desktop browser with a mouse.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  let page = await desktop.newPage();
  let messages = watch(page, 'desktop');
  const startMs = await startGame(page, url);
  console.log('page load to the restaurant selection: ' + startMs + ' ms');
  await shot(page, 'restaurant_selection.png');
  check(await get(page, 'GlobalInfo.g_Diamonds') === '0', 'a first visit starts with no diamonds');
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  check(await audioState() !== 'none', 'the page has an audio context');
  await checkIcons(page);
  await playFirstOrder(page, false, shot);
  check(true, 'the first order is cooked and served with the mouse');
  check(await audioState() === 'running', 'sound plays after the first tap');
  const clicked = messages.filter(m => /Sprite Clicked$/.test(m.text));
  check(clicked.length > 0 && clicked.every(m => m.type === 'info' && m.text === 'Sprite Clicked'),
        'a tap logs "Sprite Clicked" as information (' + [...new Set(clicked.map(m => m.type))].join(', ') + ')');
  await shot(page, 'served.png');
  await page.evaluate(() => Module.frameStats.reset());
  await playToLevelComplete(page, false);
  report('desktop 1280x720, level 1 in play', await page.evaluate(() => Module.frameStats.summary()));
  check(true, 'level 1 is completed by playing it');
  await waitFor(page, 'UIManager.m_LevelCompleteMenu.active', 'true', 10); // the panel follows the last turn back
  await page.waitForTimeout(1500);
  await shot(page, 'level_complete.png');
  // Away from the page, the sound stops; back on it, it plays on.
  await setPageHidden(page, true);
  check(await audioState() === 'suspended', 'the sound stops while the page is hidden');
  await setPageHidden(page, false);
  check(await audioState() === 'running', 'the sound comes back with the page');
  // The level's diamonds and the next open level are saved; the page is reloaded.
  const diamonds = await get(page, 'store.Diamonds');
  check(Number(diamonds) > 0, 'the level earned diamonds (' + diamonds + ')');
  await startGame(page, url);
  check(await get(page, 'store.Diamonds') === diamonds, 'the saved diamonds survive a reload');
  check(await get(page, 'GlobalInfo.g_Diamonds') === diamonds, 'the game shows the saved diamonds');
  check(await get(page, 'ResturantManager.m_Resturants[0].m_LevelsUnlocked') === '2', 'level 2 stays open after a reload');
  check(await get(page, 'store.DONUT1TutorialShown') === '1', 'the tutorial stays done after a reload');

  // Offline: the service worker serves every file.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 30000 });
  await desktop.setOffline(true);
  await startGame(page, url);
  check(true, 'the game starts offline from the cache');
  check(await get(page, 'store.Diamonds') === diamonds, 'offline, the saved progress is there');
  await desktop.setOffline(false);

  // Back from the restaurant selection asks whether to quit; yes closes the shop, and it opens again.
  await page.evaluate(() => history.back());
  await waitFor(page, 'UIManager.m_SelectedMenu', 'Quit');
  await page.waitForTimeout(700);
  await tapObject(page, 'Canvas/QuitMenu/Body/Yes', false);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('closed')).display === 'flex', null, { timeout: 5000 })
    .catch(() => {});
  await shot(page, 'closed.png');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('closed')).display) === 'flex',
        'after quitting, the page says the shop is closed');
  check(await audioState() !== 'running', 'the closed shop is silent');
  await page.click('#open-again');
  await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 60000 });
  await waitFor(page, 'UIManager.m_SelectedMenu', 'ResturantSelection', 30);
  check(await get(page, 'store.Diamonds') === diamonds, 'the shop opens again with the saved progress');
  await desktop.close();

  // Saves and updates.
  await checkUpdateReachesPlayers(browser, pageDir, check);
  await checkSaveSurvivesKill(chromium, chromiumPath, url, check, watch);
  await checkOldSavesMove(browser, url, check, watch);
  await checkFullStorage(browser, url, check, watch, shot);
  await checkFullLocalStorage(browser, url, check, watch);

  // A German-speaking browser (navigator.languages, Accept-Language): the game and the page start
  // in German, with nothing stored; the texts that stay English do.
  const german = await browser.newContext({ viewport: { width: 1280, height: 720 }, locale: 'de-DE' });
  page = await german.newPage();
  watch(page, 'german');
  await startGame(page, url);
  check(await page.evaluate(() => navigator.languages[0]) === 'de-DE', 'the browser speaks German');
  check(await get(page, 'LanguageSettings.m_BtnLanguage.children[0].text') === '"Deutsch"' &&
        await get(page, 'store.Language') === 'absent', 'a German-speaking browser starts the game in German');
  const title = await get(page, 'UIManager.m_MoreSettings.children[0].children[0].children[0].text');
  check(title !== '"More settings"' && title.length > 2, 'the game\'s own texts are German (' + title + ')');
  const turn = await page.evaluate(() => [document.documentElement.lang, document.querySelector('#turn [data-tr]').textContent]);
  check(turn[0] === 'de' && turn[1] !== 'Turn your phone sideways to play' && turn[1].length > 0,
        'the page\'s own texts are German (' + turn.join(': ') + ')');
  await shot(page, 'german.png');
  await german.close();

  // A phone: touch, landscape 844x390 at device scale 3.
  const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                           isMobile: true, hasTouch: true });
  page = await phone.newPage();
  watch(page, 'phone');
  await startGame(page, url);
  await shot(page, 'phone.png');
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(canvas[0] === 844 * 3 && canvas[1] === 390 * 3, 'the canvas has the phone\'s device pixels (' + canvas.join('x') + ')');
  await page.evaluate(() => Module.frameStats.reset());
  await playFirstOrder(page, true, shot);
  check(true, 'the first order is cooked and served by touch');
  report('phone 844x390 at scale 3 (2532x1170 pixels), level 1 tutorial', await page.evaluate(() => Module.frameStats.summary()));
  await shot(page, 'phone_served.png');
  // Turned upright, the page asks to turn the phone back; play and sound pause meanwhile.
  await waitFor(page, 'UIManager.m_SelectedMenu', 'GamePlay', 10);
  const phoneAudio = () => page.evaluate(() => Module.SDL2.audioContext.state);
  check(await phoneAudio() === 'running', 'the phone plays sound after the first touch');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(300);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display) === 'flex',
        'in portrait the page asks to turn the phone');
  check(await get(page, 'UIManager.m_SelectedMenu') === 'Paused', 'behind the prompt the game is paused');
  check(await phoneAudio() === 'suspended', 'behind the prompt the sound stops');
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display) === 'none' &&
        await phoneAudio() === 'running', 'turned back, the prompt goes and the sound plays on');
  check(await get(page, 'UIManager.m_SelectedMenu') === 'Paused', 'the game waits, paused, for the player');
  await shot(page, 'phone_paused.png');
  await phone.close();
} catch (e) {
  failures++;
  console.log('FAIL ' + e.message);
} finally {
  for (const e of consoleErrors) console.log('console error: ' + e);
  if (consoleErrors.length) failures++;
  await browser.close();
  server.close();
}
console.log(passes + ' passed, ' + failures + ' failed');
process.exit(failures ? 1 : 0);
