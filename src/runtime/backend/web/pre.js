// Runs before the game's main: the save folder comes back from IndexedDB,
// and the files the page fetched for this run (a replay) are put in place.
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('coreshard-saves');
  FS.syncfs(true, function(err) {
    if (err) console.warn('coreshard: the saved games could not be read: ' + err);
    removeRunDependency('coreshard-saves');
  });
  var files = Module['coreshardFiles'] || {};
  for (var path in files) FS.writeFile(path, files[path]);
}]);
