// The browser's side of the web backend: showing the canvas, Web Audio, full
// screen, links, the gamepad's rumble and the save folder on IndexedDB. The
// C++ side (web_backend.cpp, web_audio.cpp) calls these by name.
mergeInto(LibraryManager.library, {
  $CS: {
    canvas: null,
    context2d: null,
    image: null,
    firstFrame: false,
    // Audio. Buffers by sound index, voices by the runtime's voice id.
    audio: null,
    unlocked: false,
    hidden: false,
    files: [],     // path in the packed files, by index
    music: [],     // whether the sound is a track (decoded when it first plays)
    buffers: [],   // AudioBuffer, null while decoding, undefined before
    waiting: [],   // index -> [voice ids started before their buffer was ready]
    voices: {},    // id -> {index, loop, gain, node, gainNode, startedAt, offset, paused, pending}
    pausedAll: false,
    wantFullscreen: false,
    syncing: false,
    syncAgain: false,
    syncQueued: false,
    syncFailures: 0,

    ensureAudio: function() {
      if (CS.audio) return CS.audio;
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      CS.audio = new AC();
      Module['audioState'] = function() { return CS.audio.state; };
      Module['audioPlaying'] = function() {
        return Object.keys(CS.voices).filter(function(id) { return CS.voices[id].node; }).length;
      };
      // Browsers start sound only from a touch, a click or a key; until then
      // the context stays suspended and effects are skipped.
      var unlock = function() {
        if (CS.hidden) return;
        CS.audio.resume().then(function() { CS.unlocked = true; });
      };
      ['pointerdown', 'touchend', 'keydown', 'mousedown'].forEach(function(type) {
        window.addEventListener(type, unlock, true);
      });
      document.addEventListener('visibilitychange', function() {
        CS.hidden = document.hidden;
        if (document.hidden) CS.audio.suspend();
        else if (CS.unlocked) CS.audio.resume();
      });
      return CS.audio;
    },

    decode: function(index) {
      if (CS.buffers[index] !== undefined) return;
      CS.buffers[index] = null;
      var bytes;
      try {
        bytes = FS.readFile(CS.files[index]);
      } catch (e) {
        console.warn('coreshard: no sound file ' + CS.files[index]);
        return;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      var done = function(buffer) { CS.ready(index, buffer); };
      // Browsers without an Ogg Vorbis decoder of their own get the game's.
      var fallback = function() {
        if (!/\.ogg$/i.test(CS.files[index]) || !Module['_cs_decode_vorbis'](index))
          console.warn('coreshard: cannot decode ' + CS.files[index]);
      };
      try {
        var p = CS.audio.decodeAudioData(copy, done, fallback);
        if (p && p.catch) p.catch(function() {});
      } catch (e) {
        fallback();
      }
    },

    ready: function(index, buffer) {
      CS.buffers[index] = buffer;
      var waiting = CS.waiting[index] || [];
      CS.waiting[index] = [];
      waiting.forEach(function(id) {
        var v = CS.voices[id];
        if (!v || !v.pending) return;
        v.pending = false;
        // A track that was asked for while it decoded starts where it would be by now.
        var offset = Math.max(0, CS.audio.currentTime - v.startedAt);
        if (v.paused) { v.offset = offset; return; }
        CS.start(id, offset);
      });
      CS.release(index);
    },

    start: function(id, offset) {
      var v = CS.voices[id];
      var buffer = CS.buffers[v.index];
      if (!buffer) return;
      if (v.loop) offset = offset % buffer.duration;
      else if (offset >= buffer.duration) { delete CS.voices[id]; return; }
      var node = CS.audio.createBufferSource();
      node.buffer = buffer;
      node.loop = v.loop;
      var gainNode = CS.audio.createGain();
      gainNode.gain.value = v.gain;
      node.connect(gainNode);
      gainNode.connect(CS.audio.destination);
      node.onended = function() {
        if (CS.voices[id] && CS.voices[id].node === node && !v.loop) {
          delete CS.voices[id];
          CS.release(v.index);
        }
      };
      node.start(0, offset);
      v.node = node;
      v.gainNode = gainNode;
      v.startedAt = CS.audio.currentTime - offset;
    },

    // A track's samples take megabytes a minute: once nothing plays it, they
    // go, and are decoded again if it plays again. Effects stay.
    release: function(index) {
      if (!CS.music[index] || !CS.buffers[index]) return;
      for (var id in CS.voices) if (CS.voices[id].index === index) return;
      CS.buffers[index] = undefined;
    },

    halt: function(v) {
      if (!v.node) return;
      v.node.onended = null;
      try { v.node.stop(); } catch (e) {}
      v.node.disconnect();
      v.gainNode.disconnect();
      v.node = null;
    },

    // Every write to the save folder reaches IndexedDB at once: closing the
    // tab must lose nothing the game has written. The copy starts right after
    // the frame that wrote (a save replaces its file by a rename, which must
    // be over before the folder is read); copies never overlap, and one that
    // met a file going away is made again.
    sync: function() {
      if (CS.syncQueued) return;
      CS.syncQueued = true;
      Module['savesBusy'] = true;
      setTimeout(CS.runSync, 0);
    },
    runSync: function() {
      CS.syncQueued = false;
      if (CS.syncing) { CS.syncAgain = true; return; }
      CS.syncing = true;
      FS.syncfs(false, function(err) {
        CS.syncing = false;
        if (err) {
          CS.syncFailures = (CS.syncFailures || 0) + 1;
          if (CS.syncFailures < 5) { setTimeout(CS.runSync, 100 * CS.syncFailures); return; }
          console.warn('coreshard: the save folder was not stored: ' + err);
        } else {
          CS.syncFailures = 0;
          Module['savesStored'] = (Module['savesStored'] || 0) + 1;
        }
        if (CS.syncAgain) { CS.syncAgain = false; CS.runSync(); return; }
        Module['savesBusy'] = CS.syncQueued;
      });
    },
  },

  cs_present__deps: ['$CS'],
  cs_present: function(pixels, w, h) {
    if (!CS.canvas) {
      CS.canvas = Module['canvas'];
      CS.context2d = CS.canvas.getContext('2d', {alpha: false});
    }
    if (!CS.image || CS.image.width !== w || CS.image.height !== h) {
      if (CS.canvas.width !== w) CS.canvas.width = w;
      if (CS.canvas.height !== h) CS.canvas.height = h;
      CS.image = CS.context2d.createImageData(w, h);
    }
    // The runtime's pixels are RGBA bytes already, as ImageData wants them.
    CS.image.data.set(HEAPU8.subarray(pixels, pixels + w * h * 4));
    CS.context2d.putImageData(CS.image, 0, 0);
    if (!CS.firstFrame) {
      CS.firstFrame = true;
      Module['firstFrameMs'] = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
  },

  // The canvas' box on the page, for mapping pointer positions: left, top,
  // width and height in CSS pixels.
  cs_canvas_rect: function(out) {
    var r = Module['canvas'].getBoundingClientRect();
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
  },

  cs_audio_add__deps: ['$CS'],
  cs_audio_add: function(index, path, music) {
    if (!CS.ensureAudio()) return;
    CS.files[index] = UTF8ToString(path);
    CS.music[index] = !!music;
    // Effects are decoded at once, so the first of each is heard on time.
    if (!music) CS.decode(index);
  },

  cs_audio_pcm__deps: ['$CS'],
  cs_audio_pcm: function(index, channels, rate, samples, frames) {
    var buffer = CS.audio.createBuffer(channels, frames, rate);
    for (var c = 0; c < channels; ++c) {
      var data = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) data[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
    }
    CS.ready(index, buffer);
  },

  cs_audio_play__deps: ['$CS'],
  cs_audio_play: function(id, index, loop, gain) {
    if (!CS.audio || CS.files[index] === undefined) return;
    // An effect nobody could hear yet would all come at once at the first touch.
    if (CS.audio.state !== 'running' && !loop && !CS.music[index]) return;
    if (CS.voices[id]) CS.halt(CS.voices[id]);
    var v = {index: index, loop: !!loop, gain: gain, node: null, gainNode: null,
             startedAt: CS.audio.currentTime, offset: 0, paused: false, pending: false};
    CS.voices[id] = v;
    if (CS.buffers[index]) { CS.start(id, 0); return; }
    v.pending = true;
    (CS.waiting[index] = CS.waiting[index] || []).push(id);
    CS.decode(index);
  },

  cs_audio_stop__deps: ['$CS'],
  cs_audio_stop: function(id) {
    var v = CS.voices[id];
    if (!v) return;
    CS.halt(v);
    delete CS.voices[id];
    CS.release(v.index);
  },

  cs_audio_gain__deps: ['$CS'],
  cs_audio_gain: function(id, gain) {
    var v = CS.voices[id];
    if (!v) return;
    v.gain = gain;
    if (v.gainNode) v.gainNode.gain.value = gain;
  },

  // Buffer sources cannot pause: each voice remembers where it was and starts
  // again from there.
  cs_audio_pause__deps: ['$CS'],
  cs_audio_pause: function() {
    if (!CS.audio) return;
    for (var id in CS.voices) {
      var v = CS.voices[id];
      if (v.paused) continue;
      v.paused = true;
      v.offset = v.pending ? 0 : CS.audio.currentTime - v.startedAt;
      CS.halt(v);
    }
  },

  cs_audio_resume__deps: ['$CS'],
  cs_audio_resume: function() {
    if (!CS.audio) return;
    for (var id in CS.voices) {
      var v = CS.voices[id];
      if (!v.paused) continue;
      v.paused = false;
      if (!v.pending) CS.start(id, v.offset);
    }
  },

  cs_vibrate: function(left, right) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
      var pad = pads[i];
      if (!pad || !pad.vibrationActuator || !pad.vibrationActuator.playEffect) continue;
      if (left <= 0 && right <= 0) {
        if (pad.vibrationActuator.reset) pad.vibrationActuator.reset();
      } else {
        // Rumble lasts until told otherwise, as on the desktop; a long effect
        // renewed by the game's next request stands in for that.
        pad.vibrationActuator.playEffect('dual-rumble', {duration: 5000,
          strongMagnitude: Math.min(1, left), weakMagnitude: Math.min(1, right)});
      }
      return;
    }
  },

  // Full screen needs a touch or a key: asked for from the game's menu, it
  // happens at the next one.
  cs_set_fullscreen__deps: ['$CS'],
  cs_set_fullscreen: function(on) {
    var apply = function() {
      var el = document.documentElement;
      if (on && !document.fullscreenElement && el.requestFullscreen)
        return el.requestFullscreen();
      if (!on && document.fullscreenElement && document.exitFullscreen)
        return document.exitFullscreen();
      return Promise.resolve();
    };
    var later = function() {
      if (CS.wantFullscreen) return;
      CS.wantFullscreen = true;
      var once = function() {
        ['pointerup', 'touchend', 'keyup'].forEach(function(t) {
          window.removeEventListener(t, once, true);
        });
        CS.wantFullscreen = false;
        apply().catch(function() {});
      };
      ['pointerup', 'touchend', 'keyup'].forEach(function(t) {
        window.addEventListener(t, once, true);
      });
    };
    try {
      var p = apply();
      if (p && p.catch) p.catch(later);
    } catch (e) {
      later();
    }
  },

  cs_is_fullscreen: function() { return document.fullscreenElement ? 1 : 0; },

  // A page opened from the game's menu, in a new tab; browsers block tabs
  // opened outside a touch or a key, so a blocked one opens at the next.
  cs_open_url: function(url) {
    var target = UTF8ToString(url);
    // With "noopener" the browser never says whether it opened the tab.
    var open = function() {
      var tab = window.open(target, '_blank');
      if (tab) tab.opener = null;
      return tab;
    };
    if (open()) return;
    var once = function() {
      ['pointerup', 'touchend', 'keyup'].forEach(function(t) {
        window.removeEventListener(t, once, true);
      });
      open();
    };
    ['pointerup', 'touchend', 'keyup'].forEach(function(t) {
      window.addEventListener(t, once, true);
    });
  },

  // Mounts the save folder on IndexedDB and watches it: a file written for
  // writing and closed, renamed or removed there is stored at once.
  cs_watch_saves__deps: ['$CS', '$FS'],
  cs_watch_saves: function(dir) {
    var root = UTF8ToString(dir);
    var inside = function(path) { return path && path.indexOf(root + '/') === 0; };
    var close = FS.close;
    FS.close = function(stream) {
      var wrote = inside(stream.path) && (stream.flags & 3) !== 0;
      var r = close.apply(this, arguments);
      if (wrote) CS.sync();
      return r;
    };
    var rename = FS.rename;
    FS.rename = function(from, to) {
      var r = rename.apply(this, arguments);
      if (inside(from) || inside(to)) CS.sync();
      return r;
    };
    var unlink = FS.unlink;
    FS.unlink = function(path) {
      var r = unlink.apply(this, arguments);
      if (inside(path)) CS.sync();
      return r;
    };
  },
});
