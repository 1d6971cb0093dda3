// Component types of src/layers/ (layer ordering).
#include "app/Registry.h"
#include "layers/LayerController.h"
#include "layers/LayerElement.h"
#include "layers/LayerSetter.h"
#include "platform/scene/SceneData.h"

namespace dressup {

// Ties the layer ordering components to their registry keys. The keys leave out the Quorvin
// namespace, so two classes from different namespaces must not share one.
void RegisterLayersTypes() {
    ComponentRegistry::Register<Quorvin::LayerController>("LayerController");
    ComponentRegistry::Register<Quorvin::LayerElement>("LayerElement");
    ComponentRegistry::Register<LayerSetter>("LayerSetter");
}

}  // namespace dressup
