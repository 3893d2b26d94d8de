// The page-side half of the web layer: the profile folder on IndexedDB (and in localStorage while the
// page goes), the browser's install id, and telling the page when the game has started.
mergeInto(LibraryManager.library, {
  $swingrunSync: { busy: false, again: false },

  // IndexedDB writes are asynchronous, and a page that goes away takes the ones still under way with
  // it. So when the page is hidden or goes, every file of the data folder changed since the last
  // finished write to IndexedDB is also kept in localStorage, which writes at once; the next visit
  // puts what is newer there back into the folder before the game starts, and each finished write
  // to IndexedDB drops the copies it holds.
  $swingrunJournal__deps: ['$FS'],
  $swingrunJournal: {
    prefix: 'swingrun.unsynced:',
    maxBytes: 2 * 1024 * 1024,  // a larger file waits for IndexedDB alone
    syncedAt: 0,  // when the last finished write to IndexedDB began (ms, as file times count)
    files: function (root) {
      var out = [];
      var walk = function (dir) {
        FS.readdir(dir).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) walk(path);
          else if (FS.isFile(stat.mode)) out.push({ path: path, time: stat.mtime.getTime(), size: stat.size });
        });
      };
      walk(root);
      return out;
    },
    keep: function (root) {
      var self = this;
      try {
        self.files(root).forEach(function (f) {
          if (f.time <= self.syncedAt) return;
          if (f.size > self.maxBytes) {
            console.warn('swingrun: ' + f.path + ' is too large to keep while the page goes');
            return;
          }
          var bytes = FS.readFile(f.path);
          var text = '';
          for (var i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          }
          localStorage.setItem(self.prefix + f.path, JSON.stringify({ time: f.time, data: btoa(text) }));
        });
      } catch (e) {
        console.error('swingrun: the latest changes could not be kept while the page goes: ' + e);
      }
    },
    // Copies whose file is older in the folder (or missing) go back into it. Answers how many did.
    restore: function () {
      var restored = 0;
      try {
        for (var i = localStorage.length - 1; i >= 0; --i) {
          var key = localStorage.key(i);
          if (!key || key.indexOf(this.prefix) !== 0) continue;
          var path = key.substring(this.prefix.length);
          var copy = JSON.parse(localStorage.getItem(key));
          var current = 0;
          try { current = FS.stat(path).mtime.getTime(); } catch (e) {}
          if (current >= copy.time) continue;
          var text = atob(copy.data);
          var bytes = new Uint8Array(text.length);
          for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes);
          FS.utime(path, copy.time, copy.time);
          ++restored;
        }
      } catch (e) {
        console.error('swingrun: the changes kept from the last visit could not be read back: ' + e);
      }
      return restored;
    },
    // A write to IndexedDB that began at `startedAt` has finished: it holds every change made before.
    synced: function (startedAt) {
      this.syncedAt = Math.max(this.syncedAt, startedAt);
      try {
        for (var i = localStorage.length - 1; i >= 0; --i) {
          var key = localStorage.key(i);
          if (!key || key.indexOf(this.prefix) !== 0) continue;
          var copy = JSON.parse(localStorage.getItem(key));
          if (copy.time <= startedAt) localStorage.removeItem(key);
        }
      } catch (e) {}
    },
  },

  swingrun_mount_data__deps: ['$FS', '$IDBFS', '$swingrunJournal', 'swingrun_sync_data'],
  swingrun_mount_data: function (folder) {
    var path = UTF8ToString(folder);
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    // Read what earlier visits saved, with what the last one kept as it went, then start the game.
    var startedAt = Date.now();
    FS.syncfs(true, function (err) {
      if (err) console.error('swingrun: the saved game could not be read back: ' + err);
      else swingrunJournal.syncedAt = startedAt;
      if (swingrunJournal.restore() > 0) _swingrun_sync_data();
      _swingrun_start();
    });
  },

  swingrun_sync_data__deps: ['$FS', '$swingrunSync', '$swingrunJournal'],
  swingrun_sync_data: function () {
    var s = swingrunSync;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    if (Module.onSaving) Module.onSaving();
    var run = function () {
      var startedAt = Date.now();
      FS.syncfs(false, function (err) {
        if (err) console.error('swingrun: the game could not be saved in the browser: ' + err);
        else swingrunJournal.synced(startedAt);
        if (s.again) { s.again = false; run(); return; }
        s.busy = false;
        if (Module.onSaved) Module.onSaved();
      });
    };
    run();
  },

  // The page is hidden or goes away: what changed is kept in localStorage at once (see
  // $swingrunJournal), and the data folder's files are put into IndexedDB in one transaction made
  // here and now, without first reading what IndexedDB holds.
  swingrun_flush_data__deps: ['$FS', '$IDBFS', '$swingrunJournal', 'swingrun_sync_data'],
  swingrun_flush_data: function (folder) {
    var path = UTF8ToString(folder);
    swingrunJournal.keep(path);
    var mount, db;
    try {
      mount = FS.lookupPath(path).node.mount;
      db = IDBFS.dbs[mount.mountpoint];
    } catch (e) {}
    if (!db) { _swingrun_sync_data(); return; }
    var startedAt = Date.now();
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) { console.error('swingrun: the game could not be saved in the browser: ' + err); return; }
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        transaction.onerror = function (e) {
          console.error('swingrun: the game could not be saved in the browser: ' + transaction.error);
          e.preventDefault();
        };
        Object.keys(local.entries).sort().forEach(function (file) {
          IDBFS.loadLocalEntry(file, function (err, entry) {
            if (!err) store.put(entry, file);
          });
        });
        transaction.oncomplete = function () { swingrunJournal.synced(startedAt); };
      } catch (e) {
        console.error('swingrun: the game could not be saved in the browser: ' + e);
      }
    });
  },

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
