// Plays the browser build in a real headless Chromium: loads the page from a server on
// localhost, waits for the restaurant selection, taps into level 1 and plays its tutorial order
// to the customer, reloads and finds the saved progress, starts again offline from the service
// worker's cache, and plays once more as a phone (touch, 844x390 at device scale 3). Takes
// screenshots and fails on any console error.
//
//   node tests/web/browser_test.mjs PAGE_DIR [SCREENSHOT_DIR]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
if (shotDir) fs.mkdirSync(shotDir, { recursive: true });
let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log('ok ' + what); } else { failures++; console.log('FAIL ' + what); }
}

// The game's answers to read-only runner lines ("get PATH", "locate PATH").
async function ask(page, line) {
  return page.evaluate(q => Module.ccall('shortorder_query', 'string', ['string'], [q]), line);
}
async function get(page, p) {
  const out = await ask(page, 'get ' + p);
  const m = out.match(new RegExp('^' + p.replace(/[.[\]]/g, '\\$&') + ' = (.*)$', 'm'));
  if (!m) throw new Error('get ' + p + ': ' + out.trim());
  return m[1];
}
async function waitFor(page, p, want, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let have;
  while (Date.now() < end) {
    have = await get(page, p);
    if (have === want) return true;
    await page.waitForTimeout(100);
  }
  throw new Error(p + ' stayed ' + have + ', waited for ' + want);
}
// Taps the centre of the object at a runner path, as a finger or a mouse would.
async function tapObject(page, p, touch) {
  const out = await ask(page, 'locate ' + p);
  const m = out.match(/ = (-?[\d.e+-]+) (-?[\d.e+-]+)\s/);
  if (!m) throw new Error('locate ' + p + ': ' + out.trim());
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const x = Number(m[1]) / ratio, y = Number(m[2]) / ratio;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}
function report(label, stats) {
  console.log('frame time, ' + label + ': ' + stats);
}
async function shot(page, name) {
  if (shotDir) await page.screenshot({ path: path.join(shotDir, name) });
}

async function startGame(page, url) {
  const begun = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 60000 });
  await waitFor(page, 'UIManager.m_SelectedMenu', 'ResturantSelection', 30);
  return Date.now() - begun;
}

// From the restaurant selection through level 1's tutorial: the order served to its customer.
async function playFirstOrder(page, touch) {
  await tapObject(page, 'UIManager.m_ResturantSelectionMenuSprites.children[1]', touch); // the donut shop
  await waitFor(page, 'UIManager.m_SelectedMenu', 'LevelSelection');
  await page.waitForTimeout(900); // the panel's entry and the buttons' refresh
  await tapObject(page, 'UIManager.m_LevelsButtonsContainer.children[0].children[0]', touch);
  await waitFor(page, 'UIManager.m_SelectedMenu', 'DialogueOpen');
  await page.waitForTimeout(700);
  await tapObject(page, 'Canvas/PnlDialoguesBoxesLevelStart/DlgLevelTarget/Play', touch);
  await waitFor(page, 'UIManager.m_SelectedMenu', 'GamePlay');
  const steps = 'ResturantManager.m_selectedRestaurant.m_SelectedLevel.m_tutorialObjects';
  for (let left = Number(await get(page, steps + '.count')); left > 0; --left) {
    await waitFor(page, 'UIManager.m_SelectedMenu', 'Tutorial', 30);
    await page.waitForTimeout(300);
    if (left === Number(await get(page, steps + '.count')) && left === 2) await shot(page, 'tutorial.png');
    await tapObject(page, steps + '[0].m_SpriteObj', touch);
    await waitFor(page, steps + '.count', String(left - 1), 10);
  }
  await waitFor(page, 'CustomersManager.m_Customers[0].m_CustomerState', 'HAPPY', 10);
}

// Serves waiting customers as a player would until the level is complete: the food from its
// counter onto the first fryer, the cooked food onto the first dish, each topping, then the dish.
async function playToLevelComplete(page, touch) {
  const r = 'ResturantManager.m_selectedRestaurant';
  const end = Date.now() + 90000;
  while (Date.now() < end) {
    if (await get(page, 'UIManager.m_SelectedMenu') === 'LevelComplete') return;
    let waiting = -1;
    const count = Number(await get(page, 'CustomersManager.m_Customers.count'));
    for (let i = 0; i < count && waiting < 0; ++i) {
      const state = await get(page, 'CustomersManager.m_Customers[' + i + '].m_CustomerState');
      if (state === 'WAITING_IDLE' || state === 'WAITING_SAD') waiting = i;
    }
    if (waiting < 0) { await page.waitForTimeout(200); continue; }
    const item = 'CustomersManager.m_Customers[' + waiting + '].m_Order.m_FoodItems[0]';
    const parts = Number(await get(page, item + '.m_Ingredients.count'));
    await tapObject(page, item + '.m_Ingredients[0].m_ImgToppingOnCounter', touch);
    await waitFor(page, r + '.m_Cookers[0].m_CookerState', 'COOKED', 15);
    await tapObject(page, r + '.m_Cookers[0].m_ImageBurned.parent', touch);
    await page.waitForTimeout(150);
    for (let j = 1; j < parts; ++j) {
      await tapObject(page, item + '.m_Ingredients[' + j + '].m_ImgToppingOnCounter', touch);
      await page.waitForTimeout(150);
    }
    await tapObject(page, r + '.m_FoodContainersReady[0].m_ContainerImage.parent', touch);
    await page.waitForTimeout(400);
  }
  throw new Error('level 1 did not complete in 90 s');
}

const server = await serve(pageDir);
const url = 'http://127.0.0.1:' + server.address().port + '/';
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
});
const consoleErrors = [];
function watch(page, label) {
  page.on('console', m => { if (m.type() === 'error') consoleErrors.push(label + ': ' + m.text()); });
  page.on('pageerror', e => consoleErrors.push(label + ': ' + e.message));
}

try {
  // A desktop browser with a mouse.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  let page = await desktop.newPage();
  watch(page, 'desktop');
  const startMs = await startGame(page, url);
  console.log('page load to the restaurant selection: ' + startMs + ' ms');
  await shot(page, 'restaurant_selection.png');
  check(await get(page, 'GlobalInfo.g_Diamonds') === '0', 'a first visit starts with no diamonds');
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  check(await audioState() !== 'none', 'the page has an audio context');
  await playFirstOrder(page, false);
  check(true, 'the first order is cooked and served with the mouse');
  check(await audioState() === 'running', 'sound plays after the first tap');
  await shot(page, 'served.png');
  await page.evaluate(() => Module.frameStats.reset());
  await playToLevelComplete(page, false);
  report('desktop 1280x720, level 1 in play', await page.evaluate(() => Module.frameStats.summary()));
  check(true, 'level 1 is completed by playing it');
  await waitFor(page, 'UIManager.m_LevelCompleteMenu.active', 'true', 10); // the panel follows the last turn back
  await page.waitForTimeout(1500);
  await shot(page, 'level_complete.png');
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
  await desktop.close();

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
  await playFirstOrder(page, true);
  check(true, 'the first order is cooked and served by touch');
  report('phone 844x390 at scale 3 (2532x1170 pixels), level 1 tutorial', await page.evaluate(() => Module.frameStats.summary()));
  await shot(page, 'phone_served.png');
  // Turned upright, the page asks to turn the phone back.
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(300);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display) === 'flex',
        'in portrait the page asks to turn the phone');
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
