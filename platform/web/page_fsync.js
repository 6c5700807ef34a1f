// A save's fsync in the page: the folder is stored in the browser (IDBFS) and the save waits for
// that (ASYNCIFY), except while the page keeps the work in a hurry as it is being left
// (Module.tegelHurry): nothing may wait then, and the page stores the folder right after.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS', '$TegelHost'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    const mount = SYSCALLS.getStreamFromFD(fd).node.mount;
    if (Module['tegelHurry'] || !mount.type.syncfs) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      mount.type.syncfs(mount, false, function (err) {
        TegelHost.resume(wakeUp, err ? 29 : 0); // 29: EIO
      });
    });
  },
});
