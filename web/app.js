// The page: takes files (dropped, chosen, or a whole folder), has the worker convert them one
// after another, and shows per file what came out, what could not be converted and where.
'use strict';

const worker = startWorker();
const files = [];        // {id, file, path, card, result}
let pending = [];        // ids waiting for the worker, the first of them converting
let zipping = false;
let zipError = '';
// ?piece=N converts N bytes per call instead of the worker's pieces of megabytes (for tests).
const piece = Number(new URLSearchParams(location.search).get('piece')) || 0;
const $ = (selector, root = document) => root.querySelector(selector);

// Some browsers start no worker for a page opened from disk (Chromium refuses it at once, others
// fail to load it): the page says how to open it instead.
function startWorker() {
  try {
    const started = new Worker('worker.js');
    started.onerror = (event) => {
      event.preventDefault();
      cannotConvert();
    };
    return started;
  } catch {
    window.addEventListener('DOMContentLoaded', cannotConvert);
    return null;
  }
}

function cannotConvert() {
  document.body.dataset.broken = 'yes';
  $('#summary').textContent = '✖ 這個瀏覽器不讓從磁碟開啟的頁面轉換；請用本機伺服器開啟，例如 python3 -m http.server -d build/web · ' +
    'This browser does not let a page opened from disk convert: serve it, e.g. python3 -m http.server -d build/web';
}

function formatBytes(n) {
  if (n < 1024) return `${n} B`;
  if (n < 1 << 20) return `${(n / 1024).toFixed(1)} KB`;
  return `${(n / (1 << 20)).toFixed(1)} MB`;
}

function fillCodeSets(sets) {
  for (const select of [$('#from'), $('#to')]) {
    for (const set of sets) {
      const option = document.createElement('option');
      option.value = set.name;
      option.textContent = `${set.letter} · ${set.name}${set.alias ? ` (${set.alias})` : ''} — ${set.about}`;
      select.append(option);
    }
  }
  const auto = document.createElement('option');
  auto.value = 'AUTO';
  auto.textContent = 'AUTO · 自動判斷 — detect the code set of each file';
  $('#from').prepend(auto);
  $('#from').value = sets.some((s) => s.name === 'BIG5') ? 'BIG5' : sets[0].name;
  $('#to').value = sets.find((s) => s.letter === 'U').name;
}

// The relative path of a file: within the folder it came in, or its name.
function pathOf(file, entryPath) {
  return (entryPath || file.webkitRelativePath || file.name).replace(/^\/+/, '');
}

function addFiles(list) {
  if (!worker) return;
  for (const { file, path } of list) {
    const entry = { id: files.length, file, path, card: makeCard(path, file.size), result: null };
    files.push(entry);
    pending.push(entry.id);
    if (pending.length === 1) startNext();
  }
  updateSummary();
}

function makeCard(path, size) {
  const card = $('#card').content.firstElementChild.cloneNode(true);
  $('.name', card).textContent = path;
  $('.sizes', card).textContent = formatBytes(size);
  $('.status', card).textContent = '等待中 · waiting';
  $('#results').append(card);
  return card;
}

function startNext() {
  if (pending.length === 0) return updateSummary();
  const entry = files[pending[0]];
  entry.skip = $('#skip').checked;
  entry.card.dataset.state = 'converting';
  $('.status', entry.card).textContent = '轉換中 · converting…';
  worker.postMessage({ type: 'convert', id: entry.id, file: entry.file, name: entry.path,
                       from: $('#from').value, to: $('#to').value, skip: entry.skip ? 1 : 0, piece });
}

function showProgress({ id, done, size }) {
  const card = files[id].card;
  $('progress', card).value = size ? done / size : 1;
  $('.status', card).textContent = `轉換中 · converting… ${formatBytes(done)} / ${formatBytes(size)}`;
}

function showResult(result) {
  const entry = files[result.id];
  entry.result = result;
  const card = entry.card;
  const lost = result.invalid + result.unmapped;
  card.dataset.state = lost ? 'lost' : 'done';
  card.dataset.seconds = result.seconds;
  card.dataset.memory = result.memory;
  card.dataset.onDisk = result.blob instanceof File;
  // Time and speed only where they mean something.
  const timing = entry.file.size >= 1 << 20
    ? ` · ${result.seconds.toFixed(2)} s · ${(entry.file.size / (1 << 20) / result.seconds).toFixed(0)} MB/s` : '';
  $('.sizes', card).textContent = `${formatBytes(entry.file.size)} → ${formatBytes(result.blob.size)}${timing}`;
  const kinds = [];
  if (result.invalid) kinds.push(`${result.invalid} 個無效碼 invalid`);
  if (result.unmapped) kinds.push(`${result.unmapped} 個字在 ${result.title} 中無對應 without a counterpart in ${result.title}`);
  const skipped = entry.skip;
  $('.status', card).textContent = lost
    ? `⚠ ${lost} 個碼無法轉換，已${skipped ? '略去' : '換成替代碼'} · ${lost} codes could not be converted and were ${
        skipped ? 'left out' : 'substituted'} (${kinds.join('; ')})`
    : '✔ 全部轉換，無遺失 · everything converted, nothing lost';
  $('.detected', card).textContent = result.detected
    ? `wenmap: ${entry.path}: read as ${result.detected.name} (${result.detected.confidence.toFixed(2)})` : '';
  $('.report', card).textContent = result.report ? result.report.split('\n').map((line) => `wenmap: ${line}`).join('\n') : '';
  showFailures(card, entry.path, result);
  showPreview(card, result);
  // Among several files, the previews of those that came out whole stay folded.
  $('.preview', card).open = lost > 0 || files.length === 1;
  const download = $('.download', card);
  download.disabled = false;
  download.onclick = () => save(result.blob, entry.path.split('/').pop());
}

// What each kind of listed code is, in the list and in the preview's marks.
const KIND_TEXT = {
  invalid: () => '無效碼 invalid code',
  unmapped: (title) => `在 ${title} 中無對應字 no counterpart in ${title}`,
  private: () => '造字，保留為私用字元 user-defined character kept as a private-use character',
};
const KIND_MARK = { invalid: '無效碼 invalid', unmapped: '無對應字 no counterpart', private: '造字 user-defined' };

function showFailures(card, path, result) {
  const box = $('.failures', card);
  box.hidden = result.failures.length === 0;
  if (box.hidden) return;
  $('summary', box).textContent = `無法轉換之處 · where codes could not be converted (${result.invalid + result.unmapped})`;
  box.open = true;
  const list = $('.list', box);
  list.replaceChildren(...result.failures.map((f) => {
    const item = document.createElement('li');
    item.className = f.kind;
    item.textContent = `第 ${f.line} 行第 ${f.byte} 位元組 line ${f.line}, byte ${f.byte}: ${f.hex} — ${KIND_TEXT[f.kind](result.title)}`;
    item.onclick = () => card.querySelector(`.lines li[value="${f.line}"]`)?.scrollIntoView({ block: 'center' });
    return item;
  }));
  $('.more', box).textContent = result.unlisted ? `…另有 ${result.unlisted} 個未列出 · ${result.unlisted} more not listed` : '';
  const verbose = result.failures.map((f) => f.verbose);
  if (result.unlisted) verbose.push(`wenmap: ${path}: ${result.unlisted} more codes not listed`);
  $('.verbose pre', box).textContent = verbose.join('\n');
}

// The preview's lines, numbered as the report counts them; a line with a failure is marked.
function showPreview(card, result) {
  const marks = new Map();
  for (const f of result.failures) {
    marks.set(f.line, [...(marks.get(f.line) || []), `${f.byte}: ${f.hex} ${KIND_MARK[f.kind]}`]);
  }
  const text = result.preview.endsWith('\n') ? result.preview.slice(0, -1) : result.preview || '（空檔案 · empty file）';
  const lines = text.split('\n').slice(0, 2000);
  $('.lines', $('.preview', card)).replaceChildren(...lines.map((line, n) => {
    const item = document.createElement('li');
    item.value = n + 1;
    item.textContent = line;
    const mark = marks.get(n + 1);
    if (mark) {
      item.className = 'lost';
      item.dataset.lost = `⚠ 第 ${n + 1} 行 line ${n + 1}, byte ${mark.join('; byte ')}`;
    }
    return item;
  }));
}

function showError({ id, message }) {
  if (id === undefined) {
    zipError = message;
    return;
  }
  const card = files[id].card;
  card.dataset.state = 'error';
  $('.status', card).textContent = `✖ 無法轉換 · could not convert: ${message}`;
}

function save(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function updateSummary() {
  const done = files.filter((f) => f.result).length;
  const lost = files.filter((f) => f.result && f.result.invalid + f.result.unmapped > 0).length;
  $('#summary').textContent = files.length === 0 ? '尚未選擇檔案 · No files yet'
    : `${done} / ${files.length} 個檔案已轉換 files converted${lost ? `，${lost} 個有無法轉換的碼 · ${lost} with codes that could not be converted` : ''}${
      zipError ? ` · ✖ 無法製作 zip · could not make the zip: ${zipError}` : ''}`;
  $('#zip').disabled = zipping || done === 0 || pending.length > 0;
  $('#clear').disabled = files.length === 0;
  document.body.dataset.idle = pending.length === 0 && !zipping ? 'yes' : 'no';
}

// The worker may drop the outputs the page shows.
function forgetResults() {
  worker.postMessage({ type: 'forget', names: files.filter((f) => f.result).map((f) => f.result.stored) });
}

// Every file again, after the codes or the choice of skipping changed.
function convertAgain() {
  if (pending.length > 0 || files.length === 0) return;
  forgetResults();
  for (const entry of files) {
    entry.result = null;
    entry.card.dataset.state = 'waiting';
    $('.download', entry.card).disabled = true;
    pending.push(entry.id);
  }
  startNext();
  updateSummary();
}

// The files below a dropped folder, with their paths in it.
async function filesOfEntry(entry) {
  if (entry.isFile) return [{ file: await new Promise((ok, fail) => entry.file(ok, fail)), path: entry.fullPath }];
  const reader = entry.createReader();
  const found = [];
  for (;;) {
    const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
    if (batch.length === 0) break;
    for (const child of batch) found.push(...await filesOfEntry(child));
  }
  return found;
}

if (worker) worker.onmessage = ({ data }) => {
  if (data.type === 'sets') fillCodeSets(data.sets);
  else if (data.type === 'progress') showProgress(data);
  else if (data.type === 'zip') {
    zipping = false;
    save(data.blob, `wenmap-${$('#to').value}.zip`);
  } else {
    if (data.type === 'done') showResult(data);
    else showError(data);
    if (data.id !== undefined && pending[0] === data.id) {
      pending.shift();
      startNext();
    } else zipping = false;
  }
  updateSummary();
};
worker?.postMessage({ type: 'sets' });

for (const id of ['#files', '#folder']) {
  $(id).addEventListener('change', (event) => {
    addFiles([...event.target.files].map((file) => ({ file, path: pathOf(file) })));
    event.target.value = '';
  });
}
for (const id of ['#from', '#to', '#skip']) $(id).addEventListener('change', convertAgain);

const drop = $('#drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry()).filter(Boolean);
  const found = [];
  for (const entry of entries) found.push(...await filesOfEntry(entry));
  addFiles(found.map(({ file, path }) => ({ file, path: pathOf(file, path) })));
});

$('#zip').addEventListener('click', () => {
  zipping = true;
  zipError = '';
  updateSummary();
  worker.postMessage({ type: 'zip', entries: files.filter((f) => f.result).map((f) => ({ name: f.path, blob: f.result.blob })) });
});
$('#clear').addEventListener('click', () => {
  if (pending.length > 0) return;
  forgetResults();
  files.length = 0;
  $('#results').replaceChildren();
  updateSummary();
});
