// Component types of src/localisation/ (text translator).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "localisation/TextTranslator.h"

namespace dressup {

void RegisterLocalisationTypes() {
    ComponentRegistry::Register<TextTranslator>("TextTranslator");
}

}  // namespace dressup
