// The browser edition's figures in headless chromium (bench/web_bench.sh
// runs it beside the desktop game's): from navigation to the first picture
// with an empty cache and with a warm one, the bytes transferred, and the
// main-thread work of each frame on the main menu and while playing.
//   WEB_ORIGIN=http://127.0.0.1:PORT LAYOUT="$(e2e_layout)" node bench/web_bench.mjs
// RUNS (5) sets the number of cold starts. Figures, not a test.
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import { chromeArguments } from '../tests/web/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../tests/web/package.json'));
const { chromium } = require('playwright-core');

const origin = process.env.WEB_ORIGIN;
const runs = Number(process.env.RUNS || 5);
const layout = {};
for (const line of (process.env.LAYOUT || '').split('\n')) {
  const match = /^(\w+)=\((.*)\)$/.exec(line.trim());
  if (match) layout[match[1]] = match[2].split(' ').map(Number);
}
const centre = (name) => [layout[name][0] + layout[name][2] / 2, layout[name][1] + layout[name][3] / 2];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function firstPicture(page) {
  await page.waitForFunction(() => window.rotarixPage && window.rotarixPage.firstFrameAt !== null, null,
    { timeout: 60000 });
  return page.evaluate(() => window.rotarixPage.firstFrameAt);
}

// Bytes on the wire (compressed, headers included) of every response.
async function countBytes(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Network.enable');
  const counted = { bytes: 0 };
  session.on('Network.loadingFinished', (event) => (counted.bytes += event.encodedDataLength));
  return counted;
}

// The game's own work between two frames (Module.rotarixFrameWork) and the
// main thread's whole work per frame (chromium's TaskDuration), over seconds.
async function frameWork(page, seconds, act) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const taskDuration = async () =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.evaluate(() => (window.rotarixPage.module.rotarixFrameWork.length = 0));
  const before = await taskDuration();
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) await (act ? act() : sleep(100));
  const after = await taskDuration();
  const work = await page.evaluate(() => [...window.rotarixPage.module.rotarixFrameWork]);
  return { frames: work.length, median: median(work), p95: percentile(work, 0.95),
    mainThreadPerFrame: (1000 * (after - before)) / work.length };
}

async function main() {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: chromeArguments() });
  const cold = [], warm = [], bytes = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({ viewport: { width: 640, height: 512 } });
    const page = await context.newPage();
    const counted = await countBytes(page);
    await page.goto(origin + '/play/');
    cold.push(await firstPicture(page));
    bytes.push(counted.bytes);
    await page.reload();
    warm.push(await firstPicture(page));
    await context.close();
  }

  const context = await browser.newContext({ viewport: { width: 640, height: 512 } });
  const page = await context.newPage();
  await page.goto(origin + '/play/');
  await firstPicture(page);
  await page.mouse.move(3, 476);
  // The logo and the menu's zoom are over after a few seconds.
  await sleep(6000);
  const menu = await frameWork(page, 10);
  await page.mouse.click(...centre('BUTTON_START_GAME'));
  await sleep(2000);
  await page.mouse.click(...centre('BUTTON_TIME_ATTACK'));
  await sleep(3000);
  const idle = await frameWork(page, 10);
  // Playing: a slide or a spin every 700 ms, the pointer moving between them.
  let step = 0;
  const playing = await frameWork(page, 15, async () => {
    const button = ['BUTTON_ROW_4_RIGHT', 'BUTTON_SPIN_CLOCKWISE', 'BUTTON_ROW_4_RIGHT', 'BUTTON_SPIN_COUNTER_CLOCKWISE'][step++ % 4];
    await page.mouse.click(...centre(button));
    for (let i = 0; i < 7; ++i) {
      await page.mouse.move(300 + 20 * i, 200 + 10 * i);
      await sleep(100);
    }
  });
  await browser.close();

  const ms = (value) => value.toFixed(value < 10 ? 2 : 0);
  console.log(`browser: navigation to first picture, empty cache: median ${ms(median(cold))} ms ` +
    `(of ${runs}: ${cold.map(ms).join(', ')})`);
  console.log(`browser: navigation to first picture, warm cache: median ${ms(median(warm))} ms`);
  console.log(`browser: bytes transferred, empty cache: ${(median(bytes) / 1e6).toFixed(2)} MB`);
  for (const [name, figures] of [['main menu', menu], ['idle playing screen', idle], ['playing (slides, spins)', playing]])
    console.log(`browser: ${name}: game's work per frame median ${ms(figures.median)} ms, p95 ${ms(figures.p95)} ms; ` +
      `main thread ${ms(figures.mainThreadPerFrame)} ms per frame (${figures.frames} frames)`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
