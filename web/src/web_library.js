// The page-side half of the web layer: the profile folder on IndexedDB, the browser's install id, and
// telling the page when the game has started.
mergeInto(LibraryManager.library, {
  $swingrunSync: { busy: false, again: false },

  swingrun_mount_data__deps: ['$FS', '$IDBFS'],
  swingrun_mount_data: function (folder) {
    var path = UTF8ToString(folder);
    try { FS.mkdir(path); } catch (e) {}
    FS.mount(IDBFS, {}, path);
    // Read what earlier visits saved, then start the game.
    FS.syncfs(true, function (err) {
      if (err) console.error('swingrun: the saved game could not be read back: ' + err);
      _swingrun_start();
    });
  },

  swingrun_sync_data__deps: ['$FS', '$swingrunSync'],
  swingrun_sync_data: function () {
    var s = swingrunSync;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    if (Module.onSaving) Module.onSaving();
    var run = function () {
      FS.syncfs(false, function (err) {
        if (err) console.error('swingrun: the game could not be saved in the browser: ' + err);
        if (s.again) { s.again = false; run(); return; }
        s.busy = false;
        if (Module.onSaved) Module.onSaved();
      });
    };
    run();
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
