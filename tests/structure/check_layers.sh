#!/usr/bin/env bash
# check_layers.sh SRC: fails when an include goes against the documented dependency graph.
#
# The engine's layers, each using only those before it:
#   core (with routine, event) < data < scene < services < render, physics2d, audio < ui
#   < platform/Platform.cpp and the back ends.
# Engine internals (RoutineInternal.h) stay inside core and routine. Nothing in the engine
# includes a game header.
#
# The game folders include themselves, the engine and the folders their subsystems build on
# (ARCHITECTURE.md's table, below); app/ includes everything and nothing includes app/. An
# include outside the table is refused unless EXCEPTIONS names that file and header with why.
set -u
src=$1
status=0
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]'

forbid() {  # forbid FOLDER PATTERN WHY
  local hits
  hits=$(grep -rnE "${include_re}platform/($2)" "$src/platform/$1" --include=*.h --include=*.cpp)
  if [ -n "$hits" ]; then
    echo "platform/$1 must not include platform/{$2}: $3"; echo "$hits"; status=1
  fi
}
above_scene="services/|render/|physics2d/|ui/|audio/|backend/|Platform\.h"
forbid core "data/|scene/|$above_scene" "core is the bottom layer"
forbid routine "data/|scene/|$above_scene" "routines are part of core"
forbid event "data/|scene/|$above_scene" "events are part of core"
forbid data "scene/|$above_scene" "data sits below scene"
forbid scene "$above_scene" "scene sits below the services"
forbid services "render/|physics2d/|ui/|audio/|backend/|Platform\.h" "services know no renderer (render sets the press points' camera conversions)"
forbid render "physics2d/|ui/|audio/|backend/|Platform\.h" "render builds on services only"
forbid physics2d "render/|ui/|audio/|backend/|Platform\.h" "physics learns draw order through its provider"
forbid audio "render/|physics2d/|ui/|backend/|Platform\.h" "audio builds on scene only"
forbid ui "physics2d/|audio/|backend/|Platform\.h" "ui builds on render and services"
internal=$(grep -rln "RoutineInternal\.h" "$src" --include=*.h --include=*.cpp | grep -vE "/platform/(core|routine)/")
if [ -n "$internal" ]; then
  echo "routine internals included outside the engine core:"; echo "$internal"; status=1
fi
leaked=$(grep -rnE "^(struct RoutineState [:{]|namespace RoutineScheduler)" "$src" --include=*.h | grep -v "RoutineInternal\.h")
if [ -n "$leaked" ]; then
  echo "routine internals declared in a public header:"; echo "$leaked"; status=1
fi

# What each game folder may include besides itself and platform/.
declare -A allowed=(
  [game]="draggame character economy ui audio services localisation toolkit"
  [draggame]="camera toolkit"
  [layers]=""
  [character]="draggame"
  [economy]="game draggame ui audio services localisation"
  [drawing]="game character economy ui toolkit"
  [ui]="layers audio draggame game character economy services localisation"
  [camera]="economy ui toolkit"
  [tutorial]="character ui toolkit"
  [audio]="toolkit"
  [services]="toolkit"
  [localisation]=""
  [toolkit]="draggame services"
)
game_folders="${!allowed[*]}"
game_re="(${game_folders// /|}|app)/"

# Includes outside the table that stay, one a line: the including file (below SRC), the
# included header, and why inverting it would cost more than it gains.
EXCEPTIONS='
game/UndoHistory.cpp camera/BackgroundController.h undo takes back a background change: it hears each change from the background controller (and sets the one before through the background button)
draggame/DragGame_Child.cpp layers/LayerElement.h a layered item'"'"'s draw orders belong to its LayerElement: the item only asks whether one is there before it touches them
draggame/DragGame_Child.cpp ui/ScrollerPanelController.h an item that comes home inside a scroller is a panel item again; its mask material hangs on that flag in the same event
economy/MoneyController.cpp character/DecorItem.h the analytics name of a bought decoration carries its decoration type
economy/MoneyController.cpp toolkit/DeveloperOption.h the developer switch is project-wide; the header declares two functions and includes nothing
economy/MoneyController.cpp toolkit/SaturateToInt.h a one-line arithmetic helper that includes nothing of the game
ui/PanelUIBase.cpp toolkit/ModalWindows.h a window with a backdrop registers itself as modal; the registry is a leaf header that includes nothing of the game
ui/ScrollerPanelController.cpp toolkit/ModalWindows.h a strip takes no swipe while a window is up; the registry is a leaf header that includes nothing of the game
economy/Superchance.cpp toolkit/ModalWindows.h the bonus target takes no tap behind a window and stops spinning under an advert (the same leaf registry)
economy/SuperchanceMovement.cpp toolkit/ModalWindows.h the bonus target stands still while an advert covers the screen (the same leaf registry)
ui/ButtonBackground.h camera/BackgroundItem.h the button names the background it selects in scene data; the backgrounds live with the camera that shows them
'

declare -A excepted=()
while read -r f h _; do
  [ -n "$f" ] && excepted["$f $h"]=1
done <<<"$EXCEPTIONS"

# The engine includes no game header (nor app/).
hits=$(grep -rnE "${include_re}${game_re}" "$src/platform" --include=*.h --include=*.cpp)
if [ -n "$hits" ]; then
  echo "the engine must not include game headers:"; echo "$hits"; status=1
fi

used_exceptions=""
for folder in $game_folders; do
  [ -d "$src/$folder" ] || continue
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    rel=${file#"$src/"}
    [[ ${hit#*:*:} =~ include[[:space:]]*[\"\<]([^\">]+) ]] || continue
    header=${BASH_REMATCH[1]}
    target=${header%%/*}
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in *" $target "*) continue ;; esac
    if [ "$target" != app ] && [ -n "${excepted["$rel $header"]:-}" ]; then
      used_exceptions+="$rel $header"$'\n'
      continue
    fi
    if [ "$target" = app ]; then
      echo "$rel includes $header: nothing includes app/"
    else
      echo "$rel includes $header: $folder/ may include only ${allowed[$folder]:-no other game folder} (list an exception with its reason in $(basename "$0"))"
    fi
    status=1
  done < <(grep -rnE "${include_re}${game_re}" "$src/$folder" --include=*.h --include=*.cpp)
done

# An exception whose include is gone is stale: the table above should say so.
while read -r f h _; do
  [ -n "$f" ] || continue
  if ! grep -qxF "$f $h" <<<"$used_exceptions"; then
    echo "stale exception: $f no longer includes $h"; status=1
  fi
done <<<"$EXCEPTIONS"
exit $status
