// Start-up of the game's page, run before the program: the command line from the page's address,
// the stored progress on IndexedDB, the loading bar, full screen on the first tap.
//
// Address flags (all optional): ?trace prints the game's trace lines (--trace-events) to the
// console; fixed-step, seed=N, level=NAME, frames=N and screenshot=N (frame N written to
// /frame.png, fixed 1/60 s frames) pass the program's options of the same names; save=show|reset
// runs that save command instead of the game; windowed never asks for full screen.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var DATA_DIR = '/data';
  var params = new URLSearchParams(window.location.search);
  var args = ['--data-dir', DATA_DIR];
  var save = params.get('save');
  if (save === 'show' || save === 'reset') {
    args = ['save', save, '--data-dir', DATA_DIR];
  } else {
    if (params.has('trace')) args.push('--trace-events');
    if (params.has('fixed-step')) args.push('--fixed-step');
    // Values go to the program as single arguments; it checks them itself (a level must be a
    // level scene of the scene list, numbers must be numbers).
    [['seed', '--seed'], ['level', '--level'], ['frames', '--frames']].forEach(function (pair) {
      var value = params.get(pair[0]);
      if (value !== null && value !== '') args.push(pair[1], value);
    });
    var shot = params.get('screenshot');
    if (shot !== null && /^[0-9]+$/.test(shot)) args.push('--screenshot', '/frame.png', '--at-frame', shot);
  }
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');

  // Output lines stay readable for tests (Module.outputLines) and go to the console.
  Module.outputLines = [];
  Module.print = function (text) {
    Module.outputLines.push(text);
    console.log(text);
  };
  Module.printErr = function (text) {
    Module.outputLines.push(text);
    console.warn(text);
  };

  // Stored progress: IndexedDB behind the data folder. The program starts once it is read.
  // A copy back runs after every committed write and when the page is hidden; writes that come
  // while a copy runs make one more copy after it.
  var storage = Module.catchbackStorage = { loaded: false, synced: 0, failed: 0, running: false, again: false };
  Module.syncPersistentData = function () {
    if (!storage.loaded) return;
    if (storage.running) { storage.again = true; return; }
    storage.running = true;
    FS.syncfs(false, function (error) {
      storage.running = false;
      if (error) { storage.failed++; console.error('catchback: progress could not be stored: ' + error); }
      else storage.synced++;
      if (storage.again) { storage.again = false; Module.syncPersistentData(); }
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('catchback-storage');
    FS.syncfs(true, function (error) {
      if (error) console.error('catchback: stored progress could not be read: ' + error);
      storage.loaded = true;
      removeRunDependency('catchback-storage');
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.syncPersistentData();
  });
  window.addEventListener('pagehide', function () { Module.syncPersistentData(); });

  // A file of the program's file system as base64 (the test reads /frame.png this way).
  Module.readFileBase64 = function (path) {
    var bytes = FS.readFile(path);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };

  // The loading bar follows the data download; it goes away when the first frame is drawn.
  var bar = document.getElementById('loading-bar');
  var loading = document.getElementById('loading');
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && bar) bar.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
  };
  Module.onRuntimeInitialized = function () {
    if (bar) bar.style.width = '100%';
    if (loading) loading.classList.add('done');
  };
  Module.onCatchbackExit = function (code) {
    Module.catchbackExitCode = code;
    if (loading) loading.classList.add('done');
  };
  Module.onAbort = function (what) {
    Module.catchbackExitCode = -1;
    console.error('catchback: the game stopped: ' + what);
  };

  // Full screen on the first tap or click, where the browser allows it (?windowed keeps the page
  // as it is).
  var stage = document.getElementById('stage');
  function goFullscreen() {
    window.removeEventListener('touchend', goFullscreen, true);
    window.removeEventListener('click', goFullscreen, true);
    if (params.has('windowed') || !stage || document.fullscreenElement) return;
    var request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!request) return;
    try {
      var p = request.call(stage, { navigationUI: 'hide' });
      if (p && p.catch) p.catch(function () {});
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
    } catch (e) { /* not allowed here: the page stays as it is */ }
  }
  window.addEventListener('touchend', goFullscreen, true);
  window.addEventListener('click', goFullscreen, true);
})();
