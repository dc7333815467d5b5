// The web build end to end, as a player on a phone meets it: Debian's Chromium in a phone-sized touch
// context loads the page; the menu is drawn with WebGL2; a tap starts the level and the sound and a
// swipe moves the hand (both seen in the game's event log on the console); the saved state and its
// level survive a reload; a browser without WebGL2 gets a plain message. Screenshots land in
// build/web/test-shots for a person to look at.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { serveSite, launchChromium, phone, watchConsole, siteDir } from "./harness.mjs";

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
    await page.goto(site.url + "?events&seed=7");
    await until("the first frame", () => log.lines.some((l) => l.startsWith("first frame drawn")), 120);
    await until("the level's set-up", () => sawEvent("setup"), 30);
    await page.waitForTimeout(1500);  // the menu's entrance
    assert.ok(log.lines.some((l) => l.includes("OpenGL ES 3.0 (WebGL 2.0")), log.lines.join("\n"));
    // A phone's browser holds a page's sound back until the first touch; headless Chromium does not,
    // so the sound output is held back here by hand, as a phone would: the first touch must start it.
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), "suspended");
    // A first launch asks for ad consent over the menu: a player agrees with the blue button, which
    // is then the page's first touch.
    const asked = await page.screenshot();
    await writeFile(join(shots, "consent.png"), asked);
    const agree = await readScreenshot(page, asked, [50, 115, 225]);
    if (agree.found > 2000) {
      await page.touchscreen.tap(agree.x, agree.y);
      await page.waitForTimeout(1000);
    }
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
    // The hand takes the player's swipes a second of game time after the start: swipe up again, as
    // a player would, until it moves (a software renderer may need a few seconds for that second).
    const cdp = await context.newCDPSession(page);
    const shelf = () => log.events.filter((e) => e.event === "shelf").at(-1)?.index;
    const before = shelf();
    const end = Date.now() + 60000;
    while (shelf() === before && Date.now() < end) {
      await swipe(cdp, page.viewportSize().width / 2, 520, 380);
      await page.waitForTimeout(500);
    }
    assert.equal(shelf(), before + 1, "the swipe up did not move the hand one shelf up");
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

test("a browser without WebGL2 is told so plainly", { timeout: 60000 }, async (t) => {
  const site = await serveSite();
  const browser = await launchChromium(["--disable-webgl"]);
  t.after(async () => { await browser.close(); await site.close(); });
  const page = await (await browser.newContext(phone)).newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("WebGL 2"), null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game was loaded all the same");
  await writeFile(join(shots, "no-webgl2.png"), await page.screenshot());
});
