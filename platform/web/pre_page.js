// The page's folder: /tegel, kept in the browser's IndexedDB and shared by every program of the
// page. It is read before main and stored again after every save (a save ends with a rename)
// and whenever the page changes it.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  const dir = '/tegel';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  FS.chdir(dir);
  addRunDependency('tegel-folder');
  FS.syncfs(true, function (err) {
    if (err) Module['printErr']('tegel: cannot read the folder kept in the browser: ' + err);
    else openUpOldSaves(dir);
    removeRunDependency('tegel-folder');
  });
  const rename = FS.rename;
  FS.rename = function (from, to) {
    let replaced = null;
    try {
      replaced = FS.lookupPath(to).node;
    } catch (e) {
      // nothing there yet
    }
    rename(from, to);
    // This emscripten keeps a file that a rename replaced in its table of names, where an
    // unlink of the name would bring the old file back.
    if (replaced && replaced !== FS.lookupPath(to).node) FS.hashRemoveNode(replaced);
    const path = to[0] === '/' ? to : FS.cwd() + '/' + to; // the program saves by relative names
    // In a hurry (the page is being left) the page stores the folder at once itself.
    if (path.indexOf(dir + '/') === 0 && !Module['tegelHurry']) Module['tegelStore']();
  };
});

// Earlier builds saved new files with no permissions at all (emscripten's umask); they are the
// user's files, so they get the ordinary ones back.
function openUpOldSaves(dir) {
  FS.readdir(dir).forEach(function (name) {
    const path = dir + '/' + name;
    const mode = FS.stat(path).mode;
    if (FS.isFile(mode) && (mode & 0o777) === 0) FS.chmod(path, 0o644);
  });
}

// A main that waited returns into ASYNCIFY's last resume, where this emscripten drops its
// value; end the program with it as a return from main would.
Module['postRun'] = [].concat(Module['postRun'] || []);
Module['postRun'].push(function () {
  if (typeof Asyncify === 'undefined' || !Asyncify.currData) return; // main has not waited
  const ended = function (e) {
    if (!(e instanceof ExitStatus)) throw e;
  };
  // An exit inside a resumed wait (the stop button) ends main's promise with ExitStatus.
  Asyncify.whenDone().then(function (status) {
    try {
      exit(status);
    } catch (e) {
      ended(e);
    }
  }, ended);
});

// Stores the folder; calls done(error) once this and every earlier change are stored. Requests
// that come while one runs are folded into the next.
Module['tegelStore'] = (function () {
  let running = false, waiting = [];
  const run = function () {
    running = true;
    const these = waiting;
    waiting = [];
    FS.syncfs(false, function (err) {
      these.forEach(function (done) { done(err); });
      if (Module['tegelStored']) Module['tegelStored'](err);
      if (waiting.length) run();
      else running = false;
    });
  };
  return function (done) {
    waiting.push(done || function () {});
    if (!running) run();
  };
})();

// Stores every file of the folder in one transaction, begun at once and committed: for a page
// being left, where the later steps of an ordinary store would never run.
Module['tegelStoreNow'] = function () {
  const dir = '/tegel', db = IDBFS.dbs[dir];
  if (!db) return;
  const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
  FS.readdir(dir).forEach(function (name) {
    const path = dir + '/' + name;
    if (name[0] === '.' || !FS.isFile(FS.stat(path).mode)) return;
    if (Module['tegelUnchanged'] && Module['tegelUnchanged'](path)) return;
    IDBFS.loadLocalEntry(path, function (err, entry) {
      if (!err) files.put(entry, path);
    });
  });
  if (transaction.commit) transaction.commit();
};
