// A static server for the browser build on localhost, with the types a browser needs for
// WebAssembly and the web app manifest. Used by the browser test and by tools/serve_web.sh:
//   node tests/web/serve.mjs PAGE_DIR [PORT]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
                '.webmanifest': 'application/manifest+json', '.css': 'text/css' };

// Serves the files of dir on 127.0.0.1 (port 0: any free port); resolves to the server.
// headers: more response headers (a test's long-lived caching); server.root may be changed to
// serve another folder from then on.
export function serve(dir, port = 0, headers = { 'Cache-Control': 'no-cache' }) {
  const server = http.createServer((req, res) => {
    const root = server.root;
    const url = new URL(req.url, 'http://localhost');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...headers });
      res.end(data);
    });
  });
  server.root = path.resolve(dir);
  return new Promise(resolve => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(process.argv[2] || 'build-web/page', Number(process.argv[3] || 8080));
  console.log('serving ' + path.resolve(process.argv[2] || 'build-web/page') + ' at http://localhost:' +
              server.address().port + '/');
}
