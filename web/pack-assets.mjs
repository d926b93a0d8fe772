// Copies the native build's content folder for the page, with the sound
// effects turned from WAV into Ogg Vorbis (a tenth of the size to download)
// and sounds.json pointing at them. Every other file is copied as it is.
//   node web/pack-assets.mjs SRC DEST
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const [src, dest] = process.argv.slice(2);
if (!src || !dest) {
  console.error('usage: pack-assets.mjs SRC DEST');
  process.exit(2);
}
if (!fs.existsSync(path.join(src, 'sounds.json'))) {
  console.error(`pack-assets: ${src} holds no content (build the native game first: make build)`);
  process.exit(1);
}

fs.rmSync(dest, { recursive: true, force: true });
fs.cpSync(src, dest, { recursive: true });

const manifest = path.join(dest, 'sounds.json');
const sounds = JSON.parse(fs.readFileSync(manifest, 'utf8'));
const jobs = [];
for (const sound of Object.values(sounds.sounds)) {
  if (!sound.file.endsWith('.wav')) continue;
  const wav = path.join(dest, sound.file);
  const ogg = wav.replace(/\.wav$/, '.ogg');
  sound.file = sound.file.replace(/\.wav$/, '.ogg');
  jobs.push(async () => {
    await run('oggenc', ['-Q', '-q', '4', '-o', ogg, wav]);
    fs.rmSync(wav);
  });
}
const workers = Array.from({ length: Math.min(4, os.cpus().length) }, async () => {
  while (jobs.length) await jobs.shift()();
});
await Promise.all(workers);
fs.writeFileSync(manifest, JSON.stringify(sounds));
