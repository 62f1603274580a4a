// Runs before main(): the persistent data folder lives in the browser's IndexedDB. It is
// mounted and filled before the program starts, so the first read of a save sees what the
// last visit wrote; PersistentFilesChanged() (engine/platform) writes changes back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/home/web_user/.local/share/housestack';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('housestack-storage');
  FS.syncfs(true, function (err) {
    // Without storage (a private window may refuse it) the game still runs; saves last the visit.
    if (err) console.error('housestack: the browser storage cannot be read: ' + err);
    removeRunDependency('housestack-storage');
  });
});
