// Runs inside the game's module before it starts: the stored settings, the sound while the page
// is away, the prompt to turn the phone, the closed shop, the back gesture and the frame figures.
(function () {
  var saveDir = '/save';
  var started = false; // the game is running and takes calls

  // --- The stored settings ---------------------------------------------------------------------
  // They live in the page's file system under /save and are kept in the browser's IndexedDB, one
  // record per file, each written in a transaction of strict durability: the browser has them on
  // disk when the transaction completes, and the game hears of it then (or of a refusal, such as
  // a full storage). Where IndexedDB cannot be opened, localStorage keeps them instead. Files kept
  // in localStorage by earlier versions of the page are moved into IndexedDB once.
  var legacyPrefix = 'shortorder:';
  var dbName = 'shortorder', fileStore = 'files';

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function fromBase64(text) {
    var s = atob(text), bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function localStore() {
    try { return window.localStorage; } catch (e) { return null; } // private modes may refuse it
  }
  function validName(name) {
    return name !== '' && name !== '.' && name !== '..' && name.indexOf('/') < 0;
  }
  var restoredNames = {};
  function restoreFile(name, bytes) {
    if (!validName(name)) return;
    restoredNames[name] = true;
    try { FS.writeFile(saveDir + '/' + name, bytes); } catch (e) {
      console.warn('shortorder: a stored file could not be restored: ' + name);
    }
  }
  function legacyFiles(store) {
    var files = {};
    if (!store) return files;
    for (var i = 0; i < store.length; ++i) {
      var key = store.key(i);
      if (key.indexOf(legacyPrefix) !== 0) continue;
      try { files[key.substring(legacyPrefix.length)] = fromBase64(store.getItem(key)); } catch (e) {
        console.warn('shortorder: a stored file could not be read: ' + key);
      }
    }
    return files;
  }

  // What the page's storage is doing, for the game and for tests: writes not yet answered, and
  // a promise that resolves once every write so far is answered.
  var storage = Module['storage'] = {
    kind: 'none', pending: 0, kept: 0, refused: 0, waiters: [],
    settled: function () {
      var self = this;
      return self.pending === 0 ? Promise.resolve() : new Promise(function (r) { self.waiters.push(r); });
    }
  };
  function answered(ok, reason) {
    storage.pending--;
    if (ok) storage.kept++; else storage.refused++;
    if (started)
      Module.ccall('shortorder_storage_settled', null, ['number', 'string'], [ok ? 1 : 0, reason || '']);
    wakeWaiters();
  }
  function wakeWaiters() {
    if (storage.pending === 0) storage.waiters.splice(0).forEach(function (r) { r(); });
  }

  function indexedDbBackend(db) {
    function transaction() {
      try { return db.transaction(fileStore, 'readwrite', { durability: 'strict' }); } catch (e) {
        return db.transaction(fileStore, 'readwrite'); // a browser without the durability option
      }
    }
    // A put is a save, and the game hears how it went; a removal is tidying only.
    function run(change, isSave) {
      storage.pending++;
      var done = function (ok, reason) {
        if (isSave) { answered(ok, reason); return; }
        storage.pending--;
        wakeWaiters();
      };
      var tx;
      try {
        tx = transaction();
        change(tx.objectStore(fileStore));
      } catch (e) { done(false, String(e && e.name || e)); return; }
      tx.oncomplete = function () { done(true); };
      tx.onabort = function () { done(false, tx.error ? tx.error.name : 'aborted'); };
    }
    return {
      kind: 'indexeddb',
      put: function (name, bytes) { run(function (s) { s.put(bytes, name); }, true); },
      remove: function (name) { run(function (s) { s['delete'](name); }, false); }
    };
  }

  // localStorage writes at once: a refusal fails the rename itself, as a full disk would.
  function localStorageBackend(store) {
    return {
      kind: 'localstorage',
      put: function (name, bytes) {
        storage.pending++;
        try { store.setItem(legacyPrefix + name, toBase64(bytes)); } catch (e) {
          answered(false, String(e && e.name || e));
          throw new FS.ErrnoError(51); // ENOSPC (the runtime's numbering)
        }
        answered(true);
      },
      remove: function (name) { store.removeItem(legacyPrefix + name); }
    };
  }

  function openDatabase(answer) {
    var answered = false; // blocked and then opened after all: the first answer counts
    function done(db) { if (!answered) { answered = true; answer(db); } }
    var request;
    try { request = window.indexedDB && indexedDB.open(dbName, 1); } catch (e) { request = null; }
    if (!request) { done(null); return; }
    request.onupgradeneeded = function () { request.result.createObjectStore(fileStore); };
    request.onsuccess = function () { done(request.result); };
    request.onerror = function (e) { e.preventDefault(); done(null); };
    request.onblocked = function () { done(null); };
  }

  // Restores every kept file into /save, moving the older localStorage copies into IndexedDB
  // (each removed from localStorage only once IndexedDB has it on disk); then calls done(backend).
  function restore(done) {
    var store = localStore();
    openDatabase(function (db) {
      if (!db) {
        var files = legacyFiles(store);
        Object.keys(files).forEach(function (n) { restoreFile(n, files[n]); });
        if (!store) console.warn('shortorder: this browser keeps no storage; progress lasts until the page closes');
        done(store ? localStorageBackend(store) : null);
        return;
      }
      var names = [], values = [];
      var tx = db.transaction(fileStore, 'readonly');
      var cursor = tx.objectStore(fileStore).openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (c) { names.push(String(c.key)); values.push(c.value); c['continue'](); }
      };
      tx.oncomplete = function () {
        names.forEach(function (n, i) { restoreFile(n, values[i]); });
        var legacy = legacyFiles(store), moving = Object.keys(legacy).filter(function (n) {
          return names.indexOf(n) < 0 && validName(n);
        });
        // A copy left in localStorage of a file IndexedDB already keeps is older: it goes.
        Object.keys(legacy).forEach(function (n) {
          if (names.indexOf(n) >= 0) store.removeItem(legacyPrefix + n);
        });
        moving.forEach(function (n) { restoreFile(n, legacy[n]); });
        if (moving.length) {
          var move = db.transaction(fileStore, 'readwrite', { durability: 'strict' });
          moving.forEach(function (n) { move.objectStore(fileStore).put(legacy[n], n); });
          move.oncomplete = function () { moving.forEach(function (n) { store.removeItem(legacyPrefix + n); }); };
        }
        done(indexedDbBackend(db));
      };
      tx.onabort = function () { done(store ? localStorageBackend(store) : null); };
    });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(saveDir);
    addRunDependency('shortorder-storage');
    restore(function (backend) {
      storage.kind = backend ? backend.kind : 'none';
      if (backend) keepSaves(backend, restoredNames);
      // Ask the browser not to clear the saved progress when space runs short.
      if (backend && navigator.storage && navigator.storage.persist)
        navigator.storage.persist().catch(function () {});
      removeRunDependency('shortorder-storage');
    });
  });

  // The store saves by writing a temporary file and renaming it over the old one: the rename is
  // the moment the new settings count, so that is when they go to the browser's storage.
  // Only files kept before (restored at start or renamed into place since) are removed again.
  function keepSaves(backend, kept) {
    function nameIn(path) { return path.indexOf(saveDir + '/') === 0 ? path.substring(saveDir.length + 1) : null; }
    function forget(name) {
      if (name === null || !kept[name]) return;
      delete kept[name];
      backend.remove(name);
    }
    var unlink = FS.unlink, rename = FS.rename;
    FS.unlink = function (p) {
      unlink(p);
      forget(nameIn(p));
    };
    FS.rename = function (oldPath, newPath) {
      rename(oldPath, newPath);
      var name = nameIn(newPath);
      forget(nameIn(oldPath));
      if (name === null) return;
      kept[name] = true;
      backend.put(name, FS.readFile(newPath));
    };
  }

  // --- Sound while the page is away ------------------------------------------------------------
  // The sound stops while the page is hidden, covered by the prompt to turn the phone or closed,
  // and comes back with the page if it was playing (the browser starts it only after a tap).
  var away = { hidden: false, covered: false, closed: false };
  var resumeOnReturn = false;
  function audioContext() { return Module['SDL2'] && Module['SDL2'].audioContext; }
  function updateSound() {
    var ctx = audioContext();
    if (!ctx) return;
    var gone = away.hidden || away.covered || away.closed;
    if (gone && ctx.state === 'running') {
      resumeOnReturn = true;
      ctx.suspend();
    } else if (!gone && resumeOnReturn) {
      resumeOnReturn = false;
      ctx.resume();
    }
  }
  document.addEventListener('visibilitychange', function () {
    away.hidden = document.visibilityState === 'hidden';
    updateSound();
  });

  // --- The prompt to turn the phone -----------------------------------------------------------
  // Held upright, a phone shows the prompt over the game; play pauses as it does when the game
  // loses focus, and the sound stops until the phone is turned back.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function updateCover() {
    away.covered = upright.matches;
    document.body.classList.toggle('upright', away.covered);
    if (away.covered && started) Module['_shortorder_covered']();
    updateSound();
  }
  if (upright.addEventListener) upright.addEventListener('change', updateCover);
  else upright.addListener(updateCover);

  // --- The closed shop --------------------------------------------------------------------------
  // A page cannot close its tab: when the player quits, the page says the shop is closed and
  // offers to open it again; the back gesture then leaves the page.
  Module['onGameClosed'] = function () {
    away.closed = true;
    updateSound();
    document.body.classList.add('closed');
    var again = document.getElementById('open-again');
    if (again) again.focus();
  };

  // A line for screen readers, with what the game shows in its notice line.
  Module['announce'] = function (text) {
    var line = document.getElementById('announce');
    if (line) line.textContent = text;
  };

  // The time each frame takes in the game (events, logic, drawing), for the page's figures.
  // Frames over 16.7 ms keep when they ended, to be told where they fell.
  Module['frameStats'] = {
    ms: [],
    slow: [],
    record: function (ms) {
      if (this.ms.length < 100000) this.ms.push(ms);
      if (ms > 16.7 && this.slow.length < 1000) this.slow.push([performance.now(), ms]);
    },
    reset: function () { this.ms = []; this.slow = []; },
    summary: function () {
      var s = this.ms.slice().sort(function (a, b) { return a - b; });
      if (!s.length) return 'no frames';
      var at = function (q) { return s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(2); };
      return s.length + ' frames, median ' + at(0.5) + ' ms, 95th percentile ' + at(0.95) + ' ms, 99th percentile ' +
             at(0.99) + ' ms, max ' + s[s.length - 1].toFixed(2) + ' ms';
    }
  };

  // The browser's back gesture or key acts as the game's back button: the page keeps one
  // history entry of its own and puts it back each time it is used, until the shop is closed.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    started = true;
    updateCover();
    history.pushState({ shortorder: true }, '');
    window.addEventListener('popstate', function () {
      if (away.closed) { history.back(); return; }
      history.pushState({ shortorder: true }, '');
      Module['_shortorder_back']();
    });
  });
})();
