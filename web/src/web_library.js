// The page-side half of the web layer: the profile folder on IndexedDB (and in localStorage while the
// page goes), the browser's install id, and telling the page when the game has started.
// The page-side half of the web layer: the profile folder kept in the browser (IndexedDB, with a copy in
// localStorage), one game per profile across the browser's tabs, the browser's install id, and telling
// the page when the game has started.
mergeInto(LibraryManager.library, {
  // The profile folder (emscripten's IndexedDB file system, mounted at /data) and how it is kept.
  //
  // Every save is first copied whole into localStorage, which writes before the call returns, so that
  // a save made just before the page dies (the win, stored as it is won) is never lost; then it is
  // written to IndexedDB in one transaction, and the copy in localStorage is dropped once IndexedDB has
  // it. Each save carries a version, one higher than any this browser had stored when the tab took the
  // profile; a write whose version is not newer than the stored one is refused, so a save never goes
  // backwards. On start the newer of the two copies is played.
  //
  // One tab plays a profile at a time: a new tab takes it (a Web Lock, stolen; or a message on a
  // BroadcastChannel where the page has no locks), and the older tab stops, saves nothing more and
  // shows a button that takes the profile back by loading the page again.
  //
  // Without IndexedDB the copy in localStorage is the store (the page says once that progress may not
  // last); without either the game plays from memory and the page says that nothing is kept.
  $swingrunStore__deps: ['$FS', '$IDBFS', '$MEMFS'],
  $swingrunStore: {
    root: '/data',
    versionFile: '/data/.version',  // {"version": N} of what IndexedDB holds, in its own transaction
    copyKey: 'swingrun.save',       // localStorage: {"version": N, "files": {path: base64}, "big": [paths]}
    claimKey: 'swingrun.claim',     // localStorage: the version the newest tab started from
    maxCopyBytes: 2 * 1024 * 1024,  // a larger file waits for IndexedDB alone
    mode: 'idb',                    // 'idb', 'local' (localStorage only) or 'memory'
    db: null,
    base: 0,        // the version this tab took the profile at
    version: 0,     // the version of this tab's latest save
    stored: 0,      // the version IndexedDB holds
    stopped: false, // another tab has the profile
    busy: false,
    again: false,
    failed: false,

    local: function () {
      try { return window.localStorage || null; } catch (e) { return null; }
    },
    notice: function (kind, text) {
      if (Module.onStorageNotice) Module.onStorageNotice(kind, text);
      else console.warn('swingrun: ' + text);
    },
    // Every file and folder below the root (the version file aside), as IndexedDB's entries are made.
    entries: function () {
      var out = {};
      var self = this;
      var walk = function (dir) {
        FS.readdir(dir).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          if (path === self.versionFile) return;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) {
            out[path] = { timestamp: stat.mtime, mode: stat.mode };
            walk(path);
          } else if (FS.isFile(stat.mode)) {
            out[path] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
          }
        });
      };
      walk(this.root);
      return out;
    },
    toBase64: function (bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    fromBase64: function (base64) {
      var text = atob(base64);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      return bytes;
    },
    readCopy: function () {
      var storage = this.local();
      try {
        var copy = storage && JSON.parse(storage.getItem(this.copyKey) || 'null');
        return copy && typeof copy.version === 'number' ? copy : null;
      } catch (e) {
        return null;
      }
    },
    // Another tab started after this one took the profile.
    overtaken: function () {
      var storage = this.local();
      try { return storage ? +(storage.getItem(this.claimKey) || 0) > this.base : false; } catch (e) { return false; }
    },

    // This tab stops playing the profile: it writes nothing more, and the page says why.
    stop: function () {
      if (this.stopped) return;
      this.stopped = true;
      if (Module.onProfileTaken) Module.onProfileTaken();
    },

    // Takes the profile for this tab, then calls `then`. The older tab is told to stop.
    claim: function (then) {
      var self = this;
      var taken = false;
      var go = function () { if (!taken) { taken = true; then(); } };
      var id = Date.now() + ':' + Math.random();
      if (typeof BroadcastChannel === 'function') {
        try {
          var channel = new BroadcastChannel('swingrun.profile');
          channel.onmessage = function (e) { if (e.data && e.data.taken && e.data.taken !== id) self.stop(); };
          channel.postMessage({ taken: id });
        } catch (e) {}
      }
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request('swingrun.profile', { steal: true }, function () {
          go();
          return new Promise(function () {});  // held while the page lives
        }).catch(function (e) {
          if (e && e.name === 'AbortError') self.stop();  // a newer tab stole it
          else go();
        });
      } else {
        go();
      }
    },

    // Reads the profile folder back (IndexedDB, then the newer copy in localStorage) and calls `done`.
    open: function (done) {
      var self = this;
      var path = self.root;
      try { FS.mkdir(path); } catch (e) {}
      var finish = function (storedVersion) {
        self.stored = storedVersion;
        var copy = self.readCopy();
        var storage = self.local();
        var claimed = 0;
        try { claimed = storage ? +(storage.getItem(self.claimKey) || 0) : 0; } catch (e) {}
        self.base = Math.max(storedVersion, copy ? copy.version : 0, claimed) + 1;
        self.version = self.base;
        try { if (storage) storage.setItem(self.claimKey, String(self.base)); } catch (e) {}
        var restored = false;
        if (copy && copy.version > storedVersion) restored = self.restore(copy);
        done(restored);
      };
      // (IDBFS.indexedDB() would abort the whole program when there is none.)
      var idb = null;
      try { idb = window.indexedDB || window.mozIndexedDB || window.webkitIndexedDB || window.msIndexedDB || null; } catch (e) {}
      if (!idb) return self.fallBack(path, 'this browser has no IndexedDB', finish);
      try { FS.mount(IDBFS, {}, path); } catch (e) { return self.fallBack(path, String(e), finish); }
      IDBFS.getDB(path, function (err, db) {
        if (err) return self.fallBack(path, String(err), finish, true);
        self.db = db;
        self.watch(db);
        FS.syncfs(true, function (err) {
          if (err) {
            self.notice('error', 'Your saved game could not be read back (' + err + '): playing from the last copy kept.');
          }
          var version = 0;
          try { version = JSON.parse(new TextDecoder().decode(FS.readFile(self.versionFile))).version || 0; } catch (e) {}
          finish(version);
        });
      });
    },
    // No IndexedDB: localStorage alone, or memory when there is no localStorage either.
    fallBack: function (path, why, finish, mounted) {
      if (!mounted) { try { FS.mount(MEMFS, {}, path); } catch (e) {} }
      var storage = this.local();
      var usable = false;
      try {
        if (storage) { storage.setItem('swingrun.probe', '1'); storage.removeItem('swingrun.probe'); usable = true; }
      } catch (e) {}
      console.warn('swingrun: no IndexedDB (' + why + ')');
      if (usable) {
        this.mode = 'local';
        this.notice('warning', 'This browser keeps your progress only in its local storage: it may not last.');
      } else {
        this.mode = 'memory';
        this.notice('error', 'This browser lets the page keep nothing: you can play, but your progress is lost when the page closes.');
      }
      finish(0);
    },
    // Storage cleared while the page is open closes the database: the next save opens it again.
    watch: function (db) {
      var self = this;
      db.onclose = function () { if (IDBFS.dbs[self.root] === db) delete IDBFS.dbs[self.root]; self.db = null; };
      db.onversionchange = function () { db.close(); db.onclose(); };
    },
    // Puts a copy kept in localStorage back into the folder. True when it did.
    restore: function (copy) {
      var self = this;
      try {
        var present = self.entries();
        var big = copy.big || [];
        Object.keys(present).forEach(function (path) {
          if (FS.isFile(present[path].mode) && !(path in copy.files) && big.indexOf(path) < 0) FS.unlink(path);
        });
        Object.keys(copy.files).sort().forEach(function (path) {
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, self.fromBase64(copy.files[path]));
        });
        return true;
      } catch (e) {
        console.error('swingrun: the copy kept in localStorage could not be read back: ' + e);
        return false;
      }
    },
    // Copies the whole folder into localStorage with `version`, before this returns. False when refused.
    keep: function (entries, version) {
      var storage = this.local();
      if (!storage) return false;
      var copy = { version: version, files: {}, big: [] };
      var self = this;
      Object.keys(entries).forEach(function (path) {
        var e = entries[path];
        if (!e.contents) return;
        if (e.contents.length > self.maxCopyBytes) copy.big.push(path);
        else copy.files[path] = self.toBase64(e.contents);
      });
      try {
        var current = self.readCopy();
        if (current && current.version >= version) return false;
        storage.setItem(self.copyKey, JSON.stringify(copy));
        return true;
      } catch (e) {
        if (self.mode === 'local' && !self.failed) {
          self.failed = true;
          self.notice('error', 'Your progress could not be saved: ' + (e.message || e));
        }
        return false;
      }
    },
    // IndexedDB has everything up to `version`: the copy in localStorage is no longer needed.
    written: function (version) {
      this.stored = Math.max(this.stored, version);
      var storage = this.local();
      try {
        var copy = this.readCopy();
        if (storage && copy && copy.version <= version) storage.removeItem(this.copyKey);
      } catch (e) {}
      if (this.failed) {
        this.failed = false;
        this.notice('saved', 'Your progress is saved again.');
      }
    },
    // One transaction: the stored version is read, and the folder is written (files gone from it
    // deleted) only when `version` is newer. `done(error, refused)`.
    write: function (entries, version, done) {
      var self = this;
      var withDb = function (db) {
        var refused = false;
        var tx;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return done(e, false);
        }
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        store.get(self.versionFile).onsuccess = function (e) {
          var stored = 0;
          try { stored = JSON.parse(new TextDecoder().decode(e.target.result.contents)).version || 0; } catch (x) {}
          if (stored >= version) { refused = true; tx.abort(); return; }
          store.getAllKeys().onsuccess = function (k) {
            k.target.result.forEach(function (key) {
              if (key !== self.versionFile && key.indexOf(self.root + '/') === 0 && !(key in entries)) store.delete(key);
            });
          };
          Object.keys(entries).forEach(function (path) { store.put(entries[path], path); });
          var text = new TextEncoder().encode(JSON.stringify({ version: version }));
          store.put({ timestamp: new Date(), mode: 33188, contents: text }, self.versionFile);
        };
        tx.oncomplete = function () { done(null, false); };
        tx.onabort = function () { done(refused ? null : tx.error || 'the write was aborted', refused); };
      };
      if (self.db) return withDb(self.db);
      IDBFS.getDB(self.root, function (err, db) {
        if (err) return done(err, false);
        self.db = db;
        self.watch(db);
        withDb(db);
      });
    },
    // A save of the folder: kept in localStorage now, in IndexedDB as soon as it can be.
    save: function () {
      var self = this;
      if (self.stopped || self.mode === 'memory') return;
      if (self.overtaken()) return self.stop();
      var entries;
      try { entries = self.entries(); } catch (e) { console.error('swingrun: ' + e); return; }
      var version = ++self.version;
      var kept = self.keep(entries, version);
      if (!kept && self.readCopy() && self.readCopy().version > version) return self.stop();
      if (self.mode !== 'idb') {
        if (kept && self.failed) {
          self.failed = false;
          self.notice('saved', 'Your progress is saved again.');
        }
        return;
      }
      if (self.busy) { self.again = true; return; }
      self.busy = true;
      if (Module.onSaving) Module.onSaving();
      var run = function (entries, version) {
        self.write(entries, version, function (err, refused) {
          if (refused) {
            self.busy = false;
            self.stop();  // a newer tab has saved since: this one's copy is the older
            return;
          }
          if (err) {
            console.error('swingrun: the game could not be saved in the browser: ' + err);
            if (!self.failed) {
              self.failed = true;
              self.notice('error', kept ? 'Your progress could not be saved in the browser\'s database: it is kept in local storage for now.'
                                        : 'Your progress could not be saved: ' + err);
            }
          } else {
            self.written(version);
          }
          if (self.again && !self.stopped) {
            self.again = false;
            try { run(self.entries(), self.version); } catch (e) { self.busy = false; }
            return;
          }
          self.busy = false;
          if (Module.onSaved) Module.onSaved();
        });
      };
      run(entries, version);
    },
  },

  swingrun_mount_data__deps: ['$swingrunStore'],
  swingrun_mount_data: function (folder) {
    swingrunStore.root = UTF8ToString(folder);
    swingrunStore.versionFile = swingrunStore.root + '/.version';
    if (Module.onProfileWait) Module.onProfileWait();
    swingrunStore.claim(function () {
      swingrunStore.open(function (restored) {
        if (restored) swingrunStore.save();  // IndexedDB catches up with the copy
        _swingrun_start();
      });
    });
  },

  swingrun_sync_data__deps: ['$swingrunStore'],
  swingrun_sync_data: function () { swingrunStore.save(); },

  // The page is hidden or goes away: the save is kept and written at once, as every save is.
  swingrun_flush_data__deps: ['$swingrunStore'],
  swingrun_flush_data: function (folder) { swingrunStore.save(); },

  swingrun_profile_stopped__deps: ['$swingrunStore'],
  swingrun_profile_stopped: function () { return swingrunStore.stopped ? 1 : 0; },

  swingrun_install_id: function () {
    var key = 'swingrun.install-id';
    var id = null;
    try { id = window.localStorage.getItem(key); } catch (e) {}
    if (!id) {
      var bytes = new Uint8Array(16);
      crypto.getRandomValues(bytes);
      id = Array.from(bytes, function (b) { return (b + 256).toString(16).slice(1); }).join('');
      try { window.localStorage.setItem(key, id); } catch (e) {}
    }
    var size = lengthBytesUTF8(id) + 1;
    var out = _malloc(size);
    stringToUTF8(id, out, size);
    return out;
  },

  swingrun_page_ready: function (ok, message) {
    if (Module.onGameReady) Module.onGameReady(!!ok, UTF8ToString(message));
  },
});
