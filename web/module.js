// The module's side of the page (read into survexa.js): the preferences' folder kept in the
// browser's storage, links handed to the browser, saved files handed over as downloads, packs
// handed to the program, and the script driver.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['SURVEXA_FONT_DIR'] = '/fonts';
  ENV['SURVEXA_PICTURE_DIR'] = '/pictures';
  // The preferences live in $HOME/.config/survexa, kept in IndexedDB and read in before main.
  ENV['HOME'] = '/home/web_user';
  var config = '/home/web_user/.config';
  FS.mkdirTree(config);
  FS.mount(IDBFS, {}, config);
  addRunDependency('survexa-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('survexa: the stored preferences could not be read: ' + error);
    removeRunDependency('survexa-storage');
  });
});

// Writes the folder to IndexedDB after a save; a save during a write is written after it.
(function () {
  var writing = false, again = false;
  Module['syncStorage'] = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('survexa: the preferences could not be stored: ' + error);
      if (Module['storageSynced']) Module['storageSynced'](error);
      if (again) { again = false; Module['syncStorage'](); }
    });
  };
})();

// A phone's browser opens links: sharing through the system's share sheet where the browser has
// one, mail through the mail program, everything else in a new tab.
Module['openLink'] = function (link) {
  if (link.indexOf('mailto:?') === 0 && navigator.share) {
    var query = new URLSearchParams(link.slice('mailto:?'.length));
    navigator.share({ title: query.get('subject') || undefined, text: query.get('body') || '' })
      .catch(function () {});
    return true;
  }
  window.open(link, '_blank', 'noopener');
  return true;
};

// A saved file (the field book, the results) handed to the learner: a download of its bytes
// under the file's own name, started from the press that saved it.
Module['offerDownload'] = function (name, bytes, type) {
  var address = URL.createObjectURL(new Blob([bytes], { type: type }));
  var link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(address); }, 60000);
  return true;
};

// A teacher's pack as the page read it (a Uint8Array of at most `packLimit() + 1` bytes, so
// that a larger file is refused unread): '' when it is in force, else the line that says why not.
Module['packLimit'] = function () { return Module['_survexa_pack_limit'](); };
Module['openPack'] = function (name, bytes) {
  return Module['ccall']('survexa_open_pack', 'string', ['string', 'array', 'number'], [name, bytes, bytes.length]);
};

// The script driver: `startScript(preferences)` begins a scripted run (on these preferences
// when given), `script(line)` runs one line and returns what it printed (the snapshots of
// `dump`) or throws the line's message.
Module['startScript'] = function (preferences) {
  Module['ccall']('survexa_script_start', null, ['string'], [preferences === undefined ? null : preferences]);
};
Module['script'] = function (line) {
  var reply = Module['ccall']('survexa_script_line', 'string', ['string'], [line]);
  var newline = reply.indexOf('\n');
  if (reply.slice(0, newline) !== 'ok') throw new Error(reply.slice(newline + 1));
  return reply.slice(newline + 1);
};
// Where a tap on a named object lands, as shares of the screen from its top-left corner; null
// when the object is hidden or covered.
Module['tapShare'] = function (name) {
  var reply = Module['ccall']('survexa_tap_share', 'string', ['string'], [name]);
  if (!reply) return null;
  var parts = reply.split(' ');
  return { x: Number(parts[0]), y: Number(parts[1]) };
};
Module['snapshot'] = function () { return Module['ccall']('survexa_snapshot', 'string', [], []); };
Module['setTurned'] = function (turned) { Module['_survexa_set_turned'](turned ? 1 : 0); };
Module['back'] = function () { Module['_survexa_back'](); };
Module['pageHidden'] = function () { Module['_survexa_page_hidden'](); };
