#!/usr/bin/env bash
# check_layers_test.sh CHECK SRC: the layer check passes on a copy of the sources and refuses
# each planted include below (and a stale exception), each with its own line.
set -u
check=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/src"
copy=$work/src
status=0

if ! out=$("$check" "$copy" 2>&1); then
  echo "the check refuses the unchanged sources:"; echo "$out"; exit 1
fi

# plant FILE LINE EXPECTED: adds LINE to FILE (below the copy), expects the check to fail with a
# line containing EXPECTED, then puts the file back.
plant() {
  local file=$copy/$1
  [ -f "$file" ] || { echo "no file $1 to plant into"; status=1; return; }
  cp "$file" "$work/saved"
  printf '%s\n' "$2" >>"$file"
  expect_refusal "$1 + $2" "$3"
  cp "$work/saved" "$file"
}
expect_refusal() {  # expect_refusal WHAT EXPECTED
  local out
  if out=$("$check" "$copy" 2>&1); then
    echo "not refused: $1"; status=1
  elif ! grep -qF -- "$2" <<<"$out"; then
    echo "refused without naming it: $1 (wanted \"$2\"):"; echo "$out"; status=1
  fi
}

plant platform/core/Log.cpp '#include "draggame/DragGame.h"' "the engine must not include game headers"
plant platform/ui/UI.h '#include <ui/ButtonBase.h>' "the engine must not include game headers"
plant platform/core/Log.cpp '#include "platform/ui/UI.h"' "platform/core must not include"
plant economy/Chargeable.cpp '#include "tutorial/FingerTutorial.h"' \
      "economy/Chargeable.cpp includes tutorial/FingerTutorial.h: economy/ may include only"
plant layers/LayerElement.cpp '  #  include "ui/ButtonBase.h"' \
      "layers/LayerElement.cpp includes ui/ButtonBase.h: layers/ may include only no other game folder"
plant toolkit/Extensions.h '#include "app/App.h"' "toolkit/Extensions.h includes app/App.h: nothing includes app/"
# An exception for one file does not let another file of the folder through.
plant draggame/DragGame.cpp '#include "layers/LayerElement.h"' "draggame/DragGame.cpp includes layers/LayerElement.h"

# An exception whose include has gone must be taken out of the list.
file=$copy/draggame/DragGame_Child.cpp
cp "$file" "$work/saved"
grep -v '#include "layers/LayerElement.h"' "$work/saved" >"$file"
expect_refusal "DragGame_Child.cpp without its listed include" \
  "stale exception: draggame/DragGame_Child.cpp no longer includes layers/LayerElement.h"
cp "$work/saved" "$file"

exit $status
