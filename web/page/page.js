// The page around the game: download progress, the arguments from the address, full screen and
// landscape on the first touch, the offline copy, and the one notice when saving is refused.
'use strict';
(function () {
  var bar = document.getElementById('progress');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var notice = document.getElementById('notice');
  var canvas = document.getElementById('canvas');

  // ?scene=1&seed=7&input=replay.jsonl&debug: the game's own command line options.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (['scene', 'seed', 'input', 'size', 'frames', 'debug'].indexOf(key) < 0) return;
    args.push('--' + key);
    if (value !== '' && key !== 'debug') args.push(value);
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    // ?stepped: no frame runs until zolbar_step() asks for it (the tests drive the game so).
    zolbarStepped: new URLSearchParams(location.search).has('stepped'),
    // Emscripten reports the download as "Downloading data... (got/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) bar.style.width = Math.min(100, (100 * m[1]) / m[2]) + '%';
      if (!text) bar.style.width = '100%';
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.log(t); },
    // The game runs: the loading picture gives way.
    zolbarStarted: function () {
      loading.remove();
      window.zolbarReady = true;
      // The first frame is drawn at the next animation frame and shown at the one after.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { window.zolbarFirstPicture = performance.now(); });
      });
    },
    onStorageRefused: function () {
      notice.textContent = 'This browser keeps no saves for this page: play on, but progress ends when the page closes.';
      notice.hidden = false;
      setTimeout(function () { notice.hidden = true; }, 8000);
    },
    onAbort: function (what) {
      loading.classList.add('failed');
      status.textContent = 'Zolbar could not start: ' + what;
    },
  };

  // Browser gestures never reach the page: no scrolling, zooming, pull-to-refresh or long-press
  // menu. The game gets every touch itself (SDL listens on the canvas).
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A phone plays full screen in landscape: asked for on the first touch, as browsers require.
  function fullScreen() {
    var touch = matchMedia('(pointer: coarse)').matches;
    if (!touch || document.fullscreenElement || !document.documentElement.requestFullscreen) return;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  addEventListener('touchend', fullScreen, { once: true });

  // The offline copy: a service worker keeps every file of the page after the first visit.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline copy unavailable:', e); });
  }
})();
