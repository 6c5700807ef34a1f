// The TEGEL_ settings reach the program's getenv: under node from the process's environment,
// in the page from Module.tegelEnv.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  const from = typeof process === 'object' && process.env ? process.env : Module['tegelEnv'] || {};
  for (const k in from)
    if (k.indexOf('TEGEL_') === 0) ENV[k] = String(from[k]);
});
