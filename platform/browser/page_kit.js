// The page's side of the browser kit: what C++ cannot do from inside the
// module. Linked with --js-library; the functions that wait (for a frame,
// an answer, a click) suspend the program through Asyncify and are named in
// ASYNCIFY_IMPORTS by web/CMakeLists.txt. The page (web/page.js) may hand in
// `Module.rotarixPage` with hooks of its own: frameShown(), ended(),
// leaving(path) and dialogParent().

mergeInto(LibraryManager.library, {
  // Waits for the page's next animation frame that comes at least
  // shortestMs after the one the previous wait resumed on, and keeps how long
  // the program ran on the main thread between two waits (the work of one
  // frame) for the benchmarks, in Module.rotarixFrameWork (the last 1000).
  rotarix_wait_frame__deps: ['$Asyncify'],
  rotarix_wait_frame: function(shortestMs) {
    // Only what handleSleep calls back runs once: Asyncify enters this
    // function a second time when it resumes the program.
    return Asyncify.handleSleep(function(wakeUp) {
      var page = Module['rotarixPage'] || {};
      var work = Module['rotarixFrameWork'] || (Module['rotarixFrameWork'] = []);
      if (Module.rotarixResumedAt !== undefined) {
        work.push(performance.now() - Module.rotarixResumedAt);
        if (work.length > 1000) work.shift();
      }
      if (page.frameShown) page.frameShown();
      // A little slack: a screen's refresh comes a moment early or late.
      var earliest = (Module.rotarixFrameAt || 0) + shortestMs - 2;
      function onFrame(at) {
        if (at < earliest) {
          requestAnimationFrame(onFrame);
          return;
        }
        Module.rotarixFrameAt = at;
        Module.rotarixResumedAt = performance.now();
        wakeUp();
      }
      requestAnimationFrame(onFrame);
    });
  },

  // GET of a path on the page's own origin. Returns a malloc'd buffer of the
  // reply's body (at most largest bytes, whatever the status) and puts its
  // length at lengthOut; null when no answer came (refused, failed, timed
  // out after timeoutMs). A redirect is not followed: its answer is taken,
  // with no body.
  rotarix_fetch__deps: ['$Asyncify', 'malloc'],
  rotarix_fetch: function(pathPointer, largest, timeoutMs, lengthOut) {
    var path = UTF8ToString(pathPointer);
    return Asyncify.handleSleep(function(wakeUp) {
      var abort = new AbortController();
      var timer = setTimeout(function() { abort.abort(); }, timeoutMs);
      var chunks = [];
      var kept = 0;
      function finish(bytes) {
        clearTimeout(timer);
        if (!bytes) {
          wakeUp(0);
          return;
        }
        var buffer = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, buffer);
        HEAPU8[buffer + bytes.length] = 0;
        HEAP32[lengthOut >> 2] = bytes.length;
        wakeUp(buffer);
      }
      function joined() {
        var bytes = new Uint8Array(kept);
        var at = 0;
        chunks.forEach(function(chunk) { bytes.set(chunk, at); at += chunk.length; });
        return bytes;
      }
      fetch(path, {redirect: 'manual', cache: 'no-store', credentials: 'same-origin', signal: abort.signal})
        .then(function(response) {
          if (response.type === 'opaqueredirect' || !response.body) return finish(new Uint8Array(0));
          var reader = response.body.getReader();
          function pump() {
            return reader.read().then(function(step) {
              if (step.done) return finish(joined());
              var room = largest - kept;
              chunks.push(step.value.subarray(0, room));
              kept += Math.min(room, step.value.length);
              if (step.value.length >= room) {
                // What is past the limit is not read at all.
                reader.cancel();
                return finish(joined());
              }
              return pump();
            });
          }
          return pump();
        })
        .catch(function() { finish(null); });
    });
  },

  // A modal dialog in the page with the caption, the text and an OK button;
  // returns when OK is pressed (Enter and Escape close it too). Keys pressed
  // in it stay in it, as they stay in a desktop message box.
  rotarix_message_box__deps: ['$Asyncify'],
  rotarix_message_box: function(captionPointer, textPointer) {
    var caption = UTF8ToString(captionPointer);
    var text = UTF8ToString(textPointer);
    return Asyncify.handleSleep(function(wakeUp) {
      var page = Module['rotarixPage'] || {};
      var parent = (page.dialogParent && page.dialogParent()) || document.body;
      var dialog = document.createElement('dialog');
      dialog.className = 'rotarix-message';
      var title = document.createElement('h2');
      title.textContent = caption;
      var body = document.createElement('p');
      body.textContent = text;
      var ok = document.createElement('button');
      ok.textContent = 'OK';
      var form = document.createElement('form');
      form.method = 'dialog';
      form.appendChild(ok);
      dialog.append(title, body, form);
      ['keydown', 'keyup', 'keypress'].forEach(function(type) {
        dialog.addEventListener(type, function(event) { event.stopPropagation(); });
      });
      dialog.addEventListener('close', function() {
        dialog.remove();
        wakeUp(0);
      });
      parent.appendChild(dialog);
      dialog.showModal();
      ok.focus();
    });
  },

  // Leaves the game's page for another page of its origin, in the same tab.
  rotarix_open_page: function(pathPointer) {
    var path = UTF8ToString(pathPointer);
    var page = Module['rotarixPage'] || {};
    if (page.leaving) page.leaving(path);
    window.location.assign(path);
  },

  // fsync: the program's files live in memory, and the page itself stores
  // the player's folder in the browser's storage (IndexedDB) after each
  // change of the choices. Emscripten's own fsync would wait for that store
  // and so suspend the program, which cannot be done inside a call that the
  // page makes while the game waits for a frame.
  fd_sync: function(fd) {
    return 0;
  },

  // The program has ended (the kit shut down).
  rotarix_game_ended: function() {
    var page = Module['rotarixPage'] || {};
    if (page.ended) page.ended();
  },
});
