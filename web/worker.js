// The page's worker: converts files a piece at a time through wenmap.wasm, so that the page stays
// responsive and memory stays bounded by the piece whatever the size of the file, and writes the
// zip of the outputs. Everything happens here, in the browser: nothing is sent anywhere.
'use strict';
importScripts('wenmap.js', 'zip.js');

const PIECE = 4 << 20;        // bytes of input converted per call, unless the page asks for others
const PREVIEW = 64 << 10;     // bytes of input shown in the preview
const LISTED = 1000;          // failures listed per file, as -v lists them
const DETECTED = 1 << 20;     // bytes of a file's start that AUTO detects its code set from
const wenmapReady = createWenmap();
const outputs = outputFolder();
let conversions = 0;          // for the names of the outputs

// A string in the module's memory for the duration of `use`.
function withString(m, text, use) {
  const size = m.lengthBytesUTF8(text) + 1;
  const at = m._malloc(size);
  m.stringToUTF8(text, at, size);
  try {
    return use(at);
  } finally {
    m._free(at);
  }
}

function open(m, from, to, skip, name) {
  return withString(m, from, (f) => withString(m, to, (t) => withString(m, name, (n) => m._wmw_open(f, t, skip, n))));
}

function codeSets(m) {
  const sets = [];
  for (let i = 0; i < m._wmw_code_set_count(); i++) {
    const field = (n) => m.UTF8ToString(m._wmw_code_set_field(i, n));
    sets.push({ letter: String.fromCharCode(m._wmw_code_set_letter(i)), name: field(0), alias: field(1),
                title: field(2), about: field(3) });
  }
  return sets;
}

// The failures the session's last piece met, up to LISTED in all, onto `failures`.
function takeFailures(m, session, failures) {
  for (const line of m.UTF8ToString(m._wmw_failures(session)).split('\n')) {
    if (!line || failures.length === LISTED) continue;
    const [kind, lineNo, byte, hex, verbose] = line.split('\t');
    failures.push({ kind, line: Number(lineNo), byte: Number(byte), hex, verbose });
  }
}

// The beginning of the input in UTF-8, cut at a line end where there is one, with the same
// substitutions as the conversion.
function preview(m, job, reader) {
  let bytes = new Uint8Array(reader.readAsArrayBuffer(job.file.slice(0, PREVIEW)));
  const cut = bytes.lastIndexOf(10);
  if (job.file.size > PREVIEW && cut >= 0) bytes = bytes.subarray(0, cut + 1);
  const session = open(m, job.from, 'UTF-8', job.skip, job.name);
  m.HEAPU8.set(bytes, m._wmw_input(session, bytes.length));
  const written = m._wmw_convert(session, bytes.length, 1);
  const at = m._wmw_output(session);
  const text = new TextDecoder().decode(m.HEAPU8.subarray(at, at + written));
  m._wmw_close(session);
  return text;
}

// The code set of a file whose input code is AUTO, from its first megabyte as the executable
// detects it: { name, confidence }, or an error when no set reads it as text.
function detectFile(m, file, reader) {
  const bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(0, DETECTED)));
  const text = m._malloc(Math.max(bytes.length, 1));
  const name = m._malloc(64);
  try {
    m.HEAPU8.set(bytes, text);
    const confidence = m._wmw_detect(text, bytes.length, name, 64);
    if (confidence < 0) throw new Error('無法判斷編碼 · code set unknown: choose the input code');
    return { name: m.UTF8ToString(name), confidence };
  } finally {
    m._free(name);
    m._free(text);
  }
}

// Converts the file a piece at a time, as its stream gives it: the pieces gather in the module's
// input room, so that each byte is copied once on its way in.
async function convertFile(m, job) {
  const detected = job.from === 'AUTO' ? detectFile(m, job.file, new FileReaderSync()) : null;
  if (detected) job.from = detected.name;
  const session = open(m, job.from, job.to, job.skip, job.name);
  if (!session) throw new Error(`unknown code set: ${job.from} or ${job.to}`);
  const size = job.file.size;
  const piece = job.piece > 0 ? job.piece : PIECE;
  const stored = `output-${++conversions}`;
  const sink = await outputSink(stored);
  const failures = [];
  const started = performance.now();
  let lastProgress = 0;
  let done = 0;
  const convert = (length, last) => {
    const written = m._wmw_convert(session, length, last ? 1 : 0);
    const at = m._wmw_output(session);
    if (written) sink.write(m.HEAPU8.subarray(at, at + written));
    takeFailures(m, session, failures);
    done += length;
    const now = performance.now();
    if (now - lastProgress > 100 || last) {
      postMessage({ type: 'progress', id: job.id, done, size });
      lastProgress = now;
    }
  };
  try {
    const reader = job.file.stream().getReader();
    let room = m._wmw_input(session, piece);
    let filled = 0;
    // The next chunk is asked for before this one is converted, so that reading goes on meanwhile.
    for (let next = reader.read(); ;) {
      const { value, done: ended } = await next;
      if (!ended) next = reader.read();
      if (ended) break;
      for (let taken = 0; taken < value.length;) {
        const n = Math.min(piece - filled, value.length - taken);
        m.HEAPU8.set(value.subarray(taken, taken + n), room + filled);
        filled += n;
        taken += n;
        if (filled === piece) {
          convert(filled, false);
          room = m._wmw_input(session, piece);
          filled = 0;
        }
      }
    }
    convert(filled, true);
    const blob = await sink.finish();
    const seconds = (performance.now() - started) / 1000;
    return {
      type: 'done', id: job.id, blob, stored, seconds, failures, unlisted: m._wmw_unlisted(session), detected,
      invalid: m._wmw_count(session, 0), unmapped: m._wmw_count(session, 1),
      report: m.UTF8ToString(m._wmw_report(session)), title: m.UTF8ToString(m._wmw_output_title(session)),
      preview: preview(m, job, new FileReaderSync()), memory: m.HEAPU8.length,
    };
  } catch (error) {
    sink.abandon();
    throw error;
  } finally {
    m._wmw_close(session);
  }
}

// The outputs wait on disk, in a folder of this page's own in the origin's private file system,
// where the browser has one: Blobs of that many megabytes would stay in memory until collected.
// The folder is held by a lock while the page is open; folders left by closed pages are removed.
async function outputFolder() {
  try {
    const root = await navigator.storage.getDirectory();
    const left = [];
    for await (const [name] of root.entries()) if (name.startsWith('wenmap-')) left.push(name);
    for (const name of left) {
      await navigator.locks.request(name, { ifAvailable: true }, (lock) => lock && root.removeEntry(name, { recursive: true }));
    }
    const name = `wenmap-${Date.now()}-${Math.random().toString(36).slice(2)}`;
    await new Promise((held) => navigator.locks.request(name, () => {
      held();
      return new Promise(() => {});  // held until the page closes
    }));
    return await root.getDirectoryHandle(name, { create: true });
  } catch {
    return null;
  }
}

// Where the output of one file goes: a file of the output folder, or Blobs in memory without one.
async function outputSink(name) {
  const folder = await outputs;
  if (folder) {
    try {
      const handle = await folder.getFileHandle(name, { create: true });
      const access = await handle.createSyncAccessHandle();
      access.truncate(0);
      let at = 0;
      return {
        write: (bytes) => { at += access.write(bytes, { at }); },
        finish: async () => {
          access.close();
          return handle.getFile();
        },
        abandon: () => access.close(),
      };
    } catch {
      // the Blobs below
    }
  }
  const parts = [];
  return { write: (bytes) => parts.push(new Blob([bytes])), finish: async () => new Blob(parts), abandon: () => {} };
}

// Removes the outputs of files the page no longer shows.
async function forget(names) {
  const folder = await outputs;
  for (const name of names) await folder?.removeEntry(name).catch(() => {});
}

// The CRC-32 of a blob, read a piece at a time.
function blobCrc(blob, reader) {
  let crc = 0;
  for (let start = 0; start < blob.size; start += PIECE) {
    crc = crc32(new Uint8Array(reader.readAsArrayBuffer(blob.slice(start, start + PIECE))), crc);
  }
  return crc;
}

onmessage = async (event) => {
  const job = event.data;
  const m = await wenmapReady;
  try {
    if (job.type === 'sets') {
      postMessage({ type: 'sets', sets: codeSets(m) });
    } else if (job.type === 'convert') {
      postMessage(await convertFile(m, job));
    } else if (job.type === 'forget') {
      await forget(job.names);
    } else if (job.type === 'zip') {
      const reader = new FileReaderSync();
      const entries = job.entries.map((e) => ({ name: e.name, blob: e.blob, crc: blobCrc(e.blob, reader) }));
      postMessage({ type: 'zip', blob: zipBlob(entries) });
    }
  } catch (error) {
    postMessage({ type: 'error', id: job.id, message: String(error && error.message || error) });
  }
};
