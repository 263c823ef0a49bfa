#!/usr/bin/env bash
# Builds the browser build (installing what is missing) and serves it on localhost:
#   bash tools/serve_web.sh [PORT]      then open http://localhost:PORT/ (default 8080)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8080}"
bash "$root/tools/setup_web.sh" "$root/build-web"
echo "Short Order is served at http://localhost:$port/ (Ctrl+C stops)"
exec node "$root/tests/web/serve.mjs" "$root/build-web/page" "$port"
