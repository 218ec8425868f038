#!/usr/bin/env bash
# Test material for the updater, made at build time into OUT: a CA and a loopback server
# certificate that only the test executable trusts, a minisign key pair for test releases, and the
# `updater` entry of the test executable's configuration (loopback endpoints, that public key).
# Usage: make_test_material.sh OUT PORT1 PORT2
set -euo pipefail
out=$1 port1=$2 port2=$3
mkdir -p "$out"
cd "$out"

# The server certificate names 127.0.0.1 only, so that "localhost" tests the host-name check.
# It names it twice: as an IP address, which libcurl matches, and as a DNS name, which is all that
# wine's WinHTTP (8.0) compares with the host name.
generation=3
if [ ! -s ca.pem ] || [ ! -s server.pem ] || [ "$(cat pki-generation 2>/dev/null)" != "$generation" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
    -subj "/CN=TIVORO Quorel test CA" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr \
    -subj "/CN=127.0.0.1" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1,DNS:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >server.ext
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
    -days 3650 -extfile server.ext 2>/dev/null
  rm -f server.csr server.ext ca.srl
  echo "$generation" >pki-generation
fi

if [ ! -s release-test.pub ] || [ ! -s release-test.minisign.key ]; then
  rm -f release-test.pub release-test.minisign.key
  minisign -G -W -p release-test.pub -s release-test.minisign.key >/dev/null
fi

pubkey=$(base64 -w0 release-test.pub)
cat >updater-entry.json.new <<JSON
{
  "endpoints": [
    "https://127.0.0.1:${port1}/TIVORO-TELECHARGEMENTS/mises-a-jour/agriculture.json",
    "https://127.0.0.1:${port2}/Tivoro/TIVORO-TELECHARGEMENTS/main/mises-a-jour/agriculture.json"
  ],
  "pubkey": "${pubkey}",
  "windows": { "installMode": "passive" }
}
JSON
if cmp -s updater-entry.json.new updater-entry.json; then rm updater-entry.json.new; else mv updater-entry.json.new updater-entry.json; fi
