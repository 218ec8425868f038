#!/usr/bin/env bash
# Packages for the Windows install tests, signed on the build machine: under wine the tests cannot
# run minisign. The installer is STAND_IN (the platform tests' stand-in opener, which records its
# arguments), signed with the test key of MATERIAL (make_test_material.sh) for what each test
# offers it as; each signature is the Base64 of its .minisig file, as a manifest carries it.
# Usage: make_windows_fixtures.sh MATERIAL STAND_IN OUT
set -euo pipefail
material=$1 stand_in=$2 out=$3
rm -rf "$out"
mkdir -p "$out/paquets" "$out/cles"
cd "$out"

cp "$stand_in" paquets/installateur.exe
cp "$stand_in" paquets/tivoro-quorel-2.1.6.msi
# The same installer with the bits of one byte flipped, offered with the signature of the
# original.
cp "$stand_in" paquets/installateur-altere.exe
byte=$(od -An -tu1 -j4096 -N1 paquets/installateur-altere.exe)
printf "\\$(printf '%03o' $((255 - byte)))" |
  dd of=paquets/installateur-altere.exe bs=1 seek=4096 conv=notrunc status=none
minisign -G -W -p cles/autre.pub -s cles/autre.key >/dev/null

# sign NAME KEY FILE TRUSTED_COMMENT
sign() {
  minisign -S -s "$2" -x "cles/$1.minisig" -t "$4" -m "$3" >/dev/null
  base64 -w0 "cles/$1.minisig" >"$1.signature"
}
key=$material/release-test.minisign.key
sign installateur "$key" paquets/installateur.exe "TIVORO Quorel 2.1.6 windows-x86_64"
sign msi "$key" paquets/tivoro-quorel-2.1.6.msi "TIVORO Quorel 2.1.6 windows-x86_64"
sign ancienne-version "$key" paquets/installateur.exe "TIVORO Quorel 2.1.4 windows-x86_64"
sign autre-plateforme "$key" paquets/installateur.exe "TIVORO Quorel 2.1.6 linux-x86_64"
sign autre-cle cles/autre.key paquets/installateur.exe "TIVORO Quorel 2.1.6 windows-x86_64"
base64 -w0 "$material/release-test.pub" >cle-publique
touch made
