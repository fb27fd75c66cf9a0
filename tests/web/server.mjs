// A static web server for one folder on a free local port, as any host would serve the site.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.flac': 'audio/flac', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.ttf': 'font/ttf',
};

// Resolves to {url, close, bytesSent(), serveFrom(folder), broken}: bytesSent counts the bodies
// served; serveFrom publishes another folder at the same address, as a new version of a site;
// broken maps a file's path (as in the site, 'recordings/...') to how it fails: 'missing' (404),
// 'cut' (its length announced, half of it sent, the connection then dropped) or 'untyped' (whole,
// but called application/octet-stream, as a host that knows no wasm does).
export function serve(folder) {
  let sent = 0, root = path.resolve(folder);
  const broken = new Map();
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    const failure = broken.get(path.relative(root, file).split(path.sep).join('/'));
    if (failure === 'missing' || !file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    const type = failure === 'untyped' ? undefined : types[path.extname(file)];
    response.writeHead(200, { 'Content-Type': type || 'application/octet-stream',
                              'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    if (failure === 'cut') {
      sent += body.length >> 1;
      response.write(body.subarray(0, body.length >> 1), () => response.destroy());
      return;
    }
    sent += body.length;
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const sockets = new Set();
      server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        bytesSent: () => sent,
        serveFrom: (other) => { root = path.resolve(other); },
        broken,
        close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
      });
    });
  });
}
