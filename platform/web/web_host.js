// The page's side of the web backend (declared in web_host.h). The page hands the module its
// canvas and a few services as Module.tegelPage = {canvas, audio(), message(text), fullscreen()}.
mergeInto(LibraryManager.library, {
  $TegelHost: {
    // KeyboardEvent.code to USB usage numbers, which are SDL's scan codes.
    codes: (function () {
      const c = {};
      for (let i = 0; i < 26; i++) c['Key' + String.fromCharCode(65 + i)] = 4 + i;
      for (let i = 1; i <= 9; i++) c['Digit' + i] = 29 + i;
      c.Digit0 = 39;
      const named = ['Enter', 'Escape', 'Backspace', 'Tab', 'Space', 'Minus', 'Equal',
        'BracketLeft', 'BracketRight', 'Backslash', 'IntlHash', 'Semicolon', 'Quote', 'Backquote',
        'Comma', 'Period', 'Slash', 'CapsLock'];
      named.forEach((n, i) => { c[n] = 40 + i; });
      for (let i = 1; i <= 12; i++) c['F' + i] = 57 + i;
      const more = ['PrintScreen', 'ScrollLock', 'Pause', 'Insert', 'Home', 'PageUp', 'Delete',
        'End', 'PageDown', 'ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp', 'NumLock',
        'NumpadDivide', 'NumpadMultiply', 'NumpadSubtract', 'NumpadAdd', 'NumpadEnter', 'Numpad1',
        'Numpad2', 'Numpad3', 'Numpad4', 'Numpad5', 'Numpad6', 'Numpad7', 'Numpad8', 'Numpad9',
        'Numpad0', 'NumpadDecimal'];
      more.forEach((n, i) => { c[n] = 70 + i; });
      c.IntlBackslash = 100;
      const mods = ['ControlLeft', 'ShiftLeft', 'AltLeft', 'MetaLeft', 'ControlRight', 'ShiftRight',
        'AltRight', 'MetaRight'];
      mods.forEach((n, i) => { c[n] = 224 + i; });
      return c;
    })(),
    page: null,
    events: [],
    listeners: [],
    wake: null,
    image: null,
    offscreen: null,
    view: [0, 0, 320, 200],
    drawPending: false,
    whole: true, // the next draw redoes the whole canvas (a new size or place of the picture)
    dirty: [], // else only these areas of the picture, [x, y, w, h]
    osc: null,
    gain: null,
    hush: null,

    // Resumes the program; one that ends there (the stop button's exit) throws ExitStatus,
    // which is its normal end (onExit has run), not an error of the page.
    resume: function (wakeUp, value) {
      try {
        wakeUp(value);
      } catch (e) {
        if (!(e instanceof ExitStatus)) throw e;
      }
    },
    push: function (type, a, b, c) {
      TegelHost.events.push([type, a | 0, b | 0, c | 0]);
      if (TegelHost.wake) TegelHost.wake();
    },
    // SDL's modifier bits for an event.
    mods: function (e) {
      let m = 0;
      if (e.shiftKey) m |= 0x0001;
      if (e.ctrlKey) m |= 0x0040;
      if (e.altKey) m |= 0x0100;
      if (e.getModifierState && e.getModifierState('NumLock')) m |= 0x1000;
      if (e.getModifierState && e.getModifierState('CapsLock')) m |= 0x2000;
      return m;
    },
    // A pointer position in canvas pixels.
    at: function (e) {
      const canvas = TegelHost.page.canvas, r = canvas.getBoundingClientRect();
      const x = (e.clientX - r.left) * canvas.width / Math.max(r.width, 1);
      const y = (e.clientY - r.top) * canvas.height / Math.max(r.height, 1);
      return [Math.floor(x), Math.floor(y)];
    },
    listen: function (target, type, fn, options) {
      target.addEventListener(type, fn, options);
      TegelHost.listeners.push([target, type, fn, options]);
    },
    // The canvas keeps one pixel of its own for every device pixel it covers.
    fit: function () {
      const canvas = TegelHost.page.canvas, r = canvas.getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(r.width * ratio)), h = Math.max(1, Math.round(r.height * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      TegelHost.push(6, w, h, 0);
      TegelHost.whole = true;
      TegelHost.draw();
    },
    // At the next display refresh: only the areas that changed (a pointer move touches the old
    // and the new pointer's), the whole canvas only when the picture moved or the canvas changed
    // size, or when the picture is not at a whole scale (the 4:3 shape); nothing at all when
    // nothing changed.
    draw: function () {
      const H = TegelHost;
      if (H.drawPending || !H.page) return;
      H.drawPending = true;
      requestAnimationFrame(function () {
        H.drawPending = false;
        if (!H.page) return;
        const canvas = H.page.canvas, ctx = canvas.getContext('2d'), v = H.view;
        const sx = v[2] / 320, sy = v[3] / 200;
        const whole = H.whole || sx !== Math.floor(sx) || sy !== Math.floor(sy);
        const areas = whole ? [[0, 0, 320, 200]] : H.dirty;
        H.whole = false;
        H.dirty = [];
        if (whole) {
          ctx.fillStyle = '#000';
          ctx.fillRect(0, 0, canvas.width, canvas.height);
        }
        if (!H.image) return;
        if (whole) performance.mark('tegel-picture'); // the first one: the benchmark's mark
        const off = H.offscreen.getContext('2d');
        ctx.imageSmoothingEnabled = false;
        areas.forEach(function (a) {
          off.putImageData(H.image, 0, 0, a[0], a[1], a[2], a[3]);
          ctx.drawImage(H.offscreen, a[0], a[1], a[2], a[3], v[0] + a[0] * sx, v[1] + a[1] * sy,
            a[2] * sx, a[3] * sy);
        });
      });
    },
  },

  tegel_web_open__deps: ['$TegelHost', '$ENV'], // ENV: pre_env.js fills it
  tegel_web_open: function () {
    const page = typeof document !== 'undefined' && Module['tegelPage'];
    if (!page || !page.canvas) return 0;
    const H = TegelHost;
    H.page = page;
    H.events = [];
    H.image = new ImageData(320, 200);
    H.whole = true;
    H.dirty = [];
    H.offscreen = document.createElement('canvas');
    H.offscreen.width = 320;
    H.offscreen.height = 200;
    const canvas = page.canvas;
    const bit = function (b) { return b === 0 ? 1 : b === 2 ? 2 : b === 1 ? 4 : 0; };
    H.listen(canvas, 'pointermove', function (e) {
      const p = H.at(e);
      H.push(1, p[0], p[1], 0);
    });
    H.listen(canvas, 'pointerdown', function (e) {
      canvas.focus();
      canvas.setPointerCapture(e.pointerId);
      const p = H.at(e);
      H.push(2, bit(e.button), p[0], p[1]);
      e.preventDefault();
    });
    H.listen(canvas, 'pointerup', function (e) {
      const p = H.at(e);
      H.push(3, bit(e.button), p[0], p[1]);
    });
    H.listen(canvas, 'contextmenu', function (e) { e.preventDefault(); });
    // Wheel notches: a line is a third of a notch, a page one; pixels as a wheel of 100 a notch.
    // Shift turns the wheel sideways, as on the desktop.
    const turned = [0, 0];
    H.listen(canvas, 'wheel', function (e) {
      e.preventDefault();
      const unit = e.deltaMode === 1 ? 1 / 3 : e.deltaMode === 2 ? 1 : 1 / 100;
      let dx = e.deltaX * unit, dy = e.deltaY * unit;
      if (e.shiftKey && dx === 0) { dx = dy; dy = 0; }
      turned[0] += dx;
      turned[1] += dy;
      const nx = Math.trunc(turned[0]), ny = Math.trunc(turned[1]);
      turned[0] -= nx;
      turned[1] -= ny;
      if (nx || ny) H.push(9, nx, ny, 0);
    }, { passive: false });
    const key = function (type) {
      return function (e) {
        if (page.keysElsewhere && page.keysElsewhere(e)) return;
        const sc = H.codes[e.code];
        if (sc === undefined) return;
        e.preventDefault(); // F1, F3, Tab and the like are the program's, not the browser's
        if (type === 4) H.push(4, sc, H.mods(e), e.repeat ? 1 : 0);
        else H.push(5, sc, H.mods(e), 0);
      };
    };
    H.listen(window, 'keydown', key(4));
    H.listen(window, 'keyup', key(5));
    H.listen(window, 'blur', function () { H.push(7, 0, 0, 0); });
    H.observer = new ResizeObserver(H.fit);
    H.observer.observe(canvas);
    page.quit = function () { H.push(8, 0, 0, 0); };
    H.fit();
    return 1;
  },

  tegel_web_close__deps: ['$TegelHost'],
  tegel_web_close: function () {
    const H = TegelHost;
    H.listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    H.listeners = [];
    if (H.observer) H.observer.disconnect();
    if (H.osc) {
      const ctx = H.osc.context;
      H.gain.gain.setTargetAtTime(0, ctx.currentTime, 0.001);
      H.osc.stop(ctx.currentTime + 0.01);
      clearTimeout(H.hush);
      setTimeout(function () { ctx.suspend(); }, 100);
    }
    H.osc = H.gain = null;
    if (H.page) H.page.quit = null;
    H.page = null;
  },

  tegel_web_take__deps: ['$TegelHost'],
  tegel_web_take: function (out, max) {
    const ev = TegelHost.events, n = Math.min(ev.length, max);
    for (let i = 0; i < n; i++)
      for (let j = 0; j < 4; j++) HEAP32[(out >> 2) + 4 * i + j] = ev[i][j];
    ev.splice(0, n);
    return n;
  },

  tegel_web_sleep__deps: ['$TegelHost'],
  tegel_web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      const H = TegelHost;
      let done = false, timer = null;
      const end = function () {
        if (done) return;
        done = true;
        H.wake = null;
        if (timer !== null) clearTimeout(timer);
        H.resume(wakeUp);
      };
      if (H.events.length) {
        // Input is waiting: just let the browser breathe once.
        const ch = new MessageChannel();
        ch.port1.onmessage = end;
        ch.port2.postMessage(0);
        return;
      }
      H.wake = end;
      timer = setTimeout(end, ms);
    });
  },

  tegel_web_show__deps: ['$TegelHost'],
  tegel_web_show: function (rgba, areas, n) {
    const H = TegelHost;
    if (!H.image) return;
    const data = H.image.data;
    for (let i = 0; i < n; i++) {
      const at = (areas >> 2) + 4 * i;
      const x = HEAP32[at], y = HEAP32[at + 1], w = HEAP32[at + 2], h = HEAP32[at + 3];
      for (let row = y; row < y + h; row++) {
        const from = 4 * (row * 320 + x);
        data.set(HEAPU8.subarray(rgba + from, rgba + from + 4 * w), from);
      }
      H.dirty.push([x, y, w, h]);
    }
    H.draw();
  },

  tegel_web_view__deps: ['$TegelHost'],
  tegel_web_view: function (x, y, w, h) {
    TegelHost.view = [x, y, w, h];
    TegelHost.whole = true;
    TegelHost.draw();
  },

  tegel_web_tone__deps: ['$TegelHost'],
  tegel_web_tone: function (hz) {
    const H = TegelHost;
    const ctx = H.page && H.page.audio ? H.page.audio() : null;
    if (!ctx) return; // no gesture yet: the browser allows no sound
    if (!H.osc) {
      if (hz === 0) return;
      H.osc = ctx.createOscillator();
      H.osc.type = 'square';
      H.gain = ctx.createGain();
      H.gain.gain.value = 0;
      H.osc.connect(H.gain).connect(ctx.destination);
      H.osc.start();
    }
    // A running audio context costs the page CPU even when silent: it runs only while a tone
    // sounds (the page made it at the first gesture, so it may start again later).
    clearTimeout(H.hush);
    if (hz > 0 && ctx.state === 'suspended') ctx.resume();
    if (hz === 0) H.hush = setTimeout(function () { ctx.suspend(); }, 100);
    const t = ctx.currentTime, g = H.gain.gain;
    // A ramp of about a millisecond at start and stop: no clicks.
    g.cancelScheduledValues(t);
    g.setValueAtTime(g.value, t);
    if (hz > 0) {
      H.osc.frequency.setValueAtTime(hz, t);
      g.linearRampToValueAtTime(0.2, t + 0.001);
    } else {
      g.linearRampToValueAtTime(0, t + 0.001);
    }
  },

  tegel_web_fullscreen__deps: ['$TegelHost'],
  tegel_web_fullscreen: function () {
    if (TegelHost.page && TegelHost.page.fullscreen) TegelHost.page.fullscreen();
  },

  tegel_web_screenshot__deps: ['$TegelHost'],
  tegel_web_screenshot: function () {
    const H = TegelHost;
    if (!H.offscreen || !H.page) return;
    H.offscreen.getContext('2d').putImageData(H.image, 0, 0);
    H.offscreen.toBlob(function (blob) {
      if (!blob) return;
      const a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = 'tegel.png';
      a.click();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    }, 'image/png');
  },

  // Also before the program first draws: what it loads at its start is reported then.
  tegel_web_message: function (text) {
    const page = Module['tegelPage'];
    if (page && page.message) page.message(UTF8ToString(text));
  },

  tegel_web_title: function (text) {
    if (typeof document !== 'undefined') document.title = UTF8ToString(text);
  },

  tegel_web_ask__deps: ['$TegelHost'],
  tegel_web_ask: function (text) {
    return Asyncify.handleSleep(function (wakeUp) {
      const page = Module['tegelPage'];
      if (!page || !page.ask) wakeUp(0); // nobody to ask: the work is kept
      else page.ask(UTF8ToString(text)).then(function (answer) { TegelHost.resume(wakeUp, answer); });
    });
  },

  tegel_web_stdout_is_terminal: function () {
    return typeof process === 'object' && process.stdout && process.stdout.isTTY ? 1 : 0;
  },
});
