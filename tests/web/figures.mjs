// The page's figures on a phone (844x390 at device scale 3, touch), over loopback: page load to
// the first frame of the game's loading screen, the restaurant selection's arrival after it, and
// the time of every frame from the first interactive one (the restaurant selection) through the
// level selection, the level-target dialog, the whole of donut level 1 and its level-complete
// panel. Not part of the test run:
//   node tests/web/figures.mjs PAGE_DIR [RUNS]
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';
import { waitFor, playFirstOrder, playToLevelComplete } from './game.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');
const pageDir = path.resolve(process.argv[2] || 'build-web/page');
const runs = Number(process.argv[3] || 3);

function percentile(sorted, q) { return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]; }

const server = await serve(pageDir);
const url = 'http://127.0.0.1:' + server.address().port + '/';
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
try {
  for (let run = 1; run <= runs; ++run) {
    const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
    const page = await phone.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 60000 });
    const firstFrame = await page.evaluate(() => Module.firstFrameAt);
    // The restaurant selection, polled every 10 ms, from the first frame on.
    let selection = null;
    while (selection === null) {
      const [state, now] = await page.evaluate(() =>
        [Module.ccall('shortorder_query', 'string', ['string'], ['get UIManager.m_SelectedMenu']), performance.now()]);
      if (/ResturantSelection/.test(state)) selection = now;
      else await page.waitForTimeout(10);
    }
    await page.evaluate(() => {
      Module.frameStats.reset(); // from the first interactive frame
      // What the game shows, every 100 ms, to tell where the slow frames fell.
      const get = (p) => {
        const m = Module.ccall('shortorder_query', 'string', ['string'], ['get ' + p]).match(/ = (.*)$/m);
        return m ? m[1] : '?';
      };
      window.screens = [];
      setInterval(() => window.screens.push([performance.now(), get('UIManager.m_SelectedMenu') + '/' +
                                             get('UIManager.m_SelectedDialogueBox')]), 100);
    });
    await page.waitForTimeout(600); // as a player would: the selection's zoom ends before the tap
    await playFirstOrder(page, true);
    await playToLevelComplete(page, true);
    await waitFor(page, 'UIManager.m_LevelCompleteMenu.active', 'true', 10);
    await page.waitForTimeout(1500);
    const ms = await page.evaluate(() => Module.frameStats.ms.slice());
    const s = ms.slice().sort((a, b) => a - b);
    console.log('run ' + run + ': first frame of the loading screen ' + firstFrame.toFixed(0) + ' ms after the page began to load; ' +
                'restaurant selection ' + (selection - firstFrame).toFixed(0) + ' ms after it (the loading screen lasts 3000 ms)');
    console.log('  frames ' + s.length + ': median ' + percentile(s, 0.5).toFixed(2) + ' ms, 95th ' + percentile(s, 0.95).toFixed(2) +
                ' ms, 99th ' + percentile(s, 0.99).toFixed(2) + ' ms, max ' + s[s.length - 1].toFixed(2) + ' ms, over 33 ms: ' +
                s.filter(x => x > 33).length + ', over 16.7 ms: ' + s.filter(x => x > 16.7).length);
    const [slow, screens] = await page.evaluate(() => [Module.frameStats.slow || [], window.screens]);
    const where = slow.map(([at, ms]) => {
      const seen = screens.find(([t]) => t >= at) || screens[screens.length - 1] || [0, '?'];
      return ms.toFixed(0) + ' ms (' + seen[1] + ')';
    });
    console.log('  frames over 16.7 ms: ' + (where.join(', ') || 'none'));
    await phone.close();
  }
} finally {
  await browser.close();
  server.close();
}
