// The page of the browser edition: loads the program and its installation
// data with a progress bar, keeps the player's "prefs" in the browser's
// storage, does the launcher's job (the online-scores choice and full
// screen) and offers "Play again" once the game has ended.
'use strict';

(function() {
  const files = window.rotarixFiles;
  // Where the browser kit finds the player's configuration folder
  // ($HOME/.config; the game's "prefs" go to rotarix/ in it).
  const playerConfigFolder = '/home/web_user/.config';

  const element = (id) => document.getElementById(id);
  const loadingPanel = element('loading');
  const loadedBar = element('loaded');
  const loadingText = element('loading-text');
  const retryButton = element('retry');
  const endedPanel = element('ended');
  const onlineBox = element('online');
  const onlineNote = element('online-note');

  // What the page knows of the game, also for the tests and benchmarks.
  const state = window.rotarixPage = {
    firstFrameAt: null,  // performance.now() when the game's first frame was shown
    ended: false,
    leavingFor: null,
    module: null,
  };

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  // Fetches a file and reports each piece as it arrives. The sizes are those
  // of the files themselves: a compressed transfer is counted as it unpacks.
  async function download(file, progress) {
    const response = await fetch(file.name);
    if (!response.ok) throw new Error(file.name + ': ' + response.status + ' ' + response.statusText);
    const reader = response.body.getReader();
    const pieces = [];
    let received = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      pieces.push(value);
      received += value.length;
      progress(value.length);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  function showProgress(received, total) {
    loadedBar.style.width = (100 * received / total).toFixed(1) + '%';
    loadingText.textContent = 'Loading… ' + megabytes(total - received) + ' of ' + megabytes(total) +
        ' MB to come';
  }

  // The program's own script defines createRotarix.
  function runScript(bytes) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
      script.onload = resolve;
      script.onerror = () => reject(new Error(files.program.name + ' would not run'));
      document.head.appendChild(script);
    });
  }

  function keepPrefsInStorage(module) {
    const FS = module.FS;
    FS.mkdirTree(playerConfigFolder);
    FS.mount(FS.filesystems.IDBFS, {}, playerConfigFolder);
    module.addRunDependency('player-prefs');
    FS.syncfs(true, (error) => {
      if (error) console.warn('The stored prefs could not be read:', error);
      module.removeRunDependency('player-prefs');
    });
  }

  // The player's folder into the browser's storage; the promise settles
  // once it is there.
  let storing = Promise.resolve();
  function storePrefs(module) {
    storing = storing.then(() => new Promise((resolve) => module.FS.syncfs(false, (error) => {
      if (error) console.warn('The prefs could not be stored:', error);
      resolve();
    })));
  }

  // The choice the running game started with; a change counts from the next game.
  let onlineAtStart = null;

  function offerChoices(module) {
    onlineAtStart = module._RotarixOnlineScores() === 1;
    onlineBox.checked = onlineAtStart;
    onlineBox.disabled = false;
    onlineBox.onchange = () => {
      module._RotarixSetOnlineScores(onlineBox.checked ? 1 : 0);
      storePrefs(module);
      onlineNote.hidden = state.ended || onlineBox.checked === onlineAtStart;
      // The keys belong to the game again.
      onlineBox.blur();
    };
  }

  function gameEnded() {
    state.ended = true;
    if (state.leavingFor !== null) return;
    onlineNote.hidden = true;
    endedPanel.hidden = false;
    element('play-again').focus();
  }

  // Each start of the load; the pieces of an earlier, failed one still
  // arriving must not cover its notice.
  let attempts = 0;

  async function load() {
    const attempt = ++attempts;
    retryButton.hidden = true;
    const total = files.program.bytes + files.wasm.bytes + files.data.bytes;
    let received = 0;
    const progress = (bytes) => {
      if (attempt === attempts) showProgress(received += bytes, total);
    };
    showProgress(0, total);
    const [program, wasmModule, data] = await Promise.all([
      download(files.program, progress),
      download(files.wasm, progress).then((bytes) => WebAssembly.compile(bytes)),
      download(files.data, progress),
    ]);
    loadingText.textContent = 'Starting…';
    let started = null;
    await runScript(program);
    state.module = await window.createRotarix({
      canvas: element('canvas'),
      arguments: files.programArguments,
      rotarixPage: {
        frameShown() {
          if (state.firstFrameAt !== null) return;
          state.firstFrameAt = performance.now();
          loadingPanel.hidden = true;
          // By now the game has started, and read its choices where it keeps them.
          offerChoices(started);
        },
        ended: gameEnded,
        leaving(path) {
          state.leavingFor = path;
        },
        dialogParent: () => element('game-area'),
      },
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(wasmModule, imports).then((instance) => done(instance, wasmModule));
        return {};
      },
      getPreloadedPackage: () => data.buffer,
      preRun: [keepPrefsInStorage],
      onRuntimeInitialized() {
        started = this;
      },
    });
  }

  function start() {
    load().catch((error) => {
      console.error(error);
      ++attempts;
      loadedBar.style.width = '0';
      loadingText.textContent = 'The game could not be loaded (' + error.message + ').';
      retryButton.hidden = false;
      retryButton.focus();
    });
  }

  retryButton.onclick = start;
  // A new start of the program, as the launcher would start the game again.
  element('play-again').onclick = () => storing.then(() => window.location.reload());
  element('full-screen').onclick = (event) => {
    const area = element('game-area');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (area.requestFullscreen) {
      area.requestFullscreen().catch((error) => console.warn('No full screen:', error));
    }
    event.currentTarget.blur();
  };
  // The game draws its own pointer; the mouse over the canvas goes to it.
  element('canvas').addEventListener('contextmenu', (event) => event.preventDefault());
  start();
})();
