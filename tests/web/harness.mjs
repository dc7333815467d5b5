// What the browser tests share: a static server for the built site, and Debian's Chromium with
// WebGL2 on its software renderer, in a phone-sized touch context.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = fileURLToPath(new URL(".", import.meta.url));
export const siteDir = process.env.PLINKORA_SITE ?? join(here, "..", "..", "build", "web", "site");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Serves siteDir on 127.0.0.1 at a free port; resolves to { url, close() }.
export async function serveSite() {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(siteDir, path === "/" ? "index.html" : path));
    if (!file.startsWith(siteDir + sep)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream",
                                "Content-Length": body.length, "Cache-Control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// A phone held upright: 390x844 points, touch, a mobile browser.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The same phone turned on its side.
export const landscapePhone = { ...phone, viewport: { width: 844, height: 390 } };
// A desktop browser's window: a mouse and a keyboard, no touch.
export const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

export async function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    // No GPU here: WebGL2 runs on SwiftShader, which Chromium keeps behind this switch.
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist", "--no-sandbox",
           ...extraArgs],
  });
}

// Collects the page's console lines; the game's event log lines are parsed as they come.
export function watchConsole(page) {
  const lines = [];
  const events = [];
  page.on("console", (message) => {
    const text = message.text();
    lines.push(text);
    if (text.startsWith("{\"t\":")) {
      try { events.push(JSON.parse(text)); } catch { /* a line that only looks like one */ }
    }
  });
  page.on("pageerror", (error) => lines.push("pageerror: " + error.message));
  return { lines, events, clear: () => { lines.length = 0; events.length = 0; } };
}
