// The web build end to end, as a player on a phone meets it: Debian's Chromium in a phone-sized touch
// context loads the page; the menu is drawn with WebGL2; a tap starts the level and the sound and a
// swipe moves the hand (both seen in the game's event log on the console); the saved state survives
// a reload, and so does a level the bot has won in the page; the page fills a landscape phone and a
// desktop window and follows a rotation and a resize, where a click, a mouse drag and the arrow keys
// play; a browser without WebGL2 or WebAssembly exceptions gets a plain message. Screenshots land in
// build/web/test-shots for a person to look at; the figures (first frame, frames a second) are
// reported as test diagnostics.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { serveSite, launchChromium, phone, landscapePhone, desktop, watchConsole, siteDir } from "./harness.mjs";

const shots = join(siteDir, "..", "test-shots");

async function until(what, condition, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The screenshot's distinct colours (5 bits a channel) and the centre of its pixels near `target`, in
// page points: decoded by the page itself, which has a PNG decoder at hand.
async function readScreenshot(page, png, target) {
  return page.evaluate(async ({ data, target }) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sx = 0, sy = 0, n = 0;
    for (let i = 0; i < px.length; i += 4) {
      colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | px[i + 2] >> 3);
      if (Math.abs(px[i] - target[0]) + Math.abs(px[i + 1] - target[1]) + Math.abs(px[i + 2] - target[2]) < 40) {
        const p = i / 4;
        sx += p % c.width;
        sy += Math.floor(p / c.width);
        ++n;
      }
    }
    const scale = c.width / window.innerWidth;
    return { colours: colours.size, found: n, x: n ? sx / n / scale : 0, y: n ? sy / n / scale : 0 };
  }, { data: png.toString("base64"), target });
}

// A finger's swipe through the browser's own touch events (playwright's touchscreen only taps): about
// a third of a second, as a thumb takes, and held a moment at its end, so that even a slow software
// renderer draws frames while the finger is down.
async function swipe(cdp, x, fromY, toY) {
  const steps = 10;
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y: fromY }] });
  for (let i = 1; i <= steps; ++i) {
    await pause(30);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y: fromY + (toY - fromY) * i / steps }] });
  }
  await pause(200);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// Resolves once every change of the saved state has been copied to the browser's storage.
async function storageSettled(page) {
  await page.waitForFunction(() => {
    const s = window.Module && window.Module.plinkoraStorage;
    return s && s.ready && !s.inFlight && !s.again && s.done > 0;
  }, null, { timeout: 30000 });
}

// A first launch asks for ad consent over the menu: a player agrees with the blue button (with a
// tap, or a click where there is no touch screen). Saves what was shown as `name`.png.
async function answerConsent(page, name) {
  const asked = await page.screenshot();
  await writeFile(join(shots, name + ".png"), asked);
  const agree = await readScreenshot(page, asked, [50, 115, 225]);
  if (agree.found < 2000) return false;
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.touchscreen.tap(agree.x, agree.y);
  else await page.mouse.click(agree.x, agree.y);
  await page.waitForTimeout(1000);
  return true;
}

// Loads the page and waits through the menu's entrance; resolves to the milliseconds from navigation
// to the first drawn frame.
async function openMenu(page, log, url) {
  await page.goto(url);
  let firstFrame;
  await until("the first frame", () => (firstFrame = log.lines.find((l) => l.startsWith("first frame drawn"))), 120);
  await until("the level's set-up", () => log.events.some((e) => e.event === "setup"), 30);
  await page.waitForTimeout(1500);  // the menu's entrance
  return +/([0-9]+) ms/.exec(firstFrame)[1];
}

// The canvas's drawing buffer in device pixels, and what the page's layout gives it.
const canvasSize = (page) => page.evaluate(() => {
  const c = document.getElementById("canvas");
  return { width: c.width, height: c.height, wanted: [Math.round(c.clientWidth * devicePixelRatio), Math.round(c.clientHeight * devicePixelRatio)] };
});

// The shelf index of the hand, from the event log.
const shelfOf = (log) => log.events.filter((e) => e.event === "shelf").at(-1)?.index;

// The hand takes the player's moves a second of game time after the start: moves again, as a player
// would, until the hand is on another shelf (a software renderer may need a few seconds for that
// second). Resolves to the shelf index it left.
async function moveHand(page, log, move) {
  const before = shelfOf(log);
  const end = Date.now() + 60000;
  while (shelfOf(log) === before && Date.now() < end) {
    await move();
    await page.waitForTimeout(500);
  }
  return before;
}

// The frames the page draws a second, counted over `seconds` of the browser's frame callbacks (the
// game draws one frame in each).
const framesPerSecond = (page, seconds) => page.evaluate((seconds) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const count = (now) => {
    if (now - start < seconds * 1000) { ++frames; requestAnimationFrame(count); }
    else resolve(frames / ((now - start) / 1000));
  };
  requestAnimationFrame(count);
}), seconds);

// Whether the browser's storage holds the same copy of a saved file as the page's memory.
const storedAsInMemory = (page, file) => page.evaluate(async (file) => {
  const request = (r) => new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); });
  const db = await request(indexedDB.open("/data"));
  try {
    const stored = await request(db.transaction("FILE_DATA").objectStore("FILE_DATA").get(file));
    const memory = window.FS.readFile(file);
    return !!stored && stored.contents.length === memory.length && stored.contents.every((b, i) => b === memory[i]);
  } finally {
    db.close();
  }
}, file);

test("the game in a phone's browser", { timeout: 600000 }, async (t) => {
  await mkdir(shots, { recursive: true });
  const site = await serveSite();
  const browser = await launchChromium();
  t.after(async () => { await browser.close(); await site.close(); });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const log = watchConsole(page);
  const sawEvent = (name, extra = () => true) => log.events.some((e) => e.event === name && extra(e));

  await t.test("the page loads and WebGL2 draws the menu", async () => {
    const firstFrame = await openMenu(page, log, site.url + "?events&seed=7");
    t.diagnostic(`first frame drawn ${firstFrame} ms after navigation (390x844 at 2x)`);
    assert.ok(log.lines.some((l) => l.includes("OpenGL ES 3.0 (WebGL 2.0")), log.lines.join("\n"));
    // A phone's browser holds a page's sound back until the first touch; headless Chromium does not,
    // so the sound output is held back here by hand, as a phone would: the first touch must start it.
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), "suspended");
    // The answer to the ad-consent question of a first launch is then the page's first touch.
    await answerConsent(page, "consent");
    const png = await page.screenshot();
    await writeFile(join(shots, "menu.png"), png);
    const menu = await readScreenshot(page, png, [255, 140, 0]);
    assert.ok(menu.colours > 150, `the menu shows only ${menu.colours} colours`);
    assert.ok(menu.found > 2000, "no orange start button on the menu");
    page.startButton = menu;
  });

  await t.test("a tap on start starts the level and the sound, and a swipe moves the hand", async () => {
    // The sound was held back until the first touch (the consent's answer, or this tap): it runs now.
    const { x, y } = page.startButton;
    await page.touchscreen.tap(x, y);
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", null, { timeout: 10000 });
    await until("the level's start", () => sawEvent("start", (e) => e.level === 1), 30);
    const cdp = await context.newCDPSession(page);
    const before = await moveHand(page, log, () => swipe(cdp, page.viewportSize().width / 2, 520, 380));
    assert.equal(shelfOf(log), before + 1, "the swipe up did not move the hand one shelf up");
    await page.waitForTimeout(300);
    await writeFile(join(shots, "run.png"), await page.screenshot());
  });

  await t.test("the saved state survives a reload", async () => {
    // Every played session is counted in the saved state: the second visit can only count 2 if the
    // first visit's saves were kept in the browser's storage.
    const visits = () => log.events.filter((e) => e.event === "save" && e.key === "gameplay.session" && e.committed).at(-1)?.value;
    await until("the session's count saved", () => visits() !== undefined, 30);
    const first = visits();
    const level = log.events.find((e) => e.event === "setup").level;
    await storageSettled(page);
    log.clear();
    await page.reload();
    await until("the level's set-up after the reload", () => sawEvent("setup"), 120);
    await page.waitForTimeout(1500);  // the menu's entrance
    await page.touchscreen.tap(page.startButton.x, page.startButton.y);
    await until("the session's count saved after the reload", () => visits() !== undefined, 60);
    assert.equal(visits(), first + 1, "the reload forgot the saved visits");
    assert.equal(log.events.find((e) => e.event === "setup").level, level, "the reload changed the saved level");
    await page.waitForTimeout(1000);
    await writeFile(join(shots, "after-reload.png"), await page.screenshot());
  });
});

test("a level won in the page survives a reload", { timeout: 600000 }, async (t) => {
  const site = await serveSite();
  const browser = await launchChromium();
  t.after(async () => { await browser.close(); await site.close(); });
  // At 1x: the bot plays a whole level, and a software renderer draws a quarter of the pixels faster.
  const page = await (await browser.newContext({ ...phone, deviceScaleFactor: 1 })).newPage();
  const log = watchConsole(page);
  const won = () => log.events.find((e) => e.event === "save" && e.key === "gameplay.level" && e.value === 2 && e.committed);

  const firstFrame = await openMenu(page, log, site.url + "?bot&events&seed=7");
  await until("the bot's start", () => log.events.some((e) => e.event === "start"), 60);
  t.diagnostic(`first frame drawn ${firstFrame} ms after navigation (390x844 at 1x)`);
  t.diagnostic(`the bot playing: ${(await framesPerSecond(page, 10)).toFixed(1)} frames a second (390x844 at 1x)`);
  await until("the bot's win of level 1", won, 480);

  // Each committed write is copied to the browser's storage as it happens: the win is there well
  // before a player could reload, without waiting for the page to be hidden.
  const wonAt = Date.now();
  while (!(await storedAsInMemory(page, "/data/prefs.db"))) {
    assert.ok(Date.now() - wonAt < 5000, "the win was not copied to the browser's storage within 5 s");
    await page.waitForTimeout(50);
  }
  t.diagnostic(`the win was in the browser's storage ${Date.now() - wonAt} ms after its line on the console`);
  log.clear();
  await page.goto(site.url + "?events");  // at once, and without the bot
  await until("the level's set-up after the reload", () => log.events.some((e) => e.event === "setup"), 120);
  assert.equal(log.events.find((e) => e.event === "setup").level, 2, "the reload forgot the won level");
  await page.waitForTimeout(1500);  // the menu's entrance
  await answerConsent(page, "won-consent");
  await writeFile(join(shots, "won-level-after-reload.png"), await page.screenshot());
});

test("the page fills any window and follows its changes", { timeout: 300000 }, async (t) => {
  const site = await serveSite();
  const browser = await launchChromium();
  t.after(async () => { await browser.close(); await site.close(); });

  // The drawing buffer follows the window in device pixels, the picture is the game's, and the start
  // button is where the layout put it for that shape: found by colour and pressed.
  async function checkWindow(page, name) {
    const size = await canvasSize(page);
    assert.deepEqual([size.width, size.height], size.wanted, `${name}: the canvas does not fill the window`);
    const png = await page.screenshot();
    await writeFile(join(shots, name + ".png"), png);
    const seen = await readScreenshot(page, png, [255, 140, 0]);
    assert.ok(seen.colours > 150, `${name}: only ${seen.colours} colours`);
    return seen;
  }
  // A first launch's menu in a new context, the consent question answered (`name`-consent.png).
  async function menuIn(options, name) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    const log = watchConsole(page);
    await openMenu(page, log, site.url + "?events&seed=7");
    await answerConsent(page, name + "-consent");
    return { context, page, log };
  }
  // After a change of the window's size: once the game has taken the new size.
  async function resized(page, viewport) {
    await page.setViewportSize(viewport);
    const end = Date.now() + 10000;
    for (let s = await canvasSize(page); s.width !== s.wanted[0] || s.height !== s.wanted[1]; s = await canvasSize(page)) {
      assert.ok(Date.now() < end, `the canvas stayed ${s.width}x${s.height} after the window became ${s.wanted.join("x")}`);
      await page.waitForTimeout(100);
    }
    await page.waitForTimeout(500);
  }

  await t.test("a phone held sideways, then turned upright", async () => {
    const { context, page, log } = await menuIn(landscapePhone, "landscape");
    assert.ok((await checkWindow(page, "landscape")).found > 1000, "no start button in landscape");
    await resized(page, phone.viewport);
    const start = await checkWindow(page, "turned-upright");
    assert.ok(start.found > 1000, "no start button after turning upright");
    await page.touchscreen.tap(start.x, start.y);
    await until("the level's start after turning upright", () => log.events.some((e) => e.event === "start"), 30);
    await context.close();
  });

  await t.test("a desktop window: a click starts, a mouse drag and the arrow keys steer, a resize", async () => {
    const { context, page, log } = await menuIn(desktop, "desktop");
    const start = await checkWindow(page, "desktop");
    assert.ok(start.found > 2000, "no start button on the desktop");
    await page.mouse.click(start.x, start.y);
    await until("the level's start", () => log.events.some((e) => e.event === "start"), 30);
    const x = desktop.viewport.width / 2;
    const before = await moveHand(page, log, async () => {
      await page.mouse.move(x, 500);
      await page.mouse.down();
      await page.mouse.move(x, 350, { steps: 10 });
      await page.waitForTimeout(200);
      await page.mouse.up();
    });
    assert.equal(shelfOf(log), before + 1, "the mouse drag up did not move the hand one shelf up");
    await page.keyboard.press("ArrowDown");
    await until("the hand a shelf down", () => shelfOf(log) === before, 10);
    await resized(page, { width: 900, height: 900 });
    await checkWindow(page, "desktop-resized");
    await context.close();
  });
});

// A browser that lacks what the game needs is told so plainly, before the game downloads.
for (const [lacks, flag, text, shot] of [
  ["WebGL2", "--disable-webgl", "WebGL 2", "no-webgl2"],
  ["WebAssembly exceptions", "--js-flags=--no-wasm-legacy-eh", "WebAssembly lacks exceptions", "no-wasm-exceptions"],
]) {
  test(`a browser without ${lacks} is told so plainly`, { timeout: 60000 }, async (t) => {
    const site = await serveSite();
    const browser = await launchChromium([flag]);
    t.after(async () => { await browser.close(); await site.close(); });
    const page = await (await browser.newContext(phone)).newPage();
    await page.goto(site.url);
    await page.waitForFunction((text) => document.getElementById("status").textContent.includes(text), text, { timeout: 30000 });
    assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game was loaded all the same");
    await writeFile(join(shots, shot + ".png"), await page.screenshot());
  });
}
