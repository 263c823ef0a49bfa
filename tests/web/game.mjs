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

// From the restaurant selection through level 1's tutorial: the order served to its customer.
export async function playFirstOrder(page, touch, shot = async () => {}) {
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
export async function playToLevelComplete(page, touch) {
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
