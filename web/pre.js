// The page's part of the program, run before main(): the browser's storage under the user data
// folder, and the browser's rules for sound.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The prefs store lives in the user data folder (SDL's pref path, under /libsdl). The folder
  // is kept in memory and copied to IndexedDB after each committed write: a copy is running or
  // queued until zolbarSaved() resolves.
  var dir = '/libsdl';
  var st = (Module.zolbarStorage = { busy: false, dirty: false, refused: false, waiters: [] });
  function settle() {
    var w = st.waiters;
    st.waiters = [];
    w.forEach(function (f) { f(!st.refused); });
  }
  // Storage that is full or refused (a private window) is said once; the game plays on, and
  // what it saves lasts until the page closes.
  function refuse(why) {
    if (st.refused) return;
    st.refused = true;
    console.warn('zolbar: the browser keeps no saves here:', why);
    if (Module.onStorageRefused) Module.onStorageRefused(String(why && why.message || why));
    settle();
  }
  function copy() {
    st.dirty = false;
    st.busy = true;
    FS.syncfs(false, function (err) {
      st.busy = false;
      if (err) {
        // A full store is final; anything else (a file that went away while it was copied) is
        // tried again with what the folder holds now, a few times.
        var quota = err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err));
        if (quota || ++st.failures > 3) return refuse(err);
        st.dirty = true;
      } else {
        st.failures = 0;
      }
      if (st.dirty) copy();
      else settle();
    });
  }
  st.failures = 0;
  Module.zolbarSync = function () {
    if (st.refused) return;
    st.dirty = true;
    if (!st.busy) copy();
  };
  Module.zolbarSaved = function () {
    return new Promise(function (resolve) {
      if (st.refused || (!st.busy && !st.dirty)) resolve(!st.refused);
      else st.waiters.push(resolve);
    });
  };

  FS.mkdir(dir);
  try {
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    refuse(e);
    return;
  }
  addRunDependency('zolbar-storage');
  FS.syncfs(true, function (err) {
    if (err) refuse(err);
    removeRunDependency('zolbar-storage');
  });
  // Leaving the page copies once more (the game flushes its store when it pauses, too).
  addEventListener('pagehide', function () { Module.zolbarSync(); });
});

// The online services' settings (a configured backend) come from zolbar-settings.json beside the
// page when it has one; without it every online screen says it is offline.
Module.preRun.push(function () {
  addRunDependency('zolbar-settings');
  fetch('zolbar-settings.json', { cache: 'no-cache' }).then(function (r) {
    return r.ok ? r.text() : null;
  }).catch(function () { return null; }).then(function (text) {
    if (text !== null) {
      FS.mkdirTree('/settings');
      FS.writeFile('/settings/zolbar-settings.json', text);
      ENV.ZOLBAR_SETTINGS = '/settings/zolbar-settings.json';
    }
    removeRunDependency('zolbar-settings');
  });
});

// Browsers start sound only from inside a touch, a click or a key; phones want it from the end
// of a touch. A hidden tab is silent: the game pauses itself, and the sound device stops too.
(function () {
  function context() { return Module.SDL2 && Module.SDL2.audioContext; }
  function wake() {
    var c = context();
    if (c && c.state === 'suspended' && !document.hidden) c.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function (type) {
    addEventListener(type, wake, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    var c = context();
    if (!c) return;
    if (document.hidden) c.suspend();
    else if (navigator.userActivation ? navigator.userActivation.hasBeenActive : true) c.resume();
  });
})();
