// Drives Debian's chromium through the page: converts the sample files, a file of every code set
// each way and a large Big5 file, and compares every download (single files and the zip) and every
// report with what the executable gives for the same file. Serves the page on 127.0.0.1 only and
// fails when the page asks for anything after it has loaded, or for anything not its own.
//   usage: node browser_test.js WEB-DIR WENMAP-EXE INPUT-DIR OUT-DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [webDir, wenmap, inputDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const examplesDir = path.resolve(__dirname, '../../examples');
let passed = 0;
let failed = 0;

function check(ok, what, detail = '') {
  if (ok) passed++;
  else {
    failed++;
    console.log(`FAIL ${what}${detail ? `\n  ${detail}` : ''}`);
  }
}

// The page's own server: the build directory, and a log of every request it is asked.
function serve() {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                  '.wasm': 'application/wasm' };
  const log = [];
  const server = http.createServer((request, response) => {
    log.push(request.url);
    const file = path.join(webDir, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const name = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    if (!name.startsWith(webDir) || !fs.existsSync(name) || !fs.statSync(name).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    fs.createReadStream(name).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, log })));
}

// What the executable gives for `rel` under `root`: its output and its lines on standard error.
function expected(root, rel, from, to) {
  const out = path.join(outDir, 'expected.out');
  const run = spawnSync(wenmap, ['-v', from, rel, to, out], { cwd: root });
  if (run.status !== 0) throw new Error(`wenmap ${from} ${rel} ${to}: status ${run.status}`);
  const lines = run.stderr.toString().split('\n').filter((line) => line.startsWith('wenmap: '));
  return { bytes: fs.readFileSync(out), lines };
}

function convertWithExe(from, input, to, output) {
  execFileSync(wenmap, ['-q', from, input, to, output]);
}

class Downloads {
  constructor(session, dir) {
    this.dir = dir;
    this.waiting = new Map();
    this.names = new Map();
    session.on('Browser.downloadWillBegin', (e) => this.names.set(e.guid, e.suggestedFilename));
    session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed' || e.state === 'canceled') {
        const done = this.waiting.get('next');
        this.waiting.delete('next');
        if (done) done({ guid: e.guid, state: e.state, name: this.names.get(e.guid), file: path.join(this.dir, e.guid) });
      }
    });
  }

  // The download that `click` starts; a canceled one when none has ended within two minutes.
  async take(click) {
    const finished = new Promise((resolve) => {
      this.waiting.set('next', resolve);
      setTimeout(() => resolve({ state: 'timed out', name: '', file: '/dev/null' }), 120000).unref();
    });
    await click();
    return finished;
  }
}

async function waitIdle(page, files) {
  await page.waitForFunction((n) => document.querySelectorAll('#results .file').length === n &&
    document.body.dataset.idle === 'yes' &&
    [...document.querySelectorAll('#results .file')].every((c) => ['done', 'lost', 'error'].includes(c.dataset.state)),
  { timeout: 600000, polling: 100 }, files);
}

// One batch: the files through the page from `from` to `to`, each compared with the executable.
// files: [{root, rel, via}], given one by one to the file chooser, or with `via` 'folder' or
// 'drop' as the folder `rel` begins with, to the folder chooser or dropped onto the page.
// `watch`: the progress bar must be seen part of the way.
async function batch(page, downloads, { label, from, to, files, watch }) {
  console.log(`browser test: ${label}`);
  await page.bringToFront();
  await page.click('#clear');
  await page.select('#from', from);
  await page.select('#to', to);
  const chosen = files.filter((f) => !f.via);
  if (chosen.length) await (await page.$('#files')).uploadFile(...chosen.map((f) => path.join(f.root, f.rel)));
  const folders = (via) => [...new Set(files.filter((f) => f.via === via).map((f) => path.join(f.root, f.rel.split('/')[0])))];
  for (const folder of folders('folder')) await (await page.$('#folder')).uploadFile(folder);
  if (folders('drop').length) await drop(page, folders('drop'));
  if (watch) {
    const partway = await page.waitForFunction(() => {
      const bar = document.querySelector('#results .file progress');
      return bar && (bar.value > 0 && bar.value < 1 ? 'seen' : bar.closest('.file').dataset.seconds ? 'missed' : false);
    }, { polling: 'mutation', timeout: 600000 });
    check(await partway.jsonValue() === 'seen', `${label}: the progress bar shows the conversion part of the way`);
  }
  await waitIdle(page, files.length);
  const cards = await page.$$eval('#results .file', (all) => all.map((c) => ({
    name: c.querySelector('.name').textContent, state: c.dataset.state, seconds: Number(c.dataset.seconds),
    memory: Number(c.dataset.memory), onDisk: c.dataset.onDisk === 'true', report: c.querySelector('.report').textContent,
    detected: c.querySelector('.detected').textContent,
    verbose: c.querySelector('.verbose pre').textContent })));
  const zip = await downloads.take(() => page.click('#zip'));
  check(zip.state === 'completed', `${label}: the zip downloads`, await page.$eval('#summary', (e) => e.textContent));
  const unpacked = path.join(outDir, 'unzipped', label.replace(/[^A-Za-z0-9.-]+/g, '_'));
  fs.rmSync(unpacked, { recursive: true, force: true });
  // Python's zipfile checks each entry's CRC-32 as it reads it.
  const unzip = spawnSync('/usr/bin/python3', ['-c',
    'import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nbad = z.testzip()\nif bad: sys.exit("bad CRC-32: " + bad)\n' +
    'z.extractall(sys.argv[2])\nprint("\\n".join(z.namelist()))', zip.file, unpacked]);
  check(unzip.status === 0, `${label}: the zip is sound`, unzip.stderr.toString().trim());
  const names = unzip.stdout.toString().trim().split('\n');
  const paths = files.map((f) => f.rel);
  check(JSON.stringify(names.sort()) === JSON.stringify(paths.sort()), `${label}: the zip holds the files by their paths`,
    `${names} instead of ${paths}`);
  for (const [n, file] of files.entries()) {
    const want = expected(file.root, file.rel, from, to);
    const card = cards.find((c) => c.name === file.rel);
    if (!card) {
      check(false, `${label}: ${file.rel} is shown`);
      continue;
    }
    const got = fs.existsSync(path.join(unpacked, file.rel)) ? fs.readFileSync(path.join(unpacked, file.rel)) : Buffer.alloc(0);
    check(got.equals(want.bytes), `${label}: ${file.rel} in the zip is the executable's output`,
      `${got.length} bytes instead of ${want.bytes.length}`);
    const shown = [...(card.detected ? [card.detected] : []), ...(card.verbose ? card.verbose.split('\n') : []),
      ...(card.report ? card.report.split('\n') : [])];
    check(JSON.stringify(shown) === JSON.stringify(want.lines), `${label}: ${file.rel}: the report is the executable's -v`,
      `page:\n    ${shown.slice(0, 5).join('\n    ')}\n  wenmap:\n    ${want.lines.slice(0, 5).join('\n    ')}`);
    // AUTO's line says which set was read, and user-defined characters were kept: neither is a loss.
    const lossy = want.lines.slice(card.detected ? 1 : 0).some((l) => !/kept as (a )?private-use character/.test(l));
    check(card.state === (lossy ? 'lost' : 'done'), `${label}: ${file.rel} is marked as ${lossy ? 'lossy' : 'whole'}`);
    if (n === 0) {
      const single = await downloads.take(() => page.click(`#results .file:nth-child(1) .download`));
      check(single.name === path.basename(file.rel), `${label}: the download is called ${path.basename(file.rel)}`, single.name);
      check(fs.readFileSync(single.file).equals(want.bytes), `${label}: ${file.rel} downloaded alone is the executable's output`);
    }
  }
  return cards;
}

// Drags `paths` onto the page's drop zone, as a file manager would.
async function drop(page, paths) {
  const box = await (await page.$('#drop')).boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const session = await page.createCDPSession();
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, ...at, data });
  await session.detach();
}

function chromiumArgs(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1200,1400'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

function megabytesPerSecond(bytes, seconds) {
  return bytes / (1 << 20) / seconds;
}

// The executable's time for a conversion.
function timeExe(from, input, to, output) {
  const start = process.hrtime.bigint();
  convertWithExe(from, input, to, output);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const { server, log } = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wenmap-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: false, args: chromiumArgs(profile),
  });
  try {
    const downloadDir = path.join(outDir, 'downloads');
    fs.rmSync(downloadDir, { recursive: true, force: true });
    fs.mkdirSync(downloadDir, { recursive: true });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloadDir, eventsEnabled: true });
    const downloads = new Downloads(session, downloadDir);

    const foreign = [];
    const open = async (query) => {
      const opened = await browser.newPage();
      await opened.setViewport({ width: 1200, height: 1400 });
      opened.on('request', (r) => {
        if (!/^(blob|data):/.test(r.url()) && !r.url().startsWith(`${origin}/`)) foreign.push(r.url());
      });
      opened.on('pageerror', (error) => check(false, 'the page runs without errors', String(error)));
      await opened.goto(`${origin}/${query}`, { waitUntil: 'load' });
      await opened.waitForFunction(() => document.querySelector('#to').options.length > 0, { timeout: 60000 });
      return opened;
    };
    const page = await open('');
    const loaded = log.length;
    check(log.includes('/wenmap.wasm'), 'the page loads wenmap.wasm', log.join(' '));
    const sets = await page.$$eval('#to option', (options) => options.map((o) => o.value));
    check(await page.$eval('#to', (s) => s.value) === 'UTF-8', 'the output code is UTF-8 at first');

    // The samples chosen, a letter with codes that cannot be converted in a folder dropped onto
    // the page, and a folder of folders chosen.
    await batch(page, downloads, { label: 'samples', from: 'BIG5', to: 'UTF-8', files: [
      { root: examplesDir, rel: 'sample.big5' }, { root: examplesDir, rel: 'table.big5' },
      { root: inputDir, rel: 'empty.txt' }, { root: inputDir, rel: 'letters/letter.big5', via: 'drop' },
      { root: inputDir, rel: 'archive/1987/table.big5', via: 'folder' },
      { root: inputDir, rel: 'archive/sample.big5', via: 'folder' }] });
    await page.screenshot({ path: path.join(outDir, 'page.png'), fullPage: true });

    // A file of every code set, made from every Big5 code by the executable, each way.
    const codesDir = path.join(outDir, 'codes');
    fs.mkdirSync(codesDir, { recursive: true });
    const unicode = path.join(codesDir, 'all-codes.utf8');
    convertWithExe('BIG5', path.join(inputDir, 'all-codes.big5'), 'UTF-8', unicode);
    check(log.length === loaded, 'nothing is asked of the server after the page has loaded', log.slice(loaded).join(' '));

    // Opened from disk, where chromium starts no worker, the page says how to open it instead.
    const fromDisk = await browser.newPage();
    await fromDisk.goto(`file://${path.join(webDir, 'index.html')}`, { waitUntil: 'load' });
    const told = await fromDisk.waitForFunction(() => document.body.dataset.broken === 'yes' ||
      document.querySelector('#to').options.length > 0, { timeout: 60000 }).then(() =>
      fromDisk.$eval('#summary', (e) => e.textContent));
    check(/http\.server/.test(told) || await fromDisk.$eval('#to', (s) => s.options.length > 0),
      'opened from disk, the page converts or says how to open it', told);
    await fromDisk.close();
    const cut = await open('?piece=4099');
    const loadedAgain = log.length;
    for (const set of sets) {
      convertWithExe('UTF-8', unicode, set, path.join(codesDir, `${set}.txt`));
      const files = [{ root: codesDir, rel: `${set}.txt` }, { root: inputDir, rel: 'random.bin' }];
      await batch(page, downloads, { label: `${set} to UTF-8`, from: set, to: 'UTF-8', files });
      // Codes, shifts and lines cut between the pieces of the conversion.
      await batch(cut, downloads, { label: `${set} to UTF-8 in pieces of 4099 bytes`, from: set, to: 'UTF-8', files });
      await batch(page, downloads, { label: `UTF-8 to ${set}`, from: 'UTF-8', to: set, files: [{ root: codesDir, rel: 'all-codes.utf8' }] });
    }
    await cut.close();
    // AUTO: each file in the code set detected, as the executable detects it.
    const samples = sets.map((set) => {
      convertWithExe('BIG5', path.join(examplesDir, 'sample.big5'), set, path.join(codesDir, `sample.${set}`));
      return { root: codesDir, rel: `sample.${set}` };
    });
    await batch(page, downloads, { label: 'AUTO to UTF-8', from: 'AUTO', to: 'UTF-8', files: samples });
    // More failures than are listed, of both kinds.
    await batch(page, downloads, { label: 'BIG5 to TELEGRAPH', from: 'BIG5', to: 'TELEGRAPH', files: [{ root: inputDir, rel: 'all-codes.big5' }] });

    // The large file: the page's speed against the executable's.
    const large = path.join(inputDir, 'large.big5');
    const size = fs.statSync(large).size;
    // Page and executable take turns, so that both meet the same load of a shared machine.
    let card = null;
    let exeSeconds = Infinity;
    for (let run = 0; run < 3; run++) {
      const [converted] = await batch(page, downloads, { label: `large, run ${run + 1}`, from: 'BIG5', to: 'UTF-8', watch: true,
                                                         files: [{ root: inputDir, rel: 'large.big5' }] });
      if (!card || converted.seconds < card.seconds) card = converted;
      exeSeconds = Math.min(exeSeconds, timeExe('BIG5', large, 'UTF-8', path.join(outDir, 'large.out')));
    }
    const pageSpeed = megabytesPerSecond(size, card.seconds);
    const exeSpeed = megabytesPerSecond(size, exeSeconds);
    console.log(`speed: ${(size / (1 << 20)).toFixed(0)} MB of Big5 to UTF-8: page ${pageSpeed.toFixed(0)} MB/s ` +
                `(best of 3: ${card.seconds.toFixed(2)} s, WebAssembly memory ${(card.memory / (1 << 20)).toFixed(0)} MB, ` +
                `output ${card.onDisk ? 'on disk' : 'in memory'}), ` +
                `executable ${exeSpeed.toFixed(0)} MB/s (best of 3: ${exeSeconds.toFixed(2)} s): the page at ` +
                `${(pageSpeed / exeSpeed).toFixed(2)} of the executable's speed (target 0.33)`);

    check(log.length === loadedAgain, 'nothing is asked of the server after the pages have loaded',
      log.slice(loadedAgain).join(' '));
    check(foreign.length === 0, 'the page asks for nothing but its own files', foreign.join(' '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`browser test: ${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}, (error) => {
  console.log(`browser test: ${error.stack || error}`);
  console.log(`browser test: ${passed} passed, ${failed + 1} failed`);
  process.exitCode = 1;
});
