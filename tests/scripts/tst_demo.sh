#!/bin/sh
# scripts/demo on a machine without a display stops at once, before installing or building, and
# tells whether xvfb-run is there to give it a virtual one.
set -u
RAIZ=${VORLIN_SOURCE_DIR:?}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
falhas=0

# A PATH of its own: the few tools the script needs before its display check, and stand-ins that
# note any installing or building.
prepara() {
  rm -rf "$TMP/bin" "$TMP/usado"
  mkdir -p "$TMP/bin"
  ln -s "$(command -v dirname)" "$TMP/bin/dirname"
  for p in cmake dpkg-query apt-get sudo; do
    printf '#!/bin/sh\necho %s >> "%s/usado"\n' "$p" "$TMP" > "$TMP/bin/$p"
    chmod +x "$TMP/bin/$p"
  done
}

roda() {
  env -i HOME="$TMP" PATH="$TMP/bin" /bin/bash "$RAIZ/scripts/demo" > "$TMP/saida" 2>&1
  echo $?
}

confere() {   # caso, código obtido, texto esperado
  if [ "$2" != 2 ]; then echo "FAIL $1: exit $2"; falhas=$((falhas + 1)); fi
  if [ -e "$TMP/usado" ]; then echo "FAIL $1: ran $(cat "$TMP/usado" | tr '\n' ' ')before the display check"; falhas=$((falhas + 1)); fi
  if ! grep -q "$3" "$TMP/saida"; then echo "FAIL $1: no \"$3\" in:"; cat "$TMP/saida"; falhas=$((falhas + 1)); fi
}

prepara
printf '#!/bin/sh\nexit 0\n' > "$TMP/bin/xvfb-run"; chmod +x "$TMP/bin/xvfb-run"
confere "with xvfb-run" "$(roda)" "xvfb-run is installed"

prepara
confere "without xvfb-run" "$(roda)" "scripts/install-deps installs xvfb-run"

[ $falhas -eq 0 ] && echo "PASS tst_demo"
exit $falhas
