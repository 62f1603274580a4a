// Runs before main(): the persistent data folder lives in the browser's IndexedDB. It is
// mounted and filled before the program starts, so the first read of a save sees what the
// last visit wrote; PersistentFilesChanged() (engine/platform) writes changes back.
//
// Module.hsStorage tells the program (and the page's tests) how the storage fares: `problem` is
// empty while saves are kept, else why they are not (no IndexedDB, a storage that cannot be
// read or refuses writes); from then on the program saves nothing and says so once, and the page
// tells the player once. `written` counts the write-backs that finished, `busy` is true while one
// runs.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var s = Module.hsStorage = Module.hsStorage || { busy: false, again: false, written: 0, problem: '' };
  s.fail = function (why) {
    if (s.problem) return;
    s.problem = why;
    console.error('housestack: ' + why + '; the game plays on without saving');
    if (window.hsTell)
      window.hsTell('这次的进度不能保存', '浏览器不让游戏保存数据（也许是无痕模式或存储已满）。可以照常玩，但关掉页面后记录不会保留。', why, false, 'storage');
  };
  var folder = '/home/web_user/.local/share/housestack';
  FS.mkdirTree(folder);
  var idb = null;
  try { idb = window.indexedDB; } catch (e) { idb = null; }
  if (!idb) {
    // The folder stays in memory: the game runs, its saves last the visit.
    s.fail('this browser offers no IndexedDB storage');
    return;
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    s.fail('the browser storage cannot be used: ' + e);
    return;
  }
  addRunDependency('housestack-storage');
  var done = function () { removeRunDependency('housestack-storage'); };
  FS.syncfs(true, function (err) {
    if (err) { s.fail('the browser storage cannot be read: ' + err); done(); return; }
    // A storage may be read and still refuse writes (full, or a private window's): one small
    // write before the game starts finds out, so no save is ever reported done that is not.
    var probe = folder + '/.storage-probe';
    try { FS.writeFile(probe, 'ok'); } catch (e) { s.fail('the browser storage cannot be written: ' + e); done(); return; }
    FS.syncfs(false, function (err) {
      if (err) s.fail('the browser storage refuses writes: ' + err);
      // Gone from the storage too with the next write-back.
      try { FS.unlink(probe); } catch (e) {}
      done();
    });
  });
});
