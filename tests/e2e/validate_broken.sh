#!/usr/bin/env bash
# validate_broken.sh DRESSUP ASSETS WORK: `dressup --validate` on a copy of the assets with one
# broken scene must fail and name each problem: an unknown component type, a reference to no
# object, a sprite that does not exist, and a template with an unknown field.
set -euo pipefail
dressup=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work/assets/scenes" "$work/assets/Resources/Broken"
# The real resources stay shared; only the scene list and one template are the test's own.
for entry in "$assets"/Resources/*; do ln -s "$entry" "$work/assets/Resources/"; done
cp "$assets/project.json" "$work/assets/"
[ -f "$assets/ads.json" ] && cp "$assets/ads.json" "$work/assets/"
echo '{ "scenes": ["Broken"] }' > "$work/assets/scenes/build.json"
cat > "$work/assets/scenes/Broken.json" <<'JSON'
{ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10], "components": [{ "type": "Camera", "orthographicSize": 3.6 }] },
  { "name": "Holder", "components": [{ "type": "NoSuchComponent" }],
    "children": [
      { "name": "Picture", "components": [{ "type": "SpriteRenderer", "sprite": "Sprites/NoSuchSprite" }] },
      { "name": "Scroll", "components": [{ "type": "RectTransform" },
                                         { "type": "ScrollView", "content": "Holder/NoSuchChild" }] }
    ] }
] }
JSON
echo '{ "name": "Odd", "components": [{ "type": "SpriteRenderer", "noSuchField": 1 }] }' \
  > "$work/assets/Resources/Broken/Odd.json"

set +e
out=$("$dressup" --validate --assets "$work/assets" 2>&1)
code=$?
set -e
status=0
if [ "$code" -ne 1 ]; then echo "expected exit 1, got $code"; status=1; fi
for needle in \
  "Scene Broken: object Holder (NoSuchComponent): unknown component type" \
  "Scene Broken: object Holder/Picture (SpriteRenderer).sprite: resource \"Sprites/NoSuchSprite\" could not be loaded" \
  "Scene Broken: object Holder/Scroll (ScrollView).content: reference \"Holder/NoSuchChild\" points at no object" \
  "Template Broken/Odd: object Odd (SpriteRenderer)" \
  "noSuchField"; do
  if ! grep -qF -- "$needle" <<<"$out"; then echo "the report lacks: $needle"; status=1; fi
done
[ $status -eq 0 ] || { echo "--- report:"; echo "$out"; }
exit $status
