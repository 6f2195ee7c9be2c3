// Under node the thread pool's workers do not hold the process open, so node
// would end while the program's thread still runs: a timer holds it until exit.
if (typeof process === 'object') {
  const alive = setInterval(() => {}, 1 << 30);
  Module.onExit = () => clearInterval(alive);
}
