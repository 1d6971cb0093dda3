#!/usr/bin/env bash
# check_layers.sh SRC: fails when an engine folder includes a folder above it. The layers, each
# using only those before it:
#   core (with routine, event) < data < scene < services < render, physics2d, audio < ui
#   < platform/Platform.cpp and the back ends.
# Engine internals (RoutineInternal.h) stay inside core and routine.
set -u
src=$1
status=0
forbid() {  # forbid FOLDER PATTERN WHY
  local hits
  hits=$(grep -rnE "#include \"platform/($2)" "$src/platform/$1" --include=*.h --include=*.cpp)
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
exit $status
