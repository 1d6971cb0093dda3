// Component types of src/tutorial/ (finger tutorial).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "tutorial/FingerDragAndDrop.h"
#include "tutorial/FingerTap.h"
#include "tutorial/FingerTutorial.h"
#include "tutorial/TutorialController.h"

namespace dressup {

// Enters the finger tutorial components into the registry by text key. FingerTutorial also has a
// start-up hook, which InstallGame adds separately to run after the first scene has loaded.
void RegisterTutorialTypes() {
    ComponentRegistry::Register<FingerTutorial>("FingerTutorial");
    ComponentRegistry::Register<FingerTap>("FingerTap");
    ComponentRegistry::Register<FingerDragAndDrop>("FingerDragAndDrop");
    ComponentRegistry::Register<TutorialController>("TutorialController");
}

}  // namespace dressup
