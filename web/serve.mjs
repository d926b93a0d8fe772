// Serves the page (build/web/) on localhost, for a person to play it and for
// the browser test. Only the page's own files are served (the files at the
// top of the folder, not the build's folders beside them), gzip-compressed
// for browsers that take it, as any web host would.
//   node web/serve.mjs [DIR] [PORT]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// `mounts` maps further URL prefixes ("/replays/") to folders.
export function serve(dir, port = 8080, mounts = {}) {
  const gzipped = new Map();  // file -> {mtime, body}
  // Compressed before the first request, so no load waits for it.
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    const stat = fs.statSync(file);
    if (stat.isFile() && kTypes[path.extname(file)])
      gzipped.set(file, { mtime: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) });
  }
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let name = decodeURIComponent(url.pathname);
    let root = dir;
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (name.startsWith(prefix)) {
        root = folder;
        name = name.slice(prefix.length - 1);
      }
    }
    if (name === '/') name = '/index.html';
    const base = name.slice(1);
    const file = path.join(root, base);
    let stat;
    try {
      stat = fs.statSync(file);
    } catch {
      stat = null;
    }
    if (!base || base.includes('/') || base.startsWith('.') || !stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let cached = gzipped.get(file);
      if (!cached || cached.mtime !== stat.mtimeMs) {
        cached = { mtime: stat.mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
        gzipped.set(file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve: ${dir}/index.html is missing (make web builds it)`);
    process.exit(1);
  }
  await serve(dir, port);
  console.log(`Coreshard is at http://127.0.0.1:${port}/ (Ctrl+C stops the server)`);
}
