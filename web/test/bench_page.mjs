// Opens bench.html in Debian's chromium (headless) and prints what the page
// measured: the whole image timed in WebAssembly on this machine.
//   node bench_page.mjs WEB_BUILD_DIR
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const server = await serve(process.argv[2]);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', ...(process.env.ORVI_JS_FLAGS ? [`--js-flags=${process.env.ORVI_JS_FLAGS}`] : [])],
});
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/bench.html`);
  await page.waitForFunction(() => window.orviDone, { timeout: 600000 });
  process.stdout.write(await page.evaluate(() => document.getElementById('out').textContent));
} finally {
  await browser.close();
  server.close();
}
