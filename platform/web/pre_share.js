// The page's folder shared by the page's tabs. Every store and every read of the folder is one
// merge with the browser's store, file by file: the copy changed last wins, so a tab never
// writes its older copy over another tab's newer save, and it reads what changed before it
// writes. A tab that stored something says so on a BroadcastChannel; the others merge at once
// and hand the names they took to the program's watch (platform/web/web_watch.cpp).
// (Pushed last, it runs before the other pre-runs: this emscripten runs them in reverse, so the
// folder's first read is a merge too.)
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  const changed = Module['tegelChangedNames'] = [];
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('tegel-folder') : null;
  let mountpoint = null;
  const seen = new Map(); // each file's time as both sides had it after the last merge

  // A store in a hurry (the page being left) cannot read first: it writes only the files this
  // tab changed since its last merge, never its unchanged, maybe older, copies.
  Module['tegelUnchanged'] = function (path) {
    return seen.has(path) && FS.stat(path).mtime.getTime() <= seen.get(path);
  };

  const base = (path) => path.substring(path.lastIndexOf('/') + 1);
  const time = (e) => e['timestamp'].getTime();

  // One merge of the mount with the store; done(err, pulled names, pushed names).
  const merge = function (mount, done) {
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return done(err);
      IDBFS.getRemoteSet(mount, function (err, remote) {
        if (err) return done(err);
        // Paths both sides held after the last merge: one gone from a side since was removed
        // there, and goes from the other side too.
        const known = mount.tegelKnown || new Set();
        const pull = [], push = [], dropLocal = [], dropRemote = [];
        for (const path of Object.keys(local.entries)) {
          const r = remote.entries[path];
          if (!r) (known.has(path) ? dropLocal : push).push(path);
          else if (time(local.entries[path]) > time(r)) push.push(path);
          else if (time(local.entries[path]) < time(r)) pull.push(path);
        }
        for (const path of Object.keys(remote.entries))
          if (!local.entries[path]) (known.has(path) ? dropRemote : pull).push(path);
        const finish = function (err) {
          if (err) return done(err);
          const now = new Set();
          for (const path of Object.keys(local.entries)) if (!dropLocal.includes(path)) now.add(path);
          for (const path of pull) now.add(path);
          for (const path of dropRemote) now.delete(path);
          mount.tegelKnown = now;
          seen.clear();
          for (const path of now) {
            const e = pull.includes(path) ? remote.entries[path] : local.entries[path];
            if (e) seen.set(path, time(e));
          }
          done(null, pull.concat(dropLocal).map(base), push.concat(dropRemote).map(base));
        };
        if (!pull.length && !push.length && !dropLocal.length && !dropRemote.length) return finish(null);
        const tx = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const store = tx.objectStore(IDBFS.DB_STORE_NAME);
        let failed = null;
        const step = (err) => { if (err && !failed) failed = err; };
        tx.onerror = (e) => { step(e.target.error || new Error('the store refused a write')); e.preventDefault(); };
        tx.oncomplete = () => finish(failed);
        tx.onabort = () => finish(failed || new Error('the store gave up'));
        pull.sort().forEach((path) => IDBFS.loadRemoteEntry(store, path, (err, entry) => {
          if (err) return step(err);
          IDBFS.storeLocalEntry(path, entry, step);
        }));
        push.sort().forEach((path) => IDBFS.loadLocalEntry(path, (err, entry) => {
          if (err) return step(err);
          IDBFS.storeRemoteEntry(store, path, entry, step);
        }));
        dropLocal.sort().reverse().forEach((path) => IDBFS.removeLocalEntry(path, step));
        dropRemote.sort().reverse().forEach((path) => IDBFS.removeRemoteEntry(store, path, step));
      });
    });
  };

  // Merges are one at a time: a second waits for the first.
  let queue = Promise.resolve();
  IDBFS.syncfs = function (mount, populate, callback) {
    mountpoint = mount;
    queue = queue.then(() => new Promise((resolve) => merge(mount, function (err, pulled, pushed) {
      if (!err) {
        for (const name of pulled || []) if (!changed.includes(name)) changed.push(name);
        if (changed.length > 256) changed.splice(0, changed.length - 256); // nobody watches
        if (channel && pushed && pushed.length) channel.postMessage({ stored: pushed });
      }
      resolve();
      callback(err || null);
    })));
  };

  if (channel) channel.onmessage = function () {
    if (!mountpoint) return; // the folder is not read yet: its first read takes everything
    IDBFS.syncfs(mountpoint, true, function (err) {
      if (!err && Module['tegelStored']) Module['tegelStored'](null);
    });
  };
});
