// Writes the data directory (in memory) back to the browser's IndexedDB after a save: one write at
// a time, and saves made meanwhile go out together in the next.
Module.persistData = (function () {
  var writing = false;
  var again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (problem) {
      writing = false;
      if (problem) console.error("Cannot store the saved data in the browser: " + problem);
      else console.log("Saved data stored in the browser");
      if (again) write();
    });
  }
  return function () {
    if (writing) again = true;
    else write();
  };
})();
