// The Node program sees the real environment (HOME, XDG_CONFIG_HOME, SURVEXA_FONT_DIR), as the
// desktop program does, instead of the module's stand-in values.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
