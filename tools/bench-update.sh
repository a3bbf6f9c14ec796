#!/usr/bin/env bash
# The update check with a 200 MiB signed installer from the loopback test server, which
# compresses for a client that asks for it: wall time and peak memory of fetch and verify, and
# whether compression was asked; then the verification alone against openssl's own.
# Usage: tools/bench-update.sh [build folder]   (default: <repo>/build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target bench_update >/dev/null
bench=$build/tests/app/update/bench/bench_update
work=$(mktemp -d)
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www/download"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout "$work/server.key" \
    -out "$work/server.crt" -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null
openssl genrsa -out "$work/publisher.key" 3072 2>/dev/null
openssl pkey -in "$work/publisher.key" -pubout -out "$work/publisher.pem"
head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/www/download/setup"
openssl dgst -sha256 -sign "$work/publisher.key" -out "$work/www/download/setup.sig" \
    "$work/www/download/setup"

# The server ends when its input closes; the fifo's writer is this script.
mkfifo "$work/stdin"
/usr/bin/python3 "$root/tests/app/update/updateserver.py" "$work/www" "$work/server.crt" \
    "$work/server.key" <"$work/stdin" >"$work/server.log" &
server_pid=$!
exec 3>"$work/stdin"
for _ in $(seq 50); do [ -s "$work/server.log" ] && break; sleep 0.1; done
port=$(head -1 "$work/server.log" | cut -d' ' -f1)

echo "== fetch and verify 200 MiB"
"$bench" fetch "https://127.0.0.1:$port/download/setup" "$work/server.crt" "$work/publisher.pem"
# The server compresses for a client that accepts it ("gzip" after the path): what it was asked.
sed -n 's/^/server: /; 2,$p' "$work/server.log"

echo "== verification alone"
file=$work/www/download/setup
hyperfine --warmup 1 --runs 10 \
    "$bench verify $file $work/publisher.pem" \
    "openssl dgst -sha256 -verify $work/publisher.pem -signature $file.sig $file"
exec 3>&-
