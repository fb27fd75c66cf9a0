// A static web server for one folder on a free local port, as any host would serve the site.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.flac': 'audio/flac', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Resolves to {url, close, bytesSent()}; bytesSent counts the bodies served.
export function serve(folder) {
  let sent = 0;
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = path.join(folder, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    if (!file.startsWith(path.resolve(folder)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    sent += body.length;
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'no-cache' });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const sockets = new Set();
      server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        bytesSent: () => sent,
        close: () => new Promise((done) => { for (const s of sockets) s.destroy(); server.close(done); }),
      });
    });
  });
}
