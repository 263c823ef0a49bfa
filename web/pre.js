// Runs inside the game's module before it starts: the stored settings live in the page's file
// system under /save and are mirrored to the browser's localStorage, which is written
// synchronously, so a save is durable when it returns; a reload brings them back.
(function () {
  var saveDir = '/save';
  var storageKey = 'shortorder:';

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
  function storage() {
    try { return window.localStorage; } catch (e) { return null; } // private modes may refuse it
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(saveDir);
    var store = storage();
    if (store) {
      for (var i = 0; i < store.length; ++i) {
        var key = store.key(i);
        if (key.indexOf(storageKey) !== 0) continue;
        var name = key.substring(storageKey.length);
        if (name.indexOf('/') >= 0 || name === '' || name === '.' || name === '..') continue;
        try { FS.writeFile(saveDir + '/' + name, fromBase64(store.getItem(key))); } catch (e) {
          console.warn('shortorder: a stored file could not be restored: ' + name);
        }
      }
    } else {
      console.warn('shortorder: this browser keeps no storage; progress lasts until the page closes');
    }
    // The store saves by writing a temporary file and renaming it over the old one: the rename is
    // the moment the new settings count, so that is when they go to the browser's storage.
    function nameIn(path) { return path.indexOf(saveDir + '/') === 0 ? path.substring(saveDir.length + 1) : null; }
    var unlink = FS.unlink, rename = FS.rename;
    FS.unlink = function (p) {
      unlink(p);
      var name = nameIn(p);
      if (name !== null && store) store.removeItem(storageKey + name);
    };
    FS.rename = function (oldPath, newPath) {
      rename(oldPath, newPath);
      var oldName = nameIn(oldPath), name = nameIn(newPath);
      if (!store) return;
      if (oldName !== null) store.removeItem(storageKey + oldName);
      if (name === null) return;
      try {
        store.setItem(storageKey + name, toBase64(FS.readFile(newPath)));
      } catch (e) {
        console.warn('shortorder: the browser refused to store ' + name + ': ' + e);
      }
    };
  });

  // The time each frame takes in the game (events, logic, drawing), for the page's figures.
  Module['frameStats'] = {
    ms: [],
    record: function (ms) { if (this.ms.length < 100000) this.ms.push(ms); },
    reset: function () { this.ms = []; },
    summary: function () {
      var s = this.ms.slice().sort(function (a, b) { return a - b; });
      if (!s.length) return 'no frames';
      var at = function (q) { return s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(2); };
      return s.length + ' frames, median ' + at(0.5) + ' ms, 95th percentile ' + at(0.95) + ' ms, max ' +
             s[s.length - 1].toFixed(2) + ' ms';
    }
  };

  // The browser's back gesture or key acts as the game's back button: the page keeps one
  // history entry of its own and puts it back each time it is used.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    history.pushState({ shortorder: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ shortorder: true }, '');
      Module['_shortorder_back']();
    });
  });
})();
