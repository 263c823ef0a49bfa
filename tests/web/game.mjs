// The game on a page, as the browser tests see it: read-only runner lines ("get PATH", "locate
// PATH") and taps at the centre of the game's objects through the real input.

// The game's answers to read-only runner lines ("get PATH", "locate PATH").
export async function ask(page, line) {
  return page.evaluate(q => Module.ccall('shortorder_query', 'string', ['string'], [q]), line);
}
export async function get(page, p) {
  const out = await ask(page, 'get ' + p);
  const m = out.match(new RegExp('^' + p.replace(/[.[\]]/g, '\\$&') + ' = (.*)$', 'm'));
  if (!m) throw new Error('get ' + p + ': ' + out.trim());
  return m[1];
}
export async function waitFor(page, p, want, seconds = 20) {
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
export async function tapObject(page, p, touch) {
  const out = await ask(page, 'locate ' + p);
  const m = out.match(/ = (-?[\d.e+-]+) (-?[\d.e+-]+)\s/);
  if (!m) throw new Error('locate ' + p + ': ' + out.trim());
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const x = Number(m[1]) / ratio, y = Number(m[2]) / ratio;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}
export async function startGame(page, url) {
  const begun = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === '1', null, { timeout: 60000 });
  await waitFor(page, 'UIManager.m_SelectedMenu', 'ResturantSelection', 30);
  return Date.now() - begun;
}

