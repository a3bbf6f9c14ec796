#!/usr/bin/env bash
# Signs an installer for the update check: writes the detached SHA-256 signature that kelvo
# checks against the publisher key compiled in (KELVARO_PUBLISHER_KEY), then checks it.
# Usage: tools/sign-installer.sh PRIVATE_KEY.pem INSTALLER [PUBLIC_KEY.pem]
#   PRIVATE_KEY.pem  the publisher's private key (RSA or EC); never kept in the repository
#   INSTALLER        the file named setup that the update description points to
#   PUBLIC_KEY.pem   the key to check against (default: resources/keys/publisher.pem)
# Publish INSTALLER.sig beside INSTALLER on the web server.
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
key=$1 installer=$2
public=${3:-$(cd "$(dirname "$0")/.." && pwd)/resources/keys/publisher.pem}
openssl dgst -sha256 -sign "$key" -out "$installer.sig" "$installer"
openssl dgst -sha256 -verify "$public" -signature "$installer.sig" "$installer"
