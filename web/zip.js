// A zip archive of stored (uncompressed) entries, written by the page itself: local headers with
// the CRC-32 and sizes in front of each file, the central directory and its end record. Entries
// and the archive stay below 4 GiB (no zip64).
'use strict';

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

// The CRC-32 of `bytes` continued from `crc` (0 for the start).
function crc32(bytes, crc = 0) {
  let c = ~crc >>> 0;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return ~c >>> 0;
}

// MS-DOS time and date of `when`, as zip headers hold them.
function dosTime(when) {
  return {
    time: (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1),
    date: ((Math.max(when.getFullYear(), 1980) - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate(),
  };
}

// Little-endian fields into a header of `size` bytes.
function header(size, fields) {
  const bytes = new Uint8Array(size);
  const view = new DataView(bytes.buffer);
  let at = 0;
  for (const [width, value] of fields) {
    if (width === 2) view.setUint16(at, value, true);
    else view.setUint32(at, value, true);
    at += width;
  }
  return bytes;
}

const UTF8_NAMES = 0x0800;  // general-purpose flag: the names are UTF-8

// The archive of `entries` ({name, blob, crc}) as a Blob; the blobs are referenced, not copied.
function zipBlob(entries, when = new Date()) {
  const encoder = new TextEncoder();
  const { time, date } = dosTime(when);
  const parts = [];
  const directory = [];
  let offset = 0;
  for (const entry of entries) {
    const name = encoder.encode(entry.name);
    const size = entry.blob.size;
    if (size >= 0xffffffff || offset + size >= 0xffffffff) throw new RangeError('zip: over 4 GiB');
    const common = [[2, 20], [2, UTF8_NAMES], [2, 0], [2, time], [2, date], [4, entry.crc], [4, size], [4, size],
                    [2, name.length], [2, 0]];
    const local = header(30, [[4, 0x04034b50], ...common]);
    directory.push(header(46, [[4, 0x02014b50], [2, 20], ...common, [2, 0], [2, 0], [2, 0], [4, 0], [4, offset]]), name);
    parts.push(local, name, entry.blob);
    offset += local.length + name.length + size;
  }
  const directorySize = directory.reduce((sum, part) => sum + part.length, 0);
  const end = header(22, [[4, 0x06054b50], [2, 0], [2, 0], [2, entries.length], [2, entries.length],
                          [4, directorySize], [4, offset], [2, 0]]);
  return new Blob([...parts, ...directory, end], { type: 'application/zip' });
}

if (typeof module !== 'undefined') module.exports = { crc32, zipBlob };
