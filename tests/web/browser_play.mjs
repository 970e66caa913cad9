// The browser edition played in Debian's chromium (headless, WebGL on
// SwiftShader) through playwright-core, against the real score server that
// serves it. Run by tests/e2e/browser_play_e2e.sh, which starts the server
// and hands in, in the environment:
//   WEB_ORIGIN     http://127.0.0.1:PORT of the server (its web root is a
//                  test build's play-tests/)
//   SERVER_PID     the server's process, stopped for the last check
//   LAYOUT         the game's screen layout (e2e_layout's output)
//   GFX            the installation's gfx/ folder
//   DESKTOP_MENU   the desktop game's main menu, a 640 x 480 PNG
//   SHOTS          where the screenshots go
// Every wait has a deadline; each check says what it found.
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';
import { decodePng, readPicture, pixel, near, differingPixels } from './pictures.mjs';
import { chromeArguments } from './chromium.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const origin = process.env.WEB_ORIGIN;
const shots = process.env.SHOTS;
mkdirSync(shots, { recursive: true });
const layout = parseLayout(process.env.LAYOUT);
const pictures = new Map();
const Width = 640, Height = 480;

function parseLayout(text) {
  const values = {};
  for (const line of text.split('\n')) {
    const match = /^(\w+)=\((.*)\)$/.exec(line.trim());
    if (match) values[match[1]] = match[2].split(' ').map((word) => (/^-?\d+$/.test(word) ? Number(word) : word));
  }
  return values;
}

function gamePicture(name) {
  if (!pictures.has(name)) pictures.set(name, readPicture(join(process.env.GFX, name)));
  return pictures.get(name);
}

function centre(name) {
  const [x, y, width, height] = layout[name];
  return [x + Math.floor(width / 2), y + Math.floor(height / 2)];
}

// [screen x, screen y, picture, picture x, picture y] of a piece's pixel.
function piecePoint(name, dx, dy) {
  const [picture, sx, sy, x, y] = layout[name];
  return [x + dx, y + dy, picture, sx + dx, sy + dy];
}

const LogoPoints = [piecePoint('PIECE_LOGO', 100, 230), piecePoint('PIECE_LOGO', 170, 160)];
const MenuPoints = [piecePoint('PIECE_MENU_BUTTONS', 32, 112), piecePoint('PIECE_MENU_BUTTONS', 123, 110),
  piecePoint('PIECE_MENU_BACKGROUND', 570, 110)];
const ModeSelectPoints = [piecePoint('PIECE_TIME_ATTACK_PICTURE', 60, 55), piecePoint('PIECE_MODE_BACK_STRIP', 30, 13)];
const PlayingPoints = [piecePoint('PIECE_BOARD_BACKDROP', 2, 2), piecePoint('PIECE_LOWER_LEFT_PANEL', 4, 160)];
const BoxPoints = [piecePoint('PIECE_MESSAGE_BOX_MIDDLE', 10, 8), piecePoint('PIECE_MESSAGE_BOX_MIDDLE', 30, 93)];
// Away from every button: the game draws its pointer there.
const RestingPoint = [3, 476];

function fail(message) {
  throw new Error(message);
}

function ok(message) {
  console.log('ok - ' + message);
}

async function waitFor(what, seconds, check) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  for (;;) {
    last = await check();
    if (last === true) return;
    if (Date.now() > deadline) fail(what + ' (after ' + seconds + ' s' + (last ? ': ' + last : '') + ')');
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

// The canvas as the player sees it (the page is 640 x 480 of game above the bar).
async function shot(page, name) {
  const file = join(shots, name + '.png');
  await page.screenshot({ path: file, clip: { x: 0, y: 0, width: Width, height: Height } });
  return decodePng(readFileSync(file));
}

// Nothing when the screenshot shows the pieces' pixels, else what differs.
async function shows(page, name, points) {
  const picture = await shot(page, name);
  for (const [x, y, source, px, py] of points) {
    const got = pixel(picture, x, y), expected = pixel(gamePicture(source), px, py);
    if (!near(got, expected, 40)) return `(${x}, ${y}) shows ${got}, ${source} has ${expected}`;
  }
  return true;
}

function waitShows(page, what, name, points, seconds = 60) {
  return waitFor(what, seconds, () => shows(page, name, points));
}

async function click(page, [x, y]) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
}

// The board's cells: three pixels inside each ball, enough to tell the
// colours apart (not the backdrop between the balls, which differs from cell
// to cell).
function boardCells(picture) {
  const [left, top] = layout.AREA_BOARD;
  const pitch = layout.AREA_ROW_4[3];
  const cells = [];
  for (let row = 0; row < 9; ++row) {
    cells.push([]);
    for (let column = 0; column < 9; ++column) {
      const x = left + column * pitch, y = top + row * pitch;
      cells[row].push([[0.3 * pitch, 0.5 * pitch], [0.5 * pitch, 0.3 * pitch], [0.65 * pitch, 0.6 * pitch]]
        .map(([dx, dy]) => pixel(picture, Math.round(x + dx), Math.round(y + dy))).flat());
    }
  }
  return cells;
}

function sameCell(a, b) {
  return near(a, b, 12);
}

async function boardStill(page, name) {
  const first = boardCells(await shot(page, name));
  await new Promise((resolve) => setTimeout(resolve, 400));
  const second = boardCells(await shot(page, name));
  return first.every((row, r) => row.every((cell, c) => sameCell(cell, second[r][c]))) ? first : null;
}

async function settledBoard(page, name) {
  let cells = null;
  await waitFor('the board settles (' + name + ')', 60, async () => (cells = await boardStill(page, name)) !== null);
  return cells;
}

// The rows that differ between two boards.
function changedRows(before, after) {
  return before.map((row, r) => r).filter((r) => !before[r].every((cell, c) => sameCell(cell, after[r][c])));
}

function rowShifted(before, after, row, by) {
  return before[row].every((cell, c) => sameCell(cell, after[row][(c + by + 9) % 9]));
}

async function newPage(context) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') console.log('page console: ' + message.text());
  });
  return page;
}

// Holds the page's requests for the pattern until the returned call lets
// them go on (to a server that may have stopped meanwhile).
async function holdRequests(page, pattern) {
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route(pattern, async (route) => {
    await held;
    await route.continue().catch(() => {});
  });
  return release;
}

async function firstPicture(page) {
  await page.waitForFunction(() => window.rotarixPage && window.rotarixPage.firstFrameAt !== null, null,
    { timeout: 60000 });
}

async function scoresPageText() {
  const reply = await fetch(origin + '/highscores/rotarix/');
  return reply.text();
}

async function main() {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: chromeArguments() });
  const context = await browser.newContext({ viewport: { width: Width, height: Height + 32 }, deviceScaleFactor: 1 });
  let page = await newPage(context);

  // A load that fails says so and offers to try again, which then works.
  let refuseData = true;
  await page.route('**/*.data', (route) => (refuseData ? route.abort('connectionrefused') : route.continue()));
  await page.goto(origin + '/play/');
  await waitFor('a failed load says so', 30, async () =>
    /could not be loaded/.test(await page.textContent('#loading-text')) && (await page.isVisible('#retry')));
  await page.screenshot({ path: join(shots, 'failed_load.png') });
  refuseData = false;
  await page.click('#retry');
  await firstPicture(page);
  await page.unroute('**/*.data');
  ok('a failed load said so, and "Try again" loaded the game');

  // Full screen through the browser: the game's area fills the screen.
  await page.click('#full-screen');
  await waitFor('the game goes full screen', 10, async () =>
    page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id === 'game-area'));
  await page.evaluate(() => document.exitFullscreen());
  await waitFor('the game leaves full screen', 10, async () => page.evaluate(() => !document.fullscreenElement));
  ok('the full-screen button');

  // The loading bar, with the installation data held back for a moment.
  page = await newPage(context);
  const releaseData = await holdRequests(page, '**/*.data');
  await page.goto(origin + '/play/');
  await waitFor('the loading bar shows what is still to come', 30, async () =>
    /MB to come/.test(await page.textContent('#loading-text')) &&
    (await page.evaluate(() => parseFloat(document.getElementById('loaded').style.width) > 0)));
  await page.screenshot({ path: join(shots, 'loading_bar.png') });
  ok('the loading bar: ' + (await page.textContent('#loading-text')));
  releaseData();

  await firstPicture(page);
  await waitShows(page, 'the first picture is the logo', 'first_picture', LogoPoints, 30);
  ok('the first picture, the logo');

  // The main menu, pixel for pixel the desktop game's.
  await page.mouse.move(...RestingPoint);
  const desktopMenu = decodePng(readFileSync(process.env.DESKTOP_MENU));
  await waitShows(page, 'the main menu', 'main_menu', MenuPoints);
  let differing = 0;
  await waitFor('the main menu equals the desktop game\'s', 20, async () => {
    differing = differingPixels(await shot(page, 'main_menu'), desktopMenu);
    return differing === 0 || differing + ' pixels differ';
  });
  ok('the main menu equals the desktop game\'s, pixel for pixel');

  // A page in the background pauses as a window in the background does: no
  // frames while it is hidden, and frames again once it is back.
  const framesIn = async (ms) => {
    const count = () => page.evaluate(() => window.rotarixPage.module.rotarixFrameAt);
    const before = await count();
    await new Promise((resolve) => setTimeout(resolve, ms));
    return (await count()) !== before;
  };
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await waitFor('a hidden page shows no frames', 10, async () => !(await framesIn(500)) || 'frames went on');
  await setHidden(false);
  await waitFor('a page shown again shows frames', 10, async () => framesIn(200));
  ok('a hidden page paused and went on when shown again');

  // Sound starts with the first click, as browsers allow it only then.
  // (Headless chromium lets it start at once, so its sound is held here as
  // a browser holds it until the first click or key.)
  const soundState = () => page.evaluate(() => window.rotarixPage.module.SDL2.audioContext.state);
  await page.evaluate(() => window.rotarixPage.module.SDL2.audioContext.suspend());
  await waitFor('the sound is held', 10, async () => (await soundState()) === 'suspended');
  await click(page, RestingPoint);
  await waitFor('sound runs after the first click', 10, async () => (await soundState()) === 'running');
  ok('sound started with the first click');

  // Menu -> mode select -> time attack, by clicks, in the test program that
  // gives the time-attack game a board on which no line can form.
  await page.goto(origin + '/play/driver.html?scenario=board');
  await firstPicture(page);
  await page.mouse.move(...RestingPoint);
  await waitShows(page, 'the test program\'s main menu', 'driver_menu', MenuPoints);
  await click(page, centre('BUTTON_START_GAME'));
  await page.mouse.move(...RestingPoint);
  await waitShows(page, 'START NEW GAME leads to the mode select', 'mode_select', ModeSelectPoints);
  ok('the mode select');
  await click(page, centre('BUTTON_TIME_ATTACK'));
  await page.mouse.move(...RestingPoint);
  await waitShows(page, 'time attack leads to the playing screen', 'time_attack', PlayingPoints);
  // The slowest speed, so that a spin can be caught turning.
  const [barX, barY, , barHeight] = layout.AREA_SPEED_BAR;
  await click(page, [barX + 5, barY + Math.floor(barHeight / 2)]);
  await page.mouse.move(...RestingPoint);
  const start = await settledBoard(page, 'time_attack');
  ok('a time-attack board');

  // A click on row 4's right arrow moves that row one cell right, the last
  // ball coming back at the left; nothing else changes (no line can form).
  await click(page, centre('BUTTON_ROW_4_RIGHT'));
  await page.mouse.move(...RestingPoint);
  let slid = start;
  await waitFor('row 4 slides one cell right', 30, async () => {
    slid = await boardStill(page, 'slide');
    return (slid !== null && rowShifted(start, slid, 4, 1) && changedRows(start, slid).join() === '4') ||
      'rows changed: ' + (slid ? changedRows(start, slid).join() : 'still moving');
  });
  ok('row 4 slid one cell right, the rest of the board unchanged');

  // Keyboard play: Down chooses a row (the lit arrows move), Left slides it
  // one cell left.
  const arrows = (picture) => ({ width: 40, height: 320,
    rgba: Uint8Array.from({ length: 40 * 320 * 4 }, (_, i) => {
      const p = i >> 2, x = layout.BUTTON_ROW_4_RIGHT[0] + (p % 40), y = 80 + Math.floor(p / 40);
      return picture.rgba[(y * Width + x) * 4 + (i & 3)];
    }) });
  const arrowsBefore = arrows(await shot(page, 'keys'));
  await page.keyboard.press('ArrowDown');
  await waitFor('Down lights another row\'s arrows', 20, async () =>
    differingPixels(arrows(await shot(page, 'keys')), arrowsBefore) > 0);
  await page.keyboard.press('ArrowLeft');
  let keyed = slid;
  await waitFor('a row slides left by the keys', 30, async () => {
    keyed = await boardStill(page, 'keys');
    const rows = keyed ? changedRows(slid, keyed) : [];
    return (rows.length === 1 && rowShifted(slid, keyed, rows[0], -1)) || 'rows changed: ' + rows.join();
  });
  ok('the keys slid row ' + changedRows(slid, keyed)[0] + ' one cell left');

  // A spin: caught turning, then the board a quarter turn clockwise.
  await click(page, centre('BUTTON_SPIN_CLOCKWISE'));
  await page.mouse.move(...RestingPoint);
  await waitFor('the board is caught turning', 20, async () => {
    const cells = boardCells(await shot(page, 'spin_turning'));
    return changedRows(keyed, cells).length > 4 || 'not turning';
  });
  const turned = await settledBoard(page, 'spin_done');
  const quarterTurn = keyed.every((row, r) => row.every((cell, c) => sameCell(cell, turned[c][8 - r])));
  if (!quarterTurn) fail('the spin did not turn the board a quarter turn clockwise');
  ok('a spin turned the board a quarter turn clockwise');

  // Escape leaves the game as on the desktop; the page offers to play again.
  await page.keyboard.press('Escape');
  await waitFor('the page offers Play again', 30, async () => page.isVisible('#play-again'));
  await page.screenshot({ path: join(shots, 'play_again.png') });
  ok('Escape ended the game and the page offers "Play again"');

  // The online-scores choice is kept in "prefs" across visits.
  await page.check('#online');
  await page.click('#play-again');
  await firstPicture(page);
  if (!(await page.isChecked('#online'))) fail('the online-scores choice was not kept across a reload');
  ok('"Online scores" kept across a reload');

  // QUIT THE GAME ends it as Escape does.
  await page.mouse.move(...RestingPoint);
  await waitShows(page, 'the main menu again', 'main_menu_again', MenuPoints);
  await click(page, centre('BUTTON_QUIT'));
  await waitFor('QUIT THE GAME leads to Play again', 30, async () => page.isVisible('#play-again'));
  await page.click('#play-again');
  await firstPicture(page);
  ok('QUIT THE GAME ended the game and the page offers "Play again"');

  // QUIT THE GAME AND VIEW THE ONLINE HIGHSCORES: the scores page, in this tab.
  await page.mouse.move(...RestingPoint);
  await waitShows(page, 'the main menu again', 'main_menu_again', MenuPoints);
  await click(page, centre('BUTTON_QUIT_AND_VIEW_SCORES'));
  await page.waitForURL(origin + '/highscores/rotarix/', { timeout: 30000 });
  ok('the scores page opened in the same tab');

  // A larger window on a high-density screen with touch: the picture scaled
  // to fit with bars, at the screen's pixels, and a tap is a click.
  const touchContext = await browser.newContext({ viewport: { width: 900, height: 632 }, deviceScaleFactor: 2,
    hasTouch: true });
  const touchPage = await newPage(touchContext);
  await touchPage.goto(origin + '/play/');
  await firstPicture(touchPage);
  const canvasSize = await touchPage.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
  });
  if (canvasSize.join() !== '1800,1200,900,600') fail('the canvas is ' + canvasSize.join(' x '));
  // 900 x 600 holds 800 x 600 of picture, with bars of 50 at the sides.
  const scale = 600 / Height, barWidth = 50;
  const onScreen = ([x, y]) => [barWidth + x * scale, y * scale];
  const scaledShows = async (name, points) => {
    const file = join(shots, name + '.png');
    await touchPage.screenshot({ path: file, clip: { x: 0, y: 0, width: 900, height: 600 }, scale: 'css' });
    const picture = decodePng(readFileSync(file));
    if (!near(pixel(picture, 10, 300), [0, 0, 0], 8)) return 'no black bar at the left';
    for (const [x, y, source, px, py] of points) {
      const [sx, sy] = onScreen([x, y]).map(Math.round);
      const got = pixel(picture, sx, sy), expected = pixel(gamePicture(source), px, py);
      if (!near(got, expected, 48)) return `(${sx}, ${sy}) shows ${got}, ${source} has ${expected}`;
    }
    return true;
  };
  await waitFor('the scaled main menu', 60, () => scaledShows('scaled_menu', MenuPoints));
  await touchPage.touchscreen.tap(...onScreen(centre('BUTTON_START_GAME')));
  await waitFor('a tap on START NEW GAME leads to the mode select', 60, () =>
    scaledShows('scaled_mode_select', ModeSelectPoints));
  await touchPage.touchscreen.tap(...onScreen(centre('BUTTON_TIME_ATTACK')));
  await waitFor('a tap on TIME ATTACK leads to the playing screen', 60, () =>
    scaledShows('scaled_playing', PlayingPoints));
  ok('scaled with bars at twice the pixels, and a tap is a click');

  // A finger dragged along the speed bar moves it, as the mouse does.
  const touch = await touchContext.newCDPSession(touchPage);
  const speedBar = async (name) => {
    const file = join(shots, name + '.png');
    const [x, y, width, height] = layout.AREA_SPEED_BAR;
    const [left, top] = onScreen([x, y]);
    await touchPage.screenshot({ path: file, clip: { x: left, y: top, width: width * scale, height: height * scale },
      scale: 'css' });
    return decodePng(readFileSync(file));
  };
  const [speedLeft, speedTop, speedWidth, speedHeight] = layout.AREA_SPEED_BAR;
  const along = (share) => onScreen([speedLeft + share * speedWidth, speedTop + speedHeight / 2]);
  const finger = (type, share) => touch.send('Input.dispatchTouchEvent', { type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: along(share)[0], y: along(share)[1] }] });
  await finger('touchStart', 0.97);
  let fastest = null;
  await waitFor('the finger on the bar\'s end moves it', 20, async () => {
    const now = await speedBar('speed_fastest');
    const moved = fastest !== null && differingPixels(now, fastest) === 0;
    fastest = now;
    return moved;
  });
  for (const share of [0.8, 0.6, 0.4, 0.2, 0.03]) await finger('touchMove', share);
  await waitFor('dragged to the bar\'s start, the bar follows', 20, async () =>
    differingPixels(await speedBar('speed_slowest'), fastest) > 0);
  await finger('touchEnd', 0.03);
  await touchContext.close();
  ok('a finger dragged along the speed bar moved it');

  // A won game: the name typed in its box reaches the server, whose page lists it.
  await page.goto(origin + '/play/driver.html?scenario=won');
  await firstPicture(page);
  await waitShows(page, 'the won game\'s box', 'won_box', BoxPoints);
  const nameBox = await shot(page, 'won_box');
  // As a player types: each letter shows before the next key.
  let typed = nameBox;
  for (const key of 'ann lee') {
    await page.keyboard.press(key === ' ' ? 'Space' : key);
    await waitFor('the typed ' + JSON.stringify(key) + ' shows', 20, async () => {
      const now = await shot(page, 'won_name');
      if (differingPixels(now, typed) === 0) return false;
      typed = now;
      return true;
    });
  }
  await page.keyboard.press('Enter');
  await waitFor('the scores page lists the name', 30, async () => (await scoresPageText()).includes('ANN LEE'));
  ok('the won game\'s name reached the server and its page lists it');

  // The server stopped while the game asks about a result: the usual notice.
  page = await newPage(context);
  const releaseQuestion = await holdRequests(page, '**/ishighscore.php*');
  await page.goto(origin + '/play/driver.html?scenario=won');
  await firstPicture(page);
  await page.waitForRequest('**/ishighscore.php*', { timeout: 60000 }).catch(() => {});
  process.kill(Number(process.env.SERVER_PID), 'SIGTERM');
  await waitFor('the server stops', 30, async () => fetch(origin + '/').then(() => 'still answering', () => true));
  releaseQuestion();
  await waitShows(page, 'the notice of the refused request', 'refused_notice', BoxPoints);
  const notice = await shot(page, 'refused_notice');
  const [boxX, boxY] = layout.PIECE_MESSAGE_BOX_MIDDLE.slice(3);
  const textArea = (picture) => ({ width: 200, height: 40,
    rgba: Uint8Array.from({ length: 200 * 40 * 4 }, (_, i) => {
      const p = i >> 2, x = boxX + 40 + (p % 200), y = boxY + 30 + Math.floor(p / 200);
      return picture.rgba[(y * Width + x) * 4 + (i & 3)];
    }) });
  if (differingPixels(textArea(notice), textArea(nameBox)) === 0) fail('the refused request showed the name box');
  await page.keyboard.press('Enter');
  await waitFor('Enter closes the notice and the game goes on', 30, async () =>
    (await shows(page, 'after_notice', BoxPoints)) !== true);
  ok('the refused request showed the notice, and the game went on');

  await browser.close();
}

main().then(() => console.log('browser play: all passed'), (error) => {
  console.error('FAIL: ' + error.message);
  process.exit(1);
});
